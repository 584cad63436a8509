// A table changed from an option string: its extension record, its begin
// record and its row-cycle time, rewritten from the table options.
#include <algorithm>
#include <cstring>
#include <span>
#include <string>

#include "foundation/base/le_bytes.h"
#include "foundation/elements/properties/option_value.h"
#include "foundation/elements/properties/option_readers.h"
#include "foundation/elements/properties/record_fields.h"
#include "foundation/elements/properties/record_signatures.h"
#include "platform/core/log.h"
#include "richtext/engine/tables/table_cases.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/tables/table_builder.h"
#include "richtext/engine/tables/table_builder_parts.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {

namespace {

constexpr std::uint32_t kExtensionCopy = 148;
constexpr std::uint32_t kExtensionSlack = 50;
constexpr std::uint32_t kTableExtensionFixed = 48;
constexpr std::uint32_t kTableBeginLength = 14;
constexpr char kRowCycle[] = "RowCycleMilliseconds=";

TabFontContext TabFont(OperationState* state, std::uint32_t* rgb) {
  TabFontContext tabFont;
  ItemBase* item = StateItem(state);
  tabFont.fonts = item != nullptr && item->state != nullptr ? &item->state->fontTable : nullptr;
  tabFont.specs = &state->fontSpec;
  tabFont.masks = &state->fontExtra;
  tabFont.currentRgb = rgb;
  return tabFont;
}

// The record copied into an owned block of `size` bytes (the frame then
// points at it) and the options applied there.
Status ApplyToCopy(ProcessorFrame& frame, OperationState* state, std::uint32_t size) {
  const std::uint8_t* old = frame.record;
  const std::uint32_t oldLength = frame.length;
  std::uint8_t* copy = AllocateFrameRecord(frame, size);
  if (copy == nullptr) return lib::kNoMemory;
  std::memcpy(copy, old, oldLength);
  std::uint32_t rgb = 0;
  const TabFontContext tabFont = TabFont(state, &rgb);
  // The parser's status gives way to the write's, as the record is kept
  // either way.
  ParseTableOptions(state->session, &tabFont, frame.signature, std::span<std::uint8_t>(copy, (size + 1u) & ~1u),
                    state->text1, 0);
  MarkItemModified(state);
  return 0;
}

// The extension's copy holds the longest name the options give; a name
// longer than any table takes is refused before anything changes.
Status ExtensionCopySize(const OperationState* state, std::uint32_t length, std::uint32_t* size) {
  *size = std::max(kExtensionCopy, length + kExtensionSlack);
  std::string name;
  if (!ReadWholeOption(state->text1, "TableName=", name)) return 0;
  if (name.size() > kTableNameMax) {
    LogMessage(0, "VORTA: Table name of %zu characters is longer than %zu. Operation failed!", name.size(),
               kTableNameMax);
    return lib::kRefused;
  }
  *size = std::max<std::uint32_t>(*size, kTableExtensionFixed + static_cast<std::uint32_t>(name.size()) + 2);
  return 0;
}

bool IsRowCycle(const RecordNode* node) { return node != nullptr && node->signature == SigTableTimer; }

}  // namespace

// chunk_member::kChangeTable: the table's records from the options in text1.
Status CaseChangeTable(ProcessorFrame& frame, OperationState* state) {
  const std::uint16_t sig = frame.signature;
  if (state->text1 == nullptr) return 0;
  if (sig == SigTableExtension) {
    std::uint32_t size = 0;
    if (Status s = ExtensionCopySize(state, frame.length, &size); s != 0) return s;
    if (Status s = ApplyToCopy(frame, state, size); s != 0) return s;
    frame.length = GetU16(frame.record, 2);
    return 0;
  }
  if (IsTableBeginSignature(sig)) {
    // The record keeps its own form (163 outermost, 207 nested) and length.
    const std::uint32_t length = frame.length;
    if (Status s = ApplyToCopy(frame, state, std::max(kTableBeginLength, length)); s != 0) return s;
    frame.length = length;
    return 0;
  }
  OptionReader opt(state->session, state->text1);
  if (sig == SigTableTimer && frame.length >= table_timer::kSize) {
    if (opt.Get(kRowCycle)) {
      PutU32(frame.record, table_timer::kInterval, static_cast<std::uint32_t>(opt.Whole()));
      MarkItemModified(state);
    }
    return 0;
  }
  if (IsTableEndSignature(sig)) {
    const RecordNode* previous = state->current != nullptr ? state->current->previous : nullptr;
    const RecordNode* second = previous != nullptr ? previous->previous : nullptr;
    if (previous == nullptr || IsRowCycle(previous) || second == nullptr || IsRowCycle(second)) return 0;
    if (!opt.Get(kRowCycle)) return 0;
    std::uint8_t cycle[table_timer::kSize] = {static_cast<std::uint8_t>(SigTableTimer), table_timer::kSize};
    PutU32(cycle, table_timer::kInterval, static_cast<std::uint32_t>(opt.Whole()));
    if (Status s = AppendRecord(cycle, SigTableTimer, table_timer::kSize, &state->writer); s != 0) return s;
    MarkItemModified(state);
  }
  return 0;
}

}  // namespace vorta
