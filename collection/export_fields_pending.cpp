// The seams of the field writer that are not built yet: the chunk,
// attachment and related-document repetitions, rich-text fields, the view
// table cells and the answer units. Each answers lib::kNotBuilt (or does
// nothing where nothing was made), so a run that needs one goes through
// and then fails with that status rather than reporting an export it did
// not make.
#include "collection/export_fields.h"
#include "collection/export_run.h"
#include "foundation/base/status.h"

namespace vorta {

void FindFirstResponse(ExportRun&) {}

Status SetUpRepetitions(ExportRun& run) {
  run.repetition.count = 0;
  return lib::kNotBuilt;
}

bool StartNextRepetition(ExportRun&) { return false; }

void StepRepetitionSource(ExportRun& run) { run.lastStatus = 0; }

void EndDocumentRepetitions(ExportRun&) {}

void ReleaseFieldItem(ExportRun&) {}

RichTextOutcome ConvertRichTextField(ExportRun& run) {
  run.fields.value.clear();
  if (run.recordStatus == 0) run.recordStatus = lib::kNotBuilt;
  return RichTextOutcome::kValue;
}

}  // namespace vorta
