#include "render/pending.h"

namespace vorta {

Status ProcessXMLLayer(RenderContext*, std::uint16_t, std::uint16_t) { return kHandlerMissing; }
Status RenderLayoutRegion(RenderContext*, std::uint16_t) { return kHandlerMissing; }
Status RenderFieldRecord(RenderContext*, std::uint16_t) { return kHandlerMissing; }
Status RenderKeywordField(RenderContext*) { return kHandlerMissing; }
Status ProcessXMLButton(RenderContext*, std::uint16_t) { return kHandlerMissing; }
Status ProcessXMLEmbeddedCtl(RenderContext*, std::uint16_t) { return kHandlerMissing; }
Status ProcessXMLEmbeddedView(RenderContext*, std::uint16_t) { return kHandlerMissing; }
Status RaiseCollectionQueryLinkData(void*, const LinkQuery&, LinkAnswer*) { return kHandlerMissing; }
Status RaiseCollectionQueryExportNames(void*, const char*, std::string*, std::string*) { return kHandlerMissing; }

}  // namespace vorta
