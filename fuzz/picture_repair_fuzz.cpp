// Picture records of any bytes checked and mended: the input is a run of
// records in memory form (each header says its length), stored as a note's
// Body; VerifyGraphics, FixupGraphics and VerifyGraphics again run over it
// at the verbose mode.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "fuzz/fuzz_support.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/install/engine.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/core/record_convert.h"
#include "richtext/records/scan/chunk_definition.h"

using namespace vorta;

namespace {

constexpr std::size_t kValueLimit = 60000;

DbHandle Database() {
  static DbHandle db = [] {
    fuzz::DataDirectory();
    DbHandle d = 0;
    if (DbCreate("pictures.rzd", "Fuzz") != 0 || DbOpen("pictures.rzd", &d) != 0) std::abort();
    std::atexit([] { DbCloseAll(); });
    return d;
  }();
  return db;
}

// The next record's signature and length from its memory-form header, or
// false when the input ends or the header is not whole.
bool NextRecord(const std::uint8_t* p, std::size_t left, std::uint16_t* signature, std::uint32_t* length) {
  if (left < 2) return false;
  if (p[1] == 0xFF) {
    if (left < 4) return false;
    *signature = GetU16(p, 0);
    *length = GetU16(p, 2);
    if (*length < 4) return false;
  } else if (p[1] == 0x00) {
    if (left < 8) return false;
    *signature = p[0];
    *length = GetU32(p, 4);
    if (*length < 8) return false;
  } else {
    *signature = p[0];
    *length = p[1];
  }
  return *length <= left;
}

// The records as the note's Body, in values of at most 60 KB.
void StoreBody(NoteHandle note, KeldoSession* session, const std::uint8_t* data, std::size_t size) {
  KeldoRTItem converter(session, nullptr);
  std::vector<std::uint8_t> value;
  auto flush = [&] {
    if (!value.empty()) ItemAppend(note, 0, "Body", 4, 1, value.data(), static_cast<std::uint32_t>(value.size()));
    value.clear();
  };
  std::uint16_t signature = 0;
  std::uint32_t length = 0;
  for (std::size_t at = 0; NextRecord(data + at, size - at, &signature, &length); at += length + (length & 1u)) {
    std::vector<std::uint8_t> record(data + at, data + at + length);  // exact, so a read past it shows
    std::uint32_t stored = length;
    const std::uint8_t* bytes = RecordToCanonical(&converter, record.data(), signature, &stored);
    if (bytes == nullptr) continue;
    if (value.size() + stored + 1 > kValueLimit) flush();
    value.insert(value.end(), bytes, bytes + stored);
    if (stored % 2 != 0) value.push_back(0);
    if (at + length + (length & 1u) >= size) break;
  }
  flush();
}

}  // namespace

// Set-up before the first input, so that it never counts as a leak of one.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz::Session();
  Database();
  InstallChunkClass();
  InstallOperationEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  if (size < 2 || size > 200000) return 0;
  KeldoSession* session = fuzz::Session();
  NoteHandle note = 0;
  if (NoteCreate(Database(), &note) != 0) return 0;
  StoreBody(note, session, data, size);
  {
    KeldoRTItem item(session, nullptr);
    KeldoRTChunk chunk(session, nullptr);
    if (ConnectItemToNote(&item, note, "Body", 0) == 0) {
      chunk.item = &item;
      chunk.side->compiledDefinition = ParseElementSpec(session, nullptr, "Everything", &chunk.side->singleTarget);
      KeldoRTChunk::VerifyGraphics(&chunk, 2);
      KeldoRTChunk::FixupGraphics(&chunk, 2, "");
      KeldoRTChunk::VerifyGraphics(&chunk, 1);
      chunk.item = nullptr;
    }
  }
  NoteClose(note);
  return 0;
}
