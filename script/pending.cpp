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

char* JsonToFieldDesign(KeldoRTChunk*, const cJSON*, const char*, const char*, const char*) {
  JsonServicesMissing("AppendFieldsWithJSON");
  return nullptr;
}

}  // namespace vorta
