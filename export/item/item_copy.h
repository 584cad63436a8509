// Rich-text copy between items, record by record through the record
// writer. Links that point into the source note's link table are made
// self-contained on the way; unless the copy stays inside one note, the
// embedded objects and hotspot attachments the records name are carried
// into the target note.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "platform/core/status.h"
#include "richtext/records/chain/writer/record_writer.h"

namespace vorta {

class KeldoRTItem;
struct KeldoSession;

// A walk restarted this often gives up with its status.
constexpr int kCopyRestartLimit = 4;

// The state of one copy.
struct ItemCopyState {
  KeldoSession* session = nullptr;
  RecordWriter writer;
  KeldoRTItem* source = nullptr;
  KeldoRTItem* target = nullptr;
  NoteHandle sourceNote = 0;
  NoteHandle targetNote = 0;
  const char* targetName = nullptr;
  std::uint32_t plainCopy = 0;  // one note: no font merge, nothing carried
  std::uint32_t flags = 0;
  std::uint32_t recordCounter = 0;
  std::uint16_t errorCode = 0;  // 20021 when a rebuilt link could not be had
  // Names of the objects and attachments the copied records refer to.
  std::set<std::string> namedObjects;
};

// Copies every item of the source's field into the target's field, which
// it replaces. 0, lib::kNoMemory when the state cannot be had, 257 with
// error 20026 on the source for a further item that is not rich text, or
// the first failing status. An object the copied records name is kept when
// the old target items go.
Status CopyRichTextItemRecords(KeldoRTItem* source, KeldoRTItem* target, std::uint32_t plainCopy,
                               std::uint32_t flags);

// The per-record step (a stored record of `length` bytes): appends the
// record, rebuilt where it links by index, and carries what it names. A
// record shorter than its fixed part is copied unchanged.
Status CopyRecordCallback(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length, void* state);

// The item hook: `shared` 1 when both items are in one note.
Status ScanItemForOleObjects(KeldoRTItem* source, KeldoRTItem* target, std::uint32_t shared, std::uint32_t flags);

}  // namespace vorta
