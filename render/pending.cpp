#include "render/pending.h"

namespace vorta {

Status ProcessXMLHotspot(RenderContext*, std::uint16_t, std::uint16_t) { return kHandlerMissing; }
Status ProcessXMLLayer(RenderContext*, std::uint16_t, std::uint16_t) { return kHandlerMissing; }
Status ProcessXMLDoclink(RenderContext*, std::uint16_t, std::uint16_t, std::uint32_t, std::uint32_t) {
  return kHandlerMissing;
}
Status RenderLayoutRegion(RenderContext*, std::uint16_t) { return kHandlerMissing; }
Status RenderFieldRecord(RenderContext*, std::uint16_t) { return kHandlerMissing; }
Status RenderKeywordField(RenderContext*) { return kHandlerMissing; }
Status FormulaValueText(RenderContext*, const char*, std::uint16_t, char*, std::size_t) { return kHandlerMissing; }

}  // namespace vorta
