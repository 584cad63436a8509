#include "htmlimport/context/run_styles.h"

#include <memory>
#include <string_view>

#include "htmlimport/context/import_context.h"
#include "htmlimport/context/node_style.h"
#include "htmlimport/css/css_rules.h"
#include "htmlimport/css/node_queries.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/tree/html_node.h"
#include "htmlparse/tree/tag_dictionary.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

bool Named(std::string_view element, std::string_view name) { return AsciiEqualNoCase(element, name); }

// h1 to h6 as 0 to 5, else -1.
int HeadingIndex(std::string_view name) {
  if (name.size() != 2 || (name[0] != 'h' && name[0] != 'H') || name[1] < '1' || name[1] > '6') return -1;
  return name[1] - '1';
}

// What StyleAttrElem asks of each element of its walk.
struct ClimbQuery {
  const char* property;
  const char* attribute;
  StyleNames elements;
};

// The lookups of one new record, keeping the copies they make.
struct OwnLookups {
  HtmlNode* node;
  std::string_view name;  // the element's name, empty for none
  int family;             // its StyleWalkFamily
  NodeStyles& styles;
  std::vector<char*>& owned;

  const char* Keep(const char* value, std::uint32_t copy) {
    if (value != nullptr && copy != 0) owned.push_back(const_cast<char*>(value));
    return value;
  }
  const char* Style(const char* property) {
    std::uint32_t copy = 0;
    const char* value = styles.Get(property, &copy);
    return Keep(value, copy);
  }
  const char* Sheet(const char* property) {
    std::uint32_t copy = 0;
    const char* value = styles.Sheet(property, &copy);
    return Keep(value, copy);
  }

  FoundStyle Inline(const ClimbQuery& c) {
    if (c.property == nullptr) return {};
    std::uint32_t copy = 0;
    const char* value = styles.Inline(c.property, &copy);
    Keep(value, copy);
    return value != nullptr ? FoundStyle{style_found::kProperty, value} : FoundStyle{};
  }
  // The property from the style sheet (the element's own style answered
  // first), the attribute or an element name.
  FoundStyle Other(const ClimbQuery& c, const FoundStyle& inlineHere) {
    if (inlineHere.has()) return inlineHere;
    if (c.property != nullptr)
      if (const char* value = Sheet(c.property)) return {style_found::kProperty, value};
    if (c.attribute != nullptr)
      if (const char* value = GetNodeAttributeValue(node, c.attribute)) return {style_found::kAttribute, value};
    if (node->element == nullptr) return {};
    for (std::uint16_t i = 0; i < 4; ++i)
      if (c.elements.names[i] != nullptr && Named(name, c.elements.names[i]))
        return {static_cast<std::uint16_t>(style_found::kFirstName + i), node->element};
    return {};
  }
  // Its own values before those of the elements its walk climbs to: all
  // of them for an element of no family, else those of its family.
  ClimbedStyle Climbed(const ClimbQuery& c, const RunStyles& parent, const ClimbedStyle& above) {
    const FoundStyle inlineHere = Inline(c), otherHere = Other(c, inlineHere);
    const bool goesOn = parent.node != nullptr && (family == 0 || parent.walkFamily == family);
    ClimbedStyle out;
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

RunStyleStack::RunStyleStack() { index_.reserve(64); }

const RunStyles& RunStyleStack::Of(HtmlNode* node, CssRuleStore* store) {
  if (node == nullptr) return none_;
  const std::size_t at = Keep(node, store);
  for (std::size_t i = 0; i <= at; ++i)
    if (!slots_[i]->fonts) MakeFonts(i);
  return slots_[at]->styles;
}

FoundStyle RunStyleStack::Climb(HtmlNode* node, CssRuleStore* store, const char* property, const char* attribute,
                                std::uint32_t climb) {
  if (node == nullptr) return {};
  const ClimbedStyle answer = Answer(Keep(node, store), property, attribute, climb != 0);
  return climb != 0 ? answer.Walk() : answer.here;
}

std::size_t RunStyleStack::Keep(HtmlNode* node, CssRuleStore* store) {
  const std::uint64_t changes = store != nullptr ? store->changes : 0;
  if (store != store_ || changes != storeChanges_) {
    Clear();
    store_ = store;
    storeChanges_ = changes;
  }
  // Most questions come in a row about one element.
  if (asked_ < size_ && slots_[asked_]->styles.node == node && Intact(node, asked_) > asked_) return asked_;
  asked_ = Find(node, store);
  return asked_;
}

std::size_t RunStyleStack::Find(HtmlNode* node, CssRuleStore* store) {
  path_.clear();
  for (HtmlNode* n = node; n != nullptr; n = n->parent) {
    if (const auto kept = index_.find(n); kept != index_.end()) {
      const std::size_t at = kept->second;
      const std::size_t whole = Intact(n, at);
      if (whole > at) {
        if (path_.empty()) return at;  // an element asked again, or an ancestor: the records below stay
        PopTo(at + 1);
        break;
      }
      PopTo(whole);  // from `whole` on, the records were made for nodes that are gone or moved
    }
    path_.push_back(n);
  }
  if (!path_.empty() && path_.back()->parent == nullptr) PopTo(0);
  for (auto it = path_.rbegin(); it != path_.rend(); ++it) Push(*it, store);
  return size_ - 1;
}

std::size_t RunStyleStack::Intact(const HtmlNode* node, std::size_t at) const {
  // Only the live node and its ancestors are read: a record's own node may
  // be freed.
  std::size_t whole = at + 1;
  const HtmlNode* n = node;
  for (std::size_t i = at + 1; i-- > 0; n = n->parent) {
    if (n == nullptr) return 0;
    const Slot& slot = *slots_[i];
    if (slot.styles.node != n || slot.parent != n->parent || slot.element != n->element ||
        slot.attributes != n->attributes || slot.start != n->start)
      whole = i;
  }
  return n == nullptr ? whole : 0;
}

void RunStyleStack::Clear() { PopTo(0); }

void RunStyleStack::Forget(const HtmlNode* node) {
  if (const auto kept = index_.find(node); kept != index_.end()) PopTo(kept->second);
}

void RunStyleStack::PopTo(std::size_t size) {
  for (; size_ > size; --size_) {
    Slot& slot = *slots_[size_ - 1];
    index_.erase(slot.styles.node);
    for (char* copy : slot.owned) CleanerFree(copy);
    slot.owned.clear();
    slot.asked.clear();
    slot.own.reset();
  }
}

void RunStyleStack::Push(HtmlNode* node, CssRuleStore* store) {
  if (size_ == slots_.size()) slots_.push_back(std::make_unique<Slot>());
  Slot& slot = *slots_[size_];
  slot.styles = RunStyles();
  slot.styles.node = node;
  slot.styles.parent = size_ == 0 ? nullptr : &slots_[size_ - 1]->styles;
  slot.styles.walkFamily = StyleWalkFamily(node);
  slot.own.emplace(node, store);
  slot.fonts = false;
  slot.parent = node->parent;
  slot.element = node->element;
  slot.attributes = node->attributes;
  slot.start = node->start;
  index_[node] = size_++;
}

const ClimbedStyle* RunStyleStack::Asked::Find(const std::vector<Asked>& asked, const char* property,
                                                 const char* attribute, bool climbs) {
  for (const Asked& a : asked)
    if (a.property == property && a.attribute == attribute && a.climbs == climbs) return &a.answer;
  return nullptr;
}

ClimbedStyle RunStyleStack::Answer(std::size_t at, const char* property, const char* attribute, bool climbs) {
  const ClimbQuery query{property, attribute, {}};
  auto lookups = [&](Slot& slot) {
    HtmlNode* node = slot.styles.node;
    const std::string_view name = node->element != nullptr ? std::string_view(node->element) : std::string_view();
    return OwnLookups{node, name, slot.styles.walkFamily, *slot.own, slot.owned};
  };
  if (!climbs) {
    Slot& slot = *slots_[at];
    if (const ClimbedStyle* known = Asked::Find(slot.asked, property, attribute, false)) return *known;
    OwnLookups own = lookups(slot);
    ClimbedStyle answer;
    answer.here = own.Other(query, own.Inline(query));
    slot.asked.push_back({property, attribute, false, answer});
    return answer;
  }
  // Down from the nearest record that has the answer: each one's from its
  // parent's.
  std::size_t from = at + 1;
  ClimbedStyle above;
  for (; from > 0; --from)
    if (const ClimbedStyle* known = Asked::Find(slots_[from - 1]->asked, property, attribute, true)) {
      above = *known;
      break;
    }
  for (std::size_t i = from; i <= at; ++i) {
    Slot& slot = *slots_[i];
    OwnLookups own = lookups(slot);
    above = own.Climbed(query, i == 0 ? none_ : slots_[i - 1]->styles, above);
    slot.asked.push_back({property, attribute, true, above});
  }
  return above;
}

void RunStyleStack::MakeFonts(std::size_t at) {
  Slot& slot = *slots_[at];
  const RunStyles& parent = at == 0 ? none_ : slots_[at - 1]->styles;
  HtmlNode* node = slot.styles.node;
  const std::string_view name = node->element != nullptr ? std::string_view(node->element) : std::string_view();
  OwnLookups own{node, name, slot.styles.walkFamily, *slot.own, slot.owned};
  RunStyles& r = slot.styles;
  const bool fontElement = IsTag(node, gTags.font) || Named(name, "font");
  r.font = fontElement ? &r : parent.font;
  const int level = HeadingIndex(name);
  r.heading = level >= 0 ? level : parent.heading;
  // An a element is a link only with an href; a named anchor's text is plain.
  r.link = Named(name, "a") && GetNodeAttributeValue(node, "href") != nullptr;
  const bool underlined = Named(name, "u") || r.link;
  const bool struck = !underlined && (Named(name, "s") || Named(name, "strike"));
  r.underline = parent.underline || underlined;
  r.strike = parent.strike || struck;
  const char* decoration = underlined || struck ? nullptr : own.Style("text-decoration");
  r.decoration = decoration != nullptr ? decoration : parent.decoration;
  const char* shadow = own.Style("text-shadow");
  r.shadow = shadow != nullptr ? shadow : parent.shadow;
  const bool fontNamed = Named(name, "font");
  if (fontNamed && GetNodeAttributeValue(node, "size") != nullptr) {
    r.sizeStopped = true;
  } else if (const char* size = own.Style("font-size")) {
    r.size = size;
  } else {
    r.sizeStopped = parent.sizeStopped;
    r.size = parent.size;
  }
  if (fontNamed && GetNodeAttributeValue(node, "face") != nullptr) {
  } else if (const char* family = own.Style("font-family")) {
    r.family = family;
  } else if (Named(name, "tt") || Named(name, "samp") || Named(name, "code") || Named(name, "kbd")) {
    r.monospace = true;
  } else {
    r.family = parent.family;
    r.monospace = parent.monospace;
  }
  if (!Named(name, "td") && !Named(name, "th")) {
    const char* highlight = own.Style("background-color");
    r.highlight = highlight != nullptr ? highlight : parent.highlight;
  }
  r.weight = own.Climbed({"font-weight", nullptr, {{"b", "strong"}}}, parent, parent.weight);
  r.style = own.Climbed({"font-style", nullptr, {{"i", "em", "var", "dfn"}}}, parent, parent.style);
  r.position = own.Climbed({nullptr, nullptr, {{"sub", "sup"}}}, parent, parent.position);
  r.colour = own.Climbed({"color", "color", {}}, parent, parent.colour);
  r.direction = own.Climbed({"direction", "dir", {}}, parent, parent.direction);
  r.shorthand = own.Climbed({"font", nullptr, {}}, parent, parent.shorthand);
  slot.fonts = true;
}

const char* ConverterStyle(ImportHtmlContext* context, HtmlNode* node, const char* property, const char* attribute,
                           std::uint32_t climb, std::uint16_t* found, std::uint32_t* owned) {
  if (context->runStyles == nullptr)
    return StyleAttrElem(node, property, attribute, StyleNames{}, found, climb, owned, context->ruleStore);
  const FoundStyle answer = context->runStyles->Climb(node, context->ruleStore, property, attribute, climb);
  *found = answer.kind;
  *owned = 0;
  if (!answer.has()) return nullptr;
  char* copy = CleanerStrDup(answer.text);
  if (copy != nullptr) *owned = 1;
  else *found = style_found::kNone;
  return copy;
}

}  // namespace vorta
