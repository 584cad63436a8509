/*
 * Tests the parser from whole pages down to the links between nodes. Pages are parsed through
 * TextParse, then judged by a text dump against a golden file, by their words, or by
 * VerifyTreeLinks. The inline stack tests drive a lexer directly, pushing tags and reading back
 * what it re-opens. Much of this is about ownership: a node must be freed once, by whoever holds
 * it last, so the tests track when a token passes to the lexer and back. Options are global, so a
 * parse is preceded by FreshCleaner.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "htmlparse/clean/clean_helpers.h"
#include "htmlparse/lexer/doctype.h"
#include "htmlparse/lexer/inline_stack.h"
#include "htmlparse/lexer/tree_ops.h"
#include "tests/htmlparse/golden.h"
#include "tests/htmlparse/parse_support.h"

namespace vorta {
namespace {

using test_support::DumpTree;
using test_support::FreshCleaner;
using test_support::TextParse;

// A page and how to parse it. The options function changes defaults for this case; null leaves
// them alone. xml selects the XML parse in place of the HTML one.
struct TreeCase {
  const char* name;
  const char* input;
  void (*options)() = nullptr;
  bool xml = false;
};

// Lets the table parse "<p></p>x" a second time with empty paragraphs kept, next to the case that
// drops them.
void KeepEmptyParas() { gCleanerOptions.dropEmptyParas = 0; }
void EncloseText() { gCleanerOptions.encloseText = 1; }

// The edge cases of the document, element and table parsers, the inline
// stack and the tree operations; each tree must keep its links.
const TreeCase kCases[] = {
    {"empty input", ""},
    {"only a comment", "<!-- c -->"},
    {"text before any tag", "hello"},
    {"second doctype dropped", "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\"><!DOCTYPE x><p>a"},
    {"doctype in the body moves before html", "<body>a<!DOCTYPE html>b"},
    {"second title kept", "<title>a</title><title>b</title>"},
    {"document ending after its head", "<html><head><title>t</title></head>"},
    {"frameset then body content", "<frameset><frame src=a></frameset><p>text"},
    {"second frameset", "<frameset></frameset><frameset></frameset>"},
    {"text after body end", "<body>a</body>b"},
    {"white space after body end", "<body>a</body> "},
    {"li outside a list", "<li>x"},
    {"td outside a table", "<td>x"},
    {"b across paragraphs", "<b><p>x<p>y</b>"},
    {"nested font stacks", "<font><font>x<p>y"},
    {"a end pops the b after it", "<a href=x><b>y</a>z"},
    {"p end without p in div", "<div>a</p>b</div>"},
    {"p end inside b", "<b>a</p>b</b>"},
    {"bold inside bold", "<b>x<b>y</b>"},
    {"bold with attributes nests", "<b>x<b class=c>y</b></b>"},
    {"link inside link", "<a href=1>x<a href=2>y</a>"},
    {"anchor without attributes inside link", "<a href=1>x<a>y"},
    {"heading inside heading", "<h1>a<h2>b</h2>"},
    {"same heading again", "<h1>a<h1>b"},
    {"div splits a heading", "<h1>a<div>b</div></h1>"},
    {"empty a before heading", "<a name=n></a><a href=x><h1>t</h1>"},
    {"empty a before paragraph and div", "<a href=x><p>t</p></a><a href=y><div>d</div></a>"},
    {"a with a picture before a heading", "<a href=x><img src=i alt=i><h4>h</h4></a><p>after</p>"},
    {"li in a td", "<table><tr><td><li>x</table>"},
    {"text in a ul", "<ul>x</ul>"},
    {"ul after li with content", "<ul><li>a<ul><li>b</ul></ul>"},
    {"ul at the start of an ol", "<ol><ul><li>b</ul></ol>"},
    {"dir list", "<dir><li>a</dir>"},
    {"pre holding a table", "<pre>a<table><tr><td>x</td></tr></table>b</pre>"},
    {"p inside pre", "<pre>a<p>b</pre>"},
    {"first newline of a pre", "<pre>\nx\n</pre>"},
    {"optgroup inside optgroup", "<select><optgroup><optgroup><option>x</select>"},
    {"button is empty", "<button>x</button>"},
    {"text between rows", "<table><tr><td>a</td></tr>text<tr><td>b</td></tr></table>"},
    {"td directly in a table", "<table><td>x</table>"},
    {"td directly in a tbody", "<table><tbody><td>x</table>"},
    {"empty tr", "<table><tr></tr></table>"},
    {"form inside a tr", "<table><tr><form><td>x</td></form></tr></table>"},
    {"table directly inside a table", "<table><table><tr><td>x</table>"},
    {"tbody inside a tr", "<table><tr><td>a<tbody><tr><td>b</table>"},
    {"li directly in a table", "<table><li>x</table>"},
    {"b before a table", "<b>x<table><tr><td>y</td></tr></table>z"},
    {"input ending inside a table", "<table><tr><td>x"},
    {"td holding only a no-break space", "<table><tr><td>&nbsp;</td><td>a </td></tr></table>"},
    {"space before br kept", "<p>a <br>b"},
    {"monospace span keeps spaces", "<p>x<span style=\"font-family: monospace\"> a </span>y"},
    {"plain span moves its space out", "<p>x<span> a</span>"},
    {"empty p dropped", "<p></p>x"},
    {"empty p kept as breaks", "<p></p>x", KeepEmptyParas},
    {"empty elements", "<div><a name=n></a><b></b><span></span></div>"},
    {"title in the body", "<body>x<title>t</title>"},
    {"head end tag in the body", "<body>x</head>y"},
    {"enclose text", "<body>a", EncloseText},
    {"script content", "<script>if (a<b) x();<!-- y -->document.write('</b>');</script>"},
    {"script without end", "<script>abc"},
    {"definition list", "<dl><dt>a</dt><center>c</center><dd>d</dl>"},
    {"hr in a dt", "<dl><dt>a<hr>b</dl>"},
    {"xml empty top-level element", "<a/><b>x</b>", nullptr, true},
    {"xml space preserved", "<a xml:space=\"preserve\"> x <b> y </b> </a>", nullptr, true},
    {"xml unexpected end tag", "<a><b></c></b></a>", nullptr, true},
};

// Parses one case and returns its tree with the warning and error totals, so a change in
// diagnostics shows up even when the tree stays the same. Whether the parse succeeded with sound
// links is reported through linked.
std::string ParseAndDump(const TreeCase& c, bool* linked) {
  FreshCleaner();
  // Has to run after the reset, which would undo it, and before the parse, which reads the
  // options.
  if (c.options != nullptr) c.options();
  TextParse p(c.input, c.xml);
  *linked = p.status == 0 && VerifyTreeLinks(p.parse.root);
  // The text is complete before p goes out of scope; the dump reads node text through the lexer,
  // which p frees.
  return DumpTree(p.parse) + "warnings " + std::to_string(p.warnings()) + ", errors " + std::to_string(p.errors()) +
         "\n";
}

TEST(Parser, TreesWarningsAndErrorsMatchTheGoldenFile) {
  // The macro must expand to a string literal, since it is joined to the file name by adjacency.
  test_support::GoldenFile golden(VORTA_HTMLPARSE_GOLDEN "/trees.txt");
  for (const TreeCase& c : kCases) {
    bool linked = false;
    const std::string actual = ParseAndDump(c, &linked);
    // Checked apart from the text because the dump follows only content and next: a wrong parent,
    // prev or last would leave it unchanged.
    EXPECT_TRUE(linked) << c.name;
    EXPECT_EQ(golden.Expect(c.name, actual), actual) << c.name;
  }
  FreshCleaner();
}

// The parse's nodes come from its lexer's store: trees freed after their
// lexers still free whole, a subtree moved into another parse's tree
// included, each node into the store it came from.
TEST(Parser, TreesOutliveTheirLexers) {
  FreshCleaner();
  TextParse first(
      "<p>Gr\xC3\xBC\xC3\x9F Gott <b>\xCE\xB1\xCE\xB2</b></p>"
      "<p>\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80</p>");
  TextParse second("<ul><li>\xD0\xBE\xD0\xB4\xD0\xB8\xD0\xBD<li>\xD8\xA7\xD8\xAB\xD9\x86\xD8\xA7\xD9\x86</ul>");
  ASSERT_EQ(first.status, 0);
  ASSERT_EQ(second.status, 0);
  HtmlNode* body = FindDocumentBody(first.parse.root);
  HtmlNode* list = FindDocumentBody(second.parse.root)->content;
  ASSERT_NE(body, nullptr);
  ASSERT_NE(list, nullptr);
  // The list has to leave its old tree before it joins the new one. Otherwise both trees would
  // reach it and both would free it.
  UnlinkNode(list);
  AppendChild(body, list);
  FreeLexer(second.parse.lexer);
  // Cleared so that the destructor of TextParse does not free the lexer a second time.
  second.parse.lexer = nullptr;
  FreeLexer(first.parse.lexer);
  first.parse.lexer = nullptr;
  // Walking the trees here reads nodes whose lexers are gone, so it would touch freed memory if
  // the nodes went with them. The trees themselves are freed at the end of the test, second before
  // first, while the first still holds a list from the second's store.
  EXPECT_TRUE(VerifyTreeLinks(first.parse.root));
  EXPECT_TRUE(VerifyTreeLinks(second.parse.root));
  EXPECT_EQ(body->last, list);
  // The moved list still names the store it came from, which is how it can be freed into the right
  // one.
  EXPECT_NE(list->slab, body->slab);
}

}  // namespace
}  // namespace vorta

namespace vorta {
namespace {

// Start tags to push, made as the lexer makes them.
struct InlineFixture {
  // Members are initialised in the order they are declared, so input must stay above lexer, which
  // is built from it.
  CleanerInput* input = OpenInputFromString("", 0);
  HtmlLexer* lexer = NewLexer(input);
  // Nodes the fixture frees at the end. A node handed to the lexer must be taken out, and put back
  // once the lexer has returned it, or it is freed twice or not at all.
  std::vector<HtmlNode*> nodes;
  InlineFixture() { test_support::FreshCleaner(); }
  // Nodes go first, then the lexer, then the input the lexer was made from.
  ~InlineFixture() {
    for (HtmlNode* n : nodes) FreeNode(n);
    FreeLexer(lexer);
    CleanerFree(input);
  }
  // Makes an element and clears its implicit mark, so it passes for a tag written in the page. The
  // fixture owns the result.
  HtmlNode* Tag(const char* name) {
    HtmlNode* n = MakeImpliedElement(lexer, name);
    n->implicit = 0;
    nodes.push_back(n);
    return n;
  }
};

TEST(InlineStack, PushPopAndReopen) {
  InlineFixture f;
  PushInlineElement(f.lexer, f.Tag("b"));
  // A second b is not stacked, so the count stays 1, whereas font may repeat and brings it to 3.
  // An object is not an inline element to re-open and adds nothing.
  PushInlineElement(f.lexer, f.Tag("b"));
  EXPECT_EQ(f.lexer->inlineCount, 1u);
  PushInlineElement(f.lexer, f.Tag("font"));
  PushInlineElement(f.lexer, f.Tag("font"));
  EXPECT_EQ(f.lexer->inlineCount, 3u);
  PushInlineElement(f.lexer, f.Tag("object"));
  EXPECT_EQ(f.lexer->inlineCount, 3u);
  // Entries below the base are not re-opened. With 3 entries and a base of 1, the b is skipped and
  // the 2 fonts come back.
  f.lexer->inlineBase = 1;
  HtmlNode* due = f.Tag("i");
  // The lexer holds this token from the next call until GetToken returns it, so the fixture must
  // not own it meanwhile.
  f.nodes.pop_back();
  EXPECT_EQ(ReopenInlineElements(f.lexer, due), 2u);
  // The re-opened elements come first, in the order they were pushed and marked implicit. After
  // them comes the very token that was waiting, not a copy.
  HtmlNode* first = GetToken(f.lexer, ModeMixed);
  HtmlNode* second = GetToken(f.lexer, ModeMixed);
  EXPECT_STREQ(first->element, "font");
  EXPECT_EQ(first->implicit, 1u);
  EXPECT_STREQ(second->element, "font");
  EXPECT_EQ(GetToken(f.lexer, ModeMixed), due);
  // All three now belong to the test, so the fixture takes them over for freeing.
  f.nodes.insert(f.nodes.end(), {first, second, due});
}

// A re-opened element owns copies of its ASP and PHP blocks: the pushed
// element and every re-opened one free their own when their trees go.
TEST(InlineStack, ReopenedElementOwnsItsServerBlocks) {
  InlineFixture f;
  HtmlNode* b = f.Tag("b");
  // An attribute with neither name nor value, which only carries the two server blocks.
  HtmlAttrValue* server = NewAttribute(f.lexer->nodes, nullptr, nullptr);
  // The ranges 3 to 9 and 10 to 14 are just values to recognise in the copies; the test reads no
  // text through them.
  server->aspBlock = NewTextNodeAt(f.lexer->nodes, NodeAsp, 3, 9);
  server->phpBlock = NewTextNodeAt(f.lexer->nodes, NodePhp, 10, 14);
  b->attributes = server;
  PushInlineElement(f.lexer, b);
  HtmlNode* due = f.Tag("i");
  f.nodes.pop_back();
  ASSERT_EQ(ReopenInlineElements(f.lexer, due), 1u);
  HtmlNode* reopened = GetToken(f.lexer, ModeMixed);
  // The second call returns the waiting token. Both are handed to the fixture before the
  // assertions below, so they are freed even if one of those ends the test early.
  f.nodes.insert(f.nodes.end(), {reopened, GetToken(f.lexer, ModeMixed)});
  ASSERT_NE(reopened->attributes, nullptr);
  const HtmlNode* asp = reopened->attributes->aspBlock;
  const HtmlNode* php = reopened->attributes->phpBlock;
  ASSERT_TRUE(asp != nullptr && php != nullptr);
  // The blocks must be other nodes with the same type and range. A shared block would be freed
  // once with b and once with the re-opened element.
  EXPECT_NE(asp, server->aspBlock);
  EXPECT_NE(php, server->phpBlock);
  EXPECT_EQ(asp->type, NodeAsp);
  EXPECT_EQ(asp->start, 3u);
  EXPECT_EQ(asp->end, 9u);
  EXPECT_EQ(php->start, 10u);
  EXPECT_EQ(php->end, 14u);
}

// With i, a and b stacked, the end of a removes a and the b above it and leaves i, so the count is
// 1.
TEST(InlineStack, AnchorEndPopsWhatFollowsIt) {
  InlineFixture f;
  PushInlineElement(f.lexer, f.Tag("i"));
  PushInlineElement(f.lexer, f.Tag("a"));
  PushInlineElement(f.lexer, f.Tag("b"));
  HtmlNode* end = f.Tag("a");
  // An end tag is made here from a start tag by changing its type. The fixture still owns it, so
  // popping must not free it.
  end->type = NodeEndTag;
  PopInlineElement(f.lexer, end);
  EXPECT_EQ(f.lexer->inlineCount, 1u);
  // Repeated fonts are all accepted until the stack is full, so 100 more pushes run into the
  // limit. The count must stop at kMaxInlineEntries and the surplus be ignored, not written past
  // the end.
  for (int i = 0; i < 100; ++i) PushInlineElement(f.lexer, f.Tag("font"));
  EXPECT_EQ(f.lexer->inlineCount, kMaxInlineEntries);
}

}  // namespace
}  // namespace vorta

namespace vorta {
namespace {

// Pages where a parser read a token or element it had freed, or lost one
// it held: each tree has its links and every word of the page.
struct OwnershipCase {
  const char* name;
  const char* input;
  const char* words;  // the page's text, in order, without white space
};

const OwnershipCase kOwnershipCases[] = {
    // The closing step read the heading end tag it had just freed.
    {"same heading inside a heading", "<h2>head <h2>sub</h2> rest", "headsubrest"},
    {"same heading, then text in a div", "<div><h1>a<h1>b</div>c", "abc"},
    // The list after a center was placed beside the center that its
    // parse had dropped as empty.
    {"empty center in a definition list", "<dl><center></center>x", "x"},
    {"empty center after a term", "<dl><dt>a<center></center>b", "ab"},
    // Text pushed back while inline elements waited to be re-opened was
    // dropped, its node lost.
    {"text for a term after bold", "<b>x<dl>text", "xtext"},
    {"text for a term after bold, list closed", "<b>x<dl>text</dl>more", "xtextmore"},
};

// Joins the text nodes in page order, going along siblings in the loop and down into children by
// recursion. It drops spaces and newlines, which the parser may move or trim. The lexer must still
// be alive, as it holds the text.
std::string Words(const HtmlLexer* lexer, const HtmlNode* node) {
  std::string out;
  for (const HtmlNode* n = node; n != nullptr; n = n->next) {
    if (n->type == NodeText)
      for (char c : NodeSpan(lexer, n))
        if (c != ' ' && c != '\n') out.push_back(c);
    out += Words(lexer, n->content);
  }
  return out;
}

TEST(TokenOwnership, FreedTokensAndElementsAreNotReadAndHeldTextIsKept) {
  for (const OwnershipCase& c : kOwnershipCases) {
    FreshCleaner();
    TextParse p(c.input);
    // Ends the test on a failed parse, so the checks below do not judge a tree that was never
    // completed.
    ASSERT_EQ(p.status, 0) << c.name;
    EXPECT_TRUE(VerifyTreeLinks(p.parse.root)) << c.name;
    // Link checks alone cannot see lost text, because a tree with a dropped node can still be
    // linked correctly. If the waiting text were lost, "<b>x<dl>text" would give "x" instead of
    // "xtext".
    EXPECT_EQ(Words(p.parse.lexer, p.parse.root), c.words) << c.name;
  }
  FreshCleaner();
}

// A small tree: root holds a, b and c; a holds a1 and a2, a2 holds x; c
// holds c1. Each case breaks one link, the first the check reads after it
// has walked down and back up a subtree, or one of the start node's own.
struct LinkTree {
  // The nodes are plain members, not taken from a lexer's store, so none may be passed to
  // FreeNode. They live and die with the struct.
  HtmlNode root, a, a1, a2, x, b, c, c1;
  // AppendChild adds at the end, so the order of calls sets the order of siblings: b follows a,
  // and c follows b.
  LinkTree() {
    AppendChild(&root, &a);
    AppendChild(&root, &b);
    AppendChild(&root, &c);
    AppendChild(&a, &a1);
    AppendChild(&a, &a2);
    AppendChild(&a2, &x);
    AppendChild(&c, &c1);
  }
};

// breakLink spoils a tree that was sound until then, so a case tests one fault at a time.
struct BrokenLinkCase {
  const char* name;
  void (*breakLink)(LinkTree&);
  bool fromA = false;  // checked from a instead of the root
};

// The values are wrong against the tree above: x belongs to a2, the sibling before c is b, a ends
// with a2, the root ends with c, and b has no children. The last two cases start at a, so the
// check must also cover the siblings after its start node: b directly, and c one further on.
const BrokenLinkCase kBrokenLinks[] = {
    {"a child deep down names another parent", [](LinkTree& t) { t.x.parent = &t.a; }},
    {"a child after a walked subtree names the wrong one before it", [](LinkTree& t) { t.c.prev = &t.a; }},
    {"an element's last child is not its list's end", [](LinkTree& t) { t.a.last = &t.a1; }},
    {"the root's last child is not its list's end", [](LinkTree& t) { t.root.last = &t.b; }},
    {"an element without children names a last one", [](LinkTree& t) { t.b.last = &t.c1; }},
    {"a child list runs on past its last child", [](LinkTree& t) { t.c1.next = &t.b; }},
    {"the start node's next sibling does not point back", [](LinkTree& t) { t.b.prev = nullptr; }, true},
    {"the start node's parent list is broken after it", [](LinkTree& t) { t.c.parent = &t.a; }, true},
};

TEST(TreeLinks, ASoundTreePassesAndEachBrokenLinkIsFound) {
  // The sound tree must pass from the root, from an inner node and from a leaf. Without this, a
  // check that always failed would satisfy the loop below.
  LinkTree sound;
  EXPECT_TRUE(VerifyTreeLinks(&sound.root));
  EXPECT_TRUE(VerifyTreeLinks(&sound.a));
  EXPECT_TRUE(VerifyTreeLinks(&sound.x));
  for (const BrokenLinkCase& c : kBrokenLinks) {
    // Built anew for each case, so a link broken by one does not hide whether the next is found.
    LinkTree t;
    c.breakLink(t);
    EXPECT_FALSE(VerifyTreeLinks(c.fromA ? &t.a : &t.root)) << c.name;
  }
}

}  // namespace
}  // namespace vorta
