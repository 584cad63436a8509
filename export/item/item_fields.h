// The item's note as its FormName and RTFields properties see it: the
// form the document names (or the database's default form) and the names
// of its rich-text fields.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

class KeldoRTItem;
struct KeldoSession;

// The most of the "Form" item that names the form.
constexpr std::uint16_t kFormItemLimit = 63;
// A field name is added only while the list holds no more than this.
constexpr std::size_t kFieldListLimit = 3964;
constexpr std::uint16_t kFieldNameLimit = 131;

// The note's "Form" (at most 63 characters), else the database's default
// form name, into `out` (cut to capacity - 1). 20017 without a buffer; the
// default-form lookup's status when the note has no "Form".
Status GetNoteFormName(KeldoSession* session, DbHandle db, NoteHandle note, char* out, std::size_t capacity);
// The FormName property's back end: GetNoteFormName over the item's note
// into `name` (kDefaultFormNameSize bytes); *defaultUsed (when given)
// becomes 1 when the name is the default form's, else 0. lib::kNotConnected
// for an item that is not connected, 20017 without a buffer.
Status GetFormName(KeldoRTItem* item, char* name, std::uint32_t* defaultUsed);

// The names of the note's rich-text items joined by "," (MIME parts too
// unless `richTextOnly`, "$" names too unless `skipDollar`); a name that
// repeats the one added last is left out. No name is added once the list
// holds more than 3,964 characters, nor one that would not fit `capacity`.
// 20017 without a buffer.
Status ListRichTextFieldNames(KeldoSession* session, NoteHandle note, std::uint32_t richTextOnly,
                              std::uint32_t skipDollar, char* out, std::size_t capacity);

}  // namespace vorta
