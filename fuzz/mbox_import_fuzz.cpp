// Mbox files read into a note: the input is the file. Whatever is stored
// must be written out again, to a stream and to the session's buffer.
#include <cstdio>

#include "export/mimeread/mail_import.h"
#include "export/mimeread/mime_write.h"
#include "foundation/base/named_buffers.h"
#include "fuzz/fuzz_support.h"
#include "platform/os/os_file.h"
#include "platform/store/core/note.h"

using namespace vorta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  if (size > 200000) return 0;
  KeldoSession* session = fuzz::Session();
  static const DbHandle db = fuzz::Database("mbox.rzd");
  if (OsWriteFile("input.mbox", {data, size}) != 0) return 0;
  NoteHandle note = 0;
  if (NoteCreate(db, &note) != 0) return 0;
  CreateMimeFromMailFile(session, db, note, "input.mbox");
  std::FILE* out = nullptr;
  if (OsOpenFile("output.eml", "w", &out) == 0) {
    WriteMimeItemsToFile(session, note, "Body", out, 0);
    std::fclose(out);
  }
  WriteMimeItemsToBuffer(session, note, "Body", 1);
  FreeNamedBuffer(session, kActOnTextBuffer);
  NoteClose(note);
  return 0;
}
