// Form fields drawn with a document's values, for a note shown through its
// form: a keyword field as its choices with selection marks (inside a
// native control when the field asks for one), a colour, time-zone or text
// field as a control. Used when a rendered note's form body is copied and
// when the copied body's fields are rendered in place.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

struct OperationState;
struct RecordNode;

// The records of one field in a chain.
struct FieldGroup {
  RecordNode* field = nullptr;       // 0xFF8A
  RecordNode* extension = nullptr;   // 0xFFB0
  RecordNode* extension2 = nullptr;  // 0xFFFE
  RecordNode* control = nullptr;     // 0xFFF7, the size record
  RecordNode* end = nullptr;         // END of the field's construct, or null
  RecordNode* last = nullptr;        // the last record looked at
};

// The field records from `from` on, up to the END of a field or embedded
// control construct (taken) or a paragraph start (not taken); with
// `stopAtText` also up to a text run.
FieldGroup GatherField(RecordNode* from, bool stopAtText);

// The first of the field record's companions (extensions, size record)
// that stand right before it, else the field record.
RecordNode* FieldGroupStart(RecordNode* field);

// True when the record before `first` ends a section.
bool FollowsSectionEnd(const RecordNode* first);

// The extension's first and second flag words (0 without one).
std::uint32_t FieldDisplayFlags(const FieldGroup& g);
std::uint32_t FieldKindFlags(const FieldGroup& g);

constexpr std::uint16_t kFieldKeywords = 0x0200;
constexpr std::uint16_t kFieldStyleA = 0x4000;
constexpr std::uint16_t kFieldStyleB = 0x8000;
constexpr std::uint32_t kNativeCheck = 0x40000000;  // a native control, check style
constexpr std::uint32_t kNativeOther = 0x80000000;  // a native control

std::uint16_t FieldFlags(const FieldGroup& g);

// Writes the field's choices as a keyword record (0xFF8F), each marked '1'
// when the document's value (a comma-separated list) holds it. Choices
// from a formula are computed against `note`; a result that is not a text
// list is the one choice, the value itself. With `native` the record sits
// in a native control (hotspot, frame, control record). `work` is a block
// of kWorkBufferSize bytes. The failing status of a formula or a write;
// lib::kNoRoom for choices the block cannot hold (nothing written).
Status DrawKeywordChoices(OperationState* state, NoteHandle note, const FieldGroup& g, std::string_view value,
                          bool native, std::uint8_t* work);

// The control options of a colour or time-zone field (with `textControls`
// also of a text field with a size record); empty for any other field.
std::string FieldControlOptions(const FieldGroup& g, bool textControls);

// Writes the control of those options with the value text.
Status DrawFieldControl(OperationState* state, std::string_view value, const std::string& options);

}  // namespace vorta
