// The converter's attribute tests, the attachment lookup and the white
// background test.
#include "htmlimport/styles/attribute_lookups.h"

#include "richtext/chunk/object/rtchunk.h"
#include "tests/htmlimport/value_fixture.h"

namespace vorta {
namespace {

// Parses small HTML pages and checks what the attribute lookups and the white background test
// answer for their nodes, along with the attachment search and the uppercase helper.
// ConverterPairs fixes three name and value pairs, so its cases vary just the markup and the
// fallback; the other tests call the lookups directly. Null nodes and names are tested beside
// matching ones, because a true fallback must not turn them into a match.
class AttributeLookupsTest : public test_support::ValueTest {
 protected:
  // The converter's pairs with its default.
  bool ConverterPairs(std::string_view html, bool fallback = true) {
    HtmlNode* p = Page(html, "p");
    EXPECT_NE(p, nullptr) << html;
    return AttributesAreOnly(p, "align", "left", "dir", "ltr", "style", "line-height:normal;", fallback);
  }
};

TEST_F(AttributeLookupsTest, ConverterPairs) {
  struct Case {
    const char* html;
    bool fallback;
    bool only;
  };
  // Without attributes the fallback comes back, and a lone left alignment gives it too. Two
  // matching pairs give true even when the fallback is false, and LTR matches ltr, so case is
  // ignored. A wrong value, a missing value or a foreign attribute gives false even when the
  // fallback is true.
  const Case cases[] = {
      {"<p align=left>x</p>", true, true},
      {"<p align=LEFT>x</p>", false, false},  // one attribute: the default
      {"<p align=left class=c>x</p>", true, false},
      {"<p align=center>x</p>", true, false},
      {"<p>x</p>", true, true},
      {"<p>x</p>", false, false},
      {"<p align>x</p>", true, false},
      {"<p align=left dir=LTR>x</p>", false, true},
      {"<p align=left dir=ltr style='line-height:normal;'>x</p>", false, false},
  };
  for (const Case& c : cases) EXPECT_EQ(ConverterPairs(c.html, c.fallback), c.only) << c.html;
  HtmlNode* p = Page("<p align=left>x</p>", "p");
  EXPECT_FALSE(AttributesAreOnly(p, "align", "left", nullptr, nullptr, "style", "x", true));
  EXPECT_FALSE(AttributesAreOnly(nullptr, "align", "left", "dir", "ltr", "style", "x", true));
}

TEST_F(AttributeLookupsTest, SingleAttributeTests) {
  // Where the paragraph has attributes, the fallback is the opposite of the expected result, so a
  // lookup that merely echoed it would fail.
  EXPECT_TRUE(AttributeIsOnly(Page("<p ALIGN=x>y</p>", "p"), "align", false));
  EXPECT_FALSE(AttributeIsOnly(Page("<p align=x class=c>y</p>", "p"), "align", true));
  EXPECT_TRUE(AttributeIsOnly(Page("<p>y</p>", "p"), "align", true));
  EXPECT_FALSE(AttributeIsOnly(Page("<p>y</p>", "p"), "align", false));
  EXPECT_FALSE(AttributeIsOnly(Page("<p align=x>y</p>", "p"), nullptr, true));
  struct Case {
    const char* html;
    const char* value;
    bool only;
  };
  // A null value accepts whatever align holds, so center passes. An align without a value does not
  // equal left, and dir=left does not stand in for align.
  const Case cases[] = {
      {"<p align=LEFT>y</p>", "left", true}, {"<p align=center>y</p>", "left", false},
      {"<p align>y</p>", "left", false},     {"<p align=center>y</p>", "", true},
      {"<p align=center>y</p>", nullptr, true}, {"<p dir=left>y</p>", "left", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AttributeValueIsOnly(Page(c.html, "p"), "align", c.value, false), c.only) << c.html;
}

TEST_F(AttributeLookupsTest, AttachmentEntries) {
  // The entries are built from the tail forward because each one stores the address of its
  // successor; the search order is first, second, third.
  AttachmentNameEntry third{1, nullptr, "b.png", nullptr};
  AttachmentNameEntry second{1, "a.gif", nullptr, &third};
  AttachmentNameEntry first{0, "a.gif", "c.jpg", &second};
  EXPECT_EQ(FindAttachmentByFileName(&first, "a.gif"), &second) << "the inactive entry is passed over";
  EXPECT_EQ(FindAttachmentByFileName(&first, "b.png"), &third);
  // c.jpg is named by the inactive entry alone, so its second name is passed over as well.
  EXPECT_EQ(FindAttachmentByFileName(&first, "c.jpg"), nullptr);
  EXPECT_EQ(FindAttachmentByFileName(&first, "A.GIF"), nullptr) << "names compare case-sensitively";
  EXPECT_EQ(FindAttachmentByFileName(&first, ""), nullptr);
  EXPECT_EQ(FindAttachmentByFileName(&first, nullptr), nullptr);
  EXPECT_EQ(FindAttachmentByFileName(nullptr, "a.gif"), nullptr);
}

TEST_F(AttributeLookupsTest, Uppercase) {
  // The text is changed in place, so it has to be a writable array and not a string literal.
  char text[] = "cid:Image1.gif";
  char* ref = text;
  EXPECT_EQ(UppercaseStringRef(&ref), text);
  EXPECT_STREQ(text, "CID:IMAGE1.GIF");
  char* none = nullptr;
  EXPECT_EQ(UppercaseStringRef(&none), nullptr);
}

TEST_F(AttributeLookupsTest, WhiteBackgrounds) {
  struct Case {
    const char* html;
    bool nonWhite;
  };
  // A white div followed by a table that holds a red div counts as non-white, so the first colour
  // does not settle the answer. No colour at all counts as white.
  const Case cases[] = {
      {"<div bgcolor=#FFFFFF>x</div>", false},
      {"<div bgcolor=#ff0000>x</div>", true},
      {"<div bgcolor=#ffffff>x</div><table><tr><td><div bgcolor=#ff0000>y</div></td></tr></table>", true},
      {"<div style='background-color:white'>x</div>", true},
      {"<div style='background-color:#FFFFFF'>x</div>", false},
      {"<div>x</div><p>y</p>", false},
  };
  for (const Case& c : cases) EXPECT_EQ(DivHasNonWhiteBackground(Page(c.html, "div")), c.nonWhite) << c.html;
  EXPECT_FALSE(DivHasNonWhiteBackground(nullptr));
}

}  // namespace
}  // namespace vorta
