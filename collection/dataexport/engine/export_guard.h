// The stretches of a data export that render an item's rich text run under
// a catch-all: whatever escapes one is reported (platform log, message, log
// file), its temporary item objects go, and the export goes on after it.
#pragma once

#include <functional>
#include <string>

#include "collection/dataexport/engine/export_failures.h"

namespace vorta {

struct ExportRun;

// True when `stretch` ran to its end; false when it threw and was reported.
// `itemName` is the field being processed; `rendered` (may be null) is the
// HTML rendered so far, which the HTML handler releases.
bool RunExportStretch(ExportRun& run, ExportStretch stretch, const char* itemName, std::string* rendered,
                      const std::function<void()>& body);

}  // namespace vorta
