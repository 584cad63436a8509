#include "htmlimport/convert/form_fields.h"

#include <string>
#include <vector>

#include "tests/htmlimport/import_handlers_fixture.h"

namespace vorta {
namespace {

using Records = std::vector<std::string>;

class FormFieldsTest : public test_support::ImportHandlersTest {
 protected:
  Records Field(const std::string& html, const char* element) {
    FreeImportChain(&Context());
    auto page = Page(html);
    HtmlNode* node = Find(page->parse.root, element);
    EXPECT_NE(node, nullptr) << html;
    EXPECT_EQ(ConvertHtmlInputField(state_, &Context(), node, 0), 0) << html;
    return Chain();
  }
  // The control record's style flags, width and height, and the field
  // control record's flags.
  static std::string Control(const Records& r) { return r.size() > 3 ? r[3].substr(0, 5 + 32) : ""; }
};

TEST_F(FormFieldsTest, InputRecords) {
  const Records r = Field("<input type=PASSWORD value='secret' style='width:150%;height:100%;color:#0000ff'>", "input");
  // Width 150% is 100%, height 100% a length (0.25 inch); the text colour
  // is blue, the background white; a hotspot end and the END of construct 174.
  const Records want = {
      "BFFAD",
      "FFAD:ADFF10001C0000000800000000000000",
      "TFF85(1,00,0,10)\"secret\"",
      "FFEA:EAFF40001C0000000B44000064006801000000000000000000000000000000000000000000000900FFFFFF00"
      "04000000FF000000000000000000000000000000",
      "FFF7:F7FF24000400000000000000000000000000000000006400000000000000000000000000",
      "AE:AE02",
      "EAE",
  };
  EXPECT_EQ(r, want);
  // The field ends the hotspot it began: a link after it opens its own.
  EXPECT_EQ(Context().hotspotOpen, 0u);
}

TEST_F(FormFieldsTest, SizesAndFlags) {
  struct Case {
    const char* html;
    const char* element;
    const char* control;  // style flags, width and height
    const char* fieldFlags;
  } cases[] = {
      {"<input style='width:0%'>", "input", "0B040000640000000", "00000000"},
      {"<input style='width:50%;height:50%'>", "input", "0B040000320032000", "00000000"},
      {"<input style='width:2in;height:0.5in'>", "input", "0A440000400BD0020", "00000000"},
      {"<input>", "input", "0A040000A00500000", "00000000"},
      {"<input type=text>", "input", "0A040000A00500000", "00000000"},
      {"<textarea type=password style='height:0%'>t</textarea>", "textarea", "0A040000A00564000", "01000000"},
  };
  for (const Case& c : cases) {
    const Records r = Field(c.html, c.element);
    ASSERT_GE(r.size(), 5u) << c.html;
    EXPECT_EQ(r[3].substr(21, 17), c.control) << c.html;
    EXPECT_EQ(r[4].substr(13, 8), c.fieldFlags) << c.html;
  }
}

TEST_F(FormFieldsTest, Values) {
  struct Case {
    std::string html;
    const char* element;
    std::string text;
  } cases[] = {
      {"<textarea>one\r\ntwo\nthree</textarea>", "textarea", "TFF85(1,00,0,10)\"one\\x00two\\x00three\""},
      {"<textarea></textarea>", "textarea", "TFF85(1,00,0,10)\"\""},
      {"<input value='" + std::string(2047, 'v') + "'>", "input", "TFF85(1,00,0,10)\"" + std::string(2047, 'v') + "\""},
      {"<input value='" + std::string(2048, 'v') + "'>", "input", "TFF85(1,00,0,10)\"\""},
      {"<textarea>" + std::string(5000, 'w') + "</textarea>", "textarea",
       "TFF85(1,00,0,10)\"" + std::string(4095, 'w') + "\""},
  };
  for (const Case& c : cases) {
    const Records r = Field(c.html, c.element);
    ASSERT_GE(r.size(), 3u) << c.html.substr(0, 40);
    EXPECT_EQ(r[2], c.text) << c.html.substr(0, 40);
  }
  // Other elements are not fields.
  auto page = Page("<select><option>x</option></select>");
  FreeImportChain(&Context());
  EXPECT_EQ(ConvertHtmlInputField(state_, &Context(), Find(page->parse.root, "select"), 0), 0);
  EXPECT_TRUE(Chain().empty());
}

TEST_F(FormFieldsTest, LayerOptions) {
  auto page = Page("<div class=\"it's\" id=main style='position:absolute;left:10px;top:1in;z-index:3'>x</div>"
                   "<div style='position:relative'>y</div>");
  EXPECT_EQ(ConvertHtmlLayer(state_, &Context(), Find(page->parse.root, "div"), 0), 0);
  EXPECT_EQ(ConvertHtmlLayer(state_, &Context(), Find(page->parse.root, "div", 1), 0), 0);
  const Records r = Chain();
  // The class value holding a quote reached the layer's HTML attributes
  // whole (it was quoted with double quotes); the second layer has neither.
  std::vector<std::string> attributes;
  for (const std::string& s : r)
    if (s.starts_with("FF7A:")) attributes.push_back(s);
  EXPECT_EQ(attributes, (std::vector<std::string>{
                            "FF7A:7AFF2200040004000000000000000000000000000000000000006D61696E69742773"}));
}

}  // namespace
}  // namespace vorta
