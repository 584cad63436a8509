/*
 * Saves one picture's records as a named design note. CreateImageResourceNote checks how the chain
 * starts, looks for a note of that name, then fills a new note in two steps: WriteFixedItems sets
 * the descriptive items and WriteImageData adds the records. The class is set and the note updated
 * only when both steps succeed. The caller's record chain is read but not changed, since edits are
 * made on copies.
 */
#include "richtext/records/para/image_resource_note.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "files/disk/files_status.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/status.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/store/lookup/design.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/record_convert.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {

namespace {

constexpr char kImagePattern[] = "+i";
constexpr char kImageData[] = "$ImageData";
constexpr std::uint16_t kCompositeType = 1;

// Decides where the picture ends: WriteImageData stops at the first record for which this is
// false, so whatever follows in the chain is not stored.
bool IsPictureRecord(std::uint16_t sig) {
  return sig == SigPicture || sig == SigImageHeader || sig == SigImageSegment;
}

// Stops at the first item that fails; items already set stay on the open note, which the caller
// then closes without updating.
Status WriteFixedItems(NoteHandle note, std::string_view name) {
  if (Status s = ItemSetText(note, "$TITLE", name); s != 0) return s;
  if (Status s = ItemSetText(note, "$ImageNames", name); s != 0) return s;
  if (Status s = ItemSetText(note, "$Flags", kImageResourceFlags); s != 0) return s;
  if (Status s = ItemSetNumber(note, "$ImagesWide", 1); s != 0) return s;
  if (Status s = ItemSetNumber(note, "$ImagesHigh", 1); s != 0) return s;
  return ItemSetNumber(note, "$ImagesColorize", 0);
}

// The records from `first` while they belong to the picture, stored, in
// items of at most kImageDataItemMax bytes (each record padded to even).
Status WriteImageData(NoteHandle note, const RecordNode* first) {
  std::vector<std::uint8_t> gathered;
  std::vector<std::uint8_t> memory;
  std::vector<std::uint8_t> scratch;
  std::vector<std::uint8_t> stored;
  // Appends what has been gathered as one more item of the same name and empties the buffer. With
  // nothing gathered it does nothing, so no empty item is written.
  auto flush = [&]() -> Status {
    if (gathered.empty()) return 0;
    const Status s = ItemAppend(note, 0, kImageData, sizeof kImageData - 1, kCompositeType, gathered.data(),
                                static_cast<std::uint32_t>(gathered.size()));
    gathered.clear();
    return s;
  };
  for (const RecordNode* node = first; node != nullptr && IsPictureRecord(node->signature); node = node->next) {
    memory.assign(node->data, node->data + node->length);
    // The last field cleared ends at byte 26, so a shorter picture record keeps its fields as they
    // are.
    if (node->signature == SigPicture && memory.size() >= 26) {
      PutU16(memory.data(), 8, 0);   // displayed width
      PutU16(memory.data(), 10, 0);  // displayed height
      PutU16(memory.data(), 24, 0);  // resize
    }
    scratch.resize(memory.size());
    stored.resize(memory.size() + 8);
    std::uint32_t length = node->length;
    if (!RecordToCanonicalVia(memory.data(), node->signature, &length, scratch.data(), stored.data(),
                              static_cast<std::uint32_t>(stored.size())))
      return lib::kInvalid;
    const std::uint32_t padded = length + (length & 1u);
    // The limit is tested with the padding counted. With 49,000 bytes gathered, a 21-byte record
    // pads to 22 and still fits exactly; a 23-byte one pads to 24, so the gathered bytes are
    // flushed first.
    if (!gathered.empty() && gathered.size() + padded > kImageDataItemMax) {
      if (Status s = flush(); s != 0) return s;
    }
    gathered.insert(gathered.end(), stored.begin(), stored.begin() + length);
    if (padded != length) gathered.push_back(0);
  }
  // The loop flushes only to make room, so the last records are still waiting here.
  return flush();
}

}  // namespace

Status CreateImageResourceNote(const char* name, const RecordNode* first, DbHandle db, bool replace) {
  // The order matters: each next pointer is tested before the record behind it is read.
  if (name == nullptr || first == nullptr || first->signature != SigPicture || first->next == nullptr ||
      first->next->signature != SigImageHeader || first->next->next == nullptr ||
      first->next->next->signature != SigImageSegment)
    return files_status::kNotFound;
  NoteId existing = 0;
  const bool exists = DesignLookup(db, name, kImageResourceClass, kImagePattern, &existing) == 0;
  if (exists && !replace) return 0;
  NoteHandle note = 0;
  if (Status s = NoteCreate(db, &note); s != 0) return s;
  // Each step runs only if the one before succeeded, while NoteClose runs either way so the handle
  // is released.
  Status status = WriteFixedItems(note, name);
  if (status == 0) status = WriteImageData(note, first);
  if (status == 0) status = NoteSetClass(note, kImageResourceClass);
  if (status == 0) status = NoteUpdate(note, 0);
  NoteClose(note);
  // The old resource goes only once the new one is stored.
  if (status == 0 && exists) NoteDelete(db, existing, 1);
  return status;
}

}  // namespace vorta
