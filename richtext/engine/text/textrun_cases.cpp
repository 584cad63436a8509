// The font cases of the processor: each hands the text groups of its
// target to the text-run group rewrite, which writes them itself.
#include "foundation/elements/fonts/fontspec.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/text/textrun_search.h"
#include "richtext/engine/text/text_cases.h"
#include "richtext/engine/walk/op_records.h"

namespace vorta {

namespace {

// The head record is dropped here and the group written by the rewrite.
Status HandToGroupRewrite(ProcessorFrame& frame, OperationState* state) {
  if (!IsTextGroupHead(frame.record, frame.signature, frame.length)) return 0;
  frame.length = 0;
  return RewriteTextRunGroup(frame, state);
}

// ChangeFont with its switch on: the font of a section title or a button
// label. When the new font brings a colour and the record does not stand
// in a group already, it is written wrapped: BEGIN, the record, its colour
// record, END.
Status ChangeTitleFont(ProcessorFrame& frame, OperationState* state) {
  const std::uint32_t offset = RecordFontIdOffset(frame.signature);
  if (offset == 0 || offset + kFontIdSize > frame.length) return 0;
  FontId font = ReadFontId(frame.record + offset);
  if (FontMatchesSpec(font, state->fontSpec[1], state->fontExtra[1]) == 0) return 0;
  const FontId before = font;
  std::uint32_t rgb = 0;
  std::uint16_t effect = 0;
  ApplyFontSpec(font, &rgb, &effect, state->fontSpec[0], state->fontExtra[0]);
  WriteFontId(frame.record + offset, font);
  // A changed font is a change of the item like any other.
  if (!(font == before)) MarkItemModified(state);

  const bool needsColor = rgb != 0 || (frame.signature == SigSection && effect != 0);
  const RecordNode* previous = state->current != nullptr ? state->current->previous : nullptr;
  if (!needsColor || previous == nullptr || previous->signature == SigBegin || state->modifies == 0) return 0;
  RecordWriter* w = &state->writer;
  Status status = AppendBeginRecord(frame.signature, 0, w);
  if (status == 0) status = AppendRecord(frame.record, frame.signature, frame.length, w);
  if (status == 0) status = AppendColorRecord(static_cast<std::uint8_t>(SigTextColor), rgb, effect, w);
  if (status == 0) status = AppendEndRecord(frame.signature, 0, w);
  frame.length = 0;
  MarkItemModified(state);
  return status;
}

}  // namespace

// op::kFontRead: Font, FontColor, FontFace, PointSize, TextAttributes reads, from the
// first text group only.
Status CaseFontRead(ProcessorFrame& frame, OperationState* state) {
  if (state->targetDone != 0) return 0;
  return HandToGroupRewrite(frame, state);
}

// chunk_member::kChangeFont, chunk_member::kHighlight: ChangeFont and Highlight; with arg1 set also section titles
// and button labels.
Status CaseChangeFont(ProcessorFrame& frame, OperationState* state) {
  if (state->arg1 != 0 && (frame.signature == SigSection || frame.signature == SigButton))
    return ChangeTitleFont(frame, state);
  return HandToGroupRewrite(frame, state);
}

// chunk_member::kFontInUse: FontInUse, until the first group in the font.
Status CaseFontInUse(ProcessorFrame& frame, OperationState* state) {
  if (state->targetDone != 0) return 0;
  return HandToGroupRewrite(frame, state);
}

// chunk_member::kHighlightText: HighlightText.
Status CaseHighlightText(ProcessorFrame& frame, OperationState* state) { return HandToGroupRewrite(frame, state); }

}  // namespace vorta
