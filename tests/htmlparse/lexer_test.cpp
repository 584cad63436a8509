#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "htmlparse/clean/clean_helpers.h"
#include "htmlparse/lexer/attribute_reader.h"
#include "htmlparse/lexer/reporter.h"
#include "htmlparse/streams/cleaner_input.h"
#include "htmlparse/tree/attribute_dictionary.h"
#include "htmlparse/tree/checkers.h"
#include "htmlparse/tree/cleaner_tables.h"
#include "htmlparse/tree/html_node.h"
#include "htmlparse/tree/parsers.h"
#include "htmlparse/tree/tag_dictionary.h"
#include "tests/htmlparse/golden.h"
#include "tests/htmlparse/parse_support.h"
#include "tests/support/cleaner_seams.h"

namespace vorta {
namespace {

using test_support::DescribeNode;
using test_support::FreshCleaner;

struct TokenCase {
  const char* name;
  const char* input;
  std::uint32_t mode;
  void (*options)();
};

void Latin1() { gCleanerOptions.charEncoding = kEncodingLatin1; }
void Raw() { gCleanerOptions.charEncoding = kEncodingRaw; }
void Iso2022() { gCleanerOptions.charEncoding = kEncodingIso2022; }
void Mac() { gCleanerOptions.charEncoding = kEncodingMac; }
void NoQuoteAmp() { gCleanerOptions.quoteAmpersand = 0; }
void AltText() { gCleanerOptions.altText = CleanerStrDup("picture"); }
void XmlProcIns() { gCleanerOptions.assumeXmlProcIns = 1; }
void NoFixBackslash() { gCleanerOptions.fixBackslash = 0; }
void Literal() { gCleanerOptions.literalAttributes = 1; }
void TabSize8() { gCleanerOptions.tabSize = 8; }

const TokenCase kCases[] = {
    {"spaces in mixed content", "a  b", ModeMixed, nullptr},
    {"line break between words", "a\nb", ModeMixed, nullptr},
    {"preformatted keeps white space", "a  b\nc", ModePreformatted, nullptr},
    {"leading white space in mode 0", "   x y ", ModeIgnoreSpace, nullptr},
    {"no trailing space at end", "x ", ModeMixed, nullptr},
    {"bad comment", "<!-- a -- b -->", ModeMixed, nullptr},
    {"comment with line break", "<!--c-->\nx", ModeMixed, nullptr},
    {"php block", "<?php echo 1; ?>", ModeMixed, nullptr},
    {"cdata", "<![CDATA[x]]>", ModeMixed, nullptr},
    {"marked section", "<![if !supportLists]>x<![endif]>", ModeMixed, nullptr},
    {"asp and jste", "<%= v %><#j#>", ModeMixed, nullptr},
    {"processing instruction", "<?xml version=\"1.0\"?>", ModeMixed, nullptr},
    {"processing instruction as xml", "<?a > b?>", ModeMixed, XmlProcIns},
    {"doctype", "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">", ModeIgnoreSpace, nullptr},
    {"br swallows line feed", "<br>\nx", ModeMixed, nullptr},
    {"empty element tag", "<img src=a.gif/>", ModeMixed, nullptr},
    {"url keeps slash", "<a href=x/>t</a>", ModeMixed, nullptr},
    {"attributes in reverse order", "<p a=1 b=2>", ModeMixed, nullptr},
    {"quoted value over two lines", "<p title=\"ab\ncd\">", ModeMixed, nullptr},
    {"repeated attribute keeps its first value", "<p a=1 a=2>", ModeMixed, nullptr},
    {"invalid attribute name", "<p 1x=2 y=3>", ModeMixed, nullptr},
    {"backslash in src", "<img src=x\\y alt=z>", ModeMixed, nullptr},
    {"backslash kept without fix", "<img src=x\\y alt=z>", ModeMixed, NoFixBackslash},
    {"backslash in href", "<a href=x\\y>", ModeMixed, nullptr},
    {"missing alt gains alt text", "<img src=a.gif>", ModeMixed, AltText},
    {"script language", "<script language=JavaScript1.2></script><script language=vbscript>", ModeMixed, nullptr},
    {"style gains type", "<style>", ModeMixed, nullptr},
    {"literal attribute white space", "<p title=\"a  b\">", ModeMixed, Literal},
    {"server value", "<p a=<%=x%> b=<?y?>>", ModeMixed, nullptr},
    {"asp among attributes", "<p <% if %> a=1>", ModeMixed, nullptr},
    {"missing gt", "<p a=1 <b>", ModeMixed, nullptr},
    {"unknown element", "<blah x=1>", ModeMixed, nullptr},
    {"upper case tag and attribute", "<P CLASS=X>", ModeMixed, nullptr},
    {"entities", "&amp; &lt;&#x41;&#66;&copy", ModeMixed, nullptr},
    {"unknown entity", "&foo; & x", ModeMixed, nullptr},
    {"nbsp in latin-1", "a&nbsp;b", ModeMixed, Latin1},
    {"amp kept without quote-ampersand", "a&amp;b", ModeMixed, NoQuoteAmp},
    {"entity in raw encoding", "&eacute;", ModeMixed, Raw},
    {"windows 0x93 in latin-1", "\x93q\x81", ModeMixed, Latin1},
    {"mac roman", "\x8E\xA5", ModeMixed, Mac},
    {"iso-2022 escape", "\x1B$(Bab", ModeMixed, Iso2022},
    {"tab at column 1 and 3", "\tx\nab\ty", ModePreformatted, nullptr},
    {"tab size 8", "a\tb", ModePreformatted, TabSize8},
    {"raw control characters", "a\x01\x02" "b", ModePreformatted, Raw},
    {"control characters dropped", "a\x01\x02" "b", ModePreformatted, nullptr},
    {"utf-8 latin-1 byte does not swallow markup", "caf\xE9<b>x</b>", ModeMixed, nullptr},
    {"utf-8 0xff is data", "a\xFF" "b", ModeMixed, nullptr},
    {"latin-1 0xff is y diaeresis", "a\xFF" "b", ModeMixed, Latin1},
    {"raw 0xff is no-break space", "a\xFF" "b", ModeMixed, Raw},
    {"lone cr is a line end", "a\rb", ModePreformatted, nullptr},
    {"cr lf is one line feed", "a\r\nb", ModePreformatted, nullptr},
    {"end inside a tag keeps text", "abc<b cl", ModeMixed, nullptr},
    {"end inside an end tag keeps text", "abc</b", ModeMixed, nullptr},
    {"end inside a doctype keeps text", "abc<!DOCTYPE x", ModeMixed, nullptr},
    {"end after a tag opener", "abc <", ModeMixed, nullptr},
    {"end inside a comment", "x<!-- y", ModeMixed, nullptr},
    {"end inside an attribute value", "<p a=\"xy", ModeMixed, nullptr},
    {"less-than slash space is text", "a</ b", ModeMixed, nullptr},
    {"no markup mode", "a<b>c</b>", ModeNoMarkup, nullptr},
    {"nobr is proprietary", "<nobr>", ModeMixed, nullptr},
    // A value its closing quote ends is read whole; one the input never
    // closes is the missing quote mark, an error.
    {"too many brackets in a value", "<p title=\"<a><b><c><d><e><f>\">", ModeMixed, nullptr},
    {"too many brackets in an unclosed value", "<p title=\"<a><b><c><d><e><f>", ModeMixed, nullptr},
};

// The text written to a stream from its start.
std::string StreamText(std::FILE* stream) {
  std::string text;
  std::rewind(stream);
  for (int ch; (ch = std::fgetc(stream)) != EOF;) text.push_back(static_cast<char>(ch));
  return text;
}

// withLocus: each token also names the place the lexer reports it at, and
// the reports follow with the places they name.
std::string DumpFrom(const TokenCase& c, CleanerInput* input, bool withLocus) {
  HtmlLexer* lexer = NewLexer(input);
  std::FILE* reports = withLocus ? std::tmpfile() : nullptr;
  lexer->errorStream = reports;
  std::string out;
  for (int guard = 0; guard < 100; ++guard) {
    HtmlNode* token = GetToken(lexer, c.mode);
    if (token == nullptr) break;
    out += DescribeNode(lexer, token) + (token->linebreak != 0 ? " (linebreak)" : "");
    if (withLocus) out += " at " + std::to_string(lexer->line) + ":" + std::to_string(lexer->column);
    out += "\n";
    FreeNode(token);
  }
  out += "warnings " + std::to_string(lexer->warnings) + ", errors " + std::to_string(lexer->errors) +
         ", versions " + std::to_string(lexer->versions) + "\n";
  if (reports != nullptr) {
    out += StreamText(reports);
    std::fclose(reports);
  }
  FreeLexer(lexer);
  CleanerFree(input);
  return out;
}

void FreshCleanerFor(const TokenCase& c) {
  FreshCleaner();
  if (c.options != nullptr) c.options();
}

std::string Dump(const TokenCase& c) {
  FreshCleanerFor(c);
  return DumpFrom(c, OpenInputFromString(c.input, 0), false);
}

TEST(Lexer, TokenDumpsMatchTheGoldenFile) {
  test_support::GoldenFile golden(VORTA_HTMLPARSE_GOLDEN "/tokens.txt");
  for (const TokenCase& c : kCases) {
    const std::string actual = Dump(c);
    EXPECT_EQ(golden.Expect(c.name, actual), actual) << c.name;
  }
  test_support::FreshCleaner();
}

// Text in memory is read in runs of plain bytes, a file one character at
// a time: the tokens, their places and the reports must not tell them apart.
TEST(Lexer, TextReadInRunsGivesWhatCharactersOneByOneGive) {
  const TokenCase kRunCases[] = {
      {"words and folded spaces", "Straße  und   Ωμέγα x", ModeMixed, nullptr},
      {"runs around letters beyond ASCII", "ab 中文 cd 😀 ef  مرحبا gh", ModeMixed, nullptr},
      {"runs between markup", "ab cd<b>ef  gh</b> ij &amp; kl<br>\n  mn", ModeMixed, nullptr},
      {"leading spaces in mode 0", "  ab  cd", ModeIgnoreSpace, nullptr},
      {"preformatted keeps its spaces", "ab  cd\n  ef", ModePreformatted, nullptr},
      {"no markup keeps its spaces", "ab  <cd>  &ef;", ModeNoMarkup, nullptr},
      {"space after inline end", "<i>ab</i>cd <i>ef</i> gh", ModeMixed, nullptr},
      {"tabs and line ends inside runs", "ab\tcd\r\nef\rgh", ModeMixed, nullptr},
      {"raw no-break space before a run", "a\xFF" "bc d", ModeMixed, Raw},
      {"windows characters between runs", "ab\x93" "cd\x81 ef", ModeMixed, Latin1},
      {"a server block left open reads again", "ab <% cd ef", ModeMixed, nullptr},
      {"a comment left open", "ab <!-- cd  ef", ModeMixed, nullptr},
      {"a bad entity in a run", "ab &zz; cd", ModeMixed, nullptr},
      {"spaces after white space", "ab   cd \n  ef  <b>  gh</b>  ", ModeMixed, nullptr},
      {"tag and attribute names in runs", "<Table CellPadding=3 DATA-Ü=x><TD Class=\"Straße Ωμέγα\">", ModeMixed, nullptr},
      {"quoted values in runs", "<p title=\"a  b\tc \\ d &amp; e <f> 中文\" alt='x\"y'>", ModeMixed, nullptr},
      {"spaces around references in values", "<p title=\"  a &nbsp;  b &#32; c  \" alt=\"   \" x=' &amp;  y'>", ModeMixed, nullptr},
      {"literal values keep their spaces", "<p title=\"a  b\" alt=' c  d '>", ModeMixed, Literal},
      {"unquoted values in runs", "<a href=x/y/z.html title=ab&amp;cd rel=1'2 x=<y>", ModeMixed, nullptr},
      {"windows and broken sequences in values", "<p a=\"x\xC2\x93y\xE4z\xF0\x9F\x98\" b=\"\xF8\x88\x80\x80\x80\">", ModeMixed,
       nullptr},
      {"overlong and beyond four bytes in text", "a\xC0\xAF b\xE0\x80\xAF c\xFC\x84\x80\x80\x80\x80 d", ModeMixed, nullptr},
      {"comments, sections and blocks in runs", "<!-- one - two -- three --><![CDATA[a ] b]]><![if x]>y<% p % q %><#r # s#>",
       ModeMixed, nullptr},
      {"doctype words in runs", "<!DOCTYPE  html   PUBLIC \"-//W3C//DTD HTML 4.01//EN\">", ModeIgnoreSpace, nullptr},
      {"a comment holding a text element end", "<title>a<!-- b</title> c", ModeMixed, nullptr},
      {"a tag over lines", "<p\n class=x\r\n id = \"y\"\n>\tz", ModeMixed, nullptr},
      {"latin-1 names and values", "<p title=\"caf\xE9  x\">\xE9t\xE9 ab", ModeMixed, Latin1},
  };
  std::vector<TokenCase> cases(std::begin(kCases), std::end(kCases));
  cases.insert(cases.end(), std::begin(kRunCases), std::end(kRunCases));
  for (const TokenCase& c : cases) {
    FreshCleanerFor(c);
    const std::string inMemory = DumpFrom(c, OpenInputFromString(c.input, 0), true);
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fputs(c.input, file);
    std::rewind(file);
    FreshCleanerFor(c);
    EXPECT_EQ(DumpFrom(c, OpenInputFromFile(file), true), inMemory) << c.name;
    std::fclose(file);
  }
  test_support::FreshCleaner();
}

// The tree, counts and reports of a parse of the stream.
std::string ParsedFrom(CleanerInput* input) {
  HtmlLexer* lexer = NewLexer(input);
  std::FILE* reports = std::tmpfile();
  lexer->errorStream = reports;
  HtmlNode* root = ParseDocument(lexer);
  std::string out;
  if (root != nullptr) test_support::DumpInto(lexer, root->content, 0, &out);
  out += "warnings " + std::to_string(lexer->warnings) + ", errors " + std::to_string(lexer->errors) + "\n";
  out += StreamText(reports);
  std::fclose(reports);
  FreeNode(root);
  FreeLexer(lexer);
  CleanerFree(input);
  return out;
}

// Script and style content, read raw, and whole pages: the same from
// memory in runs as from a file character by character.
TEST(Lexer, PagesParsedInRunsGiveWhatCharactersOneByOneGive) {
  const char* const kPages[] = {
      "<html><head><style>p { color: red }  /* a </p> b */ <!-- x --> q</style>"
      "<script>var a = 1 / 2; if (a < b && c > d) {} // </b> Ωμέγα\n\tdone();</script></head>"
      "<body><p class=\"x  y\">Grüße,   中文 😀 &amp; <b>مرحبا</b>\n text</p></body></html>",
      "<script><!-- a </script> b --></script><p>after",
      "<script><!-- <script> x </script> y --></script>z",
      "<script>a</scripts>b</script>",
      "<style>unclosed Straße",
      "<pre>  a  b\n\tc  </pre><p>  d  </p><textarea> e  f </textarea>",
      "<table><tr><td title='Ω'>1</td><td>  2 </td></tr></table><ul><li>x<li>y</ul>",
  };
  for (const char* page : kPages) {
    FreshCleaner();
    const std::string inMemory = ParsedFrom(OpenInputFromString(page, 0));
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fputs(page, file);
    std::rewind(file);
    FreshCleaner();
    EXPECT_EQ(ParsedFrom(OpenInputFromFile(file)), inMemory) << page;
    std::fclose(file);
  }
  test_support::FreshCleaner();
}

// A server block among the attributes, read after its "<%" or "<?": up to
// its own end, the text kept as written.
TEST(Lexer, ServerBlocksOfAspAndPhp) {
  struct Case {
    HtmlNode* (*read)(HtmlLexer*);
    const char* rest;  // what follows the block's opening
    std::uint32_t type;
    const char* text;
    const char* after;
  };
  const Case cases[] = {
      {ReadAspBlock, " = Ελληνικά % x %> name='v'", NodeAsp, " = Ελληνικά % x ", " name='v'"},
      {ReadPhpBlock, "php echo '中文 😀'; ?>>", NodePhp, "php echo '中文 😀'; ", ">"},
      {ReadAspBlock, " never closed", NodeAsp, " never closed", ""},
  };
  for (const Case& c : cases) {
    FreshCleaner();
    CleanerInput* input = OpenInputFromString(c.rest, 0);
    HtmlLexer* lexer = NewLexer(input);
    HtmlNode* block = c.read(lexer);
    ASSERT_NE(block, nullptr) << c.rest;
    EXPECT_EQ(block->type, c.type) << c.rest;
    EXPECT_EQ(NodeSpan(lexer, block), c.text);
    std::string after;
    for (std::int32_t ch = ReadChar(input); ch != kEndOfInput; ch = ReadChar(input)) after += static_cast<char>(ch);
    EXPECT_EQ(after, c.after) << c.rest;
    FreeNode(block);
    FreeLexer(lexer);
    CleanerFree(input);
  }
}

TEST(Lexer, PushedBackTokenComesAgain) {
  FreshCleaner();
  CleanerInput* input = OpenInputFromString("<b>x", 0);
  HtmlLexer* lexer = NewLexer(input);
  HtmlNode* b = GetToken(lexer, ModeMixed);
  PushBackToken(lexer);
  EXPECT_EQ(GetToken(lexer, ModeMixed), b);
  FreeNode(b);
  HtmlNode* x = GetToken(lexer, ModeMixed);
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(NodeSpan(lexer, x), "x");
  PushBackToken(lexer);  // freed with the lexer
  FreeLexer(lexer);
  CleanerFree(input);
}

// Lexes `page`, freeing each token; the allocations it took.
std::uint64_t AllocationsToLex(const std::string& page) {
  FreshCleaner();
  CleanerInput* input = OpenInputFromString(page.c_str(), 0);
  const std::uint64_t before = CleanerAllocationCount();
  HtmlLexer* lexer = NewLexer(input);
  while (HtmlNode* token = GetToken(lexer, ModeMixed)) FreeNode(token);
  FreeLexer(lexer);
  const std::uint64_t taken = CleanerAllocationCount() - before;
  CleanerFree(input);
  return taken;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kItemsOnTheHeap = true;
#elif defined(__has_feature)
constexpr bool kItemsOnTheHeap = __has_feature(address_sanitizer);
#else
constexpr bool kItemsOnTheHeap = false;
#endif

// Names are kept once for the lexer's store and a value goes with its
// attribute: a tag whose names were seen before takes no memory beyond its
// nodes and attributes, which share the store's blocks (under the address
// sanitizer each is a heap block of its own, which it can check).
TEST(Lexer, TokensTakeNoMemoryOfTheirOwn) {
  const std::string repeated = "<b CLASS=\"c\u00e9\" title=x>\u03b1</b>";
  const std::uint64_t itemsEach = 5;  // start tag, two attributes, text, end tag
  std::string few, many;
  for (int i = 0; i < 10; ++i) few += repeated;
  for (int i = 0; i < 1000; ++i) many += repeated;
  EXPECT_EQ(AllocationsToLex(many) - AllocationsToLex(few), kItemsOnTheHeap ? 990 * itemsEach : 0);
}

// Tokens of one name share it, however many other names the store holds,
// and their names and values stay readable once the lexer is gone.
TEST(Lexer, NamesAreSharedAndOutliveTheLexer) {
  FreshCleaner();
  std::string page = "<b class=one>\u4e2d</b>";
  for (int i = 0; i < 2000; ++i) page += "<element-" + std::to_string(i) + " attribute-" + std::to_string(i) + "=v>";
  page += "<B CLASS=two>";
  CleanerInput* input = OpenInputFromString(page.c_str(), 0);
  HtmlLexer* lexer = NewLexer(input);
  std::vector<HtmlNode*> tokens;
  while (HtmlNode* token = GetToken(lexer, ModeMixed)) tokens.push_back(token);
  FreeLexer(lexer);
  ASSERT_EQ(tokens.size(), 2004u);
  HtmlNode* first = tokens.front();
  HtmlNode* last = tokens.back();
  EXPECT_STREQ(last->element, "b");
  EXPECT_EQ(first->element, last->element);
  EXPECT_EQ(first->attributes->name, last->attributes->name);
  EXPECT_STREQ(first->attributes->value, "one");
  EXPECT_STREQ(last->attributes->value, "two");
  for (int i = 0; i < 2000; ++i) {
    const HtmlNode* t = tokens[3 + i];
    EXPECT_EQ(t->element, "element-" + std::to_string(i));
    EXPECT_EQ(t->attributes->name, "attribute-" + std::to_string(i));
  }
  // A value set later is the attribute's own, freed with it.
  SetAttributeValue(first->attributes, CleanerStrDup("\u0440\u0443\u0441"));
  EXPECT_STREQ(first->attributes->value, "\u0440\u0443\u0441");
  for (HtmlNode* t : tokens) FreeNode(t);
  CleanerFree(input);
}

// Each span token maker gives a node of its type over the lexer's current
// text span.
TEST(Lexer, SpanTokenMakersCoverTheCurrentText) {
  FreshCleaner();
  CleanerInput* input = OpenInputFromString("<?xml version='1.0'?><p>Grüße Ωμέγα 😀</p>", 0);
  HtmlLexer* lexer = NewLexer(input);
  lexer->textStart = 3;
  lexer->textEnd = 17;
  const std::pair<HtmlNode* (*)(HtmlLexer*), std::uint32_t> makers[] = {
      {&MakeDocTypeToken, NodeDocType}, {&MakeProcInstrToken, NodeProcIns}, {&MakeCdataToken, NodeCData},
      {&MakeSectionToken, NodeSection}, {&MakeAspToken, NodeAsp},         {&MakeJsteToken, NodeJste},
      {&MakePhpToken, NodePhp},
  };
  for (const auto& [make, type] : makers) {
    HtmlNode* token = make(lexer);
    ASSERT_NE(token, nullptr) << type;
    EXPECT_EQ(token->type, type);
    EXPECT_EQ(token->start, 3u);
    EXPECT_EQ(token->end, 17u);
    FreeNode(token);
  }
  FreeLexer(lexer);
  CleanerFree(input);
}

// Literal and boolean attributes by their definitions; a repeated
// attribute keeps its first value, as HTML reads it, and is reported; on a
// node given two of one name the checks of one attribute find it too.
TEST(AttributeDictionary, LiteralBooleanAndRepeated) {
  FreshCleaner();
  EXPECT_FALSE(IsLiteralAttribute("data-grüße"));
  AttributeDef* made = DeclareLiteralAttribute("data-grüße");
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(IsLiteralAttribute("data-grüße"));
  EXPECT_EQ(DeclareLiteralAttribute("data-grüße"), made);
  test_support::TextParse p("<input checked title=\"Ωμέγα\" TITLE=two>");
  HtmlNode* input = FindDocumentBody(p.parse.root)->content;
  ASSERT_NE(input, nullptr);
  const HtmlAttrValue* checked = FindNodeAttribute(input, "checked");
  const HtmlAttrValue* title = FindNodeAttribute(input, "title");
  ASSERT_NE(checked, nullptr);
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(IsBoolAttribute(checked));
  EXPECT_FALSE(IsBoolAttribute(title));
  EXPECT_STREQ(title->value, "Ωμέγα");
  EXPECT_EQ(FindNodeAttribute(input, "TITLE"), nullptr);
  EXPECT_GE(p.warnings(), 1u);
  // The list is in reverse order of the source: an attribute appended at
  // its end stands for one the source gave before.
  HtmlAttrValue* first = AppendNodeAttribute(input, "TITLE", "zwei");
  ASSERT_NE(first, nullptr);
  HtmlAttrValue* last = input->attributes;
  while (last != nullptr && !(last->name != nullptr && std::string_view(last->name) == "title")) last = last->next;
  ASSERT_NE(last, nullptr);
  const std::uint32_t before = p.warnings();
  CheckDuplicateAttribute(p.parse.lexer, input, last);
  EXPECT_EQ(p.warnings(), before + 1);
  CheckDuplicateAttribute(p.parse.lexer, input, first);
  EXPECT_EQ(p.warnings(), before + 1);  // nothing follows the first
  EXPECT_NE(CheckAttribute(p.parse.lexer, input, last), nullptr);
  EXPECT_EQ(p.warnings(), before + 2);
}

TEST(TagDictionary, KnownNamesAndUserTags) {
  EXPECT_TRUE(IsKnownTagName("v:imagedata"));
  EXPECT_TRUE(IsKnownTagName("button"));
  EXPECT_FALSE(IsKnownTagName("BUTTON"));
  FreshCleaner();
  DefineNewInlineTag("o:p");
  EXPECT_NE(FindTagDef("o:p"), nullptr);
  EXPECT_FALSE(IsKnownTagName("o:p"));
  const TagDef* button = FindTagDef("button");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->versions, 0x1Cu);
  EXPECT_EQ(button->model, 0x10011u);
  EXPECT_EQ(button->parser, FindTagDef("b")->parser);
  EXPECT_EQ(FindTagDef("BUTTON"), nullptr);
  EXPECT_EQ(gTags.vImageData, FindTagDef("v:imagedata"));
  // Declaring again updates the same entry.
  EXPECT_EQ(DefineNewInlineTag("o:p"), FindTagDef("o:p"));
  // An added tag keeps its own copy of the name it was given.
  std::string name = "my-widget";
  const TagDef* widget = DefineNewBlockTag(name.c_str());
  name.assign("other-name");
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(FindTagDef("my-widget"), widget);
  EXPECT_STREQ(widget->name, "my-widget");
  EXPECT_EQ(FindTagDef("other-name"), nullptr);
}

// A run that takes unknown elements declares each as an inline tag of
// its own when the lexer meets it, instead of reporting it as an error; a
// new run refuses them again unless it takes them too.
TEST(TagDictionary, UnknownElementsTakenWhenTheRunSaysSo) {
  FreshCleaner();
  {
    const test_support::TextParse refused("<p>a<my-widget>x</my-widget>b</p>");
    EXPECT_GT(refused.errors(), 0u);
  }
  FreshCleaner();
  TakeUnknownTags(true);
  {
    const test_support::TextParse taken("<p>a<my-widget>x</my-widget><g:plusone/>b</p>");
    EXPECT_EQ(taken.errors(), 0u);
    const TagDef* widget = FindTagDef("my-widget");
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->model & (ModelInline | ModelNew), ModelInline | ModelNew);
    const std::vector<std::string_view> names = UnknownTagsDeclared();
    EXPECT_EQ(names, (std::vector<std::string_view>{"my-widget", "g:plusone"}));
    // Such a run reads a tag a "<" ends early on from there, as browsers do.
    const test_support::TextParse early("<p class=\"a\"<b>fett</b> Text</p>");
    EXPECT_EQ(early.errors(), 0u);
  }
  FreshCleaner();
  EXPECT_TRUE(UnknownTagsDeclared().empty());
  const test_support::TextParse again("<p><my-widget>x</my-widget></p>");
  EXPECT_GT(again.errors(), 0u);
}

// The tables go with DeInitCleaner, or, while a lexer lives, once the last
// one is freed; the next full start builds them again.
TEST(TagDictionary, TablesGoOnceNoLexerNeedsThem) {
  FreshCleaner();
  CleanerInput* input = OpenInputFromString("<p>Ωμέγα</p>", 0);
  HtmlLexer* lexer = NewLexer(input);
  DeInitCleaner();
  EXPECT_TRUE(CleanerTablesBuilt());
  EXPECT_NE(FindTagDef("p"), nullptr);
  FreeLexer(lexer);
  CleanerFree(input);
  EXPECT_FALSE(CleanerTablesBuilt());
  DeInitCleaner();  // nothing left to free
  FreshCleaner();
  EXPECT_TRUE(CleanerTablesBuilt());
  EXPECT_NE(FindTagDef("p"), nullptr);
}

// A user pre tag: a block that keeps its text as written.
TEST(TagDictionary, UserPreTagsParseAsPreformatted) {
  FreshCleaner();
  const TagDef* code = DefineNewPreTag("quelltext");
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(FindTagDef("quelltext"), code);
  EXPECT_EQ(code->model, 0x140008u);
  EXPECT_EQ(code->parser, &ParsePreformatted);
  EXPECT_EQ(DefineNewPreTag("quelltext"), code);
}

// The tables are built once and kept; what a run declares goes at the
// next run's start: the tags it added, and the values it changed of the
// built-in ones, which keep their places.
TEST(TagDictionary, RunDeclarationsGoTheTablesStay) {
  FreshCleaner();
  const TagDef* bold = FindTagDef("b");
  ASSERT_EQ(bold, gTags.b);
  const TagDef before = *bold;
  DefineNewBlockTag("section");
  DefineNewInlineTag("section");
  DefineNewBlockTag("b");
  DefineNewEmptyTag("b");
  EXPECT_EQ(FindTagDef("b"), bold);
  EXPECT_NE(bold->model & ModelEmpty, 0u);
  EXPECT_NE(FindTagDef("section"), nullptr);
  FreshCleaner();
  EXPECT_TRUE(CleanerTablesBuilt());
  EXPECT_EQ(FindTagDef("section"), nullptr);
  EXPECT_EQ(FindTagDef("b"), bold);
  EXPECT_EQ(gTags.b, bold);
  EXPECT_EQ(bold->versions, before.versions);
  EXPECT_EQ(bold->model, before.model);
  EXPECT_EQ(bold->parser, before.parser);
  EXPECT_EQ(bold->attributeChecker, before.attributeChecker);
}

// A living lexer's tree points at the declared tags: they go once it is
// freed.
TEST(TagDictionary, DeclarationsOutliveTheRunWhileALexerLives) {
  FreshCleaner();
  DefineNewBlockTag("section");
  auto* p = new test_support::TextParse("<section>x</section>");
  ForgetRunDeclarations();
  const TagDef* section = FindTagDef("section");
  ASSERT_NE(section, nullptr);
  const HtmlNode* body = p->parse.root->content->content->next;
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->content->tag, section);
  delete p;
  EXPECT_EQ(FindTagDef("section"), nullptr);
  FreshCleaner();
}

}  // namespace
}  // namespace vorta
