// The operation engine's entry for the chunk class.
#pragma once

namespace vorta {

// Installs the engine as the chunk class's operation runner, and its
// per-session release at the session's end.
void InstallOperationEngine();

}  // namespace vorta
