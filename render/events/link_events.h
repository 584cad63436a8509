// The link events of a rendering run: QueryLinkData and QueryExportNames,
// raised on the chunk that drives the run or, in a collection export, on
// the collection. The answers come back as texts of the run.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/status.h"
#include "script/rendering/render_context.h"

namespace vorta {

struct LinkQuery {
  std::string text;
  std::uint16_t linkType = 0;
  std::string repIdOrUrl, viewUnid, noteUnid, popupText, serverHint, anchor;
  bool hasView = false, hasNote = false;  // absent ids go to the script as null
  // A link without a pop-up text or server hint passes none, so that the
  // event's defaults (the default pop-up, the item's server) fill them in.
  const char* popupOrNull() const { return popupText.empty() ? nullptr : popupText.c_str(); }
  const char* serverOrNull() const { return serverHint.empty() ? nullptr : serverHint.c_str(); }
};
struct LinkAnswer {
  std::uint16_t linkType = 0;
  std::string repIdOrUrl, viewUnid, noteUnid;
  bool hasRepIdOrUrl = false;
};

// 0 with the answers; without a chunk or collection to ask, or when the
// collection's events cannot be raised, a status (logged) and no answers.
Status RaiseRunLinkData(RenderContext* c, const LinkQuery& query, LinkAnswer* answer);
// The script's file path and URL replace *path and *url when it gives them.
Status RaiseRunExportNames(RenderContext* c, const char* exportType, std::string* path, std::string* url);

}  // namespace vorta
