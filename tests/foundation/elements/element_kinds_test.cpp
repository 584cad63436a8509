/*
 * Checks the lookups from element kinds to names and back, from property names to their index
 * within a kind, and three small text helpers for quoting, MIME types and JavaScript words. The
 * lookups report a miss through an ordinary value instead of an error, such as Everything for a
 * kind or application/octet-stream for a file name. Callers therefore have to know which value
 * stands for "not found".
 */
#include "foundation/elements/names/element_kinds.h"

#include <gtest/gtest.h>

#include "foundation/elements/names/lookups.h"

namespace vorta {
namespace {

TEST(ElementKinds, NamesAndFallback) {
  EXPECT_EQ(ElementKindName(ElementKind::Everything, "?"), "Everything");
  EXPECT_EQ(ElementKindName(ElementKind::RTField, "?"), "RTField");
  EXPECT_EQ(ElementKindName(static_cast<ElementKind>(47), "none"), "none");
}

// Everything is both a real kind and the answer for an unknown name, so the two cannot be told
// apart by the result. "Tables" misses here because the whole name must match, yet the prefix
// lookup below takes it as Table.
TEST(ElementKinds, FromNameIsWholeAndCaseBlind) {
  EXPECT_EQ(ElementKindFromName("table"), ElementKind::Table);
  EXPECT_EQ(ElementKindFromName("Tables"), ElementKind::Everything);
  EXPECT_EQ(ElementKindFromName("graphichotspot"), ElementKind::GraphicHotspot);
}

// "graphichotspot" also begins with Graphic, and the longer name has to win. The match starts at
// the first character, so XHTML is never taken for HTML.
TEST(ElementKinds, FromPrefixTakesTheLongestName) {
  struct Case {
    const char* text;
    ElementKind kind;
  } cases[] = {
      {"Tables", ElementKind::Table},
      {"TextParagraph 2", ElementKind::TextParagraph},
      {"graphichotspot", ElementKind::GraphicHotspot},
      {"Graphic 1", ElementKind::Graphic},
      {"HTMLish", ElementKind::HTML},
      {"XHTML", ElementKind::XHTML},
      {"PreTableParagraph", ElementKind::PreTableParagraph},
      {"Nothing", ElementKind::Everything},
      {"", ElementKind::Everything},
  };
  for (const Case& c : cases) EXPECT_EQ(ElementKindFromPrefix(c.text), c.kind) << c.text;
}

// Names match in any case. An unknown or empty name gives a number that depends on the kind, 29
// for Table and 17 for Graphic, so a result must be checked against it before it is used as a
// position.
TEST(ElementKinds, PropertyIndex) {
  EXPECT_EQ(ElementPropertyIndex(ElementKind::Table, "tablewidth"), 0);
  EXPECT_EQ(ElementPropertyIndex(ElementKind::Table, "TabFont"), 28);
  EXPECT_EQ(ElementPropertyIndex(ElementKind::Table, "Unknown"), 29);
  EXPECT_EQ(ElementPropertyIndex(ElementKind::Table, ""), 29);
  EXPECT_EQ(ElementPropertyIndex(ElementKind::Hotspot, "TableWidth"), 0);
  EXPECT_EQ(ElementPropertyIndex(ElementKind::Graphic, "Caption"), 1);
  EXPECT_EQ(ElementPropertyIndex(ElementKind::Graphic, "Nope"), 17);  // empty slots never match
  EXPECT_EQ(ElementPropertyIndex(ElementKind::HR, "height"), 11);
  EXPECT_EQ(ElementPropertyIndex(ElementKind::Layer, "BrowserRightOffset"), 11);
  EXPECT_EQ(ElementPropertyIndex(ElementKind::ImageMap, "MapName"), 1);
  EXPECT_EQ(ElementPropertyIndex(ElementKind::GraphicHotspot, "Shape"), 8);
  EXPECT_EQ(ElementPropertyIndex(ElementKind::Section, "SectionHTMLName"), 16);
}

// The candidates are tried in the order ' then " then | then ~. The last is returned without a
// further choice, even for text that already contains it.
TEST(Lookups, PickQuoteChar) {
  EXPECT_EQ(PickQuoteChar("plain"), '\'');
  EXPECT_EQ(PickQuoteChar("it's"), '"');
  EXPECT_EQ(PickQuoteChar("it's \"x\""), '|');
  EXPECT_EQ(PickQuoteChar("'\"|"), '~');
  EXPECT_EQ(PickQuoteChar("'\"|~"), '~');
}

// What follows the last dot decides, in any case, so a.b.mhtml is looked up as mhtml. A name
// without a dot is itself taken as the extension, which is why "zip" works. With a dot at the end
// the extension is empty, and the "gif" before it does not count.
TEST(Lookups, MimeTypes) {
  struct Case {
    const char* name;
    const char* type;
  } cases[] = {
      {"photo.JPG", "image/jpeg"},
      {"page.htm", "text/html"},
      {"a.b.mhtml", "message/rfc822"},
      {"cdf", "application/x-cdf"},
      {"x.nc", "application/x-netcdf"},
      {"key.pko", "application/vnd.ms-pkipko"},
      {"report.docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
      {"doc.odt", "application/vnd.oasis.opendocument.text"},
      {"archive.zip", "application/zip"},
      {"zip", "application/zip"},
      {"name.", "application/octet-stream"},
      {"gif.", "application/octet-stream"},
      {"x.unknown", "application/octet-stream"},
      {"", "application/octet-stream"},
      {"a.acx", "application/internet-property-stream"},
  };
  for (const Case& c : cases) EXPECT_EQ(MimeTypeForExtension(c.name), c.type) << c.name;
}

// The result is inverted: 1 means the word is free to use and 0 that it is reserved. Case matters,
// as in the language, so Class is free while class is not. A null pointer gives 0, the same as a
// reserved word.
TEST(Lookups, JavaScriptReservedWords) {
  EXPECT_EQ(IsNotJavaScriptReservedWord("class"), 0);
  EXPECT_EQ(IsNotJavaScriptReservedWord("Class"), 1);
  EXPECT_EQ(IsNotJavaScriptReservedWord("NaN"), 0);
  EXPECT_EQ(IsNotJavaScriptReservedWord("Infinity"), 0);
  EXPECT_EQ(IsNotJavaScriptReservedWord("yield"), 0);
  EXPECT_EQ(IsNotJavaScriptReservedWord("zebra"), 1);
  EXPECT_EQ(IsNotJavaScriptReservedWord("myVar"), 1);
  EXPECT_EQ(IsNotJavaScriptReservedWord(nullptr), 0);
}

}  // namespace
}  // namespace vorta
