// One MIME part item written out as message text: the input is the value
// after the type word, written to a stream and into the session's buffer,
// in full and in HTML-body-only mode.
#include <cstdio>

#include "export/mime_write.h"
#include "foundation/base/named_buffers.h"
#include "fuzz/fuzz_support.h"
#include "platform/os/os_file.h"
#include "platform/store/item.h"
#include "platform/store/note.h"

using namespace vorta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  if (size > 70000) return 0;
  KeldoSession* session = fuzz::Session();
  NoteHandle note = 0;
  static const DbHandle db = fuzz::Database("mimewrite.nsf");
  if (NoteCreate(db, &note) != 0) return 0;
  if (ItemAppend(note, 3, "Body", 4, item_type::kMimePart, data, static_cast<std::uint32_t>(size)) == 0) {
    std::FILE* out = nullptr;
    if (OsOpenFile("output.eml", "w", &out) == 0) {
      WriteMimeItemsToFile(session, note, "Body", out, 0);
      WriteMimeItemsToFile(session, note, "Body", out, 1);
      std::fclose(out);
    }
    WriteMimeItemsToBuffer(session, note, "Body", 0);
    FreeNamedBuffer(session, kActOnTextBuffer);
  }
  NoteClose(note);
  return 0;
}
