// MIME part items as a database file may hold them: the input is the value
// after the type word of one item of type 25, read back with MimePartRead.
// A part that reads is appended again and must read back the same.
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/store/content/mime_part.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"

using namespace vorta;

namespace {

DbHandle Database() {
  static DbHandle db = [] {
    fuzz::DataDirectory();
    DbHandle d = 0;
    if (DbCreate("mime.rzd", "Fuzz") != 0 || DbOpen("mime.rzd", &d) != 0) std::abort();
    std::atexit([] { DbCloseAll(); });
    return d;
  }();
  return db;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  if (size > 70000) return 0;
  NoteHandle note = 0;
  if (NoteCreate(Database(), &note) != 0) return 0;
  if (ItemAppend(note, 1, "Body", 4, item_type::kMimePart, data, static_cast<std::uint32_t>(size)) == 0) {
    MimePart part;
    if (MimePartRead(note, "Body", 0, &part) == 0 && MimePartAppend(note, "Copy", part) == 0) {
      MimePart again;
      if (MimePartRead(note, "Copy", 0, &again) != 0 || again.boundary != part.boundary ||
          again.headers != part.headers || again.body != part.body || again.partType != part.partType)
        std::abort();
    }
  }
  NoteClose(note);
  return 0;
}
