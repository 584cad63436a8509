// richtext/engine/fields/:
// Fields: a form field's value for a note, its drawing as text, the field
// cases (marks, web-editor fields, user changes, the rendered note) and
// formula evaluation against a note.
//
// A form field's value for one note as text: the note's item of the
// field's name, or the field's default-value formula computed against the
// note, formatted under the field's number, time-date and list settings.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

struct KeldoSession;
struct OperationState;
struct RecordNode;

// The entries of a text list value (u16 count, count u16 lengths, the
// texts); false when they run past its end.
bool TextListEntries(std::span<const std::uint8_t> list, std::vector<std::string_view>* out);

// The list separator of a field's list delimiters (their display code in
// the high four bits): ' ', ',', ';' or a zero byte.
char FieldListSeparator(std::uint16_t delimiters);

// The item flags of a value stored for a field with these field flags.
std::uint16_t FieldItemFlags(std::uint16_t fieldFlags);

// Leaves the value of `field` (a field record) for `note` in the session's
// conversion buffer (ConvertText, its length in resultLength). A computed
// field, or an editable one without an item, evaluates its default-value
// formula (prepared first when the state's arg3 has bit 0); with `store`
// a computed value replaces the note's items of the field's name.
// `extension2` (may be null) gives the date-time display settings;
// `extension` and `control` are not read. lib::kInvalid without a field
// record; the status of a failed computation or item write (the buffer
// then holds the value read from the note's item); 0 otherwise.
Status GetFieldValueText(KeldoSession* session, const OperationState* state, NoteHandle note,
                         const RecordNode* field, const RecordNode* extension, const RecordNode* extension2,
                         const RecordNode* control, std::uint32_t store);

}  // namespace vorta
