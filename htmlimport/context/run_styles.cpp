/*
 * Answers style questions about an element from a stack of records, one for each element from the
 * root down to it. Keep finds a node's record or rebuilds the part of the chain that no longer
 * fits the tree, using PopTo and Push. Of then completes the font values from the root down, while
 * Climb numbers its question and lets Answer fill in the missing answers along the chain. Both
 * combine an element's own values with its parent's through OwnLookups. ConverterStyle uses the
 * stack when the context has one, and otherwise climbs the tree for each question.
 */
#include "htmlimport/context/run_styles.h"

#include <array>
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
  std::array<std::string_view, 4> elements;  // names that stand for the value, empty ones at the end
  std::uint64_t families;                    // StyleNameFamilies of the property
};

// A property the text runs' record reads, with its families found once.
struct FontProperty {
  const char* name;
  std::uint64_t families;
  explicit FontProperty(const char* n) : name(n), families(StyleNameFamilies(n)) {}
};

// The lookups of one new record, keeping the copies they make.
struct OwnLookups {
  HtmlNode* node;
  std::string_view name;  // the element's name when a question has element names, else empty
  int family;             // its StyleWalkFamily
  NodeStyles& styles;
  std::vector<char*>& owned;

  // A nonzero copy means the text was made for this lookup and has to be freed. It joins the
  // record's list, which PopTo frees, so the pointer is good only as long as the record.
  const char* Keep(const char* value, std::uint32_t copy) {
    if (value != nullptr && copy != 0) owned.push_back(const_cast<char*>(value));
    return value;
  }
  FoundStyle Found(const char* value, std::uint32_t copy) {
    return value != nullptr ? FoundStyle{style_found::kProperty, copy != 0, Keep(value, copy)} : FoundStyle{};
  }
  const char* Style(const FontProperty& property) {
    std::uint32_t copy = 0;
    const char* value = styles.Get(property.name, property.families, &copy);
    return Keep(value, copy);
  }

  FoundStyle Inline(const ClimbQuery& c) {
    if (c.property == nullptr || !styles.HasInline()) return {};
    std::uint32_t copy = 0;
    const char* value = styles.Inline(c.property, c.families, &copy);
    return Found(value, copy);
  }
  // The property from the style sheet (the element's own style answered
  // first), the attribute or an element name.
  FoundStyle Other(const ClimbQuery& c, const FoundStyle& inlineHere) {
    // An inline value also counts as the other value, so the nearest answer of any kind is found
    // there.
    if (inlineHere.has()) return inlineHere;
    if (c.property != nullptr && styles.HasRules()) {
      std::uint32_t copy = 0;
      const char* value = styles.Sheet(c.property, &copy);  // sets `copy` before Found reads it
      if (value != nullptr) return Found(value, copy);
    }
    if (c.attribute != nullptr && node->attributes != nullptr)
      if (const char* value = GetNodeAttributeValue(node, c.attribute)) return {style_found::kAttribute, false, value};
    if (node->element == nullptr) return {};
    // The order of the names matters, as the place goes into the kind: sup in {sub, sup} is found
    // as kFirstName + 1.
    for (std::uint16_t i = 0; i < 4 && !c.elements[i].empty(); ++i)
      if (Named(name, c.elements[i]))
        return {static_cast<std::uint16_t>(style_found::kFirstName + i), false, node->element};
    return {};
  }
  // Its own values before those of the elements its walk climbs to: all
  // of them for an element of no family, else those of its family.
  ClimbedStyle Climbed(const ClimbQuery& c, const RunStyles& parent, const ClimbedStyle& above) {
    const FoundStyle inlineHere = Inline(c), otherHere = Other(c, inlineHere);
    // The walk goes on only to a parent of the same family and otherwise ends with what the
    // element has itself. Family 0 climbs to the root, and so takes the parent's All values
    // instead of its Walk values.
    const bool goesOn = parent.node != nullptr && (family == 0 || parent.walkFamily == family);
    ClimbedStyle out;
    // Inline and other values are passed on apart, because Walk() lets an ancestor's inline value
    // win over a nearer sheet value. The All pair goes on even where the walk stops, for a
    // descendant of family 0.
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

RunStyleStack::RunStyleStack() { path_.reserve(32); }

const RunStyles& RunStyleStack::Of(HtmlNode* node, CssRuleStore* store) {
  if (node == nullptr) return none_;
  const std::size_t at = Keep(node, store);
  // From the root down, because MakeFonts copies from the parent's finished record. Records below
  // the node are left alone.
  for (std::size_t i = 0; i <= at; ++i)
    if (!slots_[i]->fonts) MakeFonts(i);
  return slots_[at]->styles;
}

FoundStyle RunStyleStack::Climb(HtmlNode* node, CssRuleStore* store, const char* property, const char* attribute,
                                std::uint32_t climb) {
  if (node == nullptr) return {};
  const std::size_t at = Keep(node, store);
  // Without attributes and rules the element has nothing of its own to give, as these questions
  // carry no element names. A climbing question must still look at the ancestors.
  if (climb == 0 && slots_[at]->plain) return {};
  const ClimbedStyle& answer = Answer(at, Number(property, attribute, climb != 0));
  return climb != 0 ? answer.Walk() : answer.here;
}

std::size_t RunStyleStack::Keep(HtmlNode* node, CssRuleStore* store) {
  const std::uint64_t changes = store != nullptr ? store->changes : 0;
  // Kept values borrow the rules' texts, so another store or a changed one makes every record
  // stale.
  if (store != store_ || changes != storeChanges_) {
    Clear();
    store_ = store;
    storeChanges_ = changes;
  }
  // Most questions are about a kept record: found by its node, it and the
  // records above it are checked in one climb to the root, once a step.
  std::size_t at = size_;
  // Searches from the deepest record. When none matches, at wraps round to the largest size_t, and
  // both tests after the loop fail.
  while (at-- > 0 && slots_[at]->styles.node != node) {
  }
  if (at < trusted_) return at;
  if (at < size_) {
    const HtmlNode* n = node;
    std::size_t i = at + 1;
    while (i > 0 && n != nullptr && MadeFor(*slots_[i - 1], n)) {
      --i;
      n = n->parent;
    }
    // Both must run out together: a record or an ancestor left over means the node now sits at
    // another depth.
    if (i == 0 && n == nullptr) return Checked(at);
  }
  // Else the records from the root that are still those of the node's
  // ancestors stay, and the others are made again.
  std::size_t depth = 0;
  for (const HtmlNode* n = node; n != nullptr; n = n->parent) ++depth;
  std::size_t whole = depth;
  std::size_t i = depth;
  // Goes from the node to the root, so the last mismatch written is the one nearest the root. With
  // a depth of 4 and only records 0 and 1 still good, whole becomes 2, and records 2 and 3 are
  // made again.
  for (const HtmlNode* n = node; i-- > 0; n = n->parent)
    if (i >= size_ || !MadeFor(*slots_[i], n)) whole = i;
  PopTo(whole);
  path_.clear();
  HtmlNode* n = node;
  for (std::size_t d = depth; d-- > whole; n = n->parent) path_.push_back(n);
  // The path was gathered from the node upwards. Read backwards it gives each parent before its
  // child, as Push links a record to the last one pushed.
  for (auto it = path_.rbegin(); it != path_.rend(); ++it) Push(*it, store);
  return Checked(depth - 1);
}

std::size_t RunStyleStack::Checked(std::size_t at) {
  // Until Step is called trusted_ stays 0, so every question checks the chain.
  if (stepping_ && at >= trusted_) trusted_ = at + 1;
  return at;
}

bool RunStyleStack::MadeFor(const Slot& slot, const HtmlNode* node) {
  // Only the live node is read: a record's own node may be freed. The
  // parent is the record above's node, compared at its own depth.
  return slot.styles.node == node && slot.element == node->element && slot.attributes == node->attributes &&
         slot.start == node->start;
}

void RunStyleStack::Clear() { PopTo(0); }

// The records after it go as well, since they point to it through their parents. A node without a
// record changes nothing.
void RunStyleStack::Forget(const HtmlNode* node) {
  for (std::size_t i = 0; i < size_; ++i)
    if (slots_[i]->styles.node == node) return PopTo(i);
}

// Trust shrinks with the stack, so that new records at these depths are checked. Slots stay for
// reuse along with their answers, which no longer match once Push gives the slot a new made
// number.
void RunStyleStack::PopTo(std::size_t size) {
  if (trusted_ > size) trusted_ = size;
  for (; size_ > size; --size_) {
    Slot& slot = *slots_[size_ - 1];
    for (char* copy : slot.owned) CleanerFree(copy);
    slot.owned.clear();
    slot.own.reset();
  }
}

void RunStyleStack::Push(HtmlNode* node, CssRuleStore* store) {
  // Slots are held by pointer so that a growing vector does not move them: parent and font point
  // into other slots.
  if (size_ == slots_.size()) slots_.push_back(std::make_unique<Slot>());
  Slot& slot = *slots_[size_];
  slot.styles = RunStyles();
  slot.styles.node = node;
  slot.styles.parent = size_ == 0 ? nullptr : &slots_[size_ - 1]->styles;
  slot.styles.walkFamily = StyleWalkFamily(node);
  slot.own.emplace(node, store, ExactValue::kBorrowed);
  slot.fonts = false;
  slot.plain = node->attributes == nullptr && !slot.own->HasRules();
  // The first record gets 1, so a fresh Answered with 0 belongs to none.
  slot.made = ++made_;
  slot.element = node->element;
  slot.attributes = node->attributes;
  slot.start = node->start;
  ++size_;
}

// Only for a question that Number did not find, or it would get two numbers. The table first
// doubles at the 17th question, as 17 times 4 is more than 64.
std::uint32_t RunStyleStack::Add(const char* property, const char* attribute, bool climbs) {
  if (places_.empty()) Place(64);
  std::size_t i = Hash(property, attribute, climbs) >> shift_;
  while (places_[i].number != 0) i = (i + 1) & (places_.size() - 1);
  questions_.push_back({property, attribute, climbs, StyleNameFamilies(property)});
  const auto number = static_cast<std::uint32_t>(questions_.size() - 1);
  places_[i] = {property, attribute, number + 1, climbs};
  // A quarter full at most, so that a question is mostly found at its place.
  if (questions_.size() * 4 > places_.size()) Place(places_.size() * 2);
  return number;
}

// The size has to be a power of two, for the mask as well as the shift: 64 places give a shift of
// 58, so the top six bits choose a place from 0 to 63.
void RunStyleStack::Place(std::size_t size) {
  places_.assign(size, QuestionPlace{});
  shift_ = 64;
  for (std::size_t n = size; n > 1; n >>= 1) --shift_;
  for (std::uint32_t n = 0; n < questions_.size(); ++n) {
    const Question& q = questions_[n];
    std::size_t at = Hash(q.property, q.attribute, q.climbs) >> shift_;
    while (places_[at].number != 0) at = (at + 1) & (size - 1);
    places_[at] = {q.property, q.attribute, n + 1, q.climbs};
  }
}

// Makes room for all questions known so far. The slot's entries may move, so a reference to one
// must not be held across this call.
void RunStyleStack::Grow(Slot& slot) { slot.answers.resize(questions_.size()); }

const ClimbedStyle& RunStyleStack::Answer(std::size_t at, std::uint32_t question) {
  const Question& q = questions_[question];
  const ClimbQuery query{q.property, q.attribute, {}, q.families};
  auto lookups = [](Slot& slot) {
    return OwnLookups{slot.styles.node, {}, slot.styles.walkFamily, *slot.own, slot.owned};
  };
  // Own and climbing questions have separate numbers, so an entry with only here filled in is
  // never taken for a climb's answer.
  if (!q.climbs) {
    Slot& slot = *slots_[at];
    Answered& entry = Entry(slot, question);
    if (entry.made != slot.made) {
      OwnLookups own = lookups(slot);
      entry.answer = ClimbedStyle();
      entry.answer.here = own.Other(query, own.Inline(query));
      entry.made = slot.made;
    }
    return entry.answer;
  }
  // Down from the nearest record that has the answer: each one's from its
  // parent's.
  static const ClimbedStyle kNone;
  std::size_t from = at + 1;
  const ClimbedStyle* above = &kNone;
  // With the node at index 5 and an answer at index 2, from ends as 3 and the next loop fills 3, 4
  // and 5. With no answer at all from reaches 0, and the root builds on kNone.
  for (; from > 0; --from) {
    Slot& slot = *slots_[from - 1];
    if (const Answered& entry = Entry(slot, question); entry.made == slot.made) {
      if (from == at + 1) return entry.answer;
      above = &entry.answer;
      break;
    }
  }
  for (std::size_t i = from; i <= at; ++i) {
    Slot& slot = *slots_[i];
    OwnLookups own = lookups(slot);
    Answered& entry = Entry(slot, question);
    entry.answer = own.Climbed(query, i == 0 ? none_ : slots_[i - 1]->styles, *above);
    entry.made = slot.made;
    above = &entry.answer;
  }
  return *above;
}

void RunStyleStack::MakeFonts(std::size_t at) {
  Slot& slot = *slots_[at];
  const RunStyles& parent = at == 0 ? none_ : slots_[at - 1]->styles;
  HtmlNode* node = slot.styles.node;
  const std::string_view name = node->element != nullptr ? std::string_view(node->element) : std::string_view();
  OwnLookups own{node, name, slot.styles.walkFamily, *slot.own, slot.owned};
  RunStyles& r = slot.styles;
  static const FontProperty kDecoration("text-decoration"), kShadow("text-shadow"), kSize("font-size"),
      kFamily("font-family"), kHighlight("background-color");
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
  // Underlining and striking elements are not asked for text-decoration; they hand on the
  // parent's.
  const char* decoration = underlined || struck ? nullptr : own.Style(kDecoration);
  r.decoration = decoration != nullptr ? decoration : parent.decoration;
  const char* shadow = own.Style(kShadow);
  r.shadow = shadow != nullptr ? shadow : parent.shadow;
  const bool fontNamed = Named(name, "font");
  if (fontNamed && GetNodeAttributeValue(node, "size") != nullptr) {
    // The size stays null, so no outer font-size gets through. An element further in with its own
    // font-size sets size and leaves sizeStopped false.
    r.sizeStopped = true;
  } else if (const char* size = own.Style(kSize)) {
    r.size = size;
  } else {
    r.sizeStopped = parent.sizeStopped;
    r.size = parent.size;
  }
  // With a face nothing is set: family stays null and monospace false, which shuts out both from
  // above.
  if (fontNamed && GetNodeAttributeValue(node, "face") != nullptr) {
  } else if (const char* family = own.Style(kFamily)) {
    r.family = family;
  } else if (Named(name, "tt") || Named(name, "samp") || Named(name, "code") || Named(name, "kbd")) {
    r.monospace = true;
  } else {
    r.family = parent.family;
    r.monospace = parent.monospace;
  }
  // A cell keeps a null highlight without asking for its own background-color, and its descendants
  // start from that null.
  if (!Named(name, "td") && !Named(name, "th")) {
    const char* highlight = own.Style(kHighlight);
    r.highlight = highlight != nullptr ? highlight : parent.highlight;
  }
  static const ClimbQuery kWeight{"font-weight", nullptr, {"b", "strong"}, StyleNameFamilies("font-weight")};
  static const ClimbQuery kStyle{"font-style", nullptr, {"i", "em", "var", "dfn"}, StyleNameFamilies("font-style")};
  static const ClimbQuery kPosition{nullptr, nullptr, {"sub", "sup"}, 0};
  static const ClimbQuery kColour{"color", "color", {}, StyleNameFamilies("color")};
  static const ClimbQuery kDirection{"direction", "dir", {}, StyleNameFamilies("direction")};
  static const ClimbQuery kShorthand{"font", nullptr, {}, StyleNameFamilies("font")};
  r.weight = own.Climbed(kWeight, parent, parent.weight);
  r.style = own.Climbed(kStyle, parent, parent.style);
  r.position = own.Climbed(kPosition, parent, parent.position);
  r.colour = own.Climbed(kColour, parent, parent.colour);
  r.direction = own.Climbed(kDirection, parent, parent.direction);
  r.shorthand = own.Climbed(kShorthand, parent, parent.shorthand);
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
  // The node's and the rules' texts outlive the caller's use; a record's
  // copy may not.
  if (!answer.copied) return answer.text;
  // The caller owns this copy, as owned tells it. If copying fails it gets null with kNone and has
  // nothing to free.
  char* copy = CleanerStrDup(answer.text);
  if (copy != nullptr) *owned = 1;
  else *found = style_found::kNone;
  return copy;
}

}  // namespace vorta
