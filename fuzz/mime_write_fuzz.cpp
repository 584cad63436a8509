// One MIME part item's value written out as message text: the input is the
// value after the type word, converted to a stream and into the session's
// buffer, in full and in HTML-body-only mode.
#include <cstdio>

#include "export/mimeread/mime_write.h"
#include "foundation/base/named_buffers.h"
#include "fuzz/fuzz_support.h"
#include "platform/os/os_file.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"

using namespace vorta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  if (size > 70000) return 0;
  KeldoSession* session = fuzz::Session();
  NoteHandle note = 0;
  static const DbHandle db = fuzz::Database("mimewrite.rzd");
  if (NoteCreate(db, &note) != 0) return 0;
  BlockId item{}, value{};
  std::uint32_t length = 0;
  if (ItemAppend(note, 3, "Body", 4, item_type::kMimePart, data, static_cast<std::uint32_t>(size)) == 0 &&
      ItemInfo(note, "Body", 4, &item, nullptr, &value, &length) == 0) {
    std::FILE* out = nullptr;
    if (OsOpenFile("output.eml", "w", &out) == 0) {
      std::uint16_t counter = 0;
      ConvertMimeParts(session, note, value, length, &counter, out, 0);
      ConvertMimeParts(session, note, value, length, nullptr, out, 1);
      std::fclose(out);
    }
    std::uint16_t counter = 0;
    ConvertMimeParts(session, note, value, length, &counter, nullptr, 0);
    FreeNamedBuffer(session, kActOnTextBuffer);
  }
  NoteClose(note);
  return 0;
}
