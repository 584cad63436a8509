// The renderer's bodies of the output protocol's three steps, installed as
// TranslateOutput, EncodeOutput and FlushOutput (script/rendering/render_hooks.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/status.h"

namespace vorta {

struct RenderContext;

Status TranslateOutputStep(RenderContext* c, std::uint32_t final);
Status EncodeOutputStep(RenderContext* c, std::uint32_t final);
Status FlushOutputStep(RenderContext* c, std::uint32_t final);

// Cuts text into lines of at most `lineLength` bytes for MaxLineLength=.
std::string SplitOutputLines(const RenderContext* c, std::string_view text, std::uint32_t lineLength);

}  // namespace vorta
