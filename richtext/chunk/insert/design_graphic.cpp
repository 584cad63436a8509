// The graphic step of an image resource's creation: the item's first
// graphic is emptied and the picture of a file is appended to the whole
// item, its bitmaps converted when asked.
#include "richtext/chunk/insert/design_graphic.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/item/object/rtitem.h"

namespace vorta {

namespace {

// The chunks made here serve this step only.
void Release(KeldoRTChunk* chunk) {
  if (chunk != nullptr) chunk->Destroy(1);
}

}  // namespace

Status LoadDesignGraphic(KeldoRTItem* item, const char* sourcePath, const char* options, bool convertBitmaps) {
  if (KeldoRTChunk* graphic = NewItemChunk(item, "Graphic 1"); graphic != nullptr) {
    if (ChunkExists(graphic)) (void)KeldoRTChunk::Remove(graphic);
    Release(graphic);
  }
  KeldoRTChunk* everything = NewItemChunk(item, "Everything");
  if (everything == nullptr) return lib::kBadTarget;
  const Status status = KeldoRTChunk::AppendGraphic(everything, "File", sourcePath, options);
  if (status == 0 && convertBitmaps) KeldoRTChunk::ConvertBitmaps(everything, nullptr);
  Release(everything);
  return status;
}

}  // namespace vorta
