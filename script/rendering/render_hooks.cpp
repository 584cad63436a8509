#include "script/rendering/render_hooks.h"

namespace vorta {
namespace {

Status NoStream(RenderContext*, std::uint16_t, std::uint16_t, std::uint32_t) { return kRendererMissing; }
Status NoText(RenderContext*, const char*, std::uint16_t, std::uint32_t, std::uint32_t, std::uint32_t,
              std::uint32_t, std::uint32_t) {
  return kRendererMissing;
}
Status NoStep(RenderContext*, std::uint32_t) { return kRendererMissing; }
Status NoMerge(KeldoSession*, RecordNode*, RenderContext*) { return kRendererMissing; }

RendererHooks gHooks{&NoStream, &NoText, &NoStep, &NoStep, &NoStep, &NoMerge};

}  // namespace

void InstallRendererHooks(const RendererHooks& hooks) {
  gHooks.processStream = hooks.processStream != nullptr ? hooks.processStream : &NoStream;
  gHooks.writeTextAsHtml = hooks.writeTextAsHtml != nullptr ? hooks.writeTextAsHtml : &NoText;
  gHooks.translateOutput = hooks.translateOutput != nullptr ? hooks.translateOutput : &NoStep;
  gHooks.encodeOutput = hooks.encodeOutput != nullptr ? hooks.encodeOutput : &NoStep;
  gHooks.flushOutput = hooks.flushOutput != nullptr ? hooks.flushOutput : &NoStep;
  gHooks.mergePabDefinitions = hooks.mergePabDefinitions != nullptr ? hooks.mergePabDefinitions : &NoMerge;
}

Status ProcessXMLStream(RenderContext* context, std::uint16_t nestedKind, std::uint16_t nestingLevel,
                        std::uint32_t runMode) {
  return gHooks.processStream(context, nestedKind, nestingLevel, runMode);
}
Status WriteTextAsHtml(RenderContext* context, const char* text, std::uint16_t length, std::uint32_t dropBreaks,
                       std::uint32_t allSpacesNonBreaking, std::uint32_t formula, std::uint32_t breaksAsElements,
                       std::uint32_t breakForm) {
  return gHooks.writeTextAsHtml(context, text, length, dropBreaks, allSpacesNonBreaking, formula,
                                breaksAsElements, breakForm);
}
Status MergeEquivalentPabDefinitions(KeldoSession* session, RecordNode* first, RenderContext* context) {
  return gHooks.mergePabDefinitions(session, first, context);
}
Status TranslateOutput(RenderContext* context, std::uint32_t final) { return gHooks.translateOutput(context, final); }
Status EncodeOutput(RenderContext* context, std::uint32_t final) { return gHooks.encodeOutput(context, final); }
Status FlushOutput(RenderContext* context, std::uint32_t final) { return gHooks.flushOutput(context, final); }

}  // namespace vorta
