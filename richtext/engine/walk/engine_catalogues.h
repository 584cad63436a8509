// The two catalogues the walk picks an operation's work from: the case
// each record of a target goes through, and the steps at a target's
// boundaries. They name the cases of the folders after this one, so the
// engine's last folder installs them (InstallOperationCatalogues) when the
// library starts; they stay until the process ends. Before that, no code
// has a case or a step.
#pragma once

#include <cstdint>

namespace vorta {

struct OperationCase;
struct BoundaryStep;

struct EngineCatalogues {
  const OperationCase* (*findCase)(std::uint16_t opCode) = nullptr;
  const BoundaryStep* (*findStep)(std::uint16_t opCode) = nullptr;
};

void InstallEngineCatalogues(const EngineCatalogues& catalogues);

// The catalogue row of a code, or null for a code the catalogue does not
// hold (every code before the catalogues are installed).
const OperationCase* FindOperationCase(std::uint16_t opCode);
// The step row of an operation code, or null when the code has no work at
// the boundaries.
const BoundaryStep* FindBoundaryStep(std::uint16_t opCode);

}  // namespace vorta
