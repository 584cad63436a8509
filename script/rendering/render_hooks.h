// The road from the chunk and item front ends to the renderer, which sits
// above them. Until the renderer installs itself every entry fails with
// kRendererMissing and writes nothing.
#pragma once

#include <cstdint>

#include "foundation/base/status.h"

namespace vorta {

struct KeldoSession;
struct RecordNode;
struct RenderContext;

constexpr Status kRendererMissing = lib::kNotBuilt;

// Renders the context's record range (nesting 0 and run mode 0, 1 or 2 for
// a top-level run).
Status ProcessXMLStream(RenderContext* context, std::uint16_t nestedKind, std::uint16_t nestingLevel,
                        std::uint32_t runMode);
// Writes platform text as HTML at the output position.
Status WriteTextAsHtml(RenderContext* context, const char* text, std::uint16_t length, std::uint32_t dropBreaks,
                       std::uint32_t allSpacesNonBreaking, std::uint32_t formula, std::uint32_t breaksAsElements,
                       std::uint32_t breakForm);
// Gives the paragraph definitions of the chain from `first` that render
// alike one id, and leaves the run's remap table in the context.
Status MergeEquivalentPabDefinitions(KeldoSession* session, RecordNode* first, RenderContext* context);
// The three steps of the output protocol.
Status TranslateOutput(RenderContext* context, std::uint32_t final);
Status EncodeOutput(RenderContext* context, std::uint32_t final);
Status FlushOutput(RenderContext* context, std::uint32_t final);

struct RendererHooks {
  Status (*processStream)(RenderContext*, std::uint16_t, std::uint16_t, std::uint32_t) = nullptr;
  Status (*writeTextAsHtml)(RenderContext*, const char*, std::uint16_t, std::uint32_t, std::uint32_t,
                            std::uint32_t, std::uint32_t, std::uint32_t) = nullptr;
  Status (*translateOutput)(RenderContext*, std::uint32_t) = nullptr;
  Status (*encodeOutput)(RenderContext*, std::uint32_t) = nullptr;
  Status (*flushOutput)(RenderContext*, std::uint32_t) = nullptr;
  Status (*mergePabDefinitions)(KeldoSession*, RecordNode*, RenderContext*) = nullptr;
};

// Installs the renderer's entries; a null entry keeps the failing default.
void InstallRendererHooks(const RendererHooks& hooks);

}  // namespace vorta
