// CSS declaration text of any bytes through the declaration parser and the
// shorthand resolution, for every name the derivations know, and through a
// lookup in a small rule store whose rules carry the same text. Every
// owned result is freed; a borrowed one must be a value of the list.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "htmlimport/css/css_resolve.h"
#include "htmlimport/css/css_rules.h"
#include "htmlparse/clean/style_props.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/tree/html_node.h"

using namespace vorta;

namespace {

// Besides ordinary properties the list holds an upper-case name, bare dashes, names ending in a
// dash and a name of too many parts, so that the splitting of names meets empty and surplus
// pieces.
constexpr const char* kNames[] = {
    "border-left-width", "border-left-color", "border-left-style", "border-top-color", "border-top-width",
    "border-width",      "border-style",      "border-color",      "border-left",      "border-bottom",
    "border-top",        "margin-left",       "margin-bottom",     "margin-x",         "padding-top",
    "background-image",  "background-repeat", "background-color",  "background-position", "BORDER-LEFT-WIDTH",
    "font-size",         "color",             "border-x-y-z",      "-",                "--",
    "border-",           "margin-",           "a-b"};

// Compares addresses, not characters: a borrowed result has to be the list's own storage, and a
// copy with equal text does not count.
bool IsValueOf(const StyleProp* list, const char* value) {
  for (const StyleProp* p = list; p != nullptr; p = p->next)
    if (p->value == value) return true;
  return false;
}

// Settles one result by its ownership flag. An owned text may have at most 4,095 characters and is
// freed here; any other must point into the list. With a null list there is nothing to compare
// against, so a borrowed result passes unchecked.
void Take(const char* value, std::uint32_t owned, const StyleProp* list) {
  if (value == nullptr) return;
  if (owned == 1) {
    if (std::strlen(value) > 4095) std::abort();
    CleanerFree(const_cast<char*>(value));
  } else if (list != nullptr && !IsValueOf(list, value)) {
    std::abort();
  }
}

// With a null kind the selector gets no condition and value goes unused; otherwise value must not
// be null, as a string_view is built from it. The rule belongs to the caller until it is added to
// a store.
CssRule* Rule(const char* element, const char* kind, std::uint16_t kindWord, const char* value, const char* text) {
  CssRule* rule = NewCssRule();
  rule->selector = NewCssSelector(element, 0);
  if (kind != nullptr) AddSelectorCondition(rule->selector, kind, std::string_view(value), kindWord);
  SetRuleDeclarations(rule, text);
  return rule;
}

// The record only points at its texts and at next, so both must outlive it. Chains are therefore
// built from the last attribute to the first.
HtmlAttrValue Attribute(const char* name, const char* value, HtmlAttrValue* next) {
  HtmlAttrValue a;
  a.name = const_cast<char*>(name);
  a.value = const_cast<char*>(value);
  a.next = next;
  return a;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  StyleProp* list = ParseStyleProperties(nullptr, text.c_str());
  for (const char* name : kNames) {
    std::uint32_t owned = 0;
    Take(ResolveStyleProperty(list, name, &owned), owned, list);
    // Without a flag to report ownership through, the result has to be null or borrowed, hence the
    // 0.
    Take(ResolveStyleProperty(list, name, nullptr), 0, list);
  }
  // Freed only after the loop, because borrowed results are values inside this list.
  FreeStyleProperties(list);

  // <div id="a" class="b c"><p>.
  HtmlNode div, p;
  HtmlAttrValue cls = Attribute("class", "b c", nullptr), id = Attribute("id", "a", &cls);
  div.type = p.type = NodeStartTag;
  div.element = const_cast<char*>("div");
  p.element = const_cast<char*>("p");
  p.parent = &div;
  div.attributes = &id;
  CssRuleStore* store = NewCssRuleStore();
  AddCssRule(store, Rule("", "id", css::kId, "a", text.c_str()));
  // "c" is the second word of the div's class attribute, so this rule needs a match by word, not
  // by the whole value.
  AddCssRule(store, Rule("", "class", css::kClass, "c", text.c_str()));
  AddCssRule(store, Rule("p", nullptr, 0, "", text.c_str()));
  for (const char* name : kNames)
    for (const HtmlNode* node : {&div, &p}) {
      std::uint32_t owned = 0;
      // The null list turns off the borrowed check, as the values come from the rules' own
      // declarations; owned results are still measured and freed.
      Take(LookupStyleSheetProperty(node, name, &owned, store), owned, nullptr);
    }
  DeleteCssRuleStore(store, css::kFreeObject);
  return 0;
}
