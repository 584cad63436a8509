/*
 * Answers yes-or-no questions about an element's attribute list and background, and finds
 * attachments by name. The attribute tests walk the linked list of attributes and compare without
 * regard to case, with a caller-chosen fallback for elements that give no clear answer. The
 * background test walks the tree itself and looks at the bgcolor attribute before the CSS
 * property.
 */
#include "htmlimport/styles/attribute_lookups.h"

#include <cstring>

#include "foundation/base/text.h"
#include "htmlimport/context/node_style.h"
#include "htmlimport/css/node_queries.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/tree/html_node.h"
#include "platform/text/ascii_case.h"
#include "richtext/chunk/object/rtchunk.h"

namespace vorta {

namespace {

bool SameNoCase(const char* a, const char* b) { return a != nullptr && b != nullptr && AsciiEqualNoCase(a, b); }

// A colour other than white: a value that does not hold "ffffff".
bool NonWhite(const char* value) { return value != nullptr && StrFindNoCase(value, "ffffff") == nullptr; }

bool NonWhiteDiv(HtmlNode* node) {
  if (!ElementNamed(node, "div")) return false;
  const HtmlAttrValue* bgcolor = FindNodeAttributeNoCase(node, "bgcolor");
  // A bgcolor without a value counts as non-white, while a white one does not settle the matter:
  // the CSS background is still looked at.
  if (bgcolor != nullptr && NonWhite(bgcolor->value != nullptr ? bgcolor->value : "")) return true;
  std::uint32_t owned = 0;
  const char* colour = GetNodeStyleProperty(node, "background-color", &owned, nullptr);
  const bool found = NonWhite(colour);
  // The text is freed only after NonWhite has read it.
  if (owned != 0) CleanerFree(const_cast<char*>(colour));
  return found;
}

}  // namespace

bool AttributesAreOnly(const HtmlNode* node, const char* name1, const char* value1, const char* name2,
                       const char* value2, const char* name3, const char* value3, bool fallback) {
  if (node == nullptr || name1 == nullptr || name2 == nullptr || name3 == nullptr) return false;
  if (node->attributes == nullptr) return fallback;
  const char* names[] = {name1, name2, name3};
  const char* values[] = {value1, value2, value3};
  int seen = 0;
  // One attribute outside the pairs, or without a value, decides false at once. With pairs a=1,
  // b=2 and c=3, an element with A=1 b=2 gives true, a=1 alone gives the fallback, and a=1 d=4
  // gives false.
  for (const HtmlAttrValue* a = node->attributes; a != nullptr; a = a->next, ++seen) {
    if (a->value == nullptr) return false;
    bool pairs = false;
    for (int i = 0; i < 3 && !pairs; ++i) pairs = SameNoCase(a->name, names[i]) && SameNoCase(a->value, values[i]);
    if (!pairs) return false;
  }
  return seen == 2 ? true : fallback;
}

const AttachmentNameEntry* FindAttachmentByFileName(const AttachmentNameEntry* first, const char* fileName) {
  if (fileName == nullptr || fileName[0] == '\0') return nullptr;
  for (const AttachmentNameEntry* e = first; e != nullptr; e = e->next) {
    // Inactive entries are passed over even when their name matches, so a later active one can
    // still be found.
    if (e->active == 0) continue;
    if ((e->fileName != nullptr && std::strcmp(e->fileName, fileName) == 0) ||
        (e->secondFileName != nullptr && std::strcmp(e->secondFileName, fileName) == 0))
      return e;
  }
  return nullptr;
}

char* UppercaseStringRef(char** text) {
  if (text == nullptr || *text == nullptr) return nullptr;
  // Works in the caller's own buffer, which must be writable; the answer is the same pointer, not
  // a copy.
  AsciiUppercaseInPlace(*text);
  return *text;
}

bool AttributeIsOnly(const HtmlNode* node, const char* name, bool fallback) {
  return AttributeValueIsOnly(node, name, nullptr, fallback);
}

bool AttributeValueIsOnly(const HtmlNode* node, const char* name, const char* value, bool fallback) {
  if (node == nullptr || name == nullptr) return false;
  const HtmlAttrValue* a = node->attributes;
  if (a == nullptr) return fallback;
  // A second attribute rules the element out, whatever its name. When a value is asked for, an
  // attribute without one gives false.
  if (a->next != nullptr || !SameNoCase(a->name, name)) return false;
  if (value == nullptr || value[0] == '\0') return true;
  return SameNoCase(a->value, value);
}

bool DivHasNonWhiteBackground(HtmlNode* node) {
  // The loop takes the siblings and the recursion the children, so the call depth follows the
  // depth of the tree. The search ends at the first match.
  for (HtmlNode* n = node; n != nullptr; n = n->next) {
    if (NonWhiteDiv(n)) return true;
    if (n->content != nullptr && DivHasNonWhiteBackground(n->content)) return true;
  }
  return false;
}

}  // namespace vorta
