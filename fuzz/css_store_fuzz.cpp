// The CSS rule store: rules built from the fuzz bytes (names, values and
// chains of any length, empty texts included) are added, found again and
// matched against a small tree. The lists must stay in order, a found rule
// must be equal to the sought chain, and deleting the store releases all.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "htmlimport/css/css_rules.h"
#include "htmlparse/tree/html_node.h"

using namespace vorta;

namespace {

// A cursor over the input that never passes its end: once the bytes run out, Byte gives 0 and Text
// an empty view, so callers need no checks of their own. Views point into the input and carry no
// terminator.
struct Reader {
  const std::uint8_t* data;
  std::size_t size;
  std::uint8_t Byte() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
  // A text of up to 15 bytes, straight from the input.
  std::string_view Text() {
    // The low four bits of the length byte count: 0x1F asks for 15 bytes, and gets 4 if only 4
    // remain after it.
    std::size_t n = Byte() & 0x0F;
    if (n > size) n = size;
    const std::string_view t(reinterpret_cast<const char*>(data), n);
    data += n;
    size -= n;
    return t;
  }
};

constexpr const char* kNames[] = {"id", "class", "before", "after", "ID", "Class", ""};
// Chosen by other bits than the name, so name and kind need not agree: b = 0x09 takes name 9 % 7 =
// 2, "before", and the kind at index 1, which is 3.
constexpr std::uint16_t kKinds[] = {2, 3, 5, 6, 0, 1, 4};

// Builds one to four selectors, each put in front, so the last one read is the head. Returns null
// when the input ends right after the count byte; the caller owns the chain.
CssSelector* Chain(Reader& in) {
  CssSelector* chain = nullptr;
  for (int n = 1 + in.Byte() % 4; n > 0 && in.size > 0; --n) {
    CssSelector* s = NewCssSelector(in.Text(), in.Byte() % 3);
    if (s == nullptr) break;
    for (int c = in.Byte() % 4; c > 0; --c) {
      const std::uint8_t b = in.Byte();
      const std::string_view name = (b & 0x80) ? in.Text() : std::string_view(kNames[b % 7]);
      const std::string_view value = in.Text();
      // The value is read even when bit 0x40 withholds it, so that bit does not shift how the
      // following bytes are read.
      AddSelectorCondition(s, name, (b & 0x40) ? std::nullopt : std::optional(value), kKinds[(b >> 3) % 7]);
    }
    s->next = chain;
    chain = s;
  }
  return chain;
}

// For chains that no rule has taken over. The link is read first, since the selector is gone after
// the delete.
void DeleteChain(CssSelector* s) {
  while (s != nullptr) {
    CssSelector* next = s->next;
    DeleteCssSelector(s, css::kFreeObject);
    s = next;
  }
}

void CheckSorted(const CssRuleList& list) {
  for (const CssRule* r = list.head; r != nullptr && r->next != nullptr; r = r->next) {
    // Order numbers must rise strictly, whereas the first condition's values may repeat but not
    // fall. The value test reads the first condition, so it is kept to lists not ordered by name.
    if (r->order >= r->next->order) std::abort();
    if (!list.byName && r->next->selector->conditions->value < r->selector->conditions->value) std::abort();
  }
}

HtmlAttrValue Attribute(const char* name, const char* value, HtmlAttrValue* next) {
  HtmlAttrValue a;
  a.name = const_cast<char*>(name);
  a.value = const_cast<char*>(value);
  a.next = next;
  return a;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader in{data, size};
  // <body><div id="main" class="nav main"><p class="x">.
  HtmlNode body, div, p;
  HtmlAttrValue divClass = Attribute("class", "nav main", nullptr), divId = Attribute("id", "main", &divClass);
  HtmlAttrValue pClass = Attribute("class", "x", nullptr);
  body.type = div.type = p.type = NodeStartTag;
  body.element = const_cast<char*>("body");
  div.element = const_cast<char*>("div");
  p.element = const_cast<char*>("p");
  div.parent = &body;
  p.parent = &div;
  div.attributes = &divId;
  p.attributes = &pClass;
  const HtmlNode* nodes[] = {&body, &div, &p};

  CssRuleStore* store = NewCssRuleStore();
  // Each pass takes at least the op byte, so the loop ends. The op modulo 4 selects: 3 inserts by
  // element, 2 searches, 0 and 1 build and add a rule.
  while (in.size > 0) {
    const std::uint8_t op = in.Byte();
    if (op % 4 == 3) {
      CssRuleSpec spec;
      spec.element = in.Text();
      spec.className = in.Text();
      spec.pabId = op;
      InsertCssRuleByElement(nullptr, &store, spec);
      continue;
    }
    CssSelector* chain = Chain(in);
    if (op % 4 == 2) {
      // Bit 8 must be the same in the search and the comparison, or a match under one rule would
      // be judged by the other. Op 10 searches with it set (10 % 4 = 2). Finding nothing is a
      // valid outcome.
      const CssRule* found = FindCssRule(store, chain, (op & 8) != 0);
      if (found != nullptr && SelectorsEqual(chain, found->selector, (op & 8) != 0) == 0) std::abort();
      DeleteChain(chain);
      continue;
    }
    CssRule* rule = NewCssRule();
    rule->selector = chain;
    SetRuleDeclarations(rule, in.Text());
    AppendRuleDeclarations(rule, in.Text());
    // The answers are dropped; the matcher is only exercised, with each flag taken from its own op
    // bit, and also on a rule whose selector is null.
    for (const HtmlNode* n : nodes) RuleMatchesNode(rule, n, op & 16, op & 32, op & 64);
    // A rule without a selector must stay out of the store, as the order check follows the
    // selector of stored rules. It is deleted here instead.
    if (chain == nullptr) {
      delete rule;
      continue;
    }
    AddCssRule(store, rule);
  }
  // Checked once after all operations, while the rules still exist, so it covers both ways of
  // inserting.
  for (const CssRuleList* list : {&store->byId, &store->byClass, &store->byElement}) CheckSorted(*list);
  DeleteCssRuleStore(store, css::kFreeObject);
  return 0;
}
