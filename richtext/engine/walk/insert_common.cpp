// Pieces the boundary steps share: the append mode, the text-run header,
// the paragraph records of the writer and the session's result channels,
// the hide-formula, alternate-text and caption records, the copied row.
#include <cstring>

#include "foundation/elements/fonts/fontspec.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/session.h"
#include "foundation/base/options.h"
#include "foundation/base/session_channels.h"
#include "foundation/elements/colors/palette_table.h"
#include "foundation/elements/properties/option_readers.h"
#include "platform/text/ascii_case.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/records/record_layout.h"
#include "richtext/engine/walk/body_insert.h"
#include "platform/core/log.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/walk/insert_steps.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/writer/record_writer.h"
#include "richtext/records/chain/core/signatures.h"
#include "script/classes/error_table.h"

namespace vorta {

// Builds the records that boundary steps write and hands them to the run's writer, passing its
// status back. Records of variable size are built in a RecordBlock, which starts as zeros and is
// released on every return, so fields not set here are zero. Text runs start from the header kept
// in the item's state, and paragraph records from the writer's own buffers. CopyRow instead
// inserts records of an existing body. With no chunk the append mode is kAppendAfter, so
// RunBoundary runs element steps at the target's end.
std::uint32_t AppendModeOf(const OperationState* state) {
  return state->chunk != nullptr ? state->chunk->appendMode : kAppendAfter;
}

// A zero first byte counts as no header kept. The pointer may lead into the item's state, so a
// caller that wants to alter the header works on a copy, as MakeTextHeader does.
const std::uint8_t* TextRunTemplate(const OperationState* state) {
  const ItemBase* item = state->item;
  // The run resets the template to the default header at its start and
  // the walk keeps the last text run's header in it.
  if (item == nullptr || item->state == nullptr || item->state->lastTextRun[0] == 0) return kDefaultTextRunHeader;
  return item->state->lastTextRun;
}

// False without an item. The cast is unchecked, so an item present here must be a KeldoRTItem.
bool PermanentPenOn(const OperationState* state) {
  if (state->item == nullptr) return false;
  return static_cast<const KeldoRTItem*>(state->item)->permanentPen != 0;
}

TextHeader MakeTextHeader(const OperationState* state, bool applyFont) {
  TextHeader header;
  std::memcpy(header.bytes, TextRunTemplate(state), sizeof header.bytes);
  if (applyFont) {
    // The font id fills the last four of the header's eight bytes. It is read out, merged with the
    // first font specification of the run and written back, in the copy only.
    FontId font = ReadFontId(header.bytes + 4);
    ApplyFontSpec(font, &header.rgb, &header.effect, state->fontSpec[0], state->fontExtra[0]);
    WriteFontId(header.bytes + 4, font);
  }
  return header;
}

Status WriteRecord(OperationState* state, const std::uint8_t* record, std::uint16_t signature,
                   std::uint32_t length) {
  return AppendRecord(record, signature, length, &state->writer);
}

Status WriteParagraphStart(OperationState* state) {
  // Short record form: the low byte of the signature, then the total length, 2, in one byte. The
  // reference below has the same head with length 4.
  static constexpr std::uint8_t kParagraph[2] = {static_cast<std::uint8_t>(SigParagraph), 2};
  return WriteRecord(state, kParagraph, SigParagraph, 2);
}

Status WritePabReference(OperationState* state, std::uint16_t id) {
  std::uint8_t* reference = state->writer.currentPabReference;
  reference[0] = static_cast<std::uint8_t>(SigPabReference);
  reference[1] = 4;
  // The buffer belongs to the writer, so an id set here stays for later calls. After a call with
  // 5, a call with 0 writes 5 again unless the buffer was changed in between.
  if (id != 0) PutU16(reference, 2, id);
  return WriteRecord(state, reference, SigPabReference, 4);
}

Status WriteCurrentPab(OperationState* state) {
  if (state->pabPending != 1) return 0;
  const std::uint8_t* pab = state->writer.currentPab;
  std::uint16_t length = GetU16(pab, 2);
  // A length of 0 or above kPabMemorySize cannot be used as it stands; the full memory size is
  // written instead.
  if (length == 0 || length > kPabMemorySize) length = kPabMemorySize;
  const Status status = WriteRecord(state, pab, SigPabDefinition, length);
  // Cleared only after a successful write, so a failed definition stays pending.
  if (status == 0) state->pabPending = 0;
  return status;
}

Status WriteEmptyTextRun(OperationState* state) {
  return AppendTextRun("", 0, TextRunTemplate(state), &state->writer);
}

Status WritePassThroughMarker(OperationState* state, std::uint16_t signature) {
  // The signature word, the length word 8 and four zero bytes.
  std::uint8_t marker[8] = {};
  PutU16(marker, 0, signature);
  PutU16(marker, 2, 8);
  return WriteRecord(state, marker, signature, 8);
}

RecordBlock::RecordBlock(KeldoSession* session, std::uint32_t size) : session_(session) {
  block_ = KeldoAllocateSmallBlock(session, __LINE__, "rtinsert", size, 1);
  // A block can exist without data: data() is then null, yet the destructor still releases the
  // block.
  if (block_ != nullptr && block_->data != nullptr) {
    data_ = static_cast<std::uint8_t*>(block_->data);
    std::memset(data_, 0, size);
  }
}

RecordBlock::~RecordBlock() {
  if (block_ != nullptr) KeldoReleaseBlock(session_, block_);
}

Status WriteAltTextRecord(OperationState* state, const char* text) {
  constexpr std::uint32_t kFixed = 12;
  // A picture has one alternate text, in one record that the reader takes
  // whole: a longer text cannot be stored, so it is refused, never cut.
  constexpr std::uint32_t kMaxAltText = kMaxMemoryRecord - kFixed;
  const std::size_t textLength = std::strlen(text);
  // A text of exactly kMaxAltText bytes still passes; with the 12 fixed bytes it fills
  // kMaxMemoryRecord.
  if (textLength > kMaxAltText) {
    LogMessage(0, "%s: Alternate text of %lu bytes is longer than %lu and is not written",
               state->session != nullptr ? state->session->productName : "Vorta",
               static_cast<unsigned long>(textLength), static_cast<unsigned long>(kMaxAltText));
    // The writer's error code is set beside the returned status, so the refusal is recorded in
    // both places.
    state->writer.errorCode = script_error::kStructuralIntegrity;
    return lib::kRefused;
  }
  const auto length = static_cast<std::uint32_t>(textLength + kFixed);
  // The block is rounded up to even, the record's length is not: a text of 5 bytes gives length 17
  // in a block of 18 bytes, the last one zero.
  RecordBlock block(state->session, (length + 1u) & ~1u);
  if (block.data() == nullptr) return lib::kNoMemory;
  std::uint8_t* record = block.data();
  PutU16(record, 0, SigAltText);
  PutU16(record, 2, static_cast<std::uint16_t>(length));
  PutU16(record, 4, static_cast<std::uint16_t>(textLength));
  std::memcpy(record + kFixed, text, textLength);
  return WriteRecord(state, record, SigAltText, length);
}

Status WriteHideFormulaRecord(OperationState* state, std::uint16_t pabId) {
  KeldoSession* session = state->session;
  const std::span<const std::uint8_t> formula = ConversionBytes(session);
  const auto formulaLength = static_cast<std::uint32_t>(formula.size());
  // Here the rounding is part of the record's length, so an odd total counts its zero pad byte.
  const std::uint32_t length = (formulaLength + kHideFormulaFixed + 1u) & ~1u;
  RecordBlock block(session, length);
  if (block.data() == nullptr) return lib::kNoMemory;
  std::uint8_t* record = block.data();
  PutU16(record, 0, SigPabHideFormula);
  PutU16(record, 2, static_cast<std::uint16_t>(length));
  PutU16(record, 4, pabId);
  std::memcpy(record + kHideFormulaFixed, formula.data(), formulaLength);
  return WriteRecord(state, record, SigPabHideFormula, length);
}

Status ApplyCaptionOptions(OperationState* state, const char* options, std::uint8_t* record, bool* changed) {
  char value[kOptionValueMax + 1] = {};
  if (GetOption(options, "CaptionPosition=", value) != 0) {
    // Only the start of the value is compared, ignoring case. Another value leaves the position
    // byte alone but still reports a change.
    if (AsciiStartsWithNoCase(value, "Center")) record[6] = 1;
    else if (AsciiStartsWithNoCase(value, "Bottom")) record[6] = 0;
    *changed = true;
  }
  // Cleared so that nothing of the position's text is left for the font lookup.
  value[0] = '\0';
  if (GetOption(options, "CaptionFont=", value) == 0) return 0;
  const FontTable* fonts =
      state->item != nullptr && state->item->state != nullptr ? &state->item->state->fontTable : nullptr;
  // The parsed font goes into the run's own fontSpec and fontExtra, replacing what they held. If
  // parsing fails, a position set above stays in the record.
  const Status parsed = ParseFontSpec(value, nullptr, fonts, state->fontSpec, state->fontExtra);
  if (parsed != 0) return parsed;
  FontId font = ReadFontId(record + 8);
  std::uint32_t rgb = 0;
  ApplyFontSpec(font, &rgb, nullptr, state->fontSpec[0], state->fontExtra[0]);
  // A font with a palette colour below 16 and no RGB value takes its RGB from the palette, so the
  // bytes below agree with the font id.
  if (font.color < 16 && rgb == 0) rgb = kColorPalette[font.color];
  WriteFontId(record + 8, font);
  PutU16(record, 12, 1);
  // Lowest byte first: 0x123456 is stored as 56 34 12 00.
  record[14] = static_cast<std::uint8_t>(rgb);
  record[15] = static_cast<std::uint8_t>(rgb >> 8);
  record[16] = static_cast<std::uint8_t>(rgb >> 16);
  record[17] = 0;
  *changed = true;
  return 0;
}

Status WriteCaption(OperationState* state, const char* options, const char* caption) {
  const std::size_t textLength = std::strlen(caption);
  const auto length = static_cast<std::uint32_t>(textLength + kCaptionFixed);
  RecordBlock block(state->session, (length + 1u) & ~1u);
  if (block.data() == nullptr) return lib::kNoMemory;
  std::uint8_t* record = block.data();
  PutU16(record, 0, SigCaption);
  PutU16(record, 2, static_cast<std::uint16_t>(length));
  PutU16(record, 4, static_cast<std::uint16_t>(textLength));
  // The default font comes first, since ApplyCaptionOptions reads it from the record and merges
  // CaptionFont= into it. The word at 12 likewise stays 8 unless that option sets it to 1.
  WriteFontId(record + 8, FontId{0, 0, 0, 10});
  PutU16(record, 12, 8);
  bool given = false;
  if (const Status parsed = ApplyCaptionOptions(state, options, record, &given); parsed != 0) return parsed;
  std::memcpy(record + kCaptionFixed, caption, textLength);
  return WriteRecord(state, record, SigCaption, length);
}

Status CopyRow(OperationState* state) {
  const ChunkSessionState* handOver = ChunkSessionOf(state->session);
  if (handOver == nullptr) return lib::kNoMemory;
  state->rangeFirst = handOver->foundTarget[0];
  state->rangeLast = handOver->foundTarget[1];
  // The insertion works on the same state, so the walk's number and node are saved and put back,
  // also when it fails. The range set above is not put back.
  const std::uint32_t recordNumber = state->recordNumber;
  RecordNode* const current = state->current;
  const Status status = InsertBodyFromNote(state->chunk, state, 0);
  state->recordNumber = recordNumber;
  state->current = current;
  return status;
}

}  // namespace vorta
