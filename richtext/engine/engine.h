// The operation engine's entry for the chunk class.
#pragma once

namespace vorta {

// Installs the engine as the chunk class's operation runner.
void InstallOperationEngine();

}  // namespace vorta
