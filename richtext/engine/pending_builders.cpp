// The builders and importers that are not built yet: each fails, so an
// insertion that needs one fails with it and the run drops its output.
#include "richtext/engine/pending_builders.h"

#include "richtext/engine/insert_steps.h"
#include "richtext/engine/op_processor.h"
#include "richtext/engine/popup_text.h"
#include "richtext/engine/build_common.h"

namespace vorta {

namespace {
ImportTextFontFn gImportTextFont = nullptr;
}  // namespace

void InstallImportTextFontHook(ImportTextFontFn fn) { gImportTextFont = fn; }

// The HTML import writes a link text in the font of its node.
Status CalcFontFromHTML(OperationState* state, ImportBuilderView* context, const ImportHtmlNode* node) {
  return gImportTextFont != nullptr ? gImportTextFont(state, context, node) : lib::kNotBuilt;
}

}  // namespace vorta
