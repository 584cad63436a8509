/*
 * Checks the messages written for a page and the functions that read, guess and write its document
 * type. Messages go to a memory stream hung on a bare lexer and are compared to the letter,
 * together with the counters that decide how many are written. The document-type tests parse short
 * inputs, call one or more functions on the tree and read the doctype, the attributes and the tree
 * links back. Options and tag tables are global, so each test begins with a reset, and steps
 * within a test often build on the tree left by the step before.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "htmlparse/clean/clean_helpers.h"
#include "htmlparse/lexer/doctype.h"
#include "htmlparse/lexer/tree_ops.h"
#include "htmlparse/tree/attribute_dictionary.h"
#include "htmlparse/lexer/reporter.h"
#include "platform/core/settings.h"
#include "tests/htmlparse/parse_support.h"

namespace vorta {
namespace {

using test_support::FreshCleaner;

// A lexer whose messages are written into a memory stream.
struct Written {
  // text and size must stay declared ahead of stream: open_memstream gets their addresses, and
  // members are initialised in declaration order, so placed later they would be overwritten with
  // null and zero.
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* stream = open_memstream(&text, &size);
  HtmlLexer lexer;
  Written() { lexer.errorStream = stream; }
  ~Written() {
    // The stream is closed first because closing may still write to the buffer and update text;
    // the buffer itself is the caller's to free.
    std::fclose(stream);
    std::free(text);
  }
  std::string Text() {
    // text and size are only brought up to date by a flush or a close. The result is a copy, since
    // later writes may move the buffer.
    std::fflush(stream);
    return std::string(text, size);
  }
};

TEST(Reporter, OnlyTheFirstWarningIsWritten) {
  FreshCleaner();
  gCleanerOptions.showWarnings = 1;
  Written w;
  ReportWarning(&w.lexer, nullptr, nullptr, kMissingTitle);
  ReportWarning(&w.lexer, nullptr, nullptr, kContentAfterBody);
  EXPECT_EQ(w.lexer.warnings, 2u);
  EXPECT_EQ(w.Text(), "line 1 column 1 - Warning: inserting missing 'title' element\n");
  FreshCleaner();
}

TEST(Reporter, SevenErrorsAreWritten) {
  FreshCleaner();
  Written w;
  for (int i = 0; i < 8; ++i) ReportError(&w.lexer, nullptr, nullptr, kDuplicateFrameset);
  // Eight reports are made: the eighth still raises the warning count, but neither the error count
  // nor the output.
  EXPECT_EQ(w.lexer.errors, 7u);
  EXPECT_EQ(w.lexer.warnings, 8u);
  const std::string text = w.Text();
  std::size_t lines = 0;
  for (char c : text) lines += c == '\n';
  EXPECT_EQ(lines, 7u);
}

TEST(Reporter, MissingGtIsWrittenWithoutShowWarnings) {
  FreshCleaner();
  Written w;
  HtmlNode p;
  p.type = NodeStartTag;
  // element is a pointer to non-const characters, hence the cast; the literal must not be written
  // to.
  p.element = const_cast<char*>("p");
  ReportAttributeProblem(&w.lexer, &p, nullptr, kUnexpectedGt);
  // Stays silent with showWarnings off, while the missing bracket above counts as an error and is
  // written anyway.
  ReportAttributeProblem(&w.lexer, &p, "x", kUnknownAttribute);
  EXPECT_EQ(w.lexer.errors, 1u);
  EXPECT_EQ(w.Text(), "line 1 column 1 - Error: <p> missing '>' for end of tag\n");
}

TEST(Reporter, LayerAdviceAtDebugLevelThree) {
  FreshCleaner();
  gCleanerOptions.showWarnings = 1;
  // A process-wide override, so it is cleared below before the test ends.
  EnvSetOverride("VortaDebug", "3");
  Written w;
  HtmlNode layer;
  layer.type = NodeStartTag;
  layer.element = const_cast<char*>("layer");
  layer.tag = gTags.layer;
  ReportWarning(&w.lexer, nullptr, &layer, kProprietaryElement);
  // Gets nothing but the lexer, so the report on the layer element has to come first for the
  // advice to follow.
  ErrorSummary(&w.lexer);
  EnvClearOverride("VortaDebug");
  EXPECT_EQ(w.Text(),
            "line 1 column 1 - Warning: <layer> is not approved by W3C\n"
            "The Cascading Style Sheets (CSS) Positioning mechanism\n"
            "is recommended in preference to the proprietary <LAYER>\n"
            "element due to limited vendor support for LAYER.\n\n");
  FreshCleaner();
}

TEST(Reporter, DocumentVersionNamesTheDoctype) {
  FreshCleaner();
  test_support::TextParse p("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><p>x");
  Written w;
  // Two lexers are at work: the parsed page's supplies the doctype and the content's version, and
  // the one in Written only lends its stream.
  ReportDocumentVersion(w.stream, p.parse.lexer, "in", FindDocTypeNode(p.parse.root));
  EXPECT_EQ(w.Text(),
            "\nin: Doctype given is \"HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"\"\n"
            "in: Document content looks like HTML 4.01 Transitional\n");
}

// The command-line reports, word for word; the two empty ones write nothing.
TEST(Reporter, CommandLineReports) {
  FreshCleaner();
  Written w;
  ReportNothing();
  // Called ahead of the others, so that a single byte written to the stream would upset the
  // expected text.
  ReportNothingToStream(w.stream);
  // The names with non-ASCII letters have to reach the stream byte for byte.
  ReportCannotOpen(w.stream, "Grüße.html");
  ReportCannotOpenFile(w.stream, "clean", "Ωμέγα.htm");
  ReportUnknownOption(w.stream, 'q');
  ReportMissingBody(w.stream);
  ReportSlideCount(w.stream, 3);
  EXPECT_EQ(w.Text(),
            "Can't open \"Grüße.html\"\n"
            "clean: can't open file \"Ωμέγα.htm\"\n"
            "unrecognized option -q use -help to list options\n"
            "Can't create slides - document is missing a body element.\n"
            "3 Slides found\n");
}

// Version 0 goes with a doctype that names no HTML version, such as the plain html one, and by
// itself brings no warning. The lower-case "public" costs one warning yet the version is still
// recognised, while a bare quoted string after the name sets badDocType without a warning.
TEST(DocType, RecognisedVersions) {
  struct Case {
    const char* doctype;
    std::uint32_t version;
    std::uint32_t warnings;
    bool badDocType;
  } cases[] = {
      {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">", 8, 0, false},
      {"<!DOCTYPE html public \"-//W3C//DTD HTML 3.2 Final//EN\">", 2, 1, false},
      {"<!DOCTYPE html SYSTEM \"about:legacy-compat\">", 0, 0, false},
      {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">", 4, 0, false},
      {"<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML 2.0//EN\">", 1, 0, false},
      {"<!DOCTYPE html>", 0, 0, false},
      {"<!DOCTYPE html \"x\">", 0, 0, true},
  };
  for (const Case& c : cases) {
    FreshCleaner();
    test_support::TextParse p(c.doctype);
    EXPECT_EQ(p.parse.lexer->givenVersion, c.version) << c.doctype;
    EXPECT_EQ(p.warnings(), c.warnings) << c.doctype;
    EXPECT_EQ(p.parse.lexer->badDocType != 0, c.badDocType) << c.doctype;
  }
  FreshCleaner();
  test_support::TextParse lower("<!DOCTYPE html public \"-//W3C//DTD HTML 3.2 Final//EN\">");
  // The first 11 characters are "html PUBLIC": the parse has put the keyword into upper case in
  // the stored doctype.
  EXPECT_EQ(NodeSpan(lower.parse.lexer, FindDocTypeNode(lower.parse.root)).substr(0, 11), "html PUBLIC");
}

TEST(DocType, SettledAndXhtmlDocTypes) {
  FreshCleaner();
  test_support::TextParse p("<p class=c>x<u>y</u>");
  // The u element is in Transitional HTML 4.01 but not in Strict, so Transitional is the doctype
  // chosen.
  EXPECT_EQ(SettleDocType(p.parse.lexer, p.parse.root), 1);
  EXPECT_EQ(NodeSpan(p.parse.lexer, FindDocTypeNode(p.parse.root)),
            "html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"");
  // Works on the tree just settled and replaces its doctype, so the 0 returned here does not mean
  // that nothing was done. The Transitional flavour carries over to XHTML.
  EXPECT_EQ(ApplyXhtmlDocType(p.parse.lexer, p.parse.root), 0);
  EXPECT_EQ(NodeSpan(p.parse.lexer, FindDocTypeNode(p.parse.root)),
            "html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\"\n"
            "    \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\"");
  EXPECT_STREQ(FindNodeAttribute(FindHtmlElement(p.parse.root), "xmlns")->value, "http://www.w3.org/1999/xhtml");
  EXPECT_EQ(AddXmlDeclaration(p.parse.lexer, p.parse.root), 0);
  // 0 for a declaration added, 1 when the page already has one, so a repeated call adds no second.
  EXPECT_EQ(AddXmlDeclaration(p.parse.lexer, p.parse.root), 1);
  // Nodes were inserted by hand at several places, so the parent and sibling links are checked at
  // the end.
  EXPECT_TRUE(VerifyTreeLinks(p.parse.root));
}

// The doctype's version while the content still allows it; else the
// content's own, with a warning when a doctype gave another.
TEST(DocType, GuessedVersionAndElementsWithContent) {
  FreshCleaner();
  test_support::TextParse given("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\"><p>x");
  // A paragraph is allowed in Strict, so the doctype's version stands.
  EXPECT_EQ(GuessHtmlVersion(given.parse.lexer), given.parse.lexer->givenVersion);
  test_support::TextParse none("<p>Привет</p>");
  EXPECT_EQ(GuessHtmlVersion(none.parse.lexer), HtmlVersionOf(none.parse.lexer));
  test_support::TextParse strict("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\"><p><font color=red>x</font>");
  // Taken after the parse, so that the comparison below counts only the warning given by the
  // guess. The font element is not in Strict, which makes the guess fall back on the content.
  const std::uint32_t warnings = strict.warnings();
  EXPECT_EQ(GuessHtmlVersion(strict.parse.lexer), HtmlVersionOf(strict.parse.lexer));
  EXPECT_EQ(strict.warnings(), warnings + 1);
  HtmlNode* body = FindDocumentBody(none.parse.root);
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(ElementTakesContent(body));
  test_support::TextParse br("<p>a<br>b");
  const HtmlNode* p = FindDocumentBody(br.parse.root)->content;
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(ElementTakesContent(p));
  // The paragraph holds the text "a", then br, then the text "b", so the second child is the br.
  const HtmlNode* brNode = p->content->next;
  ASSERT_NE(brNode, nullptr);
  EXPECT_FALSE(ElementTakesContent(brNode));
  EXPECT_FALSE(ElementTakesContent(p->content));  // a text node
}

// The generator meta goes first into the head, once.
TEST(DocType, GeneratorMetaOnceAtTheHeadsStart) {
  FreshCleaner();
  test_support::TextParse p("<title>Ωμέγα</title><p>x");
  // Returns 1 when the meta is added and 0 when the page already has one, as the second call below
  // shows.
  EXPECT_EQ(AddGeneratorMeta(p.parse.lexer, p.parse.root), 1);
  const HtmlNode* meta = FindHeadElement(p.parse.root)->content;
  ASSERT_NE(meta, nullptr);
  EXPECT_STREQ(meta->element, "meta");
  EXPECT_STREQ(FindNodeAttribute(meta, "name")->value, "generator");
  EXPECT_EQ(std::string(FindNodeAttribute(meta, "content")->value).rfind("HTML-Distill, see ", 0), 0u);
  EXPECT_EQ(AddGeneratorMeta(p.parse.lexer, p.parse.root), 0);
  EXPECT_TRUE(VerifyTreeLinks(p.parse.root));
  // A page's own generator meta counts as well, even though its name and content are in another
  // letter case than the one added above.
  test_support::TextParse other("<meta name=GENERATOR content=\"html-distill 1\"><p>x");
  EXPECT_EQ(AddGeneratorMeta(other.parse.lexer, other.parse.root), 0);
}

// XHTML input without a chosen doctype: no doctype is written and the html
// element's namespace becomes XHTML's (never a DTD's address), replacing
// another one.
TEST(DocType, SettledXhtmlTakesTheXhtmlNamespace) {
  const char* inputs[] = {
      "<html xmlns=\"urn:other\"><head><title>Ελλάδα</title></head><body><p>Grüße 你好</p></body></html>",
      "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>t</title></head><body><p>مرحبا 😀</p></body></html>",
  };
  for (const char* input : inputs) {
    FreshCleaner();
    test_support::TextParse p(input);
    // The first input has a foreign namespace and must still be taken for XHTML, or the checks
    // below would be testing the path for plain HTML.
    ASSERT_NE(p.parse.lexer->isXhtml, 0u) << input;
    EXPECT_EQ(SettleDocType(p.parse.lexer, p.parse.root), 1) << input;
    // A return of 1 goes here with no doctype in the tree, unlike the plain HTML page above, which
    // got one.
    EXPECT_EQ(FindDocTypeNode(p.parse.root), nullptr) << input;
    EXPECT_STREQ(FindNodeAttribute(FindHtmlElement(p.parse.root), "xmlns")->value, "http://www.w3.org/1999/xhtml")
        << input;
    EXPECT_TRUE(VerifyTreeLinks(p.parse.root));
  }
}

TEST(DocType, MetaCharset) {
  FreshCleaner();
  char charset[40];
  test_support::TextParse a("<meta http-equiv=Content-Type content=\"text/html; charset=iso-8859-1\"><p>x");
  // Both ways of giving a charset are covered: the parameter in the content of a Content-Type
  // meta, and the charset attribute in the next page.
  EXPECT_EQ(FindMetaCharset(a.parse.root, charset, sizeof charset), 1);
  EXPECT_STREQ(charset, "iso-8859-1");
  test_support::TextParse b("<meta charset=utf-8><p>x");
  EXPECT_EQ(FindMetaCharset(b.parse.root, charset, sizeof charset), 1);
  EXPECT_STREQ(charset, "utf-8");
  test_support::TextParse c("<p>x");
  EXPECT_EQ(FindMetaCharset(c.parse.root, charset, sizeof charset), 0);
  // The same buffer served the page before, so this shows that a failed search clears it and does
  // not leave "utf-8" behind.
  EXPECT_STREQ(charset, "");
}

}  // namespace
}  // namespace vorta
