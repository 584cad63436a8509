// richtext/engine/install/:
// The engine's entry and its two catalogues (op_catalogue.h), which name
// the cases and boundary steps of every folder before this one: installs
// them with the operation walk as the chunk class's operation runner and
// the field-record builder, once per process when the library starts. Its
// CMakeLists.txt also defines vorta_engine, every library of the engine in
// one name.
//
// The operation engine's entry for the chunk class.
#pragma once

namespace vorta {

// Installs the engine as the chunk class's operation runner and field
// record builder, with its catalogues.
void InstallOperationEngine();
// Installs the operation and boundary-step catalogues that the walk picks
// an operation's work from (engine_catalogues.h).
void InstallOperationCatalogues();

}  // namespace vorta
