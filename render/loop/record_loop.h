// The record loop: walks the context's record range and writes HTML, XHTML
// or plain text, handing elements to their handlers; installed as
// ProcessXMLStream (script/rendering/render_hooks.h).
#pragma once

#include <cstdint>

#include "platform/core/status.h"
#include "script/rendering/render_context.h"

namespace vorta {

namespace run_mode {
constexpr std::uint32_t kWhole = 0;     // frame, records, closing texts, final flush
constexpr std::uint32_t kPartial = 1;   // without closing texts and final flush
constexpr std::uint32_t kClosing = 2;   // closing texts and final flush only
}  // namespace run_mode

Status ProcessXMLStreamLoop(RenderContext* c, std::uint16_t nestedKind, std::uint16_t nestingLevel,
                            std::uint32_t runMode);

}  // namespace vorta
