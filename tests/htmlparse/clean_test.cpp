/*
 * Cleans small pages with CleanDocumentTree and compares the tree and the generated style text
 * with what is expected. Most cases are rows of one table, which a parameterized test dumps before
 * and after the cleaning. The tests below it cover what a dump cannot show or a page cannot
 * produce: where merged texts lie in the lexer's buffer, lists in places the parser would not
 * leave them, and how class names are numbered. Options and the class counter are shared state, so
 * a test calls FreshCleaner first, then sets its options, then parses.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "htmlparse/clean/style_classes.h"
#include "htmlparse/lexer/tree_ops.h"
#include "htmlparse/tree/attribute_dictionary.h"
#include "tests/htmlparse/clean_support.h"

namespace vorta {
namespace {

using test_support::BodyDump;
using test_support::BodyLine;
using test_support::FreshCleaner;
using test_support::HeadStyleText;
using test_support::RelativeClasses;
using test_support::TextParse;

// One row of the table. The tree is pinned before the cleaning as well as after it, so a change in
// the parser shows up as such and is not taken for a change in the cleaning.
struct CleanCase {
  const char* name;
  const char* input;
  // Called without a null check after FreshCleaner and before the parse, so a row that needs no
  // options has to name NoOptions.
  void (*options)();
  const char* before;  // the body after the parse
  const char* after;   // and after the cleaning
  // The first class made for the page reads c+0 and the next c+1. An empty string stands for a
  // head without a style element or with an empty one.
  const char* style;   // the style element's text, class numbers relative
  const char* body;    // the body element after the cleaning
};

// Leaves the options as FreshCleaner set them.
void NoOptions() {}
void Clean() { gCleanerOptions.clean = 1; }
void DropFontTags() { gCleanerOptions.dropFontTags = 1; }
// The emphasis option matters for inline elements: with it a link takes over its only bold child
// as a style, without it the b stays.
void CleanWithEmphasis() {
  gCleanerOptions.clean = 1;
  gCleanerOptions.logicalEmphasis = 1;
}

// Dumps indent by two spaces a level. Without the clean option styles stay in the style attribute;
// with it they move into classes, later ones first in the style text. Properties come out sorted
// by name: size=4, face=Arial and color=red give "color: red; font-family: Arial; font-size:
// 120%". When nested divs merge, the outer value wins: "color: red" around "color: blue; margin:
// 0" gives "color: red; margin: 0". An element that already has class k gets "k c+1". Expected
// texts keep odd spaces, such as the one left in " color: red" where a -moz declaration was cut
// out before it.
const CleanCase kCases[] = {
    {"font to span in name order", "<p>a <font face=Arial size=4 color=red>b</font> c</p>", NoOptions,
     "start p\n"
     "  text \"a \"\n"
     "  start font color=red size=4 face=Arial\n"
     "    text \"b\"\n"
     "  text \" c\"\n",
     "start p\n"
     "  text \"a \"\n"
     "  start span style=color: red; font-family: Arial; font-size: 120%\n"
     "    text \"b\"\n"
     "  text \" c\"\n",
     "", "start body (implicit)"},
    {"p through a size 6 font", "<p><font size=6>t</font></p>", NoOptions,
     "start p\n"
     "  start font size=6\n"
     "    text \"t\"\n",
     "start h1\n"
     "  text \"t\"\n",
     "", "start body (implicit)"},
    {"p takes an only font", "<p><font face=Arial color=blue>t</font></p>", NoOptions,
     "start p\n"
     "  start font color=blue face=Arial\n"
     "    text \"t\"\n",
     "start p style=color: blue; font-family: Arial\n"
     "  text \"t\"\n",
     "", "start body (implicit)"},
    {"center with drop-font-tags", "<center>x <b>y</b></center>z", DropFontTags,
     "start center\n"
     "  text \"x \"\n"
     "  start b\n"
     "    text \"y\"\n"
     "text \"z\"\n",
     "text \"x \"\n"
     "start b\n"
     "  text \"y\"\n"
     "start br (implicit)\n"
     "text \"z\"\n",
     "", "start body (implicit)"},
    {"center without drop-font-tags", "<center>x</center>", NoOptions,
     "start center\n"
     "  text \"x\"\n",
     "start div style=text-align: center\n"
     "  text \"x\"\n",
     "", "start body (implicit)"},
    {"font with drop-font-tags", "<p>a<font color=red>b</font>c</p>", DropFontTags,
     "start p\n"
     "  text \"a\"\n"
     "  start font color=red\n"
     "    text \"b\"\n"
     "  text \"c\"\n",
     "start p\n"
     "  text \"a\"\n"
     "  text \"b\"\n"
     "  text \"c\"\n",
     "", "start body (implicit)"},
    {"adjacent equal spans", "<p><span class=k>a</span><span class=k>b</span></p>", NoOptions,
     "start p\n"
     "  start span class=k\n"
     "    text \"a\"\n"
     "  start span class=k\n"
     "    text \"b\"\n",
     "start p\n"
     "  start span class=k\n"
     "    text \"ab\"\n",
     "", "start body (implicit)"},
    {"adjacent spans apart in the buffer", "<p><span class=k>a </span><span class=k>b</span></p>", NoOptions,
     "start p\n"
     "  start span class=k\n"
     "    text \"a\"\n"
     "  text \" \"\n"
     "  start span class=k\n"
     "    text \"b\"\n",
     "start p\n"
     "  start span class=k\n"
     "    text \"a \"\n"
     "  start span class=k\n"
     "    text \"b\"\n",
     "", "start body (implicit)"},
    {"adjacent spans of other classes", "<p><span class=k>a</span><span class=m>b</span></p>", NoOptions,
     "start p\n"
     "  start span class=k\n"
     "    text \"a\"\n"
     "  start span class=m\n"
     "    text \"b\"\n",
     "start p\n"
     "  start span class=k\n"
     "    text \"a\"\n"
     "  start span class=m\n"
     "    text \"b\"\n",
     "", "start body (implicit)"},
    {"spans with more attributes stay apart", "<p><span class=k>a</span><span style=\"color: red\" class=k>b</span></p>",
     NoOptions,
     "start p\n"
     "  start span class=k\n"
     "    text \"a\"\n"
     "  start span class=k style=color: red\n"
     "    text \"b\"\n",
     "start p\n"
     "  start span class=k\n"
     "    text \"a\"\n"
     "  start span class=k style=color: red\n"
     "    text \"b\"\n",
     "", "start body (implicit)"},
    {"space after a span of several children stays", "<p><span>a<b>b</b></span> <i>c</i></p>", NoOptions,
     "start p\n"
     "  start span\n"
     "    text \"a\"\n"
     "    start b\n"
     "      text \"b\"\n"
     "  text \" \"\n"
     "  start i\n"
     "    text \"c\"\n",
     "start p\n"
     "  start span\n"
     "    text \"a\"\n"
     "    start b\n"
     "      text \"b\"\n"
     "  text \" \"\n"
     "  start i\n"
     "    text \"c\"\n",
     "", "start body (implicit)"},
    {"span absorbs the space after it", "<p><span class=k>a</span> <b>b</b></p>", NoOptions,
     "start p\n"
     "  start span class=k\n"
     "    text \"a\"\n"
     "  text \" \"\n"
     "  start b\n"
     "    text \"b\"\n",
     "start p\n"
     "  start span class=k\n"
     "    text \"a \"\n"
     "  start b\n"
     "    text \"b\"\n",
     "", "start body (implicit)"},
    {"-moz declaration stripped", "<p style=\"-moz-border-radius: 4px; color: red\">a <b>b</b></p>", NoOptions,
     "start p style=-moz-border-radius: 4px; color: red\n"
     "  text \"a \"\n"
     "  start b\n"
     "    text \"b\"\n",
     "start p style= color: red\n"
     "  text \"a \"\n"
     "  start b\n"
     "    text \"b\"\n",
     "", "start body (implicit)"},
    {"-moz inside a name stays", "<p style=\"x-moz-a: 1; -moz-b: 2\">a <b>b</b></p>", NoOptions,
     "start p style=x-moz-a: 1; -moz-b: 2\n"
     "  text \"a \"\n"
     "  start b\n"
     "    text \"b\"\n",
     "start p style=x-moz-a: 1; \n"
     "  text \"a \"\n"
     "  start b\n"
     "    text \"b\"\n",
     "", "start body (implicit)"},
    {"-moz without semicolon ends the value", "<p style=\"color: red; -moz-b: 2\">a <b>b</b></p>", NoOptions,
     "start p style=color: red; -moz-b: 2\n"
     "  text \"a \"\n"
     "  start b\n"
     "    text \"b\"\n",
     "start p style=color: red; \n"
     "  text \"a \"\n"
     "  start b\n"
     "    text \"b\"\n",
     "", "start body (implicit)"},
    {"single inferred item list to div", "<ul>text</ul>", NoOptions,
     "start ul\n"
     "  start li style=list-style: none (implicit)\n"
     "    text \"text\"\n",
     "start div style=margin-left: 2em\n"
     "  text \"text\"\n",
     "", "start body (implicit)"},
    {"real single item list stays", "<ul><li>text</li></ul>", NoOptions,
     "start ul\n"
     "  start li\n"
     "    text \"text\"\n",
     "start ul\n"
     "  start li\n"
     "    text \"text\"\n",
     "", "start body (implicit)"},
    {"nested list moved into its item", "<ul><li>a<br><li>b</li><ul><li>c</ul><ol><li>d</ol><li>e</ul>", NoOptions,
     "start ul\n"
     "  start li\n"
     "    text \"a\"\n"
     "    start br\n"
     "  start li\n"
     "    text \"b\"\n"
     "    start ul\n"
     "      start li\n"
     "        text \"c\"\n"
     "    start ol\n"
     "      start li\n"
     "        text \"d\"\n"
     "  start li\n"
     "    text \"e\"\n",
     "start ul\n"
     "  start li\n"
     "    text \"a\"\n"
     "  start li\n"
     "    text \"b\"\n"
     "    start ul\n"
     "      start li\n"
     "        text \"c\"\n"
     "    start ol\n"
     "      start li\n"
     "        text \"d\"\n"
     "  start li\n"
     "    text \"e\"\n",
     "", "start body (implicit)"},
    {"list of one item holding a list", "<ul><li>a</ul><ul><li><ul><li>b</ul></ul>", NoOptions,
     "start ul\n"
     "  start li\n"
     "    text \"a\"\n"
     "start ul\n"
     "  start li\n"
     "    start ul\n"
     "      start li\n"
     "        text \"b\"\n",
     "start ul\n"
     "  start li\n"
     "    text \"a\"\n"
     "    start ul\n"
     "      start li\n"
     "        text \"b\"\n",
     "", "start body (implicit)"},
    {"list item holding a list and text", "<ul><li><ul><li>b</ul>c</ul>", NoOptions,
     "start ul\n"
     "  start li\n"
     "    start ul\n"
     "      start li\n"
     "        text \"b\"\n"
     "    text \"c\"\n",
     "start ul\n"
     "  start li\n"
     "    start ul\n"
     "      start li\n"
     "        text \"b\"\n"
     "    text \"c\"\n",
     "", "start body (implicit)"},
    {"nested divs merge", "<div style=\"color: red\"><div style=\"color: blue; margin: 0\">x</div></div>", NoOptions,
     "start div style=color: red\n"
     "  start div style=color: blue; margin: 0\n"
     "    text \"x\"\n",
     "start div style=color: red; margin: 0\n"
     "  text \"x\"\n",
     "", "start body (implicit)"},
    {"block takes an only bold", "<p align=center><b>x</b></p>", NoOptions,
     "start p align=center\n"
     "  start b\n"
     "    text \"x\"\n",
     "start p style=font-weight: bold; text-align: center\n"
     "  text \"x\"\n",
     "", "start body (implicit)"},
    {"block takes an only italic", "<div><i>x</i></div>", NoOptions,
     "start div\n"
     "  start i\n"
     "    text \"x\"\n",
     "start div style=font-style: italic\n"
     "  text \"x\"\n",
     "", "start body (implicit)"},
    {"inline keeps bold without logical emphasis", "<p>a <a href=u><b>x</b></a></p>", Clean,
     "start p\n"
     "  text \"a \"\n"
     "  start a href=u\n"
     "    start b\n"
     "      text \"x\"\n",
     "start p\n"
     "  text \"a \"\n"
     "  start a href=u\n"
     "    start b\n"
     "      text \"x\"\n",
     "", "start body (implicit)"},
    {"inline takes bold only with logical emphasis", "<p>a <a href=u><b>x</b></a></p>", CleanWithEmphasis,
     "start p\n"
     "  text \"a \"\n"
     "  start a href=u\n"
     "    start b\n"
     "      text \"x\"\n",
     "start p\n"
     "  text \"a \"\n"
     "  start a class=c+0 href=u\n"
     "    text \"x\"\n",
     " a.c+0 {font-weight: bold}\n", "start body (implicit)"},
    {"clean gives equal styles one class", "<p style=\"color: red\">a</p><p style=\"color: red\">b</p><p class=k style=\"color: blue\">c</p>", Clean,
     "start p style=color: red\n"
     "  text \"a\"\n"
     "start p style=color: red\n"
     "  text \"b\"\n"
     "start p style=color: blue class=k\n"
     "  text \"c\"\n",
     "start p class=c+0\n"
     "  text \"a\"\n"
     "start p class=c+0\n"
     "  text \"b\"\n"
     "start p class=k c+1\n"
     "  text \"c\"\n",
     " p.c+1 {color: blue}\n"
     " p.c+0 {color: red}\n", "start body (implicit)"},
    {"clean writes the body colours", "<body bgcolor=white text=black link=blue vlink=red alink=green background=b.png><p>a</p></body>", Clean,
     "start p\n"
     "  text \"a\"\n",
     "start p\n"
     "  text \"a\"\n",
     " body {\n"
     "  background-image: url(b.png);\n"
     "  background-color: white;\n"
     "  color: black;\n"
     " }\n"
     " :link { color: blue }\n"
     " :visited { color: red }\n"
     " :active { color: green }\n", "start body"},
    {"clean with only a link colour", "<body link=blue><p>a</p></body>", Clean,
     "start p\n"
     "  text \"a\"\n",
     "start p\n"
     "  text \"a\"\n",
     " :link { color: blue }\n", "start body"},
    {"clean with nothing to write", "<p>a</p>", Clean,
     "start p\n"
     "  text \"a\"\n",
     "start p\n"
     "  text \"a\"\n",
     "", "start body (implicit)"},
};

// Has no state of its own; what carries over between rows sits in the cleaner's globals.
class CleanRows : public ::testing::TestWithParam<CleanCase> {};

TEST_P(CleanRows, TreeBeforeAndAfterAndStyleText) {
  const CleanCase& c = GetParam();
  // Starts the row from default options, so that the settings of the row before do not reach this
  // one.
  FreshCleaner();
  c.options();
  // Takes one class name out of the sequence to learn where it stands. If the probe is "c1", base
  // is 2, and the page's classes c2 and c3 read as c+0 and c+1. The + 1 on the pointer steps over
  // the letter c.
  char* probe = NewStyleClassName();
  const unsigned base = static_cast<unsigned>(std::strtoul(probe + 1, nullptr, 10)) + 1;
  // The name belongs to the caller and goes back through the cleaner's own free, after its number
  // has been read.
  CleanerFree(probe);
  TextParse p(c.input);
  ASSERT_EQ(p.status, 0);
  // Dumped to a string now, because the cleaning changes this tree in place. No class has been
  // generated yet, so the numbers need no rewriting.
  const std::string before = BodyDump(p.parse);
  CleanDocumentTree(p.parse.lexer, p.parse.root);
  // A dump follows just the next and content links, so the links are verified separately.
  EXPECT_TRUE(VerifyTreeLinks(p.parse.root));
  // Rewrites any whole word made of c and digits, in texts as well as in class names. A row must
  // therefore not use such a word itself: a number below base would wrap around in the unsigned
  // subtraction.
  const std::string after = RelativeClasses(BodyDump(p.parse), base);
  const std::string style = RelativeClasses(HeadStyleText(p.parse), base);
  // BodyDump starts at the body's children, so the body's own line is read apart. It shows that
  // the colour attributes leave the body when they become rules: "start body" has none left.
  const std::string body = BodyLine(p.parse);
  // These are EXPECT checks, so a failing row reports every part that differs in one go.
  EXPECT_EQ(before, c.before);
  EXPECT_EQ(after, c.after);
  EXPECT_EQ(style, c.style);
  EXPECT_EQ(body, c.body);
}

// Test names may hold just letters, digits and underscores, so "-moz inside a name stays" runs as
// _moz_inside_a_name_stays. Names must also be unique, so two rows may not differ in punctuation
// alone.
INSTANTIATE_TEST_SUITE_P(Cases, CleanRows, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return test_support::RowName(info.param.name); });

// Answers the first element with the tag in document order, or null. The search takes in the given
// node, what lies below it and its later siblings.
HtmlNode* FirstTagged(HtmlNode* node, const TagDef* tag) {
  for (HtmlNode* n = node; n != nullptr; n = n->next) {
    if (IsTag(n, tag)) return n;
    // Children are searched before the next sibling, so an outer list is found ahead of a list
    // that follows it.
    if (HtmlNode* found = FirstTagged(n->content, tag); found != nullptr) return found;
  }
  return nullptr;
}

// The second text moved to a copy at the buffer's end: the merge joins the
// two texts in a new range rather than taking in the bytes between them.
TEST(CleanMergeSpans, TextsApartInTheBufferAreJoined) {
  FreshCleaner();
  TextParse p("<p><span class=k>a</span><span class=k>b</span>c</p>");
  HtmlLexer* lexer = p.parse.lexer;
  HtmlNode* first = FirstTagged(p.parse.root, gTags.span);
  ASSERT_NE(first, nullptr);
  // The two spans are direct neighbours here, so next is the second span and its content is the
  // text b.
  HtmlNode* second = first->next->content;
  // The end of the buffer before the append is where the copied byte will lie. The node then
  // covers the range from at up to the new size, which is the one byte b.
  const std::uint32_t at = lexer->bufferSize;
  // The buffer may grow here. Nodes refer to their text by offsets into it, so the ranges of the
  // other nodes stay right.
  AppendByte(lexer, 'b');
  second->start = at;
  second->end = lexer->bufferSize;
  // If the ranges still touched, the merge could simply extend the first one and the test would
  // show nothing.
  ASSERT_NE(first->content->end, second->start);
  CleanDocumentTree(lexer, p.parse.root);
  EXPECT_TRUE(VerifyTreeLinks(p.parse.root));
  // The merged text must read "ab", and the c behind the spans stays a text of its own.
  EXPECT_EQ(BodyDump(p.parse), "start p\n  start span class=k\n    text \"ab\"\n  text \"c\"\n");
  // The copied b lies at at, so a start beyond it means that the joined text was written behind
  // everything that was there. A range merely extended would still start at the old a, below at.
  EXPECT_GT(first->content->start, at);
}

TEST(CleanMergeSpans, AdjacentTextsExtendInPlace) {
  FreshCleaner();
  TextParse p("<p><span class=k>a</span><span class=k>b</span>c</p>");
  HtmlNode* first = FirstTagged(p.parse.root, gTags.span);
  ASSERT_NE(first, nullptr);
  // Both values are saved before the cleaning, since the merge works on this same node and buffer.
  const std::uint32_t start = first->content->start, size = p.parse.lexer->bufferSize;
  // The parser has put a and b side by side, so the end of one range is the start of the other.
  // This is the condition under which no bytes need copying.
  ASSERT_EQ(first->content->end, first->next->content->start);
  CleanDocumentTree(p.parse.lexer, p.parse.root);
  // The first span is the one that survives the merge, so its pointer may still be used here. The
  // second must not be touched after the cleaning.
  EXPECT_EQ(first->content->start, start);
  // An unchanged size shows that the text was joined by moving the end of the range, with nothing
  // added to the buffer.
  EXPECT_EQ(p.parse.lexer->bufferSize, size);
  EXPECT_EQ(NodeSpan(p.parse.lexer, first->content), "ab");
}

// Lists standing after an item (the parser nests them itself, so the tree
// is set up by hand) move into it, in order, and its last break goes.
TEST(CleanNestedLists, FollowingListsMoveIntoTheItem) {
  FreshCleaner();
  // Parses into three lists side by side: a ul with the items "a, break, b, break" and "e", a ul
  // with c and an ol with d.
  TextParse p("<ul><li>a<br>b<br><li>e</ul><ul><li>c</ul><ol><li>d</ol>");
  HtmlNode* outer = FirstTagged(p.parse.root, gTags.ul);
  ASSERT_NE(outer, nullptr);
  HtmlNode* item = outer->content;
  // The item with e, in front of which the two lists are put.
  HtmlNode* last = item->next;
  // Both pointers are read into the list before the loop body runs. Reading the second one after
  // the first UnlinkNode would go wrong, because unlinking changes the next pointers.
  for (HtmlNode* list : {outer->next, outer->next->next}) {
    // The list has to leave its old place before it gets a new one, or two places would link to
    // it. Both go in before the same item, so the ul with c stays ahead of the ol with d.
    UnlinkNode(list);
    InsertBeforeSibling(last, list);
  }
  CleanDocumentTree(p.parse.lexer, p.parse.root);
  EXPECT_TRUE(VerifyTreeLinks(p.parse.root));
  // The break between a and b stays; the one after b, last in the item before the lists arrive, is
  // gone. The item with e still follows as the second item.
  EXPECT_EQ(BodyDump(p.parse),
            "start ul\n  start li\n    text \"a\"\n    start br\n    text \"b\"\n    start ul\n      start li\n"
            "        text \"c\"\n    start ol\n      start li\n        text \"d\"\n  start li\n    text \"e\"\n");
}

TEST(CleanClasses, NumbersRiseWithinARunAndStartAgainWithTheNext) {
  // Sets the clean option itself, because it also runs right after FreshCleaner, and cleans a new
  // page whose one style needs one class.
  auto firstClass = [] {
    gCleanerOptions.clean = 1;
    TextParse p("<p style=\"color: red\">a</p>");
    CleanDocumentTree(p.parse.lexer, p.parse.root);
    const HtmlNode* para = FirstTagged(p.parse.root, gTags.p);
    // Copied into a string because the attribute's value goes away with the page when the lambda
    // returns.
    return std::string(FindNodeAttribute(para, "class")->value);
  };
  FreshCleaner();
  // The count belongs to the cleaner and not to the page: a second page goes on with c2, and after
  // FreshCleaner it begins at c1 again.
  EXPECT_EQ(firstClass(), "c1");
  EXPECT_EQ(firstClass(), "c2");
  FreshCleaner();
  EXPECT_EQ(firstClass(), "c1");
}

// The rules go into the style element byte for byte, as the values hold them.
TEST(CleanClasses, NonAsciiValuesKeepTheirBytes) {
  FreshCleaner();
  gCleanerOptions.clean = 1;
  // The last letter of the name is the two UTF-8 bytes C3 A9.
  TextParse p("<p style=\"font-family: Caf\xC3\xA9\">a</p>");
  CleanDocumentTree(p.parse.lexer, p.parse.root);
  // The raw style text is searched here; BodyDump would show the two bytes as escapes. The braces
  // and the line end in the search string make sure that nothing stands between the value and the
  // end of its rule.
  EXPECT_NE(HeadStyleText(p.parse).find("{font-family: Caf\xC3\xA9}\n"), std::string::npos);
}

// A style value of any length goes whole into its class rule.
TEST(CleanClasses, LongStyleValueIsKeptWhole) {
  FreshCleaner();
  gCleanerOptions.clean = 1;
  // The declaration expected from the font's face attribute: 13 characters of property name and
  // separator and 5000 of value.
  const std::string value = "font-family: " + std::string(5000, 'f');
  // The text y behind the font keeps it from being the only child of the div. As in the first row
  // of kCases the font then gets a style of its own, which the clean option moves into a class.
  TextParse p("<div><font face=\"" + std::string(5000, 'f') + "\">x</font> y</div>");
  CleanDocumentTree(p.parse.lexer, p.parse.root);
  // The braces on both sides tie down both ends of the value, so a rule cut short anywhere would
  // not be found.
  EXPECT_NE(HeadStyleText(p.parse).find("{" + value + "}"), std::string::npos);
}

}  // namespace
}  // namespace vorta
