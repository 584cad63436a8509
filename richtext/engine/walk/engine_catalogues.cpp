// The installedCatalogues catalogues.
#include "richtext/engine/walk/engine_catalogues.h"

namespace vorta {

namespace {

EngineCatalogues installedCatalogues;

}  // namespace

void InstallEngineCatalogues(const EngineCatalogues& catalogues) { installedCatalogues = catalogues; }

const OperationCase* FindOperationCase(std::uint16_t opCode) {
  return installedCatalogues.findCase != nullptr ? installedCatalogues.findCase(opCode) : nullptr;
}

const BoundaryStep* FindBoundaryStep(std::uint16_t opCode) {
  return installedCatalogues.findStep != nullptr ? installedCatalogues.findStep(opCode) : nullptr;
}

}  // namespace vorta
