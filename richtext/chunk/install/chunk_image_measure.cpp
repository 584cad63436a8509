// The size of an image resource for the record layer: graphic 1 of its
// "$ImageData" item read through a temporary item and chunk.
#include <new>

#include "foundation/base/status.h"
#include "platform/store/core/note.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/para/image_resource_size.h"

namespace vorta {

namespace {

// A pixel size read by name; the read's failure is the measure's.
Status ReadPixels(KeldoRTChunk* chunk, const char* name, std::uint16_t* out) {
  double number = 0;
  char text[64];
  GetChunkPropertyByName(chunk, name, text, sizeof text, &number, 1, nullptr, nullptr);
  if (chunk->status != 0) return chunk->status;
  if (!(number >= 0 && number <= 65535)) return lib::kInvalid;
  *out = static_cast<std::uint16_t>(number);
  return 0;
}

}  // namespace

Status MeasureImageWithChunk(KeldoSession* session, DbHandle db, NoteId noteId, std::uint16_t* width,
                             std::uint16_t* height) {
  RSXRsiSession* owner = SessionObjectOf(session);
  if (owner == nullptr || width == nullptr || height == nullptr) return lib::kInvalid;
  NoteHandle note = 0;
  Status status = NoteOpen(db, noteId, 0, &note);
  if (status != 0) return status;
  void* memory = RsxNewWithSession(owner->context(), sizeof(KeldoRTItem));
  if (memory == nullptr) {
    NoteClose(note);
    return lib::kNoMemory;
  }
  auto* item = new (memory) KeldoRTItem(session, nullptr);
  status = ConnectItemToNote(item, note, "$ImageData", 0);
  KeldoRTChunk* chunk = status == 0 ? NewItemChunk(item, "Graphic 1") : nullptr;
  if (status == 0 && chunk == nullptr) status = lib::kInvalid;
  std::uint16_t w = 0;
  std::uint16_t h = 0;
  if (status == 0) status = ReadPixels(chunk, "GraphicWidthPX", &w);
  if (status == 0) status = ReadPixels(chunk, "GraphicHeightPX", &h);
  if (status == 0) {
    *width = w;
    *height = h;
  }
  item->Destroy(1);  // and the chunk over it
  NoteClose(note);
  return status;
}

}  // namespace vorta
