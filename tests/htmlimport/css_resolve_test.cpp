/*
 * Looks up single property values, first in parsed declaration lists and then in a store of
 * style-sheet rules. A value may be written out under the requested name or derived from a
 * shorthand, and an ownership mark tells the caller whether to free it. Resolve and
 * StoreFixture::Taken both copy the text and free owned values, so the tests compare plain
 * strings. The family masks, the length limits and the order in which rules are consulted are
 * checked on top of this.
 */
#include "htmlimport/css/css_resolve.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "htmlimport/css/css_rules.h"
#include "htmlparse/clean/style_props.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "tests/htmlparse/parse_support.h"

namespace vorta {
namespace {

// What a lookup gave: none, or a text that was owned or borrowed.
struct Answer {
  // Empty optional and empty text are different answers: "border: none" has no border-style at
  // all, while "background: red" gives an empty background-position.
  std::optional<std::string> text;
  std::uint32_t owned = 0;
};

Answer Resolve(const StyleProp* list, const char* name) {
  // Starts at 7, which is neither borrowed nor owned, so a lookup that returns a value without
  // setting the mark shows up in the comparison.
  std::uint32_t owned = 7;
  const char* value = ResolveStyleProperty(list, name, &owned);
  Answer a;
  if (value == nullptr) return a;
  a.text = value;
  a.owned = owned;
  // The text has been copied by now, so an owned value can be released here. A borrowed one
  // belongs to the list and must not be freed.
  if (owned == 1) CleanerFree(const_cast<char*>(value));
  return a;
}

// Owns a parsed list for one scope. Borrowed values point into the list, so they must not be used
// after this object is gone.
struct Styles {
  explicit Styles(const char* text) : list(ParseStyleProperties(nullptr, text)) {}
  ~Styles() { FreeStyleProperties(list); }
  StyleProp* list;
};

// Borrowed and owned have the same numbers as the ownership mark, which lets the table test
// compare the two directly.
constexpr int kNone = -1, kBorrowed = 0, kOwned = 1;

struct Row {
  const char* declarations;
  const char* name;
  const char* text;  // null: none
  int kind;
};

// The derivation rules' edge table, row for row (one row per requested name).
const Row kRows[] = {
    {"border-left: 2px dotted #ff0000", "border-left-width", "2px", kOwned},
    {"border-left: 2px dotted #ff0000", "border-left-color", "#ff0000", kOwned},
    {"border-left: 2px dotted #ff0000", "border-left-style", "dotted", kOwned},
    {"border-left: 1px solid black", "border-left-color", "1px solid black", kBorrowed},
    {"border: 1px solid black", "border-top-color", "", kOwned},
    {"border: 1px solid black", "border-top-width", "1px", kOwned},
    {"border-left: thick solid red", "border-left-width", "thick", kOwned},
    {"border: thick solid red", "border-left-width", "", kOwned},
    {"border-left: 2px", "border-left-width", "2px", kBorrowed},
    {"border-left: 2px", "border-left-style", nullptr, kNone},
    {"border: 1px solid red", "border-width", "1px", kOwned},
    {"border: 1px solid red", "border-style", "solid", kOwned},
    {"border: 1px solid red", "border-color", "", kOwned},
    {"border: solid red 2px", "border-color", "red", kOwned},
    {"border: 1px solid #00ff00", "border-color", "#00ff00", kOwned},
    {"border: 1px solid rgb(0,128,0)", "border-color", "rgb(0,128,0)", kOwned},
    {"border: none", "border-width", "none", kOwned},
    {"border: none", "border-style", nullptr, kNone},
    {"border: solid", "border-width", "1px", kOwned},
    {"border-width: 1px 2px 3px 4px", "border-left", "4px", kOwned},
    {"border-width: 1px 2px 3px 4px", "border-top-width", "1px", kOwned},
    {"border-width: 1px 2px 3px 4px", "border-style", "", kOwned},
    {"border-width: 1px 2px", "border-bottom-width", "1px", kOwned},
    {"border-width: 1px 2px", "border-left-width", "2px", kOwned},
    {"border: 1px solid red", "border-left", nullptr, kNone},
    {"border-top: 1px solid red", "border-bottom", "1px solid red", kBorrowed},
    {"margin: 1px 2px", "margin-left", "2px", kOwned},
    {"margin: 1px 2px", "margin-bottom", "1px", kOwned},
    {"padding: 0", "padding-top", "0", kOwned},
    {"margin: 5px", "margin-x", "0in", kOwned},
    {"background: url(a.gif) no-repeat", "background-image", "url(a.gif)", kOwned},
    {"background: url(a.gif) no-repeat", "background-repeat", "no-repeat", kOwned},
    {"background: url(a.gif) no-repeat", "background-color", "", kOwned},
    {"background: #fff url(x.gif) repeat-x center top", "background-position", "center", kOwned},
    {"background: red", "background-position", "", kOwned},
    {"background: red", "background-color", "red", kOwned},
    {"background: rgb(10, 20, 30)", "background-color", "rgb(10,20,30)", kOwned},
    {"border-left: 3px solid", "BORDER-LEFT-WIDTH", "3px", kOwned},
    {"color: red", "color", "red", kOwned},
    {"color: red", "colour", nullptr, kNone},
    {"color: red", "font-size", nullptr, kNone},
};

// Four sides read top, right, bottom, left, so "1px 2px 3px 4px" gives 4px for the left. With two
// values the first serves top and bottom and the second the sides: "margin: 1px 2px" gives a
// margin-left of 2px. A value stored under the exact name comes back whole or as a copy, and an
// unknown side such as margin-x yields "0in".
TEST(HtmlImportCssResolve, EdgeTable) {
  for (const Row& row : kRows) {
    const Styles styles(row.declarations);
    const Answer a = Resolve(styles.list, row.name);
    const std::string what = std::string(row.declarations) + " / " + row.name;
    if (row.kind == kNone) {
      EXPECT_FALSE(a.text.has_value()) << what << " gave " << a.text.value_or("");
      continue;
    }
    // Stops the test here if there is no value, since the next line reads the text.
    ASSERT_TRUE(a.text.has_value()) << what;
    EXPECT_EQ(*a.text, row.text) << what;
    EXPECT_EQ(a.owned, static_cast<std::uint32_t>(row.kind)) << what;
  }
}

// A caller that asks many names of one list skips the names whose
// families miss the list's: no name the list answers may be skipped, also
// where a border lookup reads an entry under another first word.
TEST(HtmlImportCssResolve, FamiliesNeverSkipAnAnswer) {
  // Every list is asked for every name, not just for the name in its own row, so unexpected pairs
  // are tried as well. The additions bring in shortened, empty, upper-case and custom property
  // names.
  std::vector<const char*> lists;
  for (const Row& row : kRows) lists.push_back(row.declarations);
  for (const char* extra : {"bor: 2px", "borderx: 1px solid red", ": 3px", "Border-Left: 4px dashed blue",
                            "--dompretable: 1; font-family: Ünïcode", "MARGIN: 1px 2px 3px", "-x-y: 1"})
    lists.push_back(extra);
  std::vector<const char*> names;
  for (const Row& row : kRows) names.push_back(row.name);
  for (const char* extra : {"borderxy-top-width", "border-left-width", "bord-left-width", "--dompretable",
                            "font-family", "margin-right", "-x-y", "x"})
    names.push_back(extra);
  int answered = 0;
  for (const char* declarations : lists) {
    const Styles styles(declarations);
    // Both masks are sets of bits. A caller computes the list's mask once and skips a name when
    // the two share no bit.
    const std::uint64_t families = StyleListFamilies(styles.list);
    for (const char* name : names) {
      // A shared bit without an answer is allowed and costs just a wasted lookup. The reverse, an
      // answer without a shared bit, would lose a value.
      if (!Resolve(styles.list, name).text) continue;
      ++answered;
      EXPECT_NE(families & StyleNameFamilies(name), 0u) << declarations << " / " << name;
    }
  }
  // Guards against a loop that passes because hardly anything was answered.
  EXPECT_GT(answered, 100);
  // The shorter start of a border name is read.
  const Styles shortStart("bor: 2px");
  EXPECT_EQ(Resolve(shortStart.list, "border-left-width").text, std::optional<std::string>("2px"));
  // Names of other families are skipped.
  const Styles colour("color: red");
  EXPECT_EQ(StyleListFamilies(colour.list) & StyleNameFamilies("border-left-width"), 0u);
  EXPECT_EQ(StyleListFamilies(colour.list) & StyleNameFamilies("margin-top"), 0u);
  // An empty list has no families, so every name can be skipped for it.
  EXPECT_EQ(StyleListFamilies(nullptr), 0u);
}

// A caller that keeps the list can take a value under the exact name as the
// list's own text; derived values are copies either way.
TEST(HtmlImportCssResolve, BorrowedExactValues) {
  const Styles styles("color: red; margin: 1px 2px");
  std::uint32_t owned = 0;
  const char* colour = ResolveStyleProperty(styles.list, "COLOR", &owned, ExactValue::kBorrowed);
  ASSERT_NE(colour, nullptr);
  EXPECT_EQ(owned, 0u);
  // Equal addresses, not just equal texts, show that no copy was made. The name is also found in
  // another letter case.
  EXPECT_EQ(colour, ResolveStyleProperty(styles.list, "color", nullptr));
  const char* margin = ResolveStyleProperty(styles.list, "margin-left", &owned, ExactValue::kBorrowed);
  ASSERT_NE(margin, nullptr);
  EXPECT_STREQ(margin, "2px");
  EXPECT_EQ(owned, 1u);
  CleanerFree(const_cast<char*>(margin));
}

TEST(HtmlImportCssResolve, BoundsAndBadDeclarations) {
  // Longer than a url may be: the result keeps "url(" and 127 characters, and the closing
  // parenthesis is cut off with the rest.
  const std::string longWord(200, 'x');
  struct Case {
    std::string declarations;
    const char* name;
    std::optional<std::string> text;
  } cases[] = {
      // a word is cut to 31, a side to 15, a scanned '#' colour to 7 characters
      {"border: " + std::string(40, '9') + " solid red", "border-width", std::string(31, '9')},
      {"margin: " + std::string(20, '7'), "margin-top", std::string(15, '7')},
      {"border-left: 1px solid #12345678", "border-left-color", "#123456"},
      {"background: url(" + longWord + ")", "background-image", "url(" + std::string(127, 'x')},
      // "rgb(" without ")", a final "#", no value at all
      {"border-left: 1px solid rgb(1,2", "border-left-color", "rgb(1,2"},
      {"border-left: 1px solid #", "border-left-color", "#"},
      {"border-left: 1px solid rgb(1", "border-left-width", "1px"},
      {"margin:", "margin-top", std::nullopt},
      {"background: ", "background-color", std::nullopt},
  };
  for (const Case& c : cases) {
    const Styles styles(c.declarations.c_str());
    const Answer a = Resolve(styles.list, c.name);
    EXPECT_EQ(a.text, c.text) << c.declarations << " / " << c.name;
  }
  // A name is considered up to 119 characters.
  const Styles styles("margin: 1px");
  // This name has 157 characters. It is treated like any unknown side of margin and gives "0in".
  const std::string name = "margin-" + std::string(150, 'q');
  EXPECT_EQ(Resolve(styles.list, name.c_str()).text, std::optional<std::string>("0in"));
  EXPECT_EQ(Resolve(nullptr, "margin-top").text, std::nullopt);
  EXPECT_EQ(Resolve(styles.list, "").text, std::nullopt);
  // Without an ownership mark only the exact name is looked up, borrowed.
  EXPECT_EQ(ResolveStyleProperty(styles.list, "margin-top", nullptr), nullptr);
  EXPECT_STREQ(ResolveStyleProperty(styles.list, "MARGIN", nullptr), "1px");
}

// A small store of rules, built the way the style-sheet parser adds them.
class StoreFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::FreshCleaner();
    store_ = NewCssRuleStore();
  }
  void TearDown() override { DeleteCssRuleStore(store_, css::kFreeObject); }
  // A null kindName makes a rule for the element name alone. The store takes the finished rule,
  // and TearDown releases it with the store, so nothing is freed here.
  void Add(const char* element, const char* kindName, std::uint16_t kind, const char* value, const char* decls) {
    CssRule* rule = NewCssRule();
    rule->selector = NewCssSelector(element, 0);
    if (kindName != nullptr) AddSelectorCondition(rule->selector, kindName, std::string_view(value), kind);
    SetRuleDeclarations(rule, decls);
    AddCssRule(store_, rule);
  }
  // The answer of one question, which must be the answer of the rules
  // gathered once for many.
  std::optional<std::string> Lookup(const HtmlNode* node, const char* name) {
    const std::optional<std::string> once = Taken(LookupStyleSheetProperty(node, name, &owned_, store_));
    // The SheetRules object lives until the end of this statement, so Taken copies the value while
    // the gathered rules still exist.
    const std::optional<std::string> gathered = Taken(SheetRules(node, store_).Find(name, &owned_));
    EXPECT_EQ(once, gathered) << name;
    return once;
  }
  // The value as text, its copy freed.
  std::optional<std::string> Taken(const char* value) {
    if (value == nullptr) return std::nullopt;
    std::string text(value);
    if (owned_ == 1) CleanerFree(const_cast<char*>(value));
    // Reset so that the mark of one lookup cannot make the next one free a borrowed value.
    owned_ = 0;
    return text;
  }
  std::uint32_t owned_ = 0;
  CssRuleStore* store_ = nullptr;
};

// Searches in document order, a node's content before its next sibling. Names are compared byte
// for byte, so they must be given in the case the parser stores.
HtmlNode* FindElement(HtmlNode* node, const char* name) {
  for (HtmlNode* n = node; n != nullptr; n = n->next) {
    if (n->element != nullptr && std::string_view(n->element) == name) return n;
    if (HtmlNode* found = FindElement(n->content, name)) return found;
  }
  return nullptr;
}

TEST_F(StoreFixture, ListOrderDecidesNotSpecificity) {
  // The rules are added in the reverse of the order in which they win: id before class before
  // element. The first paragraph matches all three and is red, but its margin still comes from the
  // p rule, since the stronger rules do not set one.
  Add("p", nullptr, 0, "", "color: green; margin: 1px 2px");
  Add("", "class", css::kClass, "note", "color: blue");
  Add("", "id", css::kId, "b", "color: red");
  const test_support::TextParse page("<p id=b class='note'>x</p><p class='note'>y</p><p>z</p><div>w</div>");
  HtmlNode* first = FindElement(page.parse.root, "p");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Lookup(first, "color"), "red");
  EXPECT_EQ(Lookup(first->content, "color"), "red");  // a text node asks for its element
  EXPECT_EQ(Lookup(first, "margin-left"), "2px");
  EXPECT_EQ(Lookup(first->next, "color"), "blue");
  EXPECT_EQ(Lookup(first->next->next, "color"), "green");
  EXPECT_EQ(Lookup(FindElement(page.parse.root, "div"), "color"), std::nullopt);
}

TEST_F(StoreFixture, IdWalkStopsAfterTheIdAndClassWordsAdvance) {
  // The first paragraph's id b falls between the rules for a and c, so the id walk ends without a
  // match. Its class word "a" matches a rule without a colour, so the walk goes on past m to z and
  // finds blue.
  Add("", "id", css::kId, "a", "color: red");
  Add("", "id", css::kId, "c", "color: green");
  Add("", "class", css::kClass, "a", "margin: 1px");
  Add("", "class", css::kClass, "m", "margin: 2px");
  Add("", "class", css::kClass, "z", "color: blue");
  const test_support::TextParse page("<p id=b class='a z'>x</p><p id=c>y</p>");
  HtmlNode* first = FindElement(page.parse.root, "p");
  EXPECT_EQ(Lookup(first, "color"), "blue");  // not c's: the id walk stopped there; z after m
  EXPECT_EQ(Lookup(first->next, "color"), "green");
  // Derived from the rule for class a. The rule for m also sets a margin, but the paragraph does
  // not have that class.
  EXPECT_EQ(Lookup(first, "margin-top"), "1px");
}

}  // namespace
}  // namespace vorta
