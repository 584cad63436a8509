// The installed catalogues.
#include "richtext/engine/walk/engine_catalogues.h"

#include "foundation/base/status.h"

namespace vorta {

namespace {

// Holds the one set of function pointers through which the walk reaches cases, boundary steps and
// record copying; installing replaces the whole set, and each lookup tests its own pointer before
// calling it.
EngineCatalogues installedCatalogues;

}  // namespace

void InstallEngineCatalogues(const EngineCatalogues& catalogues) { installedCatalogues = catalogues; }

const OperationCase* FindOperationCase(std::uint16_t opCode) {
  return installedCatalogues.findCase != nullptr ? installedCatalogues.findCase(opCode) : nullptr;
}

const BoundaryStep* FindBoundaryStep(std::uint16_t opCode) {
  return installedCatalogues.findStep != nullptr ? installedCatalogues.findStep(opCode) : nullptr;
}

Status InsertBodyRecord(const std::uint8_t* data, std::uint16_t signature, std::uint32_t length,
                        BodyInsertion& insertion) {
  // Unlike the two lookups, which answer null, a missing copier is a failing status, so the caller
  // cannot take the record for written.
  if (installedCatalogues.insertRecord == nullptr) return lib::kMissing;
  return installedCatalogues.insertRecord(data, signature, length, insertion);
}

}  // namespace vorta
