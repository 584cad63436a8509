/*
 * Checks how settings reach the global gCleanerOptions and how style text is parsed, merged and
 * written back. ReadConfigText fills the globals from text, while ReconcileOptions adjusts
 * settings that depend on one another. Since the options are shared, the tests that set them call
 * FreshCleaner first and again at the end, so no value leaks into the next test. Texts from
 * formatting or merging style lists belong to the caller, who releases them with CleanerFree.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "htmlparse/clean/style_props.h"
#include "htmlparse/run/config_reader.h"
#include "htmlparse/run/option_rules.h"
#include "htmlparse/tree/attribute_dictionary.h"
#include "tests/htmlparse/parse_support.h"
#include "tests/support/cleaner_seams.h"

namespace vorta {
namespace {

using test_support::FreshCleaner;

// Sets options that contradict one another and expects XHTML output to win: it turns XML output
// and ampersand quoting on and upper-case tags off. A wrap of 0 becomes 0x7FFFFFFF, the largest
// signed 32-bit value, so lines have in effect no limit.
TEST(Options, ReconcileRules) {
  FreshCleaner();
  gCleanerOptions.outputXhtml = 1;
  gCleanerOptions.quoteAmpersand = 0;
  gCleanerOptions.upperCaseTags = 1;
  gCleanerOptions.wrap = 0;
  gCleanerOptions.encloseBlockText = 1;
  ReconcileOptions();
  EXPECT_EQ(gCleanerOptions.outputXml, 1u);
  EXPECT_EQ(gCleanerOptions.quoteAmpersand, 1u);
  EXPECT_EQ(gCleanerOptions.upperCaseTags, 0u);
  EXPECT_EQ(gCleanerOptions.wrap, 0x7FFFFFFFu);
  EXPECT_EQ(gCleanerOptions.encloseText, 1u);
  gCleanerOptions.inputXml = 1;
  ReconcileOptions();
  EXPECT_EQ(gCleanerOptions.assumeXmlProcIns, 1u);
  gCleanerOptions.word2000 = 1;
  ReconcileOptions();
  // Taken between two calls so that the pointers can be compared: reconciling again must keep the
  // existing o:p definition, not replace it, or pointers held elsewhere would go stale.
  const TagDef* op = FindTagDef("o:p");
  ReconcileOptions();
  EXPECT_NE(op, nullptr);
  EXPECT_EQ(FindTagDef("o:p"), op);
  FreshCleaner();
}

TEST(Options, TableAndHash) {
  FreshCleaner();
  for (const char* name : {"indent-spaces", "wrap", "markup", "alt-text", "new-pre-tags", "char-encoding", "doctype",
                           "gnu-emacs"})
    EXPECT_NE(LookupOption(name), nullptr) << name;
  // Names match by exact case although the hash ignores case, so "Wrap" has the hash of "wrap" and
  // is still not found.
  EXPECT_EQ(LookupOption("Wrap"), nullptr);
  EXPECT_EQ(CleanerOptionHash("wrap"), CleanerOptionHash("WRAP"));
  // After FreeConfig a lookup must give null, and InitConfig must be able to fill the table again.
  FreeConfig();
  EXPECT_EQ(LookupOption("wrap"), nullptr);
  InitConfig();
  EXPECT_NE(LookupOption("wrap"), nullptr);
}

TEST(Options, ConfigurationTexts) {
  // An unknown name such as "Wrap" leaves the default of 68 and is not counted as bad. A bad
  // number does count and stores 0, not the default. An indented line continues the value above
  // it: the line break goes and the indent stays, so "a", then two spaces and "b", gives "a  b".
  struct Case {
    const char* text;
    bool (*check)();
    std::uint32_t badValues;
  } cases[] = {
      {"wrap: 100\n", [] { return gCleanerOptions.wrap == 100; }, 0},
      {"Wrap: 100\n", [] { return gCleanerOptions.wrap == 68; }, 0},
      {"wrap : 100\n", [] { return gCleanerOptions.wrap == 68; }, 0},
      {"quiet: yesterday\n", [] { return gCleanerOptions.quiet == 1; }, 0},
      {"quiet: no\n", [] { return gCleanerOptions.quiet == 0; }, 0},
      {"markup: x\n", [] { return gCleanerOptions.onlyErrors == 1; }, 1},
      {"markup: n\n", [] { return gCleanerOptions.onlyErrors == 1; }, 0},
      {"wrap: x\n", [] { return gCleanerOptions.wrap == 0; }, 1},
      {"alt-text: \"a pic\"\nwrap: 5\n",
       [] { return std::string(gCleanerOptions.altText) == "a pic" && gCleanerOptions.wrap == 5; }, 0},
      {"alt-text: a\n  b\n", [] { return std::string(gCleanerOptions.altText) == "a  b"; }, 0},
      {"doctype: \"-//X//Y\"\n",
       [] { return gCleanerOptions.docTypeMode == 4 && std::string(gCleanerOptions.docTypeIdentifier) == "-//X//Y"; }, 0},
      {"doctype: Transitional\n", [] { return gCleanerOptions.docTypeMode == 3; }, 0},
      {"doctype: html\n", [] { return gCleanerOptions.docTypeMode == 1; }, 0},
      {"doctype: omit\n", [] { return gCleanerOptions.docTypeMode == 0; }, 0},
      {"char-encoding: latin1\n", [] { return gCleanerOptions.charEncoding == 2; }, 0},
      {"char-encoding: ebcdic\n", [] { return gCleanerOptions.charEncoding == 3; }, 1},
      {"indent: auto\n", [] { return gCleanerOptions.indent == 1 && gCleanerOptions.smartIndent == 1; }, 0},
      {"/ comment\n wrap: 7\nwrap: 9\n", [] { return gCleanerOptions.wrap == 9; }, 0},
      {"new-inline-tags: Foo, bar\n baz\nwrap: 3\n",
       [] {
         // "Foo" is found as "foo", "baz" comes from the continuation line, and wrap shows that
         // the reader picks up the next option after the list.
         return FindTagDef("foo") != nullptr && FindTagDef("bar") != nullptr && FindTagDef("baz") != nullptr &&
                gCleanerOptions.wrap == 3 && (FindTagDef("foo")->model & ModelInline) != 0;
       },
       0},
      {"slide-style: fancy extra\n", [] { return std::string(gCleanerOptions.slideStyle) == "fancy"; }, 0},
      {"", [] { return gCleanerOptions.wrap == 68; }, 0},
  };
  for (const Case& c : cases) {
    FreshCleaner();
    // Read after the reset, so the difference below counts this text's bad values alone.
    const std::uint32_t before = BadOptionCount();
    ReadConfigText(c.text);
    EXPECT_TRUE(c.check()) << c.text;
    EXPECT_EQ(BadOptionCount() - before, c.badValues) << c.text;
  }
  FreshCleaner();
}

// Parses a style text and writes it back. The formatter must return an allocated string even for
// an empty list, since building a std::string from null is undefined.
std::string Formatted(const char* text) {
  StyleProp* list = ParseStyleProperties(nullptr, text);
  char* out = FormatStyleProperties(list);
  std::string result = out;
  CleanerFree(out);
  FreeStyleProperties(list);
  return result;
}

// Properties come out sorted by name in byte order, so "COLOR" precedes "color" and the two stay
// separate. Of two equal names the first wins, and a semicolon inside quotes does not end a value.
TEST(StyleLists, ParseFormatAndMerge) {
  struct Case {
    const char* text;
    const char* formatted;
  } cases[] = {
      {"color: red; COLOR: blue", "COLOR: blue; color: red"},
      {"color: red; color: blue", "color: red"},
      {"color:red", "color: red"},
      {"font-family: \"a;b\"; x: 1", "font-family: \"a;b\"; x: 1"},
      {"no colon here", ""},
      {"a: 1;", "a: 1"},
      {"a: 1 ;b: 2", "a: 1 ; b: 2"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Formatted(c.text), c.formatted) << c.text;
  // The first text wins over the added one, so text-align stays left.
  char* merged = MergeStyleText("text-align: left; color: red", "text-align: right");
  EXPECT_STREQ(merged, "color: red; text-align: left");
  CleanerFree(merged);
}

// Relative sizes scale by 1.2 up or 0.8 down per step, cut to a whole percent: +6 is 1.2^6 =
// 2.98598, so 298%, and -3 is 0.8^3 = 0.512, so 51%. Past the range only "larger" is left.
TEST(StyleLists, FontSizes) {
  struct Case {
    const char* value;
    const char* css;
  } cases[] = {{"+2", "144%"}, {"-3", "51%"}, {"3", nullptr}, {"+9", "larger"}, {"10", "70%"}, {"-", "smaller"},
               {"0", "60%"},   {"6", "200%"}, {"+6", "298%"}, {"-6", "26%"}};
  for (const Case& c : cases) {
    const char* css = FontSizeToCss(c.value);
    if (c.css == nullptr) EXPECT_EQ(css, nullptr) << c.value;
    else EXPECT_STREQ(css, c.css) << c.value;
  }
}

TEST(StyleLists, ElementDeclarations) {
  FreshCleaner();
  test_support::TextParse p("<p style=\"text-align: left; color: red\" align=Center size=6>x");
  // Steps from the root to the implied html, past its head to the body, and into the p.
  HtmlNode* para = p.parse.root->content->content->next->content;
  ASSERT_NE(para, nullptr);
  AddTextAlignStyle(para, "RIGHT");
  EXPECT_STREQ(FindNodeAttribute(para, "style")->value, "color: red; text-align: left");
  AlignAttributeToStyle(para);
  EXPECT_EQ(FindNodeAttribute(para, "align"), nullptr);
  // An empty size is no size; its one byte is all there is to read.
  const std::unique_ptr<char[]> empty(new char[1]{});
  AddFontSizeStyle(para, empty.get());
  EXPECT_STREQ(para->element, "p");
  // Size 6 turns the paragraph into a heading, so the element name and the tag pointer must change
  // together.
  AddFontSizeStyle(para, "6");
  EXPECT_STREQ(para->element, "h1");
  EXPECT_EQ(para->tag, gTags.h1);
}

}  // namespace
}  // namespace vorta
