// The JSON services that the script layer's methods and the chunk call,
// which sit above them: the document imports (by universal id, new
// documents), the placeholders filled from JSON, views made from it and
// fields laid out from it. The JSON module installs them when the library starts; until
// then each fails with lib::kNotBuilt, logged, and changes nothing.
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"

struct cJSON;

namespace vorta {

struct KeldoSession;
class KeldoRTChunk;

struct JsonServiceTable {
  // Updates the documents named by the "@unid" members of the JSON records.
  // Source kinds 1 (file), 2 (URL), 3 (inline text), 4 (body context).
  Status (*updateDocsByUnidFromJson)(KeldoSession* session, DbHandle db, std::uint16_t sourceKind,
                                     const char* json, const char* options) = nullptr;
  // Adds one document per JSON record; *count (may be null) receives the
  // number saved.
  Status (*addDocsFromJson)(KeldoSession* session, DbHandle db, std::uint16_t sourceKind, const char* json,
                            const char* options, std::uint32_t* count) = nullptr;
  // Replaces the delimited texts of the chunk's target by the values of a
  // parsed JSON record, searching where the filter bits say (1 text, 2
  // non-text, 4 formulas, 8 hide-when formulas, 16 URLs); 0 or the failure.
  Status (*replaceDelimitedTextWithJson)(KeldoRTChunk* chunk, const cJSON* root, const char* options,
                                         std::uint16_t filterBits) = nullptr;
  // Creates the view `viewName` from one parsed JSON record.
  Status (*jsonToView)(KeldoSession* session, DbHandle db, const char* viewName, const cJSON* root,
                       const char* options) = nullptr;
  // Lays out the parsed JSON as fields in the chunk, with the properties
  // of the whole and of the label and field columns; answers null.
  char* (*jsonToFieldDesign)(KeldoRTChunk* chunk, const cJSON* root, const char* properties,
                             const char* firstColumnProperties, const char* secondColumnProperties) = nullptr;
};

// Installs the non-null entries.
void InstallJsonServiceTable(const JsonServiceTable& table);
const JsonServiceTable& CurrentJsonServices();

}  // namespace vorta
