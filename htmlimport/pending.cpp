// The parts of the HTML import not built yet. The converter and handlers
// fail and say so; the recognisers answer "no" and "none", which makes the
// converter take its plain path.
#include "htmlimport/pending.h"

#include "foundation/base/status.h"
#include "htmlimport/import_context.h"
#include "platform/core/log.h"

namespace vorta {

namespace {

Status NotBuilt(const char* what) {
  LogMessage(lib::kNotBuilt, "%s is not available", what);
  return lib::kNotBuilt;
}

}  // namespace

void ConvertHtmlTree(OperationState*, ImportHtmlContext* context, HtmlNode*, std::uint16_t) {
  context->lastStatus = static_cast<std::uint16_t>(NotBuilt("Converting HTML into rich text"));
}

}  // namespace vorta
