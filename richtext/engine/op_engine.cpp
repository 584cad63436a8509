// Installing the engine as the chunk class's operation runner.
#include "richtext/engine/engine.h"

#include "richtext/chunk/operation_runner.h"
#include "richtext/engine/boundary_results.h"
#include "richtext/engine/op_run.h"
#include "script/session_methods.h"

namespace vorta {

void InstallOperationEngine() {
  InstallOperationRunner(&RunOperationOverItem);
  InstallSessionEndHook(&ReleaseBoundaryResults);
}

}  // namespace vorta
