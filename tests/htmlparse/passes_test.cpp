/*
 * Runs cleanup passes over small parsed documents and compares a text dump of the body taken
 * before the pass with one taken after it. The rows in kCases drive one parameterized test, and
 * thin wrappers give passes with other parameter lists, or pairs of passes, the single signature
 * that a row can hold. The remaining tests call the UTF-8 reader and writer, the non-breaking
 * space replacement and the Word cleanup directly, for bytes and trees that the table does not
 * cover. Every test that parses calls FreshCleaner before it builds its TextParse, and any option
 * is set between the two.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "htmlparse/lexer/tree_ops.h"
#include "htmlparse/streams/utf8_chars.h"
#include "tests/htmlparse/clean_support.h"

namespace vorta {
namespace {

using test_support::BodyDump;
using test_support::FreshCleaner;
using test_support::TextParse;

using Pass = void (*)(HtmlLexer* lexer, HtmlNode* root);

// Rows fill these fields by position, so the order here has to match the table. Keeping both dumps
// lets a failure tell a change in parsing, where before differs, from a change in the pass, where
// only after differs.
struct PassCase {
  const char* name;
  const char* input;
  Pass pass;
  const char* before;  // the body after the parse
  const char* after;   // and after the pass
};

// The lexer goes unused here and in the next three wrappers, because these passes need only the
// tree.
void NestedEmphasis(HtmlLexer*, HtmlNode* root) { StripNestedEmphasis(root); }
void BareDivs(HtmlLexer*, HtmlNode* root) { DiscardBareDivs(root); }
void RowGroups(HtmlLexer*, HtmlNode* root) { DiscardRowGroups(root); }
void StrongEm(HtmlLexer*, HtmlNode* root) { ConvertToStrongEm(root); }
// The second call works on what the first one leaves, so the order matters. Each inferred list
// level adds 2em of margin: one list ends as a div with margin-left 2em, and two nested ones merge
// into a single div with 4em.
void ListsToDivs(HtmlLexer*, HtmlNode* root) {
  ConvertListsToBlockquotes(root);
  ConvertBlockquotesToDivs(root);
}
// Conditional sections go first, so the markup cleanup sees only the content that survives them.
void WordMarkup(HtmlLexer* lexer, HtmlNode* root) {
  // The row for a plain document uses the class MsoListBullet without the urn:o namespace. It has
  // to come out of this early return unchanged, although the same class turns paragraphs into list
  // items in a Word document.
  if (!IsWord2000Document(root)) return;
  DropConditionalSections(lexer, root);
  CleanWord2000Markup(lexer, root);
}
// Hands the pass the root node itself. The matching row expects the form to stay, which fixes that
// starting at the root does not reach down to forms inside the body.
void Forms(HtmlLexer* lexer, HtmlNode* root) { StripFormElements(lexer, root); }
// Starts at the first child of the body instead. There the form and its input go, while the text x
// moves up into the place of the form and the following paragraph stays.
void FormsInBody(HtmlLexer* lexer, HtmlNode* root) { StripFormElements(lexer, FindDocumentBody(root)->content); }

// Some rows pin edge cases. A rowspan of 5 in the first of two rows is cut to 2, while 3 on the
// last row leaves a span of 1, so the attribute is dropped. A cell ending in two breaks loses only
// one, but a break alone inside a div and span takes both wrappers with it. For "if !vml" the
// opening marker and its content stay and the endif goes; for "if gte mso 9" everything up to and
// including the endif goes. A lone 0xC2 before y is taken as character U+00C2, hence \xC3\x82 in
// the dump.
const PassCase kCases[] = {
    {"bold in bold loses the inner", "<b>x<b class=c>y</b>z</b>", NestedEmphasis,
     "start b\n"
     "  text \"x\"\n"
     "  start b class=c\n"
     "    text \"y\"\n"
     "  text \"z\"\n",
     "start b\n"
     "  text \"x\"\n"
     "  text \"y\"\n"
     "  text \"z\"\n"},
    {"bold in italic in bold stays", "<b>a<i>b<b>c</b></i></b>", NestedEmphasis,
     "start b\n"
     "  text \"a\"\n"
     "  start i\n"
     "    text \"b\"\n"
     "    start b\n"
     "      text \"c\"\n",
     "start b\n"
     "  text \"a\"\n"
     "  start i\n"
     "    text \"b\"\n"
     "    start b\n"
     "      text \"c\"\n"},
    {"bare div before a p goes", "<div><p>a</p></div><div class=k><p>b</p></div>", BareDivs,
     "start div\n"
     "  start p\n"
     "    text \"a\"\n"
     "start div class=k\n"
     "  start p\n"
     "    text \"b\"\n",
     "start p\n"
     "  text \"a\"\n"
     "start div class=k\n"
     "  start p\n"
     "    text \"b\"\n"},
    {"tbody rows move into the table", "<table><tbody><tr><td>a</td></tr></tbody><tfoot><tr><td>f</td></tr></tfoot></table>", RowGroups,
     "start table\n"
     "  start tbody\n"
     "    start tr\n"
     "      start td\n"
     "        text \"a\"\n"
     "  start tfoot\n"
     "    start tr\n"
     "      start td\n"
     "        text \"f\"\n",
     "start table\n"
     "  start tr\n"
     "    start td\n"
     "      text \"a\"\n"
     "  start tr\n"
     "    start td\n"
     "      text \"f\"\n"},
    {"trailing breaks of cells", "<table><tr><td>a<br></td><td>b<p><br></p></td><td>c<br><br></td><td>d<div><span><br></span></div></td></tr></table>", DiscardTrailingBreaks,
     "start table\n"
     "  start tr\n"
     "    start td\n"
     "      text \"a\"\n"
     "      start br\n"
     "    start td\n"
     "      text \"b\"\n"
     "      start p\n"
     "        start br\n"
     "    start td\n"
     "      text \"c\"\n"
     "      start br\n"
     "      start br\n"
     "    start td\n"
     "      text \"d\"\n"
     "      start div\n"
     "        start span\n"
     "          start br\n",
     "start table\n"
     "  start tr\n"
     "    start td\n"
     "      text \"a\"\n"
     "    start td\n"
     "      text \"b\"\n"
     "    start td\n"
     "      text \"c\"\n"
     "      start br\n"
     "    start td\n"
     "      text \"d\"\n"},
    {"trailing break of an item", "<ul><li>a<br></ul>", DiscardTrailingBreaks,
     "start ul\n"
     "  start li\n"
     "    text \"a\"\n"
     "    start br\n",
     "start ul\n"
     "  start li\n"
     "    text \"a\"\n"},
    {"trailing break of the body", "<p>a</p><br>", DiscardTrailingBreaks,
     "start p\n"
     "  text \"a\"\n"
     "start br\n",
     "start p\n"
     "  text \"a\"\n"},
    {"space between break and paragraph", "<div>a<br> <p>b</p></div>", DiscardTrailingBreaks,
     "start div\n"
     "  text \"a\"\n"
     "  start br\n"
     "  text \" \"\n"
     "  start p\n"
     "    text \"b\"\n",
     "start div\n"
     "  text \"a\"\n"
     "  start br\n"
     "  start p\n"
     "    text \"b\"\n"},
    {"italic and bold to em and strong", "<p><i>a</i><b>b</b></p>", StrongEm,
     "start p\n"
     "  start i\n"
     "    text \"a\"\n"
     "  start b\n"
     "    text \"b\"\n",
     "start p\n"
     "  start em\n"
     "    text \"a\"\n"
     "  start strong\n"
     "    text \"b\"\n"},
    {"inferred list to a div", "<ul>text</ul>", ListsToDivs,
     "start ul\n"
     "  start li style=list-style: none (implicit)\n"
     "    text \"text\"\n",
     "start div style=margin-left: 2em (implicit)\n"
     "  text \"text\"\n"},
    {"two inferred lists to one div", "<ul><ul>text</ul></ul>", ListsToDivs,
     "start ul\n"
     "  start li style=list-style: none (implicit)\n"
     "    start ul\n"
     "      start li style=list-style: none (implicit)\n"
     "        text \"text\"\n",
     "start div style=margin-left: 4em (implicit)\n"
     "  text \"text\"\n"},
    {"styled inferred list to one style", "<ul style=\"color: red\">text</ul>", ListsToDivs,
     "start ul style=color: red\n"
     "  start li style=list-style: none (implicit)\n"
     "    text \"text\"\n",
     "start div style=color: red; margin-left: 2em (implicit)\n"
     "  text \"text\"\n"},
    {"list of real items stays", "<ul><li>a</li></ul>", ListsToDivs,
     "start ul\n"
     "  start li\n"
     "    text \"a\"\n",
     "start ul\n"
     "  start li\n"
     "    text \"a\"\n"},
    {"conditional sections", "<html xmlns:o=\"urn:o\"><body><p>a<![if !vml]>b<![endif]>c<![if gte mso 9]>d<![endif]>e</p></body></html>", WordMarkup,
     "start p\n"
     "  text \"a\"\n"
     "  section \"if !vml\"\n"
     "  text \"b\"\n"
     "  section \"endif\"\n"
     "  text \"c\"\n"
     "  section \"if gte mso 9\"\n"
     "  text \"d\"\n"
     "  section \"endif\"\n"
     "  text \"e\"\n",
     "start p\n"
     "  text \"a\"\n"
     "  section \"if !vml\"\n"
     "  text \"b\"\n"
     "  text \"c\"\n"
     "  text \"e\"\n"},
    {"nested conditional sections", "<html xmlns:o=\"urn:o\"><body><p>a<![if x]>b<![if y]>c<![endif]>d<![endif]>e</p></body></html>", WordMarkup,
     "start p\n"
     "  text \"a\"\n"
     "  section \"if x\"\n"
     "  text \"b\"\n"
     "  section \"if y\"\n"
     "  text \"c\"\n"
     "  section \"endif\"\n"
     "  text \"d\"\n"
     "  section \"endif\"\n"
     "  text \"e\"\n",
     "start p\n"
     "  text \"a\"\n"
     "  text \"e\"\n"},
    {"nested endif ends the outer prune", "<html xmlns:o=\"urn:o\"><body><p>a<![if x]>b<![if y]>c<![endif]><![endif]>e</p></body></html>", WordMarkup,
     "start p\n"
     "  text \"a\"\n"
     "  section \"if x\"\n"
     "  text \"b\"\n"
     "  section \"if y\"\n"
     "  text \"c\"\n"
     "  section \"endif\"\n"
     "  section \"endif\"\n"
     "  text \"e\"\n",
     "start p\n"
     "  text \"a\"\n"
     "  text \"e\"\n"},
    {"word list paragraphs", "<html xmlns:o=\"urn:o\"><body><p class=MsoListBullet lang=en>a</p><p class=MsoListBullet>b</p><p></p><p>c</p></body></html>", WordMarkup,
     "start p lang=en class=MsoListBullet\n"
     "  text \"a\"\n"
     "start p class=MsoListBullet\n"
     "  text \"b\"\n"
     "start p\n"
     "  text \"c\"\n",
     "start ul (implicit)\n"
     "  start li class=MsoListBullet (implicit)\n"
     "    text \"a\"\n"
     "  start li class=MsoListBullet (implicit)\n"
     "    text \"b\"\n"
     "start p\n"
     "  text \"c\"\n"},
    {"word code paragraphs", "<html xmlns:o=\"urn:o\"><body><p class=Code>x\xC2\xA0\xC3\xA9\xC2\xA0\xC2" "y</p><p class=Code><span>z</span></p><p>c\xC2\xA0" "d</p></body></html>", WordMarkup,
     "start p class=Code\n"
     "  text \"x\\xC2\\xA0\\xC3\\xA9\\xC2\\xA0\\xC3\\x82y\"\n"
     "start p class=Code\n"
     "  start span\n"
     "    text \"z\"\n"
     "start p\n"
     "  text \"c\\xC2\\xA0d\"\n",
     "start pre (implicit)\n"
     "  text \"x \\xC3\\xA9 \\xC3\\x82y\"\n"
     "  text \"\\n\"\n"
     "  text \"z\"\n"
     "  text \"\\n\"\n"
     "start p\n"
     "  text \"c d\"\n"},
    {"word attributes and spans", "<html xmlns:o=\"urn:o\"><head><meta name=a content=b><link rel=File-List href=f></head><body><table><tr><td width=5 x:num=1 class=k>a<span lang=en>b</span></td></tr></table></body></html>", WordMarkup,
     "start table\n"
     "  start tr\n"
     "    start td class=k x:num=1 width=5\n"
     "      text \"a\"\n"
     "      start span lang=en\n"
     "        text \"b\"\n",
     "start table\n"
     "  start tr\n"
     "    start td class=k\n"
     "      text \"a\"\n"
     "      text \"b\"\n"},
    {"not a word document", "<html><body><p class=MsoListBullet>a</p></body></html>", WordMarkup,
     "start p class=MsoListBullet\n"
     "  text \"a\"\n",
     "start p class=MsoListBullet\n"
     "  text \"a\"\n"},
    {"rowspan 5 on two rows", "<table><tr><td rowspan=5>a</td></tr><tr><td>b</td></tr></table>", FixRowspan,
     "start table\n"
     "  start tr\n"
     "    start td rowspan=5\n"
     "      text \"a\"\n"
     "  start tr\n"
     "    start td\n"
     "      text \"b\"\n",
     "start table\n"
     "  start tr\n"
     "    start td rowspan=2\n"
     "      text \"a\"\n"
     "  start tr\n"
     "    start td\n"
     "      text \"b\"\n"},
    {"rowspan on the last row", "<table><tr><td>a</td></tr><tr><td rowspan=3>b</td></tr></table>", FixRowspan,
     "start table\n"
     "  start tr\n"
     "    start td\n"
     "      text \"a\"\n"
     "  start tr\n"
     "    start td rowspan=3\n"
     "      text \"b\"\n",
     "start table\n"
     "  start tr\n"
     "    start td\n"
     "      text \"a\"\n"
     "  start tr\n"
     "    start td\n"
     "      text \"b\"\n"},
    {"rowspan 1", "<table><tr><td rowspan=1>a</td></tr></table>", FixRowspan,
     "start table\n"
     "  start tr\n"
     "    start td rowspan=1\n"
     "      text \"a\"\n",
     "start table\n"
     "  start tr\n"
     "    start td\n"
     "      text \"a\"\n"},
    {"rowspan that fits", "<table><tr><td rowspan=2>a</td></tr><tr><td>b</td></tr></table>", FixRowspan,
     "start table\n"
     "  start tr\n"
     "    start td rowspan=2\n"
     "      text \"a\"\n"
     "  start tr\n"
     "    start td\n"
     "      text \"b\"\n",
     "start table\n"
     "  start tr\n"
     "    start td rowspan=2\n"
     "      text \"a\"\n"
     "  start tr\n"
     "    start td\n"
     "      text \"b\"\n"},
    {"forms at the root stay", "<form><input name=a>x</form>", Forms,
     "start form\n"
     "  start input name=a\n"
     "  text \"x\"\n",
     "start form\n"
     "  start input name=a\n"
     "  text \"x\"\n"},
    {"forms along the body go", "<form><input name=a>x</form><p>y</p>", FormsInBody,
     "start form\n"
     "  start input name=a\n"
     "  text \"x\"\n"
     "start p\n"
     "  text \"y\"\n",
     "text \"x\"\n"
     "start p\n"
     "  text \"y\"\n"},
};

class PassRows : public ::testing::TestWithParam<PassCase> {};

// The pass edits the tree in place, so the first dump must be taken before it runs. Both dumps are
// kept as strings and compared at the end, so a wrong parse still lets the pass run and both
// differences show up in one report.
TEST_P(PassRows, TreeBeforeAndAfter) {
  const PassCase& c = GetParam();
  FreshCleaner();
  TextParse p(c.input);
  // An assertion rather than an expectation, because the steps below need a usable tree; a failed
  // parse ends the row here.
  ASSERT_EQ(p.status, 0);
  const std::string before = BodyDump(p.parse);
  c.pass(p.parse.lexer, p.parse.root);
  // The dumps print the nodes but not the pointers between them, so the links get a check of their
  // own right after the pass has moved or removed nodes.
  EXPECT_TRUE(VerifyTreeLinks(p.parse.root));
  const std::string after = BodyDump(p.parse);
  EXPECT_EQ(before, c.before);
  EXPECT_EQ(after, c.after);
}

// googletest accepts only letters, digits and underscores in these names and requires them to be
// unique, so the free-form row names go through RowName. A new row needs a name that stays
// distinct after that conversion.
INSTANTIATE_TEST_SUITE_P(Cases, PassRows, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return test_support::RowName(info.param.name); });

// One expected decoding. When the bytes form no complete sequence, following is 0 and code is the
// first byte unchanged.
struct Utf8Case {
  std::vector<std::uint8_t> bytes;  // exactly the text, nothing after it
  // Number of bytes that belong to the character after its first one, so a caller would advance by
  // one more than this.
  std::uint32_t following;
  std::uint32_t code;
};

// Each text sits in a block of its own size, so a read past its end is
// caught by the address sanitizer.
TEST(Utf8Chars, GetReadsWithinTheText) {
  // For E2 82 AC the payload bits are 2, 2 and 0x2C, giving 0x2000 + 0x80 + 0x2C = 0x20AC with 2
  // following bytes. The five- and six-byte forms are accepted as well, so results can lie above
  // the Unicode range: F8 88 80 80 80 gives 8 << 18 = 0x200000.
  const Utf8Case cases[] = {
      {{'a'}, 0, 'a'},
      {{0xC2, 0xA0}, 1, 0xA0},
      {{0xE2, 0x82, 0xAC}, 2, 0x20AC},
      {{0xF0, 0x9F, 0x98, 0x80}, 3, 0x1F600},
      {{0xF8, 0x88, 0x80, 0x80, 0x80}, 4, 0x200000},
      {{0xFC, 0x84, 0x80, 0x80, 0x80, 0x80}, 5, 0x4000000},
      {{0xC2}, 0, 0xC2},                    // lead byte at the end
      {{0xE2, 0x82}, 0, 0xE2},              // cut three-byte sequence
      {{0xFC, 0x84, 0x80, 0x80, 0x80}, 0, 0xFC},
      {{0xE2, 0x41, 0x42}, 0, 0xE2},        // broken sequence
      {{0xA0}, 0, 0xA0},                    // a raw byte that leads nothing
      {{0xFF, 0x80}, 0, 0xFF},
  };
  for (const Utf8Case& c : cases) {
    // The allocation has no room for a terminator, so the reader has to rely on the end pointer
    // alone.
    auto block = std::make_unique<char[]>(c.bytes.size());
    std::memcpy(block.get(), c.bytes.data(), c.bytes.size());
    std::uint32_t code = 0;
    EXPECT_EQ(GetUtf8Char(block.get(), block.get() + c.bytes.size(), &code), c.following) << std::hex << c.code;
    EXPECT_EQ(code, c.code);
  }
}

// Four bytes carry 21 payload bits, so 0x1FFFFF is the last value written as itself. From 0x200000
// on the writer puts out EF BF BD, the replacement character U+FFFD. Reading and writing are
// therefore not symmetric: F8 88 80 80 80 reads as 0x200000 but is written back as those three
// bytes.
TEST(Utf8Chars, PutWritesAtMostFourBytes) {
  const std::pair<std::uint32_t, std::vector<std::uint8_t>> cases[] = {
      {'a', {'a'}},
      {0xA0, {0xC2, 0xA0}},
      {0x20AC, {0xE2, 0x82, 0xAC}},
      {0x1F600, {0xF0, 0x9F, 0x98, 0x80}},
      {0x1FFFFF, {0xF7, 0xBF, 0xBF, 0xBF}},
      {0x200000, {0xEF, 0xBF, 0xBD}},
      {0x7FFFFFFF, {0xEF, 0xBF, 0xBD}},
  };
  for (const auto& [code, bytes] : cases) {
    // Twice the allowed length, so a sequence of five or six bytes would still land inside the
    // array and show up as a mismatch.
    char out[8] = {};
    // The returned pointer is one past the last byte written. Building the vector from out up to
    // it checks the length together with the content.
    const char* end = PutUtf8Char(out, code);
    EXPECT_EQ(std::vector<std::uint8_t>(reinterpret_cast<const std::uint8_t*>(out), reinterpret_cast<const std::uint8_t*>(end)), bytes) << std::hex << code;
  }
}

// Raw bytes stay as they are: a lone 0xA0 is a non-breaking space, a lead
// byte at the text's end is kept, and nothing past the text is read.
TEST(Utf8Chars, NbspToSpaceOnRawBytes) {
  FreshCleaner();
  // Has to come before the TextParse, so that the parse itself already runs with the raw encoding.
  gCleanerOptions.charEncoding = kEncodingRaw;
  TextParse p("<p>x\xA0y\xC2\xA0\xE9z\xC2</p><p>w</p>");
  HtmlNode* body = FindDocumentBody(p.parse.root);
  ASSERT_NE(body, nullptr);
  HtmlNode* text = body->content->content;
  // Saved now because the pass moves the end of the text node.
  const std::uint32_t end = text->end;
  NbspToSpace(p.parse.lexer, body->content);
  EXPECT_EQ(test_support::VisibleBytes(std::string(NodeSpan(p.parse.lexer, text))), "x y \\xE9z\\xC2");
  // The text starts as eight bytes: x, A0, y, C2, A0, E9, z, C2. The lone A0 is swapped for one
  // space, and the pair C2 A0 shrinks to one, which leaves seven. E9 would lead a three-byte
  // sequence, but z cannot continue it, so the byte stays.
  EXPECT_EQ(text->end, end - 1);
  // The second paragraph guards the neighbouring text: shortening the first one must not shift or
  // overwrite the w.
  EXPECT_EQ(BodyDump(p.parse), "start p\n  text \"x y \\xE9z\\xC2\"\nstart p\n  text \"w\"\n");
}

// A non-breaking space takes one byte less, the text as many characters.
TEST(Utf8Chars, NbspToSpaceKeepsTheCharacterCount) {
  FreshCleaner();
  // Nine bytes become seven while the count stays at five characters. The three-byte character in
  // the middle has to move down intact after the first replacement. The literal is split before
  // the b because b is a hex digit and would otherwise become part of the escape.
  TextParse p("<p>a\xC2\xA0\xE2\x82\xAC\xC2\xA0" "b</p>");
  HtmlNode* text = FindDocumentBody(p.parse.root)->content->content;
  // Starts at the text node itself, whereas the raw test starts at the paragraph around it; the
  // pass has to handle both.
  NbspToSpace(p.parse.lexer, text);
  EXPECT_EQ(std::string(NodeSpan(p.parse.lexer, text)), "a \xE2\x82\xAC b");
}

TEST(WordMarkup, EmptyParagraphGoes) {
  FreshCleaner();
  TextParse p("<html xmlns:o=\"urn:o\"><body><p>a</p></body></html>");
  HtmlNode* body = FindDocumentBody(p.parse.root);
  // The parser drops an empty paragraph from the source, as the word list row shows, so one is
  // built by hand. The clone carries over the element but not its text, which makes it the empty
  // paragraph the cleanup should remove.
  HtmlNode* empty = CloneNode(p.parse.lexer, body->content);
  AppendChild(body, empty);
  CleanWord2000Markup(p.parse.lexer, p.parse.root);
  EXPECT_TRUE(VerifyTreeLinks(p.parse.root));
  EXPECT_EQ(BodyDump(p.parse), "start p\n  text \"a\"\n");
}

// Calls the cleanup without the IsWord2000Document guard of the wrapper, so the pass has to stop
// by itself at an html element that lacks the namespace. The kept lang on the paragraph proves it,
// since in a Word document that attribute is removed.
TEST(WordMarkup, HtmlWithoutOfficeNamespaceEndsThePass) {
  FreshCleaner();
  TextParse p("<html lang=en><body><p lang=en>a</p></body></html>");
  CleanWord2000Markup(p.parse.lexer, p.parse.root);
  EXPECT_EQ(BodyDump(p.parse), "start p lang=en\n  text \"a\"\n");
}

}  // namespace
}  // namespace vorta
