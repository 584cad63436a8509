// Merging another note's faces, or one font-table record, into the note's
// "$Fonts", with the face remap table of the session.
#include "platform/core/log.h"
#include "platform/store/core/item.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/fonts/font_list.h"
#include "richtext/records/chain/fonts/note_fonts.h"
#include "richtext/records/chain/writeback/record_session.h"

namespace vorta {

namespace {

// `samePlaces` counts only while `allFound` is true, as the comparison stops at the first missing
// face.
struct FirstPass {
  bool allFound = true;
  bool samePlaces = true;
};

// Matches by name alone, not by id. Source B, A against target A, B finds all but not in the same
// places; source A alone passes both tests, as does an empty source.
FirstPass CompareFaces(const FontList& target, const FontList& source) {
  FirstPass pass;
  for (std::size_t i = 0; i < source.faces.size() && pass.allFound; ++i) {
    const int at = FindFace(target, FaceName(source.faces[i]));
    if (at < 0) pass.allFound = false;
    else if (static_cast<std::size_t>(at) != i) pass.samePlaces = false;
  }
  return pass;
}

// Fills the remap table and appends the missing faces to `merged` (a copy
// of the target list). True when a face was appended.
bool SecondPass(const FontList& target, const FontList& source, FontList& merged, FaceRemapTable& remap) {
  // New ids start one above the highest in the target, but not below 5: target ids 5 and 9 give
  // 10. The 32-bit counter lets id 255 give 256, which the test below catches instead of wrapping
  // to 0.
  std::uint32_t next = 5;
  for (const FontFace& f : target.faces)
    if (f.id + 1u > next) next = f.id + 1u;
  bool appended = false;
  bool full = false;
  // Faces past the end of the remap table are neither mapped nor appended.
  for (std::size_t i = 0; i < source.faces.size() && i < sizeof remap.source; ++i) {
    const FontFace& face = source.faces[i];
    remap.source[i] = face.id;
    const int at = FindFace(target, FaceName(face));
    if (at >= 0) {
      remap.target[i] = target.faces[static_cast<std::size_t>(at)].id;
      // The count is the last changed index plus one, not the number of changes: if only the
      // second of three faces gets another id, it is 2, and entry 0 maps an id to itself.
      if (remap.target[i] != face.id) remap.count = static_cast<std::uint16_t>(i + 1);
      continue;
    }
    // The loop goes on after the ids run out, because later faces may still be found in the target
    // by name.
    if (next > 255) {
      // The one-byte face ids are used up: the face keeps its id.
      remap.target[i] = face.id;
      if (!full) LogMessage(0, "No face id is left in $Fonts; further faces are not merged");
      full = true;
      continue;
    }
    FontFace added = face;
    added.id = static_cast<std::uint8_t>(next++);
    merged.faces.push_back(added);
    remap.target[i] = added.id;
    remap.count = static_cast<std::uint16_t>(i + 1);
    appended = true;
  }
  return appended;
}

// The common part of both merges, once both lists are known.
Status Merge(ItemBase* item, const FontList& target, const FontList& source, bool testPlaces, FaceRemapTable& remap) {
  const FirstPass pass = CompareFaces(target, source);
  if (testPlaces && pass.allFound && pass.samePlaces) return 0;
  FontList merged = target;
  // Nothing to append means no write to the note, but the remap table is filled by now and holds
  // for the caller.
  if (!SecondPass(target, source, merged, remap)) return 0;
  const Status status = WriteNoteFonts(item->session, item->noteHandle, merged);
  if (status != 0) return status;  // the note and the item's table keep the old list
  FontTable& table = item->state->fontTable;
  InitStandardFaces(table);
  // The item's table is rebuilt from the standard faces, then takes at most kFontsTableFaces
  // merged ones; the note keeps the full list.
  for (std::size_t i = 0; i < merged.faces.size() && i < kFontsTableFaces; ++i)
    table.faces[table.count++] = merged.faces[i];
  return 0;
}

// The table belongs to the session and is shared by its merges, so a mapping must be used before
// the next merge. Zeroing the count here means that a merge that returns early leaves no mapping
// from the one before.
FaceRemapTable* RemapOf(ItemBase* item) {
  RecordSessionState* state = RecordSessionOf(item->session);
  if (state == nullptr) return nullptr;
  state->faceRemap.count = 0;
  return &state->faceRemap;
}

}  // namespace

Status MergeFontTableFromNote(ItemBase* item, NoteHandle source) {
  if (item == nullptr || item->state == nullptr) return lib::kInvalid;
  FaceRemapTable* remap = RemapOf(item);
  if (remap == nullptr) return lib::kNoMemory;
  FontList target;
  const Status targetStatus = ReadNoteFonts(item->noteHandle, &target, nullptr);
  if (targetStatus != 0 && targetStatus != walk::kEnd) return targetStatus;
  FontList sourceList;
  BlockId sourceItem;
  const Status sourceStatus = ReadNoteFonts(source, &sourceList, &sourceItem);
  if (sourceStatus == walk::kEnd) return 0;
  if (sourceStatus != 0) return sourceStatus;
  // Without a list of its own the note takes the source's item whole. The face ids stay as they
  // are, so the remap count remains 0.
  if (targetStatus == walk::kEnd) {
    const Status status = ItemCopy(source, sourceItem, item->noteHandle);
    if (status != 0) return status;
    // The item's table follows the note.
    return LoadFontTable(item);
  }
  return Merge(item, target, sourceList, true, *remap);
}

Status MergeFontTableRecord(ItemBase* item, const std::uint8_t* record, std::uint16_t, std::uint32_t length) {
  if (item == nullptr || item->state == nullptr || record == nullptr) return lib::kInvalid;
  FaceRemapTable* remap = RemapOf(item);
  if (remap == nullptr) return lib::kNoMemory;
  FontList target;
  const Status targetStatus = ReadNoteFonts(item->noteHandle, &target, nullptr);
  if (targetStatus != 0 && targetStatus != walk::kEnd) return targetStatus;
  if (targetStatus == walk::kEnd) {
    // The record becomes the note's list with its own ids, and no remapping is needed.
    const Status status = ItemAppend(item->noteHandle, 0, kFontsItem, sizeof kFontsItem - 1, 1, record, length);
    if (status != 0) return status;
    return ParseFontTable(item, record, length);
  }
  FontList sourceList;
  // A record too short for its header gives an empty list, for which Merge returns 0 and changes
  // nothing.
  ReadFontList(record, length, &sourceList);
  // Passing false runs the second pass even when every face is found in its place, so differing
  // ids still reach the remap table.
  return Merge(item, target, sourceList, false, *remap);
}

}  // namespace vorta
