// Installing the engine as the chunk class's operation runner and its
// field record builder, with the catalogues its walk picks from.
#include "richtext/engine/install/engine.h"

#include "richtext/chunk/runner/operation_runner.h"
#include "richtext/engine/insert/body_records.h"
#include "richtext/engine/install/op_catalogue.h"
#include "richtext/engine/records/field_records.h"
#include "richtext/engine/walk/engine_catalogues.h"
#include "richtext/engine/walk/op_run.h"

namespace vorta {

void InstallOperationCatalogues() {
  InstallEngineCatalogues(EngineCatalogues{&OperationCatalogueRow, &BoundaryCatalogueRow, &InsertElementRecord});
}

void InstallOperationEngine() {
  InstallOperationCatalogues();
  InstallOperationRunner(&RunOperationOverItem);
  InstallFieldRecordsBuilder(&MakeFieldRecords);
}

}  // namespace vorta
