// The seams of the field writer that are not built yet: the view table
// cells and the answer units. Each answers lib::kNotBuilt (or does
// nothing where nothing was made), so a run that needs one goes through
// and then fails with that status rather than reporting an export it did
// not make.
#include "collection/export_fields.h"
#include "collection/export_run.h"
#include "foundation/base/status.h"

namespace vorta {

Status OpenViewCell(ExportRun&) { return lib::kNotBuilt; }

void CloseViewCell(ExportRun& run) {
  if (run.viewCellOpen) AppendOutput(run, "</td>");
  run.viewCellOpen = false;
}

bool AnswerUnitsApply(const ExportRun& run) { return run.flavour == JsonFlavour::kWatson && run.directNote != 0; }

Status WriteAnswerUnits(ExportRun&) { return lib::kNotBuilt; }

}  // namespace vorta
