#include "render/pending.h"

namespace vorta {

Status ProcessXMLTable(RenderContext*, std::uint16_t, std::uint16_t) { return kHandlerMissing; }
Status ProcessXMLHotspot(RenderContext*, std::uint16_t, std::uint16_t) { return kHandlerMissing; }
Status ProcessXMLLayer(RenderContext*, std::uint16_t, std::uint16_t) { return kHandlerMissing; }
Status ProcessXMLDoclink(RenderContext*, std::uint16_t, std::uint16_t, std::uint32_t, std::uint32_t) {
  return kHandlerMissing;
}
Status ProcessXMLGraphic(RenderContext*, std::uint16_t, std::uint16_t) { return kHandlerMissing; }
Status RenderLayoutRegion(RenderContext*, std::uint16_t) { return kHandlerMissing; }
Status RenderFieldRecord(RenderContext*, std::uint16_t) { return kHandlerMissing; }
Status RenderKeywordField(RenderContext*) { return kHandlerMissing; }
Status GetNeighbourCellBorder(RenderContext*, const RecordNode*, std::uint16_t, std::uint16_t*) {
  return kHandlerMissing;
}
Status RenderBracketedHtml(RenderContext*) { return kHandlerMissing; }

}  // namespace vorta
