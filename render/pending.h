// Handlers the record loop dispatches to that are not built yet. Each has
// its real signature and fails with kHandlerMissing; the loop logs the
// status, keeps it in the run and ends the walk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/base/status.h"
#include "richtext/records/chain/record_chain.h"
#include "render/links/link_events.h"
#include "render/styles/border_style.h"
#include "script/render_context.h"

namespace vorta {

constexpr Status kHandlerMissing = lib::kNotBuilt;

Status ProcessXMLLayer(RenderContext* context, std::uint16_t nestedKind, std::uint16_t nestingLevel);
Status RenderLayoutRegion(RenderContext* context, std::uint16_t nestingLevel);
Status RenderFieldRecord(RenderContext* context, std::uint16_t nestedKind);
Status RenderKeywordField(RenderContext* context);
// The CSS of a border record: render/styles/border_style.h.
// Handlers a hotspot hands its button, embedded control or embedded view
// to, with the hotspot begin record's signature.
Status ProcessXMLButton(RenderContext* context, std::uint16_t signature);
Status ProcessXMLEmbeddedCtl(RenderContext* context, std::uint16_t signature);
Status ProcessXMLEmbeddedView(RenderContext* context, std::uint16_t signature);
// The exported collection's QueryLinkData and QueryExportNames events.
Status RaiseCollectionQueryLinkData(void* collection, const LinkQuery& query, LinkAnswer* answer);
Status RaiseCollectionQueryExportNames(void* collection, const char* exportType, std::string* path,
                                       std::string* url);

}  // namespace vorta
