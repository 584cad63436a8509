#include "render/install.h"

#include "htmlimport/css/css_rules.h"
#include "render/loop/record_loop.h"
#include "render/output/output_steps.h"
#include "render/para/pab_merge.h"
#include "render/text/text_convert.h"
#include "script/rendering/render_hooks.h"

namespace vorta {

RendererHooks RendererEntries() {
  RendererHooks hooks;
  hooks.processStream = &ProcessXMLStreamLoop;
  hooks.writeTextAsHtml = &WriteTextAsHtmlAt;
  hooks.translateOutput = &TranslateOutputStep;
  hooks.encodeOutput = &EncodeOutputStep;
  hooks.flushOutput = &FlushOutputStep;
  hooks.mergePabDefinitions = &MergePabDefinitionsOf;
  return hooks;
}

// The renderer fills its context's style-rule store, so it makes sure the
// store's release is in place.
void InstallRenderer() {
  InstallRendererHooks(RendererEntries());
  InstallCssRuleStore();
}

}  // namespace vorta
