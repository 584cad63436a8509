// The session's open package.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "files/files_status.h"
#include "files/zipstor.h"
#include "foundation/base/session.h"

namespace vorta {

void CloseSessionPackage(KeldoSession* session) {
  if (session == nullptr || session->state == nullptr || session->state->packageArchive == nullptr) return;
  ZipCloseCurrentEntry(session->state->packageArchive);
  ZipStorageDelete(session->state->packageArchive);
  session->state->packageArchive = nullptr;
}

Status ReadPackageEntry(KeldoSession* session, const char* name, std::uint8_t** data, std::uint32_t* size) {
  if (data != nullptr) *data = nullptr;
  if (size != nullptr) *size = 0;
  if (session == nullptr || session->state == nullptr || name == nullptr || data == nullptr || size == nullptr)
    return files_status::kBadArgument;
  ZipStorage* archive = session->state->packageArchive;
  char path[2048];
  std::snprintf(path, sizeof path, "%s", name);
  ZipStorageEntry* e = ZipFindEntry(archive, path);
  if (e == nullptr || ZipReadEntryByName(archive, e, true) != 0) return files_status::kNotFound;
  auto* copy = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(e->size) + 1));
  if (copy == nullptr) {
    ZipEntryClearData(e);
    return files_status::kNoMemory;
  }
  if (e->size != 0) std::memcpy(copy, e->data, e->size);
  copy[e->size] = 0;
  *data = copy;
  *size = e->size;
  ZipEntryClearData(e);
  return st::kOk;
}

}  // namespace vorta
