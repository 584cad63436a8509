// Records of any bytes handed to the rich-text copy's per-record step, as
// the record walk hands them over: links by index resolved against a link
// table, link records rebuilt, embedded objects and hotspot attachments
// carried into another note (or, in a plain copy, only named).
//
// Input: a flags byte (bit 0 a plain copy), then records, each a
// signature selector byte, a length byte n and n bytes of record data
// after the 4-byte header the harness writes (signature, length 4 + n).
// Selector values beyond the table take the selector byte and the next one
// as the signature itself.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "export/item/item_copy.h"
#include "foundation/base/memory.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/script_chunk.h"
#include "platform/os/os_file.h"
#include "platform/store/content/attach.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"

using namespace vorta;

namespace {

constexpr std::uint16_t kSignatures[] = {0xFF91, 0xFF92, 0xFFF6, 0xFF71, 0xFF78, 0xFF5A,
                                         0xFFA7, 0xFFAD, 0xFFA9, 0xFF85, 0xFF8B, 0xFF8A};

DbHandle Database() {
  static const DbHandle db = fuzz::Database("itemcopy.rzd");
  return db;
}

// The source: a link table of three targets, an attachment and an object.
NoteHandle SourceNote() {
  static const NoteHandle note = [] {
    NoteHandle n = 0;
    if (NoteCreate(Database(), &n) != 0) std::abort();
    std::vector<std::uint8_t> links{3, 0};
    for (std::uint8_t tag : {1, 2, 3}) links.insert(links.end(), 40, tag);
    ItemAppend(n, 0, "$Links", 6, 0x0010, links.data(), static_cast<std::uint32_t>(links.size()));
    const std::string path = fuzz::DataDirectory() + "/seed.bin";
    const std::uint8_t bytes[] = {'d', 'a', 't', 'a'};
    if (OsWriteFile(path, bytes) != 0) std::abort();
    AttachFile(n, "$FILE", 5, path.c_str(), "a.txt", 0);
    AttachFile(n, "$FILE", 5, path.c_str(), "Obj", 0);
    const std::uint8_t info[] = {1, 0, 3, 0, 'O', 'b', 'j'};
    ItemAppend(n, 0, "$OLEOBJINFO", 11, 0x0501, info, sizeof info);
    ItemAppend(n, 0, "Body", 4, 1, "\x01\x00", 2);
    // Closed before the store's tables go at exit.
    std::atexit([] { NoteClose(SourceNote()); });
    return n;
  }();
  return note;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz::ScriptSession();
  SourceNote();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  if (size < 1 || size > 20000) return 0;
  NoteHandle target = 0;
  if (NoteCreate(Database(), &target) != 0) std::abort();
  {
    fuzz::ItemChunk source(SourceNote(), "Everything");
    fuzz::ItemChunk copy(target, "Everything");
    KeldoRTItem* item = copy.item();
    if (source.item() == nullptr || item == nullptr || item->state == nullptr) std::abort();
    ItemCopyState state;
    state.session = item->ItemBase::session;
    state.source = source.item();
    state.target = item;
    state.sourceNote = SourceNote();
    state.targetNote = target;
    state.targetName = item->fieldName;
    state.plainCopy = data[0] & 1;
    state.writer.session = state.session;
    state.writer.item = item;
    if (BeginOutputSegment(&state.writer) != 0) std::abort();
    std::vector<std::uint8_t> record;
    std::size_t at = 1;
    while (at + 2 <= size) {
      std::uint16_t signature = 0;
      const std::uint8_t selector = data[at];
      if (selector < std::size(kSignatures)) {
        signature = kSignatures[selector];
        ++at;
      } else {
        signature = static_cast<std::uint16_t>(0xFF00 | data[at + 1]);
        at += 2;
      }
      if (at >= size) break;
      const std::size_t claimed = data[at++];
      const std::size_t n = std::min(claimed, size - at);
      record.assign(4 + n, 0);
      record[0] = static_cast<std::uint8_t>(signature);
      record[1] = static_cast<std::uint8_t>(signature >> 8);
      record[2] = static_cast<std::uint8_t>(4 + n);
      record[3] = static_cast<std::uint8_t>((4 + n) >> 8);
      std::memcpy(record.data() + 4, data + at, n);
      at += n;
      const Status status =
          CopyRecordCallback(record.data(), signature, static_cast<std::uint32_t>(record.size()), &state);
      if (status != 0) break;
    }
    CloseOutputSegment(&state.writer);
    ReleaseWriterHandles(&state.writer, 0);
    if (ParsedItem* output = item->state->outputRecords; output != nullptr) {
      FreeParsedItem(state.session, output);
      KeldoFree(state.session, __LINE__, "fuzz", output);
      item->state->outputRecords = nullptr;
    }
  }
  NoteClose(target);
  return 0;
}
