// An item connected in MIME form read as rich text without a change to
// what its note stores.
#pragma once

#include <memory>

#include "foundation/elements/fonts/font_table.h"
#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

class KeldoRTChunk;
class KeldoRTItem;

// While it lives, an item connected in MIME form reads as the rich text its
// message converts to, made in a copy of its note: rendering and reading
// its text see the converted item, and a later Save still stores the MIME
// parts as they were. An item that is not MIME is left alone.
class MimeAsRichText {
 public:
  explicit MimeAsRichText(KeldoRTItem* item);
  ~MimeAsRichText();
  MimeAsRichText(const MimeAsRichText&) = delete;
  MimeAsRichText& operator=(const MimeAsRichText&) = delete;

  // 0 when the item reads as rich text; else the conversion's failure (the
  // item left MIME).
  Status status() const { return status_; }

 private:
  KeldoRTItem* item_ = nullptr;  // null: nothing to undo
  NoteHandle note_ = 0;
  NoteHandle copy_ = 0;
  KeldoRTChunk* defaultChunk_ = nullptr;
  // The item's own font table while the converted one stands in for it:
  // made only for an item in MIME form, so that the reading of any other
  // item neither clears nor copies a table.
  std::unique_ptr<FontTable> fonts_;
  std::uint16_t connected_ = 0;
  Status status_ = 0;
};

}  // namespace vorta
