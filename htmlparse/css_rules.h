// The CSS rule store of the HTML import, as far as the renderer uses it:
// rules of one selector (an element name with an optional class
// condition) that carry a paragraph-definition id, a font id and a colour.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/status.h"

namespace vorta {

struct KeldoSession;
struct CssRuleStore;

struct CssRuleSpec {
  std::string_view element;    // empty: no element name
  std::string_view className;  // empty: no class condition
  std::uint16_t pabId = 0;
  std::uint8_t font[4] = {};
  std::uint32_t colour = 0;
};

// Makes the store when *store is null and inserts the rule into its
// element-name list, sorted by element name, equal names in insertion order.
Status InsertCssRuleByElement(KeldoSession* session, CssRuleStore** store, const CssRuleSpec& rule);

}  // namespace vorta
