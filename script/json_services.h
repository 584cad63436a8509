// The JSON services that the script layer's methods and the chunk call,
// which sit above them: the document imports (by universal id, new
// documents). The JSON module installs them when the library starts; until
// then each fails with lib::kNotBuilt, logged, and changes nothing.
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

struct KeldoSession;

struct JsonServiceTable {
  // Updates the documents named by the "@unid" members of the JSON records.
  // Source kinds 1 (file), 2 (URL), 3 (inline text), 4 (body context).
  Status (*updateDocsByUnidFromJson)(KeldoSession* session, DbHandle db, std::uint16_t sourceKind,
                                     const char* json, const char* options) = nullptr;
  // Adds one document per JSON record; *count (may be null) receives the
  // number saved.
  Status (*addDocsFromJson)(KeldoSession* session, DbHandle db, std::uint16_t sourceKind, const char* json,
                            const char* options, std::uint32_t* count) = nullptr;
};

// Installs the non-null entries; ResetJsonServiceTable goes back to the
// failing defaults.
void InstallJsonServiceTable(const JsonServiceTable& table);
void ResetJsonServiceTable();
const JsonServiceTable& CurrentJsonServices();

}  // namespace vorta
