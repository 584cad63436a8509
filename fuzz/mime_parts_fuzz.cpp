// The picture walk of the MIME export over records a document may hold:
// the input's first byte picks the output (stream or the caller's buffer),
// the JSON form, a collection context and a mail file; its first text is a
// marker text run put before the records; the rest is a run of memory-form
// records (signature word, body length word, body) with their pictures,
// hotspots, image resource references and definitions.
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>

#include "export/mime/mime_export.h"
#include "export/mime/mime_images.h"
#include "export/mime/mime_state.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/render_records.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/chain/writer/record_writer.h"

using namespace vorta;

namespace {

Status Discard(MimeExportContext*, const char*, std::uint32_t) { return 0; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz::Session();
  fuzz::Sink();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  if (size < 2 || size > 40000) return 0;
  KeldoSession* session = fuzz::Session();
  static const DbHandle db = fuzz::Database("mimeparts.rzd");
  const std::uint8_t flags = data[0];
  const std::uint8_t* end = static_cast<const std::uint8_t*>(std::memchr(data + 1, 0, size - 1));
  const std::size_t markerEnd = end != nullptr ? static_cast<std::size_t>(end - data) : size;
  const std::string marker(reinterpret_cast<const char*>(data + 1), markerEnd - 1);

  fuzz::RecordChain chain;
  // The marker first, as the collection exporter writes it between documents.
  std::vector<std::uint8_t>& run = chain.bytes.emplace_back(kDefaultTextRunHeader, kDefaultTextRunHeader + kTextRunHeader);
  run.insert(run.end(), marker.begin(), marker.end());
  run[2] = static_cast<std::uint8_t>(run.size());
  run[3] = static_cast<std::uint8_t>(run.size() >> 8);
  RecordNode& first = chain.nodes.emplace_back();
  first.signature = SigTextRun;
  first.data = run.data();
  first.length = static_cast<std::uint32_t>(run.size());
  first.recordNumber = 1;
  fuzz::RecordChain rest;
  fuzz::CutRecords(data, size, markerEnd + 1 < size ? markerEnd + 1 : size, &rest);
  RecordNode* previous = &first;
  for (RecordNode& n : rest.nodes) {
    previous->next = &n;
    n.previous = previous;
    previous = &n;
  }
  // Positions and texts as the body reader gives them.
  std::deque<PositionExtra> positions;
  std::deque<TextRunExtra> texts;
  TextRunExtra markerText;
  markerText.text = marker.c_str();
  markerText.textLength = static_cast<std::uint32_t>(marker.size());
  first.extra = &markerText;
  std::uint32_t offset = 2;
  for (RecordNode* n = first.next; n != nullptr; n = n->next) {
    if (n->signature == SigPicture) {
      positions.push_back({offset, static_cast<std::uint16_t>(offset >> 14)});
      n->extra = &positions.back();
    } else if (n->signature == SigTextRun && n->length >= kTextRunHeader) {
      texts.push_back({reinterpret_cast<const char*>(n->data) + kTextRunHeader, n->length - kTextRunHeader, nullptr});
      n->extra = &texts.back();
    }
    offset += n->length;
  }

  ParsedItem parsed;
  parsed.firstRecord = &first;
  parsed.lastRecord = previous;
  NoteHandle note = 0;
  if (NoteCreate(db, &note) != 0) return 0;
  KeldoRTItem item(session, nullptr);
  item.ItemBase::noteHandle = note;
  item.ItemBase::dbHandle = db;
  // The item's own state block names the records while the parts are written.
  if (item.ItemBase::state == nullptr) {
    NoteClose(note);
    return 0;
  }
  item.ItemBase::state->records = &parsed;

  MimeExportContext context;
  context.textCallback = &Discard;
  const DbHandle table[] = {db};
  context.databases = table;
  context.databaseCount = 1;
  MimeExport request;
  request.item = &item;
  if ((flags & 0x04) != 0) request.exportContext = &context;
  MimeState s;
  s.request = &request;
  s.item = &item;
  s.session = session;
  s.note = note;
  s.renderOptions = (flags & 0x10) != 0 ? "AttachmentHandling='NAME' Capsule='Yes' Threadmap='Yes'" : "";
  s.mimeOptions = (flags & 0x20) != 0 ? "ResourcePath='srv!!other.rzd'" : "";
  s.jsonMode = (flags & 0x02) != 0;
  s.mailFormat = (flags & 0x08) != 0;
  s.fullExport = true;
  s.related = s.relatedOpen = true;
  s.mixed = (flags & 0x40) != 0;
  s.useAttachedImages = true;
  s.dataImages = (flags & 0x80) != 0 ? -1 : 0;
  s.unid = "0123456789ABCDEF0123456789ABCDEF";
  s.relatedBoundary = "=_rel0 0123456789ABCDEF_";
  static char buffer[8192];
  if ((flags & 0x01) != 0) {
    request.exportContext = &context;
    s.output = MimeOutput::kBuffer;
    s.buffer = buffer;
    s.capacity = sizeof buffer;
    s.offset = 0;
    s.eol = "\r\n";
  } else {
    s.output = MimeOutput::kStream;
    s.stream = fuzz::Sink();
    s.eol = "\n";
  }
  WriteMimeImageParts(s);
  item.ItemBase::state->records = nullptr;
  item.ItemBase::noteHandle = 0;
  NoteClose(note);
  return 0;
}
