// The computed styles of the elements the converter's walk is in, each made
// once from its parent's and its own: a text run's font lookups, and every
// other climbing lookup of the converter (borders, spacing, inherited
// margins), found once per element and question instead of by climbing the
// ancestors again for each.
//
// The records of the elements from the root down to the last one asked
// for are kept, so a depth-first walk makes each element's record once;
// asking for an ancestor keeps the records below it. A record's values
// borrow the rule store's texts and the nodes' attributes: the records are
// made again when the rules change or a node is no longer the one a record
// was made for, and a stack lives no longer than the walk over one tree
// (convert_frame.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "htmlimport/context/node_style.h"

namespace vorta {

struct HtmlNode;
struct HtmlAttrValue;
struct CssRuleStore;
struct ImportHtmlContext;

// A value that an element or its ancestors give: how it was found (the
// kinds of node_style.h's style_found) and its text.
struct FoundStyle {
  std::uint16_t kind = 0;
  bool copied = false;  // the record's own copy (a derived value), else the node's or a rule's text
  const char* text = nullptr;
  bool has() const { return text != nullptr; }
  const char* c_str() const { return text != nullptr ? text : ""; }
  std::string_view view() const { return c_str(); }
};

// StyleAttrElem's answer for the element that starts the walk, both for a
// walk through its own family and (to pass on to children) for one that
// climbs to the root: the CSS property found inline, else the property
// with the style sheet, the attribute or an element name.
struct ClimbedStyle {
  FoundStyle inlineWalk, otherWalk, inlineAll, otherAll;
  FoundStyle here;  // the walk that stops at the element itself
  FoundStyle Walk() const { return inlineWalk.has() ? inlineWalk : otherWalk; }
};

struct RunStyles {
  HtmlNode* node = nullptr;
  const RunStyles* parent = nullptr;
  const RunStyles* font = nullptr;  // the record of the nearest font element
  int heading = -1;                 // the nearest h1 to h6: 0 to 5
  bool underline = false;           // a u or a link above
  bool strike = false;              // an s or strike above
  const char* decoration = nullptr;  // text-decoration of the nearest element that is none of those
  const char* shadow = nullptr;
  bool sizeStopped = false;          // a font element with a size comes before any font-size
  const char* size = nullptr;
  bool monospace = false;            // a monospace element comes before any font-family
  const char* family = nullptr;      // none when a font element with a face comes first
  const char* highlight = nullptr;   // background-color, not from beyond a cell
  ClimbedStyle weight, style, position, colour, direction, shorthand;
  bool link = false;  // an a element with an href
  int walkFamily = 0;  // StyleWalkFamily of the node
};

class RunStyleStack {
 public:
  RunStyleStack();
  RunStyleStack(const RunStyleStack&) = delete;
  RunStyleStack& operator=(const RunStyleStack&) = delete;
  ~RunStyleStack() { Clear(); }

  // The record of `node` (an empty one for none), made with the records
  // of its ancestors that are not kept yet.
  const RunStyles& Of(HtmlNode* node, CssRuleStore* store);
  // StyleAttrElem's answer without element names (the property, else the
  // attribute; null: none), found once per element and question. The text
  // lives as long as the element's record.
  FoundStyle Climb(HtmlNode* node, CssRuleStore* store, const char* property, const char* attribute,
                   std::uint32_t climb);
  // The converter's walk takes its next step. Within one step the tree
  // stays as it is, so a record found once is not checked against the
  // tree again until the next step; a stack that is never told of steps
  // checks every time.
  void Step() {
    stepping_ = true;
    trusted_ = 0;
  }
  // Drops every record (the tree or the rule store is going).
  void Clear();
  // Drops the records of `node` and of the elements below it: it is freed.
  void Forget(const HtmlNode* node);

 private:
  // A question of Climb, numbered as it is first asked: the records hold
  // their answers by number. The converter's questions are constant texts,
  // so a question is known by its pointers.
  struct Question {
    const char* property;
    const char* attribute;
    bool climbs;  // false: the element's own
    std::uint64_t families;  // StyleNameFamilies of the property
  };
  struct Answered {
    std::uint32_t made = 0;  // the record it was found for (see Slot::made)
    ClimbedStyle answer;
  };
  // A record and the copies its lookups made; a slot is kept for the next
  // record at its depth.
  struct Slot {
    RunStyles styles;
    std::optional<NodeStyles> own;  // the element's style attribute and rules, found once
    bool fonts = false;             // the text runs' part of `styles` is made
    bool plain = false;             // no attributes and no rules: the element's own answers are none
    std::uint32_t made = 0;         // which record this is: an answer of an earlier one is not its own
    std::vector<Answered> answers;  // by question number
    std::vector<char*> owned;
    // What the node was when the record was made: a freed node's place may
    // hold another one.
    const char* element = nullptr;
    const HtmlAttrValue* attributes = nullptr;
    std::uint32_t start = 0;
  };
  // The index of the record of `node`, made with those of its ancestors
  // that are not kept yet.
  std::size_t Keep(HtmlNode* node, CssRuleStore* store);
  static bool MadeFor(const Slot& slot, const HtmlNode* node);
  // `at`, whose record and those above it were just checked.
  std::size_t Checked(std::size_t at);
  void Push(HtmlNode* node, CssRuleStore* store);
  void MakeFonts(std::size_t at);
  // A question's place in the open addressing of the numbers: the top bits.
  static std::uint64_t Hash(const char* property, const char* attribute, bool climbs) {
    const std::uint64_t p = reinterpret_cast<std::uintptr_t>(property);
    const std::uint64_t a = reinterpret_cast<std::uintptr_t>(attribute);
    return ((p * 0x9E3779B97F4A7C15ull) ^ (a * 0xC2B2AE3D27D4EB4Full)) + (climbs ? 0x165667B19E3779F9ull : 0);
  }
  std::uint32_t Number(const char* property, const char* attribute, bool climbs) {
    if (!places_.empty())
      for (std::size_t i = Hash(property, attribute, climbs) >> shift_;; i = (i + 1) & (places_.size() - 1)) {
        const QuestionPlace& place = places_[i];
        if (place.number == 0) break;
        if (place.property == property && place.attribute == attribute && place.climbs == climbs)
          return place.number - 1;
      }
    return Add(property, attribute, climbs);
  }
  // A question asked for the first time.
  std::uint32_t Add(const char* property, const char* attribute, bool climbs);
  void Place(std::size_t size);
  Answered& Entry(Slot& slot, std::uint32_t question) {
    if (slot.answers.size() <= question) Grow(slot);
    return slot.answers[question];
  }
  void Grow(Slot& slot);
  const ClimbedStyle& Answer(std::size_t at, std::uint32_t question);
  void PopTo(std::size_t size);

  // The first size_ slots are a chain: each one's node is the child of the
  // one before.
  std::vector<std::unique_ptr<Slot>> slots_;
  std::size_t size_ = 0;
  std::size_t trusted_ = 0;  // the records from the root checked in this step
  bool stepping_ = false;
  std::uint32_t made_ = 0;
  std::vector<HtmlNode*> path_;  // Keep's climb to the root
  std::vector<Question> questions_;
  // Open addressing of the questions' numbers (number + 1, 0 for none) by
  // their texts' pointers.
  struct QuestionPlace {
    const char* property = nullptr;
    const char* attribute = nullptr;
    std::uint32_t number = 0;
    bool climbs = false;
  };
  std::vector<QuestionPlace> places_;
  int shift_ = 64;
  const CssRuleStore* store_ = nullptr;
  std::uint64_t storeChanges_ = 0;
  RunStyles none_;
};

// StyleAttrElem without element names over the import's rules, through the
// walk's records while the tree is converted; the text found is the
// caller's copy then.
const char* ConverterStyle(ImportHtmlContext* context, HtmlNode* node, const char* property, const char* attribute,
                           std::uint32_t climb, std::uint16_t* found, std::uint32_t* owned);

}  // namespace vorta
