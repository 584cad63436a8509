// The operation engine's entry for the chunk class.
#pragma once

namespace vorta {

// Installs the engine as the chunk class's operation runner and field
// record builder.
void InstallOperationEngine();

}  // namespace vorta
