#include "script/session/json_services.h"

#include "foundation/base/hook_slot.h"
#include "foundation/base/status.h"
#include "platform/core/log.h"

namespace vorta {

namespace {

Status Missing(const char* what) {
  LogMessage(lib::kNotBuilt, "%s: the JSON services are not available", what);
  return lib::kNotBuilt;
}

Status NoUpdateByUnid(KeldoSession*, DbHandle, std::uint16_t, const char*, const char*) {
  return Missing("UpdateWithJSON");
}

Status NoAddDocs(KeldoSession*, DbHandle, std::uint16_t, const char*, const char*, std::uint32_t* count) {
  // A caller that reads the count without checking the status still finds zero documents saved.
  if (count != nullptr) *count = 0;
  return Missing("AddDocsWithJSON");
}

Status NoReplaceDelimited(KeldoRTChunk*, const cJSON*, const char*, std::uint16_t) {
  return Missing("ReplaceTextWithJSON");
}

Status NoView(KeldoSession*, DbHandle, const char*, const cJSON*, const char*) { return Missing("AddViewWithJSON"); }

char* NoFieldDesign(KeldoRTChunk*, const cJSON*, const char*, const char*, const char*) {
  // The status is dropped because this entry returns text; only the log shows the failure.
  Missing("AppendFieldsWithJSON");
  return nullptr;
}

JsonServiceTable gTable{&NoUpdateByUnid, &NoAddDocs, &NoReplaceDelimited, &NoView, &NoFieldDesign};

}  // namespace

void InstallJsonServiceTable(const JsonServiceTable& table) {
  TakeHook(gTable.updateDocsByUnidFromJson, table.updateDocsByUnidFromJson);
  TakeHook(gTable.addDocsFromJson, table.addDocsFromJson);
  TakeHook(gTable.replaceDelimitedTextWithJson, table.replaceDelimitedTextWithJson);
  TakeHook(gTable.jsonToView, table.jsonToView);
  TakeHook(gTable.jsonToFieldDesign, table.jsonToFieldDesign);
}

// The reference is to the live table, so later installs show through it.
const JsonServiceTable& CurrentJsonServices() { return gTable; }

}  // namespace vorta
