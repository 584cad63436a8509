// Pieces the boundary steps share: the append mode, the text-run header,
// the paragraph records of the writer and the session's result channels.
#include <cstring>

#include "foundation/elements/fonts/fontspec.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/session.h"
#include "platform/core/log.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/walk/insert_steps.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/writer/record_writer.h"
#include "richtext/records/chain/core/signatures.h"
#include "script/classes/error_table.h"

namespace vorta {

// A run without a chunk counts as append-after, so steps can test the mode without checking for
// the chunk themselves.
std::uint32_t AppendModeOf(const OperationState* state) {
  return state->chunk != nullptr ? state->chunk->appendMode : kAppendAfter;
}

// The returned pointer refers to the item's own state or to the static default, so callers copy it
// before changing anything, as MakeTextHeader does. A first byte of 0 means that no text run
// header has been kept.
const std::uint8_t* TextRunTemplate(const OperationState* state) {
  const ItemBase* item = state->item;
  // The run resets the template to the default header at its start and
  // the walk keeps the last text run's header in it.
  if (item == nullptr || item->state == nullptr || item->state->lastTextRun[0] == 0) return kDefaultTextRunHeader;
  return item->state->lastTextRun;
}

bool PermanentPenOn(const OperationState* state) {
  if (state->item == nullptr) return false;
  return static_cast<const KeldoRTItem*>(state->item)->permanentPen != 0;
}

// Copies the template first and applies the run's font specification to the copy, so the item's
// kept header stays as it was. The font id sits at byte 4 of the header and is read, changed and
// written back there.
TextHeader MakeTextHeader(const OperationState* state, bool applyFont) {
  TextHeader header;
  std::memcpy(header.bytes, TextRunTemplate(state), sizeof header.bytes);
  if (applyFont) {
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

// The paragraph record is two bytes long: the low byte of its signature, then its length, 2.
Status WriteParagraphStart(OperationState* state) {
  static constexpr std::uint8_t kParagraph[2] = {static_cast<std::uint8_t>(SigParagraph), 2};
  return WriteRecord(state, kParagraph, SigParagraph, 2);
}

// Fills the writer's own reference in place. A nonzero id therefore stays there for later
// references, and an id of 0 repeats the one set before.
Status WritePabReference(OperationState* state, std::uint16_t id) {
  std::uint8_t* reference = state->writer.currentPabReference;
  reference[0] = static_cast<std::uint8_t>(SigPabReference);
  reference[1] = 4;
  if (id != 0) PutU16(reference, 2, id);
  return WriteRecord(state, reference, SigPabReference, 4);
}

// Writes the writer's current paragraph definition if one is pending, and does nothing otherwise.
// The pending mark is cleared only after a successful write, so after a failure the definition is
// still due.
Status WriteCurrentPab(OperationState* state) {
  if (state->pabPending != 1) return 0;
  const std::uint8_t* pab = state->writer.currentPab;
  std::uint16_t length = GetU16(pab, 2);
  // A length word of 0, or one beyond the memory held for the definition, is replaced by the full
  // memory size, so the write never reads past that memory.
  if (length == 0 || length > kPabMemorySize) length = kPabMemorySize;
  const Status status = WriteRecord(state, pab, SigPabDefinition, length);
  if (status == 0) state->pabPending = 0;
  return status;
}

Status WriteEmptyTextRun(OperationState* state) {
  return AppendTextRun("", 0, TextRunTemplate(state), &state->writer);
}

// The marker is eight bytes: the signature word, a length word of 8 and four zero bytes.
Status WritePassThroughMarker(OperationState* state, std::uint16_t signature) {
  std::uint8_t marker[8] = {};
  PutU16(marker, 0, signature);
  PutU16(marker, 2, 8);
  return WriteRecord(state, marker, signature, 8);
}

// Allocates a zeroed block that lives as long as this object. A failed allocation does not throw;
// it shows as a null data pointer, which callers test before they fill the record.
RecordBlock::RecordBlock(KeldoSession* session, std::uint32_t size) : session_(session) {
  block_ = KeldoAllocateSmallBlock(session, __LINE__, "rtinsert", size, 1);
  if (block_ != nullptr && block_->data != nullptr) {
    data_ = static_cast<std::uint8_t*>(block_->data);
    std::memset(data_, 0, size);
  }
}

RecordBlock::~RecordBlock() {
  // Tests the block and not the data pointer, so a block that came back without data is released
  // too.
  if (block_ != nullptr) KeldoReleaseBlock(session_, block_);
}

// The layout is the signature at 0, the record length at 2, the text length at 4, zeros from 6 to
// 11 and the text from byte 12, without its NUL.
Status WriteAltTextRecord(OperationState* state, const char* text) {
  constexpr std::uint32_t kFixed = 12;
  // A picture has one alternate text, in one record that the reader takes
  // whole: a longer text cannot be stored, so it is refused, never cut.
  constexpr std::uint32_t kMaxAltText = kMaxMemoryRecord - kFixed;
  const std::size_t textLength = std::strlen(text);
  if (textLength > kMaxAltText) {
    LogMessage(0, "%s: Alternate text of %lu bytes is longer than %lu and is not written",
               state->session != nullptr ? state->session->productName : "Vorta",
               static_cast<unsigned long>(textLength), static_cast<unsigned long>(kMaxAltText));
    // The writer's error code is set next to the returned status, so the reason for the refusal
    // stays with the run.
    state->writer.errorCode = script_error::kStructuralIntegrity;
    return lib::kRefused;
  }
  const auto length = static_cast<std::uint32_t>(textLength + kFixed);
  // The block is rounded up to an even size while the record keeps its exact length: 5 characters
  // give a length of 17 in a block of 18 bytes, whose last byte is zero.
  RecordBlock block(state->session, (length + 1u) & ~1u);
  if (block.data() == nullptr) return lib::kNoMemory;
  std::uint8_t* record = block.data();
  PutU16(record, 0, SigAltText);
  PutU16(record, 2, static_cast<std::uint16_t>(length));
  PutU16(record, 4, static_cast<std::uint16_t>(textLength));
  std::memcpy(record + kFixed, text, textLength);
  return WriteRecord(state, record, SigAltText, length);
}

}  // namespace vorta
