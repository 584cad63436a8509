// Placeholders until the style rules, the zip archive and the JSON services
// are built.
// None of them reports success it did not have.
#include "script/pending.h"

#include "foundation/base/session.h"
#include "platform/core/log.h"

namespace vorta {

// The style-rule store belongs to the HTML import code, which is not built:
// nothing can fill one yet, so one found here is not ours to free.
void ReleaseStyleRuleStore(KeldoSession* session, CssRuleStore* store) {
  if (store != nullptr && session != nullptr)
    LogMessage(0, "%s: style rule store left unreleased", session->productName);
}

// Nothing can open a package archive yet; one found here is not ours to free.
void CloseSessionPackage(KeldoSession* session) {
  if (session == nullptr || session->state == nullptr || session->state->packageArchive == nullptr) return;
  LogMessage(0, "%s: package archive left unreleased", session->productName);
  session->state->packageArchive = nullptr;
}

const char* ZipStorageFileName(const ZipStorage*) { return nullptr; }

// No archive code yet: no archive can be made, so the others are not reached.
ZipStorage* ZipStorageCreate(KeldoSession*) { return nullptr; }
Status ZipLoadFile(ZipStorage*, const char*) { return lib::kNotBuilt; }
Status ZipArchiveOpen(ZipStorage*) { return lib::kNotBuilt; }
ZipEntry* ZipListEntries(ZipStorage*, std::uint32_t) { return nullptr; }
void ZipStorageDelete(ZipStorage* archive) {
  if (archive != nullptr) LogMessage(0, "package archive left unreleased");
}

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

char* ProcessJsonRpcRequest(KeldoSession*, DbHandle, NoteHandle, KeldoCollection*, KeldoRTItem*, KeldoRTChunk*,
                            const char*, const cJSON*) {
  JsonServicesMissing("JSONScript");
  return nullptr;
}

}  // namespace vorta
