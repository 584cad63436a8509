/*
 * Keeps the run styles in force at a node as a stack of records, one for the node and each of its
 * ancestors, outermost first. Asking for a node reuses the records of the ancestors it shares with
 * the last one asked for, drops the rest and pushes what is new. Each new record merges the node's
 * own lookups with the record below it, so a push never walks the tree. Values are plain pointers,
 * some to copies that the stack owns and frees when their record is popped.
 */
#include "htmlimport/run_styles.h"

#include <cstring>

#include "htmlimport/css_rules.h"
#include "htmlimport/node_queries.h"
#include "htmlimport/node_style.h"
#include "htmlparse/cleaner_runtime.h"
#include "htmlparse/html_node.h"
#include "htmlparse/tag_dictionary.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

// An a element is a link only with an href; a named anchor's text is plain.
bool IsLinkElement(const HtmlNode* n) { return ElementNamed(n, "a") && GetNodeAttributeValue(n, "href") != nullptr; }
bool IsFontElement(const HtmlNode* n) { return IsTag(n, gTags.font) || ElementNamed(n, "font"); }
bool IsMonospaceTag(const HtmlNode* n) {
  return ElementNamed(n, "tt") || ElementNamed(n, "samp") || ElementNamed(n, "code") || ElementNamed(n, "kbd");
}

// h1 to h6 as 0 to 5, else -1.
int HeadingIndex(const HtmlNode* n) {
  const char* name = n->element;
  // The length test comes first so that name[1] is a real character. "h3" gives 2, while "hr" has
  // the right length but fails the digit test.
  if (name == nullptr || std::strlen(name) != 2 || (name[0] != 'h' && name[0] != 'H') || name[1] < '1' ||
      name[1] > '6')
    return -1;
  return name[1] - '1';
}

// What StyleAttrElem asks of each element of its walk.
struct ClimbQuery {
  // Null where a query has no such source: sub and sup are found by element name alone.
  const char* property;
  const char* attribute;
  StyleNames elements;
};

// The lookups of one new record, keeping the copies they make.
struct OwnLookups {
  HtmlNode* node;
  CssRuleStore* store;
  std::vector<char*>& owned;

  const char* Style(const char* name, CssRuleStore* rules) {
    std::uint32_t copy = 0;
    const char* value = GetNodeStyleProperty(node, name, &copy, rules);
    // A nonzero flag means the text is a copy for the caller to free; PopTo does so when the
    // record goes.
    if (value != nullptr && copy != 0) owned.push_back(const_cast<char*>(value));
    return value;
  }
  const char* Style(const char* name) { return Style(name, store); }

  // Looks the property up without the rule store, apart from Other, so that the two can be
  // inherited separately.
  FoundStyle Inline(const ClimbQuery& c) {
    if (c.property == nullptr) return {};
    const char* value = Style(c.property, nullptr);
    return value != nullptr ? FoundStyle{style_found::kProperty, value} : FoundStyle{};
  }
  FoundStyle Other(const ClimbQuery& c) {
    if (c.property != nullptr)
      if (const char* value = Style(c.property)) return {style_found::kProperty, value};
    if (c.attribute != nullptr)
      if (const char* value = GetNodeAttributeValue(node, c.attribute)) return {style_found::kAttribute, value};
    if (node->element == nullptr) return {};
    // The kind tells which name matched: for weight, "strong" gives kFirstName + 1. Unfilled names
    // are null and skipped.
    for (std::uint16_t i = 0; i < 4; ++i)
      if (c.elements.names[i] != nullptr && AsciiEqualNoCase(node->element, c.elements.names[i]))
        return {static_cast<std::uint16_t>(style_found::kFirstName + i), node->element};
    return {};
  }
  // Its own values before those of the elements its walk climbs to: all
  // of them for an element of no family, else those of its family.
  ClimbedStyle Climbed(const ClimbQuery& c, const RunStyles& parent, const ClimbedStyle& above) {
    const FoundStyle inlineHere = Inline(c), otherHere = Other(c);
    const int family = StyleWalkFamily(node);
    const bool goesOn = parent.node != nullptr && (family == 0 || StyleWalkFamily(parent.node) == family);
    ClimbedStyle out;
    // The All values pass through every element, even where the walk stops. Under a parent of
    // family 1, an element of family 2 starts with empty walks, yet a child of family 0 below it
    // still gets the outer values from here.
    out.inlineAll = inlineHere.has() ? inlineHere : above.inlineAll;
    out.otherAll = otherHere.has() ? otherHere : above.otherAll;
    out.inlineWalk = inlineHere.has() ? inlineHere
                     : goesOn         ? (family == 0 ? above.inlineAll : above.inlineWalk)
                                      : FoundStyle{};
    out.otherWalk = otherHere.has() ? otherHere
                    : goesOn        ? (family == 0 ? above.otherAll : above.otherWalk)
                                    : FoundStyle{};
    out.here = inlineHere.has() ? inlineHere : otherHere;
    return out;
  }
};

}  // namespace

// The reference holds only until the record is popped, which the next call may do.
const RunStyles& RunStyleStack::Of(HtmlNode* node, CssRuleStore* store) {
  if (node == nullptr) return none_;
  const std::uint64_t changes = store != nullptr ? store->changes : 0;
  // Kept values are good for one store at one change count. The count does not cover the tree: a
  // node whose attributes or parent change keeps its old record until Forget or Clear.
  if (store != store_ || changes != storeChanges_) {
    Clear();
    store_ = store;
    storeChanges_ = changes;
  }
  std::vector<HtmlNode*> path;
  HtmlNode* n = node;
  auto kept = index_.end();
  for (; n != nullptr; n = n->parent) {
    kept = index_.find(n);
    if (kept != index_.end()) break;
    path.push_back(n);
  }
  // With html, body, p and b kept, asking for an i in p finds p at 2, cuts the stack to 3 and
  // pushes i. A node already kept loses only the records above it.
  PopTo(n != nullptr ? kept->second + 1 : 0);
  for (auto it = path.rbegin(); it != path.rend(); ++it) Push(*it, store);
  return records_.back();
}

void RunStyleStack::Clear() { PopTo(0); }

// Records above the node go too, as they inherit from it.
void RunStyleStack::Forget(const HtmlNode* node) {
  if (const auto kept = index_.find(node); kept != index_.end()) PopTo(kept->second);
}

void RunStyleStack::PopTo(std::size_t size) {
  while (records_.size() > size) {
    // The index entry goes first, while the record can still name its node.
    index_.erase(records_.back().node);
    for (char* copy : owned_.back()) CleanerFree(copy);
    owned_.pop_back();
    records_.pop_back();
  }
}

void RunStyleStack::Push(HtmlNode* node, CssRuleStore* store) {
  const RunStyles& parent = records_.empty() ? none_ : records_.back();
  // Grows in step with records_, as PopTo pops both together.
  owned_.emplace_back();
  OwnLookups own{node, store, owned_.back()};
  RunStyles r;
  r.node = node;
  // Points into records_, so its elements must stay in place as the stack grows.
  r.parent = records_.empty() ? nullptr : &records_.back();
  r.font = parent.font;
  const int level = HeadingIndex(node);
  r.heading = level >= 0 ? level : parent.heading;
  const bool underlined = ElementNamed(node, "u") || IsLinkElement(node);
  const bool struck = !underlined && (ElementNamed(node, "s") || ElementNamed(node, "strike"));
  r.underline = parent.underline || underlined;
  r.strike = parent.strike || struck;
  // Elements that underline or strike by themselves skip their own text-decoration and pass on the
  // inherited one.
  const char* decoration = underlined || struck ? nullptr : own.Style("text-decoration");
  r.decoration = decoration != nullptr ? decoration : parent.decoration;
  const char* shadow = own.Style("text-shadow");
  r.shadow = shadow != nullptr ? shadow : parent.shadow;
  if (ElementNamed(node, "font") && GetNodeAttributeValue(node, "size") != nullptr) {
    // The size attribute cuts off any font-size from further out; a font-size set deeper down
    // starts afresh.
    r.sizeStopped = true;
  } else if (const char* size = own.Style("font-size")) {
    r.size = size;
  } else {
    r.sizeStopped = parent.sizeStopped;
    r.size = parent.size;
  }
  // A face attribute leaves family and monospace at their defaults, so neither comes through from
  // outside.
  if (ElementNamed(node, "font") && GetNodeAttributeValue(node, "face") != nullptr) {
  } else if (const char* family = own.Style("font-family")) {
    r.family = family;
  } else if (IsMonospaceTag(node)) {
    r.monospace = true;
  } else {
    r.family = parent.family;
    r.monospace = parent.monospace;
  }
  // A cell records no highlight, neither its own nor an outer one, so its content starts without
  // any.
  if (!ElementNamed(node, "td") && !ElementNamed(node, "th")) {
    const char* highlight = own.Style("background-color");
    r.highlight = highlight != nullptr ? highlight : parent.highlight;
  }
  r.weight = own.Climbed({"font-weight", nullptr, {{"b", "strong"}}}, parent, parent.weight);
  r.style = own.Climbed({"font-style", nullptr, {{"i", "em", "var", "dfn"}}}, parent, parent.style);
  r.position = own.Climbed({nullptr, nullptr, {{"sub", "sup"}}}, parent, parent.position);
  r.colour = own.Climbed({"color", "color", {}}, parent, parent.colour);
  r.direction = own.Climbed({"direction", "dir", {}}, parent, parent.direction);
  r.shorthand = own.Climbed({"font", nullptr, {}}, parent, parent.shorthand);
  r.link = IsLinkElement(node);
  records_.push_back(r);
  // Set after the push because it must point to the stored record, not to the local r.
  if (IsFontElement(node)) records_.back().font = &records_.back();
  index_[node] = records_.size() - 1;
}

}  // namespace vorta
