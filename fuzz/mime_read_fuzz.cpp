// One MIME part item's value (type word first) as received mail may hold
// it, read by the text decoder in each mode and by the inline-file decoder
// (attaching to a note) and the image decoder. A decode either fails with a
// status or gives a text of its length with a NUL after it.
#include <cstdlib>
#include <cstring>
#include <span>

#include "export/mimeread/mime_read_parts.h"
#include "export/mimeread/mime_text.h"
#include "fuzz/fuzz_support.h"
#include "platform/store/core/db.h"
#include "platform/store/core/note.h"

using namespace vorta;

namespace {

DbHandle Database() {
  static DbHandle db = [] {
    fuzz::DataDirectory();
    DbHandle d = 0;
    if (DbCreate("mimeread.rzd", "Fuzz") != 0 || DbOpen("mimeread.rzd", &d) != 0) std::abort();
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
  const std::span<const std::uint8_t> value(data, size);
  constexpr const char* kTypes[] = {"", "text/html", "text/plain"};
  for (const char* type : kTypes) {
    for (std::uint32_t fromPlain = 0; fromPlain < 2; ++fromPlain) {
      char* text = nullptr;
      std::uint32_t length = 0;
      if (DecodeMimeTextPart(note, value, type, fromPlain, fromPlain, &text, &length) == 0) {
        if (text == nullptr || text[length] != '\0') std::abort();
      } else if (text != nullptr || length != 0) {
        std::abort();
      }
      std::free(text);
    }
  }
  MimeWalkContext context;
  (void)DecodeMimeAttachmentParts(note, value, &context);
  (void)DecodeMimeImageParts(note, value, &context);
  for (const MimeImageNode* n = context.head; n != nullptr; n = n->next)
    if (n->kind < kMimeImageGif || n->kind > kMimeImagePng) std::abort();
  FreeMimeImageList(context.head);
  NoteClose(note);
  return 0;
}
