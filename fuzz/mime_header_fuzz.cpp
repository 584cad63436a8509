// The mail header block of a MIME export over a note whose items are the
// input: the first text is the export options, then pairs of item name and
// value (a name given again adds a list entry); written to a stream and
// into a buffer, as mail and as a web archive.
#include <cstdio>
#include <string>

#include "export/mime/mime_header_block.h"
#include "export/mime/mime_state.h"
#include "fuzz/fuzz_support.h"
#include "platform/os/os_file.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "richtext/item/object/rtitem.h"

using namespace vorta;

namespace {

void Run(KeldoRTItem* item, NoteHandle note, const std::string& options, MimeOutput output, bool mail,
         std::FILE* stream) {
  MimeExport request;
  request.item = item;
  MimeState s;
  s.request = &request;
  s.item = item;
  s.session = item->ItemBase::session;
  s.note = note;
  s.mimeOptions = options;
  s.output = output;
  s.stream = stream;
  s.eol = output == MimeOutput::kStream ? "\n" : "\r\n";
  static char buffer[8192];
  s.buffer = buffer;
  s.capacity = sizeof buffer;
  s.mailFormat = mail;
  s.skipMailFields = !mail;
  s.readMailItems = MimeOptionYes(s, "UseMailFields=");
  s.envelope = static_cast<std::uint16_t>(options.size() % 3);
  s.unid = "0123456789ABCDEF0123456789ABCDEF";
  s.mixedBoundary = "=_mix2 0123456789ABCDEF_";
  s.relatedBoundary = "=_rel0 0123456789ABCDEF_";
  WriteMimeHeaderBlock(s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  if (size > 20000) return 0;
  KeldoSession* session = fuzz::Session();
  static const DbHandle db = fuzz::Database("mimeheader.rzd");
  NoteHandle note = 0;
  if (NoteCreate(db, &note) != 0) return 0;
  const std::vector<std::string> texts = fuzz::Texts(data, size, 33);
  for (std::size_t i = 1; i + 1 < texts.size(); i += 2) {
    if (texts[i].empty() || texts[i].size() > 60) continue;
    ItemAppendTextEntry(note, texts[i], texts[i + 1]);
  }
  KeldoRTItem item(session, nullptr);
  item.ItemBase::noteHandle = note;
  std::FILE* out = nullptr;
  if (OsOpenFile("header.eml", "w", &out) == 0) {
    Run(&item, note, texts[0], MimeOutput::kStream, true, out);
    Run(&item, note, texts[0], MimeOutput::kStream, false, out);
    std::fclose(out);
  }
  Run(&item, note, texts[0], MimeOutput::kBuffer, true, nullptr);
  item.ItemBase::noteHandle = 0;
  NoteClose(note);
  return 0;
}
