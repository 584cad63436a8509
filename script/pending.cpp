// Placeholders until the JSON services are built.
// None of them reports success it did not have.
#include "script/pending.h"

#include "foundation/base/session.h"
#include "platform/core/log.h"

namespace vorta {

namespace {
Status JsonServicesMissing(const char* what) {
  LogMessage(lib::kNotBuilt, "%s: the JSON services are not available", what);
  return lib::kNotBuilt;
}
}  // namespace

Status UpdateDocsByUnidFromJSON(KeldoSession*, DbHandle, std::uint16_t, const char*, const char*) {
  return JsonServicesMissing("UpdateWithJSON");
}

Status AddDocsFromJSON(KeldoSession*, DbHandle, std::uint16_t, const char*, const char*, std::uint32_t* count) {
  if (count != nullptr) *count = 0;
  return JsonServicesMissing("AddDocsWithJSON");
}

Status JsonToView(KeldoSession*, DbHandle, const char*, const cJSON*, const char*) {
  return JsonServicesMissing("AddViewWithJSON");
}

Status ReplaceDelimitedTextWithJSON(KeldoRTChunk*, const cJSON*, const char*, std::uint16_t) {
  return JsonServicesMissing("ReplaceTextWithJSON");
}

char* JsonToFieldDesign(KeldoRTChunk*, const cJSON*, const char*, const char*, const char*) {
  JsonServicesMissing("AppendFieldsWithJSON");
  return nullptr;
}

}  // namespace vorta
