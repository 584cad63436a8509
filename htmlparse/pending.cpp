// Entries of the HTML import that are not built yet; each fails honestly.
#include "foundation/base/status.h"
#include "htmlparse/css_rules.h"

namespace vorta {

Status InsertCssRuleByElement(KeldoSession*, CssRuleStore**, const CssRuleSpec&) { return lib::kNotBuilt; }

}  // namespace vorta
