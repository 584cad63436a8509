#include "htmlimport/parse/script_urls.h"

#include <string>

#include "htmlparse/tree/attribute_dictionary.h"
#include "htmlparse/tree/html_node.h"
#include "platform/text/ascii_case.h"

namespace vorta {
namespace {

// Address attributes the dictionary does not list as such.
constexpr std::string_view kMoreAddressAttributes[] = {"dynsrc", "formaction", "poster", "xlink:href"};

bool IsAddressAttribute(std::string_view name) {
  if (IsUrlAttribute(name)) return true;
  for (const std::string_view other : kMoreAddressAttributes)
    if (AsciiEqualNoCase(name, other)) return true;
  return false;
}

// The address without what a browser leaves out of it, in lower case, up
// to `limit` characters (the schemes compared are short).
std::string Significant(std::string_view address, std::size_t limit) {
  std::string out;
  for (const char c : address) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F) continue;
    out += AsciiLower(c);
    if (out.size() == limit) break;
  }
  return out;
}

// The node after `node` in document order below `root`.
HtmlNode* Following(const HtmlNode* root, HtmlNode* node) {
  if (node->content != nullptr) return node->content;
  for (HtmlNode* n = node; n != nullptr && n != root; n = n->parent)
    if (n->next != nullptr) return n->next;
  return nullptr;
}

}  // namespace

bool IsScriptAddress(std::string_view address) {
  const std::string s = Significant(address, 15);
  return s.starts_with("javascript:") || s.starts_with("vbscript:") || s.starts_with("data:text/html");
}

std::uint32_t DropScriptAddresses(HtmlNode* root) {
  std::uint32_t dropped = 0;
  for (HtmlNode* n = root; n != nullptr; n = Following(root, n)) {
    for (HtmlAttrValue* a = n->attributes; a != nullptr;) {
      HtmlAttrValue* next = a->next;
      if (a->name != nullptr && a->value != nullptr && IsAddressAttribute(a->name) && IsScriptAddress(a->value)) {
        RemoveAttribute(n, a);
        ++dropped;
      }
      a = next;
    }
  }
  return dropped;
}

}  // namespace vorta
