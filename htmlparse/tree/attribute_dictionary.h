// The attribute dictionary, the attribute checks the lexer runs for every
// start tag, and the small attribute helpers of nodes.
#pragma once

#include <cstdint>
#include <string_view>

#include "htmlparse/runtime/cleaner_state.h"
#include "htmlparse/tree/html_node.h"

namespace vorta {

constexpr std::uint32_t kAttributeBuckets = 398;

struct WellKnownAttributes {
  const AttributeDef *href, *src, *id, *name, *summary, *alt, *longdesc, *usemap, *ismap, *language, *type, *title,
      *xmlns, *datafld, *value, *content, *width, *height;
};

void BuildAttributeTable();
void FreeAttributeTable();
std::uint32_t AttrHash(std::string_view name);
const AttributeDef* FindAttributeByName(std::string_view name);
const AttributeDef* FindAttributeDef(const HtmlAttrValue* attribute);
AttributeDef* DeclareLiteralAttribute(const char* name);
void SetNoWrap(AttributeDef* definition);
bool IsUrlAttribute(std::string_view name);
bool IsScriptAttribute(std::string_view name);
bool IsLiteralAttribute(std::string_view name);
bool IsBoolAttribute(const HtmlAttrValue* attribute);

HtmlAttrValue* FindNodeAttribute(const HtmlNode* node, std::string_view name);
// Appends copies of name and value; null when memory is short.
HtmlAttrValue* AppendNodeAttribute(HtmlNode* node, const char* name, const char* value);

}  // namespace vorta
