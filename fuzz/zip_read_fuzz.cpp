// Zip reading: an archive of any bytes is loaded, listed, found by each
// entry's name and read; every entry read holds the size it reports.
#include <cstring>
#include <string>

#include "files/zip/zipstor.h"
#include "fuzz/fuzz_support.h"

using namespace vorta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  if (size == 0) return 0;
  KeldoSession* session = fuzz::Session();
  ZipStorage* z = ZipStorageCtor(new (std::nothrow) ZipStorage, session);
  if (ZipLoadMemory(z, data, static_cast<std::uint32_t>(size)) == 0 && ZipArchiveOpen(z) == 0) {
    z->entries = ZipListEntries(z);
    for (ZipStorageEntry* e = z->entries; e != nullptr; e = e->next) {
      std::string path(e->name);
      ZipStorageEntry* found = ZipFindEntry(z, path.data());
      if (found == nullptr) continue;
      if (ZipReadEntryByName(z, found, true) == 0) {
        const std::uint8_t* bytes = ZipEntryData(found);
        if (found->size > 0 && bytes == nullptr) __builtin_trap();
        volatile std::uint8_t sink = 0;
        for (std::uint32_t i = 0; i < found->size; i += 4096) sink = sink + bytes[i];
        if (found->size > 0) sink = sink + bytes[found->size - 1];
      }
      ZipEntryClearData(found);
    }
  }
  ZipStorageDeletingDtor(z, 1);
  return 0;
}
