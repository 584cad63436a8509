// Boundary work that adds records around a target: cell colours, row
// labels and copied rows, link and section hotspots, sorted units, HTML
// attributes of tables and cells, image maps and the attribute records of
// pictures and layers.
#include <cstring>

#include "foundation/elements/names/element_kinds.h"
#include "foundation/elements/fonts/fontspec.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/memory.h"
#include "foundation/elements/properties/option_readers.h"
#include "foundation/base/options.h"
#include "foundation/elements/colors/palette_table.h"
#include "platform/text/ascii_case.h"
#include "richtext/engine/walk/body_insert.h"
#include "richtext/engine/builders/build_image_map.h"
#include "richtext/engine/walk/build_link.h"
#include "richtext/engine/builders/build_section.h"
#include "richtext/engine/builders/popup_text.h"
#include "foundation/base/session.h"
#include "foundation/base/session_channels.h"
#include "foundation/base/text.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/insert/boundary_steps.h"
#include "richtext/engine/walk/insert_steps.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/records/record_layout.h"
#include "richtext/engine/walk/sort_placement.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {

namespace {

// The length in bytes of the zeroed table extension record; it also goes into the record's own
// length word.
constexpr std::uint32_t kTableExtensionLength = 48;
constexpr std::uint32_t kGraphicKindOld = 4;

// Gives 0 when the run has no chunk, and KindIs compares that 0 like a real kind.
std::uint16_t ChunkKind(const OperationState* state) { return state->chunk != nullptr ? state->chunk->targetType : 0; }
bool KindIs(const OperationState* state, ElementKind kind) { return ChunkKind(state) == static_cast<std::uint16_t>(kind); }


}  // namespace

namespace {

// An HTML attribute record from the options' keys of one prefix.
Status WriteHtmlAttributes(OperationState* state, const char* prefix, const char* options) {
  // The block arrives zeroed, so attributes that the options do not name stay zero. The record
  // starts with the length of its fixed part alone, and the length written at the end is read back
  // from offset 2 after the option reader has run.
  RecordBlock block(state->session, kMaxAppendRecord);
  if (block.data() == nullptr) return lib::kNoMemory;
  std::uint8_t* record = block.data();
  PutU16(record, 0, SigHtmlAttributes);
  PutU16(record, 2, static_cast<std::uint16_t>(kHtmlAttributesFixed));
  ReadHtmlAttributeOptions(state->session, std::span<std::uint8_t>(record, kMaxAppendRecord), prefix, options);
  return WriteRecord(state, record, SigHtmlAttributes, GetU16(record, 2));
}

// Appends what a picture still lacks when the walk reaches its end: alternate text, caption, HTML
// attributes, border, and the end of an open picture group. A handled flag that is already set
// skips its piece, so a record the picture already has is not written twice. The first failing
// write ends the work and its status is returned.
Status CompleteGraphic(OperationState* state, const char* options) {
  HandledFlags& handled = state->handledFlags;
  char value[kOptionValueMax + 1] = {};
  Status status = 0;
  bool wrote = false;
  if (handled.graphicAltText == 0 && GetOption(options, "AltText=", value) != 0) {
    status = WriteAltTextRecord(state, value);
    if (status != 0) return status;
    wrote = true;
  }
  // The buffer may still hold the alternate text, and the caption test below looks at its first
  // character as well as at the result of GetOption.
  value[0] = '\0';
  if (handled.graphicCaption == 0 && GetOption(options, "Caption=", value) != 0 && value[0] != '\0') {
    status = WriteCaption(state, options, value);
    if (status != 0) return status;
    wrote = true;
  }
  // Only the presence of the key word is tested here, in any letter case; the values are read by
  // WriteHtmlAttributes under the "Graphic" prefix.
  if (handled.graphicHtml == 0 && StrFindNoCase(options, "GraphicHTML") != nullptr) {
    status = WriteHtmlAttributes(state, "Graphic", options);
    if (status != 0) return status;
    handled.graphicHtml = 1;
    wrote = true;
  }
  // A picture without a border record gets one from the options (an empty
  // border when they name none).
  if (handled.graphicBorder == 0) {
    std::uint8_t border[kBorderLength] = {};
    PutU16(border, 0, SigBorder);
    PutU16(border, 2, kBorderLength);
    ParseBorderOptions(state->session, SigBorder, std::span<std::uint8_t>(border, kBorderLength), options, 1);
    status = WriteRecord(state, border, SigBorder, kBorderLength);
    if (status != 0) return status;
    handled.graphicBorder = 1;
    wrote = true;
  }
  // The end record has to come last, because the records appended above belong inside the picture
  // group. Clearing the flag keeps a later call from closing the group a second time.
  if (state->pictureGroupOpen != 0) {
    status = AppendEndRecord(SigPicture, kGroupVersion, &state->writer);
    if (status != 0) return status;
    state->pictureGroupOpen = 0;
    wrote = true;
  }
  // The item counts as modified only when at least one record was appended; a picture that lacked
  // nothing leaves it as it was.
  if (wrote) MarkItemModified(state);
  return 0;
}

}  // namespace

// Clears the done flag at the start of a target, so that CellColorAfter appends one colour record
// for each target and not one for the whole run.
Status CellColorBefore(const BoundaryAt&, OperationState* state) {
  state->targetDone = 0;
  return 0;
}

// Appends the cell colour that was left in the chunk session. The flag is set only after the
// append succeeded, so further calls at the same target write nothing more.
Status CellColorAfter(const BoundaryAt&, OperationState* state) {
  if (state->targetDone != 0) return 0;
  const ChunkSessionState* color = ChunkSessionOf(state->session);
  if (color == nullptr) return lib::kNoMemory;
  const Status status =
      AppendColorRecord(static_cast<std::uint8_t>(SigCellColor), color->cellColorRgb, color->cellColorFlags,
                        &state->writer);
  if (status != 0) return status;
  state->targetDone = 1;
  MarkItemModified(state);
  return 0;
}

// Remembers the table depth at which the target starts. A depth below zero is stored as 0, since
// the unsigned field would turn -1 into 4294967295.
Status RowLabelBefore(const BoundaryAt&, OperationState* state) {
  state->rowTableDepth = static_cast<std::uint32_t>(state->tableDepth() > 0 ? state->tableDepth() : 0);
  return 0;
}

// Appends the label in text1 as a name record, once per target. Without a text the length is
// forced to 0 whatever arg2 holds, so the null pointer goes with an empty name.
Status RowLabelAfter(const BoundaryAt&, OperationState* state) {
  if (state->targetDone != 0) return 0;
  const auto length = static_cast<std::uint16_t>(state->text1 != nullptr ? state->arg2 : 0);
  const Status status = AppendNameRecord(0, state->text1, length, &state->writer);
  if (status != 0) return status;
  state->targetDone = 1;
  MarkItemModified(state);
  return 0;
}

// Works out the table level whose rows are copied and keeps it in rowTableDepth for
// AppendRowAfter. A row inside a table at depth 2 gives level 2. When the target is the table
// itself, the level is one less, 1 at the same depth, because the row that holds the table is
// meant.
Status AppendRowBefore(const BoundaryAt&, OperationState* state) {
  const std::int32_t depth = state->tableDepth();
  std::int32_t level = depth;
  if (KindIs(state, ElementKind::Table)) level = depth < 1 ? 0 : depth - 1;
  state->rowTableDepth = static_cast<std::uint32_t>(level < 0 ? 0 : level);
  // In insert-before mode the copy is made here, ahead of the target, but only when the level is
  // the current depth. With a table target at depth 1 or deeper the two differ and nothing is
  // copied at this point.
  if (AppendModeOf(state) == kInsertBefore && level == depth) return CopyRow(state);
  return 0;
}

// Copies the row behind the target in append-after mode, once, when the walk is back at the level
// that AppendRowBefore stored. AppendRowBefore must therefore have run for the same target.
Status AppendRowAfter(const BoundaryAt& at, OperationState* state) {
  if (AppendModeOf(state) != kAppendAfter || state->targetDone != 0) return 0;
  const auto depth = static_cast<std::int64_t>(state->tableDepth());
  const auto level = static_cast<std::int64_t>(state->rowTableDepth);
  const bool tableEnd = IsTableEndSignature(at.signature);
  // At a table end the depth is compared as one lower than the stored level: level 1 matches depth
  // 0 there, while at any other record level 1 needs depth 1. The 64-bit values keep the sum and
  // the signed comparison exact.
  if ((tableEnd && level == depth + 1) || (!tableEnd && level == depth)) {
    const Status status = CopyRow(state);
    if (status != 0) return status;
    state->targetDone = 1;
  }
  return 0;
}

// Opens the link hotspot in front of the target. MakeLinkAfter appends the matching end, so the
// two steps have to be used as a pair around the same target.
Status MakeLinkBefore(const BoundaryAt&, OperationState* state) {
  return BeginDocLinkHotspot(state->text1, state->arg1, state, 1);
}

Status MakeLinkAfter(const BoundaryAt&, OperationState* state) { return AppendHotspotEnd(state, SigHotspotEnd3, 0); }

// Builds the section's opening records in front of the target. If the record before the target is
// not a text run, an empty run is written first, so the section's records follow a text run. A
// target with no record before it gets no such run.
Status MakeSectionBefore(const BoundaryAt&, OperationState* state) {
  const RecordNode* previous = state->current != nullptr ? state->current->previous : nullptr;
  if (previous != nullptr && !IsTextRunSignature(previous->signature)) {
    const Status status = WriteEmptyTextRun(state);
    if (status != 0) return status;
  }
  return BuildSectionRecords(state, nullptr, 0);
}

// Ends the section's hotspot and then starts a new paragraph with its style reference and an empty
// text run, so that what follows the section has a paragraph of its own. The order matters, as
// each record applies to those after it, and the first failure stops the rest.
Status MakeSectionAfter(const BoundaryAt&, OperationState* state) {
  Status status = AppendHotspotEnd(state, SigHotspotEnd3, 0);
  if (status == 0) status = WriteParagraphStart(state);
  if (status == 0) status = WritePabReference(state);
  if (status == 0) status = WriteEmptyTextRun(state);
  return status;
}

// Puts the next sorted unit in the place of the current target. The entry's position and end
// become the range that InsertBodyFromNote copies from the chunk in extra. Once the entries are
// used up, or when there are none, the step does nothing and succeeds.
Status SortPlacementBefore(const BoundaryAt&, OperationState* state) {
  if (state->entryIndex >= state->entryCount || state->entries == nullptr) return 0;
  SortEntry& entry = state->entries[state->entryIndex];
  state->rangeFirst = entry.position;
  state->rangeLast = entry.end;
  // The insertion below moves the walk's place. Both values are saved before it and put back
  // before its status is looked at, so a failed insertion also leaves the walk where it was.
  const std::uint32_t recordNumber = state->recordNumber;
  RecordNode* const current = state->current;
  PrefetchSortedUnit(state, state->entryIndex + 1u);
  const Status status = InsertBodyFromNote(static_cast<KeldoRTChunk*>(state->extra), state, 0);
  state->recordNumber = recordNumber;
  state->current = current;
  if (status != 0) return status;
  // A target that does not begin where the collected unit began may end
  // anywhere: each of its records is matched.
  if (entry.placeFirst != recordNumber) entry.placeLast = 0;
  // Reached only after a successful insertion, so a failed unit is not counted as placed. The next
  // target takes the following entry.
  ++state->entryIndex;
  MarkItemModified(state);
  return 0;
}

// Acts only for a table target, and only at its table extension record; at every other boundary it
// returns 0 without output.
Status SetHtmlValueBefore(const BoundaryAt& at, OperationState* state) {
  if (!KindIs(state, ElementKind::Table) || at.signature != SigTableExtension) return 0;
  const Status status = AppendBeginRecord(SigTableExtension, kGroupVersion, &state->writer);
  if (status != 0) return status;
  // The processor fills this extension record for the table begin.
  std::uint8_t* prepared = ReserveConversionBytes(state->session, kTableExtensionLength);
  std::memset(prepared, 0, kTableExtensionLength);
  PutU16(prepared, 0, SigTableExtension);
  PutU16(prepared, 2, kTableExtensionLength);
  return 0;
}

// Writes one HTML attribute value for a row or column target as a cell attribute record. A null
// text2 is written as an empty value.
Status SetHtmlValueAfter(const BoundaryAt&, OperationState* state) {
  if (state->targetDone != 0 || (state->arg2 != 0 && state->arg2 != 2)) return 0;
  if (!KindIs(state, ElementKind::Row) && !KindIs(state, ElementKind::Column)) return 0;
  const char* value = state->text2 != nullptr ? state->text2 : "";
  const std::size_t valueLength = std::strlen(value);
  // Checked before the sum is narrowed and the block allocated: a value that does not fit beside
  // the fixed part is refused, not cut.
  if (valueLength + kHtmlAttributesFixed > kMaxAppendRecord) return lib::kRefused;
  // Rounds the record up to an even length: a sum of 31 becomes 32, and 32 stays 32. The exact
  // value length is stored separately, so the zero pad byte is not taken for part of the value.
  const auto length = static_cast<std::uint32_t>((valueLength + kHtmlAttributesFixed + 1u) & ~std::size_t{1});
  RecordBlock block(state->session, length);
  if (block.data() == nullptr) return lib::kNoMemory;
  std::uint8_t* record = block.data();
  PutU16(record, 0, SigCellHtmlAttributes);
  PutU16(record, 2, static_cast<std::uint16_t>(length));
  // The fixed part holds one 16-bit length per attribute from offset 4 on. Attribute index 2 puts
  // its length at 4 + 2 * 2 = 8, and the other lengths stay 0 because the block was zeroed.
  PutU16(record, 4 + 2 * HtmlAttributeIndex(state->arg1), static_cast<std::uint16_t>(valueLength));
  std::memcpy(record + kHtmlAttributesFixed, value, valueLength);
  const Status status = WriteRecord(state, record, SigCellHtmlAttributes, length);
  if (status == 0) MarkItemModified(state);
  return status;
}

// Adds the image map records after the target once. The done flag is set only on success.
Status SetImageHotspotAfter(const BoundaryAt&, OperationState* state) {
  if (state->targetDone != 0) return 0;
  const Status status =
      BuildImageMapRecords(state->text2, nullptr, nullptr, nullptr, nullptr, 1, 1, state->text1, state);
  if (status == 0) state->targetDone = 1;
  return status;
}

// Handles the end of a picture or a layer, chosen by arg1. Both graphic kinds go through
// CompleteGraphic; a layer gets its HTML attribute record only if it has none yet and the options
// mention LayerHTML. Other kinds pass through unchanged.
Status SetTargetPropertiesAfter(const BoundaryAt&, OperationState* state) {
  const char* options = state->text1 != nullptr ? state->text1 : "";
  if (state->arg1 == kGraphicKind || state->arg1 == kGraphicKindOld) return CompleteGraphic(state, options);
  if (state->arg1 == kLayerKind && state->handledFlags.layerHtml == 0 &&
      StrFindNoCase(options, "LayerHTML") != nullptr) {
    const Status status = WriteHtmlAttributes(state, "Layer", options);
    if (status != 0) return status;
    state->handledFlags.layerHtml = 1;
    MarkItemModified(state);
  }
  return 0;
}

}  // namespace vorta
