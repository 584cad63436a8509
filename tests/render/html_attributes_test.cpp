#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "render/base/output_text.h"
#include "render/styles/html_attributes.h"
#include "tests/render/picture_records.h"

namespace vorta {
namespace {

class HtmlAttributesTest : public RenderFixture {
 protected:
  // The attributes written after "<p" and the style left in `style`.
  std::string Write(const std::string& options, const Attributes& a, char* other = nullptr, char* style = nullptr) {
    Prepare(options);
    RecordList r;
    AddAttributes(r, a);
    Emit(context_.get(), "<p");
    EXPECT_EQ(WriteHtmlAttributes(r.first(), context_.get(), other, style, style != nullptr ? 4096 : 0), 0);
    return Pending().substr(2);
  }
};

TEST_F(HtmlAttributesTest, AttributesInTheirOrder) {
  struct Case {
    const char* options;
    Attributes attributes;
    const char* written;
  };
  const Case cases[] = {
      {"", {"a1", "big", "", "", "", ""}, R"( id="a1" class="big")"},
      {"", {"a1", "c", "", "t", "", "n"}, R"( id="a1" name="n" class="c" title="t")"},
      {"", {"", "", "color:red", "", "", ""}, ""},
      {"RespectHiddenFormulas=Yes WebMode=Yes", {"", "", "color:red", "", "", ""}, R"( style="color:red")"},
      {"", {"", "", "", "say \"hi\" <b>", "", ""}, R"( title="say &quot;hi&quot; &lt;b&gt;")"},
      {"", {"", "", "", "", "border=1 VortaTH='a b'", ""}, " border=1"},
      {"", {"", "", "", "", "  border=1", ""}, "  border=1"},
      {"", {"", "", "", "", "src=x.gif", ""}, " "},
      {"", {"", "", "", "", "Caption=1 VortaDataTable=1 VortaTH=1 VortaTHEAD=1 VortaTBODY=1 VortaTFOOT=1 src=a", ""}, " "},
      {"AutoQuoteHTMLParams=Yes", {"", "", "", "", "width=100 title=a<b", ""}, R"( width="100" title="a&lt;b")"},
      {"AutoQuoteHTMLParams=Yes", {"", "", "", "", "alt='x' a=b\"c d=", ""}, R"( alt='x' a="b&quot;c" d="")"},
      {"AutoQuoteHTMLParams=Yes", {"", "", "", "", "a=b=c", ""}, R"( a="b="c")"},
      {"", {}, ""},
  };
  for (const Case& k : cases) EXPECT_EQ(Write(k.options, k.attributes), k.written) << k.options;
}

TEST_F(HtmlAttributesTest, StyleGoesToTheDestinationInWebMode) {
  char style[4096] = "old";
  EXPECT_EQ(Write("RespectHiddenFormulas=Yes WebMode=Yes", {"i", "", "color:red;\nwidth:1px", "", "", ""}, nullptr, style), R"( id="i")");
  EXPECT_STREQ(style, "color:red;width:1px");
}

TEST_F(HtmlAttributesTest, CallerCopyIsUsedAndNotAutoQuoted) {
  char other[64];
  std::strcpy(other, "width=5 src=\"a.gif\"");
  EXPECT_EQ(Write("AutoQuoteHTMLParams=Yes", {"", "", "", "", "ignored=1", ""}, other), " width=5");
}

TEST_F(HtmlAttributesTest, LengthsPastTheRecordAreCut) {
  Prepare("");
  RecordList r;
  std::string b(22, '\0');
  PutWord(b, 0, 2);
  PutWord(b, 2, 60000);
  b += "idcl";
  r.add(0xFF7A, b);
  ASSERT_EQ(WriteHtmlAttributes(r.first(), context_.get(), nullptr, nullptr, 0), 0);
  EXPECT_EQ(Pending(), R"( id="id" class="cl")");
}

TEST_F(HtmlAttributesTest, ParsesInATag) {
  Prepare("AutoQuoteHTMLParams=Yes RespectHiddenFormulas=Yes WebMode=Yes");
  WriteHead(kHtmlHead);
  RecordList r;
  AddAttributes(r, {"x\"1", "a b", "color:red", "t<", "data-v=1 data-w=\"q\"", "n&"});
  Emit(context_.get(), "</head><body><p");
  ASSERT_EQ(WriteHtmlAttributes(r.first(), context_.get(), nullptr, nullptr, 0), 0);
  Emit(context_.get(), ">z</p></body></html>");
  EXPECT_EQ(Check(Pending()), "z");
}

}  // namespace
}  // namespace vorta
