/*
 * Looks up the style values of an HTML element for the import's handlers. A question goes first to
 * the element's parsed style attribute, which is kept on the node, and then to the style-sheet
 * rules of the store that was passed in. The wider search also climbs through enclosing elements
 * and accepts HTML attributes or element names as answers. A value comes back with an ownership
 * mark, and a nonzero mark means the receiver frees the text with CleanerFree once it has been
 * read. A section's content div answers nothing in the plain lookups and has a lookup of its own.
 */
#include "htmlimport/context/node_style.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "foundation/base/logging.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/css/css_resolve.h"
#include "htmlimport/css/css_rules.h"
#include "htmlimport/css/node_queries.h"
#include "htmlparse/clean/style_props.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/tree/attribute_dictionary.h"
#include "htmlparse/tree/tag_dictionary.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

// Doubles as the fallback for a missing z-index, so an element that really states 999 counts as
// having none.
constexpr std::int32_t kNoZIndex = 999;
constexpr std::uint16_t kStyleTraceLevel = 3;

// kOther must stay 0: StyleWalkFamily hands the value out as a number, and NextInWalk takes 0 as
// leave to climb through anything.
enum class Family { kOther, kBlock, kTable };

Family FamilyOf(const HtmlNode* node) {
  if (IsTag(node, gTags.div) || IsTag(node, gTags.p) || IsTag(node, gTags.blockquote) || IsTag(node, gTags.center))
    return Family::kBlock;
  if (IsTag(node, gTags.td) || IsTag(node, gTags.th) || IsTag(node, gTags.tr) || IsTag(node, gTags.table))
    return Family::kTable;
  return Family::kOther;
}

// The next node of StyleAttrElem's walk from an element of `family`, or
// null where it stops.
HtmlNode* NextInWalk(int family, const HtmlNode* node, std::uint32_t climb) {
  // Without `climb` the walk is the starting element alone.
  if (climb == 0 || node->parent == nullptr) return nullptr;
  // A td climbs to its tr, but a p inside a td stops at the p, because the td is of another
  // family. A span, family 0, goes on up to the root.
  if (family != 0 && StyleWalkFamily(node->parent) != family) return nullptr;
  return node->parent;
}

// The parse happens once per node, and later calls return the same list, so a change to the
// attribute text is not seen while that list stands. A missing or empty attribute leaves `styles`
// as it was.
const StyleProp* InlineStyles(HtmlNode* node) {
  if (node->styles == nullptr)
    if (const char* style = GetNodeAttributeValue(node, "style"); style != nullptr && style[0] != '\0')
      node->styles = ParseStyleProperties(nullptr, style);
  return node->styles;
}

bool TextStartsWith(const char* text, const char* prefix) {
  return text != nullptr && std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Class names are matched by prefix, so "sctnc2" counts as "sctnc". In an "RTSection" element the
// children are searched from the last backwards: divs without a class are passed over, and the
// first one with a class decides, whether it matches or not.
HtmlNode* SectionContentDiv(HtmlNode* node) {
  const HtmlAttrValue* cls = FindNodeAttribute(node, "class");
  if (cls == nullptr || cls->value == nullptr) return nullptr;
  if (TextStartsWith(cls->value, "sctnc")) return node;
  if (!TextStartsWith(cls->value, "RTSection")) return nullptr;
  for (HtmlNode* child = node->last; child != nullptr; child = child->prev) {
    if (!IsTag(child, gTags.div)) continue;
    const HtmlAttrValue* inner = FindNodeAttribute(child, "class");
    if (inner == nullptr) continue;
    return TextStartsWith(inner->value, "sctnc") ? child : nullptr;
  }
  return nullptr;
}

bool Tracing() { return DebugLevel > kStyleTraceLevel; }

// Without an `owned` pointer the caller could not learn that it has to free a copy, so it gets the
// node's own text. The mark is set only when the copy succeeded.
const char* NameCopy(const HtmlNode* node, std::uint32_t* owned) {
  if (owned == nullptr) return node->element;
  char* copy = CleanerStrDup(node->element);
  if (copy != nullptr) *owned = 1;
  return copy;
}

void FreeOwned(const char* value, std::uint32_t owned) {
  if (owned != 0) CleanerFree(const_cast<char*>(value));
}

}  // namespace

int StyleWalkFamily(const HtmlNode* node) { return static_cast<int>(FamilyOf(node)); }

char QuoteFor(std::string_view value) {
  if (value.find('\'') == std::string_view::npos) return '\'';
  if (value.find('"') == std::string_view::npos) return '"';
  return '|';
}

const char* GetNodeStyleProperty(HtmlNode* node, const char* name, std::uint32_t* owned, CssRuleStore* store) {
  if (node == nullptr || name == nullptr || name[0] == '\0') return nullptr;
  return NodeStyles(node, store).Get(name, owned);
}

// The members are initialised in the order the class declares them, and `inline_` relies on
// `node_` being set already. A section's content div becomes a null `node_`, which silences both
// sources. `rules_` is taken here once, so an object built on an empty store does not notice rules
// added later.
NodeStyles::NodeStyles(HtmlNode* node, CssRuleStore* store, ExactValue exact)
    : node_(node == nullptr || IsSectionContentDiv(node) ? nullptr : node),
      store_(store),
      inline_(node_ != nullptr ? InlineStyles(node_) : nullptr),
      exact_(exact),
      rules_(store != nullptr && (store->byId.head != nullptr || store->byClass.head != nullptr ||
                                  store->byElement.head != nullptr)) {}

const char* NodeStyles::Inline(const char* name, std::uint32_t* owned) const {
  return ResolveStyleProperty(inline_, name, owned, exact_);
}

// `families` is a bit mask: when it shares no bit with the families in the style attribute, the
// name cannot be there and the list is not searched. The list's own mask is worked out on the
// first such call and kept.
const char* NodeStyles::Inline(const char* name, std::uint64_t families, std::uint32_t* owned) const {
  if (inline_ == nullptr) return nullptr;
  if (!familiesKnown_) {
    families_ = StyleListFamilies(inline_);
    familiesKnown_ = true;
  }
  return (families_ & families) != 0 ? Inline(name, owned) : nullptr;
}

const char* NodeStyles::Sheet(const char* name, std::uint32_t* owned) {
  if (node_ == nullptr || !rules_) return nullptr;
  // One question stops at the first rule that answers it; the rules are
  // gathered once a second one comes.
  if (!sheet_ && sheetAsked_++ == 0) return LookupStyleSheetProperty(node_, name, owned, store_, exact_);
  // The first question raises `sheetAsked_` from 0 to 1 and returns above; the second finds 1 and
  // gathers the rules here. From the third on `sheet_` is set and the counter is no longer
  // touched.
  if (!sheet_) sheet_.emplace(node_, store_);
  return sheet_->Find(name, owned, exact_);
}

const char* NodeStyles::Get(const char* name, std::uint32_t* owned) {
  if (const char* value = Inline(name, owned)) return value;
  return Sheet(name, owned);
}

// The mask spares only the search of the style attribute; the rules are asked whatever it says.
const char* NodeStyles::Get(const char* name, std::uint64_t families, std::uint32_t* owned) {
  if (const char* value = Inline(name, families, owned)) return value;
  return Sheet(name, owned);
}

const char* GetSectionStyleProperty(HtmlNode* node, const char* name, std::uint32_t* owned) {
  if (node == nullptr || name == nullptr || name[0] == '\0') return nullptr;
  HtmlNode* content = SectionContentDiv(node);
  return content != nullptr ? ResolveStyleProperty(InlineStyles(content), name, owned) : nullptr;
}

// Makes two climbs over the same elements, so a style attribute on an enclosing element beats a
// rule or HTML attribute on the element itself. With `climb` set, a p with an align attribute
// inside a div styled text-align gives the div's value. In the second climb each element is asked
// for a rule, then the attribute, then its name, before its parent gets a turn.
const char* StyleAttrElem(HtmlNode* node, const char* property, const char* attribute, const StyleNames& elements,
                          std::uint16_t* found, std::uint32_t climb, std::uint32_t* owned, CssRuleStore* store) {
  if (found != nullptr) *found = style_found::kNone;
  if (owned != nullptr) *owned = 0;
  if (node == nullptr) return nullptr;
  if (Tracing() && property != nullptr && attribute != nullptr)
    LogMessage(0, "StyleAttrElem: propname=%s  attrname=%s", property, attribute);
  auto report = [&](std::uint16_t kind, const char* value) {
    if (found != nullptr) *found = kind;
    return value;
  };
  // The family comes from the starting element and holds for both climbs.
  const int family = StyleWalkFamily(node);
  if (property != nullptr)
    for (HtmlNode* n = node; n != nullptr; n = NextInWalk(family, n, climb))
      if (const char* value = GetNodeStyleProperty(n, property, owned, nullptr))
        return report(style_found::kProperty, value);
  // No element of the walk has the property in its own style: the second
  // climb asks the style sheet.
  for (HtmlNode* n = node; n != nullptr; n = NextInWalk(family, n, climb)) {
    if (Tracing() && n->element != nullptr) LogMessage(0, "StyleAttrElem: node_->element=%s", n->element);
    if (property != nullptr)
      if (const char* value = NodeStyles(n, store).Sheet(property, owned)) {
        if (Tracing()) LogMessage(0, "StyleAttrElem: found propname with value=%s", value);
        return report(style_found::kProperty, value);
      }
    if (attribute != nullptr)
      if (const char* value = GetNodeAttributeValue(n, attribute)) {
        if (Tracing()) LogMessage(0, "StyleAttrElem: found attribute with value=%s", value);
        return report(style_found::kAttribute, value);
      }
    // An element without a name can still answer by property or attribute above; here it is
    // skipped and the climb goes on to its parent.
    if (n->element == nullptr) continue;
    // Null entries are skipped, so the list may have gaps. The position sets the result: a match
    // on the third name reports kFirstName + 2, which is 5.
    for (std::uint16_t i = 0; i < 4; ++i)
      if (elements.names[i] != nullptr && AsciiEqualNoCase(n->element, elements.names[i]))
        return report(static_cast<std::uint16_t>(style_found::kFirstName + i), NameCopy(n, owned));
  }
  return nullptr;
}

// "12px" gives 12, and a text that does not start with a number gives 0; the fallback stands for a
// missing value. The number is read before the text is freed.
std::int32_t GetNodeStyleNumber(HtmlNode* node, const char* name, CssRuleStore* store, std::int32_t fallback) {
  std::uint32_t owned = 0;
  const char* value = GetNodeStyleProperty(node, name, &owned, store);
  if (value == nullptr) return fallback;
  const auto number = static_cast<std::int32_t>(std::strtol(value, nullptr, 10));
  FreeOwned(value, owned);
  return number;
}

void AppendStyleOptions(HtmlNode* node, const char* const* names, CssRuleStore* store, std::string* options) {
  if (names == nullptr || options == nullptr) return;
  for (const char* const* name = names; *name != nullptr; ++name) {
    // Declared inside the loop so that a mark from one name cannot carry over to the next name's
    // value.
    std::uint32_t owned = 0;
    const char* value = GetNodeStyleProperty(node, *name, &owned, store);
    if (value == nullptr) continue;
    // A color of red is appended as color='red' and a space, so entries follow one another without
    // further separators.
    const char quote = QuoteFor(value);
    *options += *name;
    *options += '=';
    *options += quote;
    *options += value;
    *options += quote;
    *options += ' ';
    FreeOwned(value, owned);
  }
}

bool HasCssPositioning(const ImportHtmlContext* context, HtmlNode* node, std::uint32_t useStyleSheet) {
  // Without a context, or with `useStyleSheet` 0, the store is null and style attributes alone are
  // asked.
  CssRuleStore* store = useStyleSheet != 0 && context != nullptr ? context->ruleStore : nullptr;
  if (GetNodeStyleNumber(node, "z-index", store, kNoZIndex) != kNoZIndex) return true;
  // Being present is enough: "position: static" or "left: 0" counts too, since the value is freed
  // without being looked at.
  for (const char* name : {"position", "left", "top", "bottom", "right"}) {
    std::uint32_t owned = 0;
    const char* value = GetNodeStyleProperty(node, name, &owned, store);
    if (value == nullptr) continue;
    FreeOwned(value, owned);
    return true;
  }
  return false;
}

}  // namespace vorta
