// Installing the engine as the chunk class's operation runner.
#include "richtext/engine/engine.h"

#include "richtext/chunk/operation_runner.h"
#include "richtext/engine/op_run.h"

namespace vorta {

void InstallOperationEngine() { InstallOperationRunner(&RunOperationOverItem); }

}  // namespace vorta
