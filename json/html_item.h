// Rich text made from JSON: a rich-text item object of its own over one
// item of an open note (the note stays the caller's), replaced by a new
// empty rich-text item, and the HTML import into it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

struct KeldoSession;
class KeldoRTItem;
class KeldoRTChunk;

// The values of the items of one name, put back on request.
class ItemValuesBackup {
 public:
  ItemValuesBackup(NoteHandle note, std::string_view name);
  // Drops whatever the note now holds under the name and writes the kept
  // values again.
  void Restore() const;

 private:
  struct Kept {
    std::uint16_t flags;
    std::vector<std::uint8_t> value;  // type word first
  };
  NoteHandle note_;
  std::string_view name_;
  std::vector<Kept> kept_;
};

class JsonRichTextItem {
 public:
  // Connects to `name` in the note as a new empty rich-text item.
  JsonRichTextItem(KeldoSession* session, NoteHandle note, const char* name);
  ~JsonRichTextItem();
  JsonRichTextItem(const JsonRichTextItem&) = delete;
  JsonRichTextItem& operator=(const JsonRichTextItem&) = delete;

  // 0 when connected, else the connect's failure (lib::kNoMemory without an
  // object, lib::kInvalid when it did not connect).
  Status status() const { return status_; }
  KeldoRTItem* item() const { return item_; }
  KeldoRTChunk* chunk() const;
  // The HTML (UTF-8) appended through the default chunk.
  Status Import(const char* html);
  // The records written into the note (not saved).
  Status Commit();

 private:
  KeldoRTItem* item_ = nullptr;
  Status status_ = 0;
};

// Rich text from HTML in the item `name`, replacing what it held; the old
// value stays when the import or the write fails.
Status WriteHtmlItem(KeldoSession* session, NoteHandle note, const char* name, const char* html);

}  // namespace vorta
