// The two catalogues the walk picks an operation's work from: the case
// each record of a target goes through, and the steps at a target's
// boundaries; and the copying of one record of another body, which needs
// the fields and tables of later folders. They name the cases of the
// folders after this one, so the engine's last folder installs them
// (InstallOperationCatalogues) when the library starts; they stay until
// the process ends. Before that, no code has a case or a step, and no
// other body's record is copied.
#pragma once

#include <cstdint>

#include "platform/core/status.h"

namespace vorta {

struct OperationCase;
struct BoundaryStep;
struct BodyInsertion;

struct EngineCatalogues {
  const OperationCase* (*findCase)(std::uint16_t opCode) = nullptr;
  const BoundaryStep* (*findStep)(std::uint16_t opCode) = nullptr;
  Status (*insertRecord)(const std::uint8_t* data, std::uint16_t signature, std::uint32_t length,
                         BodyInsertion& insertion) = nullptr;
};

void InstallEngineCatalogues(const EngineCatalogues& catalogues);

// The catalogue row of a code, or null for a code the catalogue does not
// hold (every code before the catalogues are installed).
const OperationCase* FindOperationCase(std::uint16_t opCode);
// The step row of an operation code, or null when the code has no work at
// the boundaries.
const BoundaryStep* FindBoundaryStep(std::uint16_t opCode);
// One record of another body (memory form) into the output: 0 written or
// dropped, walk::kEnd for a record after the record window, or the failing
// status (lib::kMissing before the catalogues are installed).
Status InsertBodyRecord(const std::uint8_t* data, std::uint16_t signature, std::uint32_t length,
                        BodyInsertion& insertion);

}  // namespace vorta
