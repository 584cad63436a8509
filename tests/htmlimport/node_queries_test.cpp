/*
 * Checks the questions the import asks of a parsed tree: attributes on a node or its ancestors,
 * text nodes in document order, elements by name or attribute, and style properties. Each test
 * parses a small page, picks nodes with Find and compares what the query returns. The nodes belong
 * to the page, so the page must stay alive while they are used. Style values come from inline
 * styles, from attributes and, where a rule store is passed, from style sheet rules. Some are
 * copies the caller must free, which the owned flag tells and Take handles.
 */
#include "htmlimport/css/node_queries.h"

#include <gtest/gtest.h>

#include <string>

#include "htmlimport/context/import_context.h"
#include "htmlimport/context/node_style.h"
#include "htmlimport/css/css_rules.h"
#include "htmlparse/clean/style_props.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/tree/tag_dictionary.h"
#include "tests/htmlparse/parse_support.h"

namespace vorta {
namespace {

// Searches depth first, a node's content before its next sibling. The count of matches to skip
// goes down by value, so matches passed over inside a subtree do not count for the siblings after
// it. A skip therefore works as an index among siblings, which is how the tests use it.
HtmlNode* Find(HtmlNode* node, const char* name, int skip = 0) {
  for (HtmlNode* n = node; n != nullptr; n = n->next) {
    if (n->element != nullptr && std::string_view(n->element) == name && skip-- == 0) return n;
    if (n->content != nullptr)
      if (HtmlNode* found = Find(n->content, name, skip)) return found;
  }
  return nullptr;
}

class NodeQueriesTest : public ::testing::Test {
 protected:
  void SetUp() override { test_support::FreshCleaner(); }
  // A null node gives "(none)", so a failed search shows up as a readable mismatch and not as a
  // crash.
  std::string Text(const test_support::TextParse& page, const HtmlNode* node) {
    return node != nullptr ? std::string(NodeSpan(page.parse.lexer, node)) : std::string("(none)");
  }
};

TEST_F(NodeQueriesTest, Attributes) {
  const test_support::TextParse page(
      "<table bgcolor=red><tr><td id=c><input disabled VALUE=v><input disabled></td></tr></table>");
  HtmlNode* input = Find(page.parse.root, "input");
  HtmlNode* bare = Find(page.parse.root, "input", 1);
  ASSERT_NE(bare, nullptr);
  // An attribute written without a value gives an empty string and an absent one gives null, so
  // callers can tell the two apart.
  EXPECT_STREQ(GetNodeAttributeValue(bare, "disabled"), "");
  EXPECT_EQ(GetNodeAttributeValue(bare, "value"), nullptr);
  EXPECT_STREQ(GetNodeAttributeValue(input, "Value"), "v");
  EXPECT_NE(FindNodeAttributeNoCase(input, "DISABLED"), nullptr);
  EXPECT_EQ(FindNodeAttributeNoCase(nullptr, "id"), nullptr);
  HtmlNode* td = Find(page.parse.root, "td");
  // The climb looks only at ancestors with the given names. With "td" alone the table's bgcolor is
  // not found; with "table" as the second name it is, past the row in between. With no names just
  // the node's own attributes count.
  EXPECT_STREQ(GetAttributeValueInherited(input, "id", "td", nullptr), "c");
  EXPECT_STREQ(GetAttributeValueInherited(input, "bgcolor", "td", "table"), "red");
  EXPECT_EQ(GetAttributeValueInherited(input, "bgcolor", "td", nullptr), nullptr);
  EXPECT_EQ(GetAttributeValueInherited(input, "bgcolor", nullptr, nullptr), nullptr);
  EXPECT_STREQ(GetAttributeValueInherited(td, "id", nullptr, nullptr), "c");
}

TEST_F(NodeQueriesTest, TextNodesInDocumentOrder) {
  const test_support::TextParse page("<p><a href='#'><b>x</b>y</a> <i> </i>z</p>");
  HtmlNode* a = Find(page.parse.root, "a");
  HtmlNode* x = FindTextNodeAfter(a, nullptr, 0);
  EXPECT_EQ(Text(page, x), "x");
  // Passing the last text node and its end as the starting point continues the search behind it.
  // The search stays inside the node given first, so after "y" nothing is left in the link, while
  // the same start inside the paragraph goes on.
  HtmlNode* y = FindTextNodeAfter(a, x, x->end);
  EXPECT_EQ(Text(page, y), "y");
  EXPECT_EQ(FindTextNodeAfter(a, y, y->end), nullptr);
  HtmlNode* p = Find(page.parse.root, "p");
  HtmlNode* blank = FindTextNodeAfter(p, y, y->end);
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(Text(page, blank), " ");
  EXPECT_EQ(Text(page, FindNonBlankTextNode(page.parse.lexer, p, y, y->end)), "z");
  EXPECT_EQ(Text(page, FindLeadingTextNode(page.parse.lexer, p, nullptr, "x", 0)), "x");
  EXPECT_EQ(FindLeadingTextNode(page.parse.lexer, p, nullptr, "X", 0), nullptr);  // case counts
  EXPECT_EQ(FindLeadingTextNode(page.parse.lexer, p, nullptr, "q", 1), nullptr);
  const test_support::TextParse heading("<div><span> </span><b>Title here</b></div>");
  HtmlNode* div = Find(heading.parse.root, "div");
  // The text has to begin with the given words, so "Title" matches "Title here". With 1 the blank
  // text in the span is passed over; with 0 that blank is the first text met and the search fails.
  EXPECT_EQ(Text(heading, FindLeadingTextNode(heading.parse.lexer, div, nullptr, "Title", 1)), "Title here");
  EXPECT_EQ(FindLeadingTextNode(heading.parse.lexer, div, nullptr, "Title", 0), nullptr);
}

TEST_F(NodeQueriesTest, ElementSearches) {
  const test_support::TextParse page(
      "<span>s</span><div><img src=1></div><img src=2><p class='Big Box'><img src=3 class=x></p>");
  HtmlNode* span = Find(page.parse.root, "span");
  std::uint32_t passed = 0;
  HtmlNode* img = FindNextElementByName(span, "img", nullptr, nullptr, &passed);
  // From the span, the img beside it is found before the one inside the div, although the div
  // comes first in the page.
  EXPECT_STREQ(GetNodeAttributeValue(img, "src"), "2");  // siblings before their subtrees
  passed = 0;
  // Continues from the img found before. The second name also ends the search, so the p is
  // returned and not the img inside it, and passed changes from 0 to 1 once the earlier hit is
  // behind.
  HtmlNode* next = FindNextElementByName(span, "img", "p", img, &passed);
  EXPECT_STREQ(next->element, "p");
  EXPECT_EQ(passed, 1u);
  HtmlNode* inner = Find(page.parse.root, "img", 0);
  EXPECT_STREQ(GetNodeAttributeValue(inner, "src"), "1");
  // With 0 the value "big" does not match the class "Big Box"; with 1 a part of the value is
  // enough and case is ignored. The element name matches in any case, as "P" shows.
  EXPECT_EQ(FindElementWithAttribute(nullptr, span, "p", "class", "big", 0), nullptr);
  EXPECT_STREQ(FindElementWithAttribute(nullptr, span, "P", "class", "big", 1)->element, "p");
  EXPECT_STREQ(GetNodeAttributeValue(FindElementWithAttribute(nullptr, span, "img", "class", "x", 0), "src"), "3");
  HtmlNode* body = span->parent;
  EXPECT_EQ(FindDescendantWithTag(body, gTags.img, 0, 1), nullptr);  // depth 0: the node alone
  EXPECT_EQ(FindDescendantWithTag(body, gTags.body, 0, 1), body);
  // Depth 1 reaches only the body's children, so image 2 is found. Depth 2 also opens the div, and
  // image 1 comes earlier in the page.
  EXPECT_STREQ(GetNodeAttributeValue(FindDescendantWithTag(body, gTags.img, 1, 0), "src"), "2");
  EXPECT_STREQ(GetNodeAttributeValue(FindDescendantWithTag(body, gTags.img, 2, 1), "src"), "1");
}

TEST_F(NodeQueriesTest, SectionDivsAndDefaultAlign) {
  const test_support::TextParse page(
      "<div class=sctnc1 style='color: red'>a</div><div class=Sctnc>b</div><p align=LEFT>c</p>"
      "<p align=left dir=ltr>d</p><p>e</p><p dir=rtl>f</p>");
  EXPECT_TRUE(IsSectionContentDiv(Find(page.parse.root, "div")));
  EXPECT_FALSE(IsSectionContentDiv(Find(page.parse.root, "div", 1)));
  // The upper-case LEFT is not accepted as the default, while left with dir=ltr is. A paragraph
  // without attributes passes, and dir=rtl does not.
  EXPECT_FALSE(HasOnlyDefaultAlignAttrs(Find(page.parse.root, "p")));
  EXPECT_TRUE(HasOnlyDefaultAlignAttrs(Find(page.parse.root, "p", 1)));
  EXPECT_TRUE(HasOnlyDefaultAlignAttrs(Find(page.parse.root, "p", 2)));
  EXPECT_FALSE(HasOnlyDefaultAlignAttrs(Find(page.parse.root, "p", 3)));
}

// What a getter gave, its owned copy freed.
// By reference: the flag is read after the call that sets it has run.
std::string Take(const char* value, const std::uint32_t& owned) {
  // The text is copied before the value may be freed in the next line.
  std::string text = value != nullptr ? value : "(none)";
  if (owned == 1) CleanerFree(const_cast<char*>(value));
  return text;
}

TEST_F(NodeQueriesTest, StylePropertiesOfNodes) {
  const test_support::TextParse page(
      "<div class=sctnc1 style='color: red'>a</div>"
      "<div class=RTSection1><div class=sctnh>h</div><div class=sctnc2 style='color: blue'>c</div></div>"
      "<table><tr><td style='color: green' align=center><p>in cell</p></td></tr></table>"
      "<b style='z-index: 999'>n</b><i style='z-index: 5'>y</i><u style='left: 3px'>l</u><em>e</em>"
      "<p><strong>bold</strong></p>");
  std::uint32_t owned = 0;
  HtmlNode* section = Find(page.parse.root, "div");
  // The plain getter returns nothing for the color on a section content div; the section getter is
  // the one that reads it.
  EXPECT_EQ(GetNodeStyleProperty(section, "color", &owned, nullptr), nullptr);
  EXPECT_EQ(Take(GetSectionStyleProperty(section, "color", &owned), owned), "red");
  // The outer div has no style of its own. The value comes from the content div inside it, past
  // the heading div.
  EXPECT_EQ(Take(GetSectionStyleProperty(Find(page.parse.root, "div", 1), "color", &owned), owned), "blue");
  EXPECT_EQ(GetSectionStyleProperty(Find(page.parse.root, "td"), "color", &owned), nullptr);

  // A p in a td: the climb leaves the block family before the td.
  HtmlNode* p = Find(Find(page.parse.root, "td"), "p");
  // Set to a value the checks do not expect, so that finding kNone afterwards proves the call
  // wrote it.
  std::uint16_t found = 9;
  EXPECT_EQ(StyleAttrElem(p, "color", "align", {}, &found, 1, &owned, nullptr), nullptr);
  EXPECT_EQ(found, style_found::kNone);
  HtmlNode* cellText = Find(page.parse.root, "td");
  // The cell's style has no text-align, so the align attribute answers. For color the style itself
  // answers, and found tells the two cases apart.
  EXPECT_EQ(Take(StyleAttrElem(cellText, "text-align", "align", {}, &found, 1, &owned, nullptr), owned), "center");
  EXPECT_EQ(found, style_found::kAttribute);
  EXPECT_EQ(Take(StyleAttrElem(cellText, "color", "align", {}, &found, 1, &owned, nullptr), owned), "green");
  EXPECT_EQ(found, style_found::kProperty);

  // Text inside strong: the element name, as written, for the second name.
  HtmlNode* text = Find(page.parse.root, "strong")->content;
  const StyleNames bold{{"b", "strong", nullptr, nullptr}};
  const char* value = StyleAttrElem(text, "font-weight", nullptr, bold, &found, 1, &owned, nullptr);
  EXPECT_EQ(found, 4);
  EXPECT_EQ(owned, 1u);
  EXPECT_EQ(Take(value, owned), "strong");
  // With 0 the elements around the text are left out, and a text node alone has no name or style
  // to offer.
  EXPECT_EQ(StyleAttrElem(text, "font-weight", nullptr, bold, &found, 0, &owned, nullptr), nullptr);

  ImportHtmlContext context;
  // A z-index of 999 reads as no position, while 5 or a left offset counts as one.
  EXPECT_FALSE(HasCssPositioning(&context, Find(page.parse.root, "b"), 0));
  EXPECT_TRUE(HasCssPositioning(&context, Find(page.parse.root, "i"), 0));
  EXPECT_TRUE(HasCssPositioning(&context, Find(page.parse.root, "u"), 0));
  EXPECT_FALSE(HasCssPositioning(&context, Find(page.parse.root, "em"), 0));
  // The last argument is returned when the property is absent, so a result of 999 can mean either
  // that value or none.
  EXPECT_EQ(GetNodeStyleNumber(Find(page.parse.root, "i"), "z-index", nullptr, 999), 5);
  EXPECT_EQ(GetNodeStyleNumber(Find(page.parse.root, "em"), "z-index", nullptr, 999), 999);
}

TEST_F(NodeQueriesTest, StyleSheetRulesCountWhenAsked) {
  CssRuleStore* store = NewCssRuleStore();
  CssRule* rule = NewCssRule();
  rule->selector = NewCssSelector("em", 0);
  SetRuleDeclarations(rule, "position: absolute; color: teal");
  // From here the store holds the rule, and deleting the store at the end is the only release.
  AddCssRule(store, rule);
  const test_support::TextParse page("<p><em style='color: red'>e</em></p>");
  HtmlNode* em = Find(page.parse.root, "em");
  ImportHtmlContext context;
  context.ruleStore = store;
  // The same element and store give different answers: with 0 the sheet's "position: absolute" is
  // ignored, with 1 it counts.
  EXPECT_FALSE(HasCssPositioning(&context, em, 0));
  EXPECT_TRUE(HasCssPositioning(&context, em, 1));
  std::uint32_t owned = 0;
  EXPECT_EQ(Take(GetNodeStyleProperty(em, "color", &owned, store), owned), "red");  // inline first
  EXPECT_EQ(Take(GetNodeStyleProperty(em, "position", &owned, store), owned), "absolute");
  std::uint16_t found = 0;
  // The query starts at the text inside the em and climbs to the em, where the sheet rule applies.
  EXPECT_EQ(Take(StyleAttrElem(em->content, "position", nullptr, {}, &found, 1, &owned, store), owned), "absolute");
  EXPECT_EQ(found, style_found::kProperty);
  // Cleared before the store is deleted, so the context is not left with a pointer to freed memory
  // when it goes out of scope.
  context.ruleStore = nullptr;
  DeleteCssRuleStore(store, css::kFreeObject);
}

TEST_F(NodeQueriesTest, StyleOptionsQuoteTheirValues) {
  const test_support::TextParse page("<p>x</p>");
  HtmlNode* p = Find(page.parse.root, "p");
  // Each insertion returns the head of the list, which may be a new one, so it must be stored
  // back.
  p->styles = InsertStyleProperty(p->styles, "font-family", "it's \"q\"");
  p->styles = InsertStyleProperty(p->styles, "left", "it's");
  p->styles = InsertStyleProperty(p->styles, "top", "3px");
  // The output follows this order and not that of the insertions. "right" is not set and adds
  // nothing, and the null ends the list. The quote sign depends on the value: single quotes as a
  // rule, double quotes when it holds a single one, bars when it holds both.
  const char* names[] = {"top", "left", "font-family", "right", nullptr};
  std::string options = "x ";
  AppendStyleOptions(p, names, nullptr, &options);
  EXPECT_EQ(options, "x top='3px' left=\"it's\" font-family=|it's \"q\"| ");
}

}  // namespace
}  // namespace vorta
