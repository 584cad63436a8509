#include "collection/dataexport/engine/export_guard.h"

#include <new>

#include "collection/core/object/coll.h"
#include "collection/dataexport/engine/export_fields.h"
#include "collection/dataexport/engine/export_repeat.h"
#include "collection/dataexport/engine/export_run.h"

namespace vorta {

namespace {

struct Stretch {
  ExportRun* run;
  ExportStretch kind;
};

// The field's item; a failed chunk repetition also ends the document's
// repetitions, so its later records do not read the repeated item.
void ReleaseStretchItems(void* context) {
  const Stretch& s = *static_cast<Stretch*>(context);
  if (s.kind == ExportStretch::kRepeatingChunks) EndDocumentRepetitions(*s.run);
  else ReleaseFieldItem(*s.run);
}

}  // namespace

bool RunExportStretch(ExportRun& run, ExportStretch stretch, const char* itemName, std::string* rendered,
                      const std::function<void()>& body) {
  Stretch context{&run, stretch};
  try {
    body();
    return true;
  } catch (const std::bad_alloc&) {
    // No document's fault: the call fails for lack of memory, its output
    // unfinished, once the stretch's items are given back.
    ReleaseStretchItems(&context);
    throw;
  } catch (...) {
    KeldoCollection* c = run.collection;
    ExportFailure f;
    f.collection = c;
    f.errorMarker = c != nullptr ? &c->errorMarker : nullptr;
    f.logFile = c != nullptr ? c->exportLog : nullptr;
    f.logLevel = c != nullptr ? c->exportLogLevel : 0;
    f.unid = run.records.unidText.c_str();
    f.itemName = itemName != nullptr ? itemName : "";
    f.renderedHtml = rendered;
    f.releaseItem = &ReleaseStretchItems;
    f.releaseContext = &context;
    ReportDataExportFailure(stretch, f);
    return false;
  }
}

}  // namespace vorta
