// Elements made of text and paragraph records: text (with its pass-through
// markers and colour group), line breaks and tabs, named anchors, page
// breaks and new paragraphs.
#include <algorithm>
#include <cstring>

#include "foundation/base/le_bytes.h"
#include "foundation/base/memory.h"
#include "foundation/base/session.h"
#include "foundation/base/session_channels.h"
#include "richtext/engine/walk/build_common.h"
#include "richtext/engine/insert/boundary_steps.h"
#include "richtext/engine/walk/insert_steps.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/records/record_layout.h"
#include "richtext/records/scan/chunk_definition.h"
#include "richtext/records/para/pab_definition.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {

namespace {

// An end record answers with the signature of the construct it closes, taken from its bytes by
// GroupSignatureOf. Any other record answers 0, so the switches below act on end records only.
std::uint16_t EndConstruct(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length) {
  return signature == SigEnd ? GroupSignatureOf(record, length) : 0;
}

bool IsTableBegin(std::uint16_t sig) { return sig == SigTableBegin || sig == SigTableBegin2; }

// Records after which appended text needs no paragraph context of its own:
// it continues their paragraph or cell.
bool ContinuesParagraph(const RecordNode* node) {
  const std::uint16_t sig = node->signature;
  if (IsTextRunSignature(sig) || IsTableCellSignature(sig) || sig == SigTableEnd || sig == SigTableEnd2 ||
      sig == SigHotspotBegin || sig == SigHotspotBeginOld || sig == SigHotspotEnd2 || sig == SigHotspotEnd3)
    return true;
  // An end record counts by what it closes. The end of a SigTableBegin group therefore continues
  // the paragraph, while a bare table begin record does not: text right after that one needs a
  // context of its own, and InsertTextStep also starts a paragraph there.
  switch (EndConstruct(node->data, sig, node->length)) {
    case SigTextRun:
    case SigTableBegin:
    case SigTableEnd:
    case SigHotspotBegin:
    case SigHotspotBeginOld:
    case SigHotspotEnd2:
    case SigHotspotEnd3:
      return true;
    default:
      return false;
  }
}

// Boundary records before which inserted text leaves the target's own
// paragraph context in force.
bool KeepsTargetParagraph(const BoundaryAt& at) {
  // This list is narrower than the one in ContinuesParagraph: table cells and table ends are
  // absent, so text placed before one of them is followed by a fresh paragraph context.
  const std::uint16_t sig = at.signature;
  if (IsTextRunSignature(sig) || sig == SigHotspotBegin || sig == SigHotspotBeginOld || sig == SigHotspotEnd2 ||
      sig == SigHotspotEnd3)
    return true;
  switch (EndConstruct(at.record, sig, at.length)) {
    case SigTextRun:
    case SigHotspotBegin:
    case SigHotspotBeginOld:
    case SigTableExtension:
    case SigTableBegin:
      return true;
    default:
      return false;
  }
}

// The record before which text appended after the target goes: the
// boundary record, or the one before it when the walk stopped inside a
// target whose next clause looks past the element.
const RecordNode* AppendPoint(OperationState* state) {
  // The result is null when the walk has no current record, or when the step back finds no record
  // before the current one. InsertTextStep then writes the text without any context.
  const RecordNode* node = state->current;
  if (node == nullptr) return nullptr;
  const ElementSpecClause* next = state->nextClause();
  if (state->inTarget() != 0 && next != nullptr &&
      (next->relation == ClauseRelation::Inside || next->relation == ClauseRelation::Outside ||
       next->relation == ClauseRelation::Before)) {
    return node->previous;
  }
  return node;
}

// The order is fixed: the optional paragraph start, then the current definition, then the
// reference to it. The first nonzero status skips the remaining writes and is returned.
Status WriteParagraphContext(OperationState* state, bool paragraphStart) {
  Status status = paragraphStart ? WriteParagraphStart(state) : 0;
  if (status == 0) status = WriteCurrentPab(state);
  if (status == 0) status = WritePabReference(state);
  return status;
}

bool FontSpecGiven(const OperationState* state) { return state->text2 != nullptr && state->text2[0] != '\0'; }

// The compiled hide formula the method left in the session, if any.
bool HideFormulaGiven(const KeldoSession* session) { return session != nullptr && !ConversionBytes(session).empty(); }

}  // namespace

Status InsertTextStep(const BoundaryAt& at, OperationState* state) {
  const TextHeader header = MakeTextHeader(state, PermanentPenOn(state) || FontSpecGiven(state));
  // A null text becomes an empty string of length 0, whatever arg2 holds. The run is still
  // appended, so the header reaches the output even without characters.
  const char* text = state->text1 != nullptr ? state->text1 : "";
  const std::uint32_t length = state->text1 != nullptr ? state->arg2 : 0;
  Status status = 0;
  // Text after the target gets its context first. Behind a table begin record that is paragraph
  // start, definition, reference, text; behind another record that does not continue a paragraph,
  // the start is left out.
  if (!at.before) {
    const RecordNode* point = AppendPoint(state);
    if (point != nullptr && !ContinuesParagraph(point)) {
      status = WriteParagraphContext(state, IsTableBegin(point->signature));
      if (status != 0) return status;
    }
  }
  // Only pass-through text is marked: the renderer copies what the markers
  // enclose raw, so plain text between them would reach HTML unescaped.
  const bool passThrough = state->arg3 != 0;
  bool markerOpened = false;
  // A nonzero passThroughHtmlOpen means that markers already enclose the output, so no second pair
  // is written. markerOpened remembers that this call wrote the begin marker and has to write the
  // end marker too.
  if (passThrough && length != 0 && state->writer.passThroughHtmlOpen == 0) {
    status = WritePassThroughMarker(state, SigHtmlBegin);
    if (status != 0) return status;
    state->writer.passThroughHtmlOpen = 1;
    markerOpened = true;
  }
  // A plain text run is enough while both rgb and effect are 0. One nonzero value is enough to
  // choose the coloured form, which carries both along with the group version.
  const bool trueColor = header.rgb != 0 || header.effect != 0;
  status = trueColor ? AppendColoredText(text, length, header.bytes, TextColor{header.rgb, header.effect, kGroupVersion},
                                         &state->writer)
                     : AppendTextRun(text, length, header.bytes, &state->writer);
  if (status != 0) return status;
  // Text before the target gets the context behind it, so that the target's records still follow a
  // paragraph definition and reference of their own. At a table edge a paragraph start comes
  // first.
  if (at.before && !KeepsTargetParagraph(at)) {
    const std::uint16_t sig = at.signature;
    const bool tableEdge = IsTableBegin(sig) || sig == SigTableEnd || sig == SigTableEnd2;
    status = WriteParagraphContext(state, tableEdge);
    if (status != 0) return status;
  }
  if (markerOpened) {
    status = WritePassThroughMarker(state, SigHtmlEnd);
    if (status != 0) return status;
    state->writer.passThroughHtmlOpen = 0;
  }
  return 0;
}

Status InsertLineBreaksStep(const BoundaryAt&, OperationState* state) {
  const bool newLines = state->opCode == op::kAppendNewLines;
  // The cap keeps the run inside the local buffer. A larger request is shortened to kMaxLineBreaks
  // without an error.
  const std::uint32_t count = std::min<std::uint32_t>(state->arg1, kMaxLineBreaks);
  char text[kMaxLineBreaks];
  // The text run holds a line break as a zero byte and a tab as a tab character. The whole buffer
  // is filled, but only the first count bytes are appended.
  std::memset(text, newLines ? '\0' : '\t', sizeof text);
  const TextHeader header = MakeTextHeader(state, PermanentPenOn(state));
  Status status = AppendTextRun(text, count, header.bytes, &state->writer);
  // With arg1 at 3 (within the cap) and arg2 nonzero, the output is a run of three breaks, a
  // paragraph start and a paragraph reference. Tabs ignore arg2.
  if (status == 0 && newLines && state->arg2 != 0) {
    status = WriteParagraphStart(state);
    if (status == 0) status = WritePabReference(state);
  }
  return status;
}

Status InsertAnchorStep(const BoundaryAt& at, OperationState* state) {
  const std::uint32_t nameLength = state->text1 != nullptr ? state->arg2 : 0;
  // The name has to fit behind the fixed part of the scratch record, or the copy below would run
  // past its end. Nothing has been written yet when the call is refused.
  if (nameLength > kScratchRecordSize - kAnchorFixed) return lib::kRefused;
  // The length is rounded up to an even number: a total of 11 gives 12, and 12 stays 12.
  const std::uint32_t length = (nameLength + kAnchorFixed + 1u) & ~1u;
  std::uint8_t* record = ScratchRecord(state);
  if (record == nullptr) return lib::kNoMemory;
  // Clearing the record first also leaves the padding byte of an odd total at zero. The name
  // length stored at offset 4 does not count that byte.
  std::memset(record, 0, length);
  PutU16(record, 0, SigAnchor);
  PutU16(record, 2, static_cast<std::uint16_t>(length));
  PutU16(record, 4, static_cast<std::uint16_t>(nameLength));
  if (nameLength != 0) std::memcpy(record + kAnchorFixed, state->text1, nameLength);
  Status status = 0;
  // The two orders mirror each other: on either side of the target, the empty text run lies
  // between the target and the anchor.
  if (at.before) {
    status = WriteRecord(state, record, SigAnchor, length);
    if (status == 0) status = WriteEmptyTextRun(state);
  } else {
    status = WriteEmptyTextRun(state);
    if (status == 0) status = WriteRecord(state, record, SigAnchor, length);
  }
  return status;
}

Status InsertPageBreakStep(const BoundaryAt&, OperationState* state) {
  Status status = WriteParagraphStart(state);
  if (status != 0) return status;
  std::uint8_t pab[kPabLengthFull] = {};
  // A free id of the whole chain: a run that resumes a saved walk has not
  // met the definitions before it.
  const std::uint16_t id = NextBuilderPabId(state);
  // The buffer starts as zeros, so fields not set here stay 0. The definition has to go out before
  // the reference that names its id.
  PutU16(pab, 0, SigPabDefinition);
  PutU16(pab, 2, kPabLengthFixed);
  PutU16(pab, 4, id);
  PutU16(pab, 14, kDefaultMargin);
  PutU16(pab, 18, kDefaultMargin);
  PutU16(pab, 22, kDefaultTabInterval);
  PutU16(pab, 62, pab_flag::PaginateBefore | pab_flag::Touched);
  status = WriteRecord(state, pab, SigPabDefinition, kPabLengthFixed);
  if (status == 0) status = WritePabReference(state, id);
  if (status == 0) status = WriteEmptyTextRun(state);
  // This second start ends the paragraph that carries the page break, so what follows does not
  // join it.
  if (status == 0) status = WriteParagraphStart(state);
  return status;
}

Status InsertParagraphStep(const BoundaryAt& at, OperationState* state) {
  const bool firstRecord = state->recordNumber == 1;
  Status status = 0;
  // Before the very first record there is no paragraph to end, so the start moves behind the new
  // paragraph: definition, reference, empty run, start. Everywhere else the start comes first and
  // none follows.
  if (!at.before || !firstRecord) {
    status = WriteParagraphStart(state);
    if (status != 0) return status;
  }
  // The new paragraph begins as a copy of the current one, takes the next id, and then has the
  // given settings laid over it. The current definition's bytes are not changed here.
  PabDefinition pab = PabFromBytes(state->writer.currentPab, kPabLengthFull);
  pab.Id = ++state->highestPabId;
  PabApplySettings(&pab, &state->paragraphSettings, state->impliedProperties != 0, false);
  const bool hide = HideFormulaGiven(state->session);
  // The flag has to be set before PabToBytes, since the definition is written from those bytes.
  // The formula record then follows the definition and carries the same id.
  if (hide) pab.Flags |= pab_flag::HideIf;
  std::uint8_t bytes[kPabLengthFull];
  PabToBytes(pab, bytes);
  status = WriteRecord(state, bytes, SigPabDefinition, pab.Length);
  if (status != 0) return status;
  if (hide) {
    status = WriteHideFormulaRecord(state, pab.Id);
    if (status != 0) return status;
    state->hidePabId = pab.Id;
    state->hidePabSet = 1;
  }
  status = WritePabReference(state, pab.Id);
  if (status != 0) return status;
  const TextHeader header = MakeTextHeader(state, PermanentPenOn(state) || FontSpecGiven(state));
  status = AppendTextRun("", 0, header.bytes, &state->writer);
  if (status == 0 && at.before && firstRecord) status = WriteParagraphStart(state);
  return status;
}

}  // namespace vorta
