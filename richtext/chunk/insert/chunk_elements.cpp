// The operation-layer entries that put one element at the chunk's target:
// anchors, line breaks, tabs, page breaks, image resources, attachments,
// paragraphs, links and rows. Each checks its arguments, places what the
// engine reads besides the executor's words and runs the element's
// operation; the engine and its builders write the records.
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/base/member_ids.h"
#include "foundation/base/memory.h"
#include "foundation/base/session.h"
#include "foundation/base/options.h"
#include "foundation/base/session_channels.h"
#include "foundation/elements/colors/colors.h"
#include "platform/text/ascii_case.h"
#include "richtext/chunk/object/chunk_args.h"
#include "richtext/chunk/insert/chunk_elements.h"
#include "richtext/chunk/object/chunk_executor.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/chunk/object/chunk_props.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/chunk/runner/chunk_target_kinds.h"
#include "richtext/chunk/object/rtchunk.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

// The a2 and a3 words of op::kAppendResource, the same for each resource added here.
constexpr std::uint32_t kResourceArgument = 3;
constexpr std::uint32_t kResourceKind = 19;
// The kinds of link, written to eventRetShort1 before a link operation runs, because the
// operation's words carry only lengths.
constexpr std::uint16_t kLinkToNote = 3;
constexpr std::uint16_t kLinkWithoutText = 1;
constexpr std::uint16_t kLinkToUrl = 4;
using chunk_member::kMakeLink;

// The common way into the executor. The status is cleared first, so what is returned belongs to
// this run alone; the same value stays in chunk->status, which lets callers ignore the return and
// read the chunk later.
Status Run(KeldoRTChunk* chunk, std::uint16_t op, std::uint32_t a2 = 0, std::uint32_t a3 = 0, std::uint32_t a4 = 0,
           std::uint32_t a5 = 0, const char* a6 = nullptr, const char* a7 = nullptr,
           const char* extraDefinition = nullptr) {
  chunk->status = 0;
  ExecuteChunkOperation(chunk, op, a2, a3, a4, a5, a6, a7, extraDefinition, nullptr);
  return chunk->status;
}

// The column texts belong to the session state and outlive a single call. Each pointer is set to
// null once freed, so a second pass, or a later row with fewer columns, does not meet an old
// pointer.
void FreeColumnTexts(KeldoSession* session, TableColumnLayout& layout) {
  for (int i = 0; i < kTableArgumentColumns; ++i) {
    KeldoFree(session, __LINE__, "chunkrow", layout.columnText[i]);
    layout.columnText[i] = nullptr;
  }
}

// Null counts as length 0, so optional texts can be measured without a test.
std::uint32_t TextLength(const char* text) { return text != nullptr ? static_cast<std::uint32_t>(std::strlen(text)) : 0; }

// The link data as the link operations read them: copies in result slots
// 1 to 6 (the caller's texts may be gone before the slots are released).
bool StoreLinkData(KeldoRTChunk* chunk, const char* target, const char* viewUnid, const char* noteUnid,
                   const char* popupText, std::uint16_t popupLength, const char* serverHint, std::uint16_t hintLength,
                   const char* anchorText, std::uint32_t anchorLength) {
  // The position in this array decides the slot: the target at index 0 goes to slot 1, the anchor
  // at index 5 to slot 6. `lengths` has to keep the same order.
  const char* const texts[kResultSlotCount] = {target, viewUnid, noteUnid, popupText, serverHint, anchorText};
  // The target and the two ids come without a length and are measured here; the other three keep
  // the length the caller gave.
  const std::uint32_t lengths[kResultSlotCount] = {TextLength(target), TextLength(viewUnid), TextLength(noteUnid),
                                                   popupLength, hintLength, anchorLength};
  for (int slot = 0; slot < kResultSlotCount; ++slot) {
    // A null text leaves its slot as it is, so null and "" stay different. A failed copy stops the
    // loop, and the slots filled before it stay filled until the next release.
    if (texts[slot] != nullptr && SetResultSlot(chunk, slot + 1, texts[slot], lengths[slot]) == nullptr) return false;
  }
  return true;
}

// Finds the chunk's target, or the element `definition` names inside it;
// true when there is one (its records are then the found targets).
bool Locate(KeldoRTChunk* chunk, const char* definition) {
  // Targets found by an earlier search would otherwise answer for this one.
  ClearFoundTargets(chunk);
  // The executor is called directly, so chunk->status is not cleared beforehand and may hold the
  // search's outcome afterwards; AppendRow clears it once its searches are done.
  ExecuteChunkOperation(chunk, op::kLocate, 0, 0, 0, 0, nullptr, nullptr, definition, nullptr);
  return FoundTarget(chunk, 0) != 0;
}

}  // namespace

Status KeldoRTChunk::AppendAnchor(KeldoRTChunk* chunk, const char* name, std::uint16_t length) {
  if (chunk == nullptr) return lib::kMissing;
  // Appending and inserting share one opcode; the mode on the chunk is all that tells the engine
  // which side of the target is meant.
  chunk->appendMode = kAppendAfter;
  // The length is the a3 word; a2 stays 0.
  return Run(chunk, op::kAppendAnchor, 0, length, 0, 0, name);
}

Status KeldoRTChunk::InsertAnchor(KeldoRTChunk* chunk, const char* name, std::uint16_t length) {
  if (chunk == nullptr) return lib::kMissing;
  chunk->appendMode = kInsertBefore;
  return Run(chunk, op::kAppendAnchor, 0, length, 0, 0, name);
}

Status KeldoRTChunk::AppendOrInsertNewLines(KeldoRTChunk* chunk, std::uint16_t count, std::uint32_t paragraph,
                                            std::uint32_t append) {
  if (chunk == nullptr) return lib::kMissing;
  chunk->appendMode = append;
  // The count is a2 and the paragraph flag a3. A count of 0 is not stopped here.
  return Run(chunk, op::kAppendNewLines, count, paragraph);
}

Status KeldoRTChunk::AppendNewLines(KeldoRTChunk* chunk, std::uint16_t count, std::uint32_t paragraph) {
  return AppendOrInsertNewLines(chunk, count, paragraph, kAppendAfter);
}

Status KeldoRTChunk::InsertNewLines(KeldoRTChunk* chunk, std::uint16_t count, std::uint32_t paragraph) {
  return AppendOrInsertNewLines(chunk, count, paragraph, kInsertBefore);
}

Status KeldoRTChunk::AppendOrInsertTabs(KeldoRTChunk* chunk, std::uint16_t count, std::uint32_t append) {
  if (chunk == nullptr) return lib::kMissing;
  chunk->appendMode = append;
  // The returned status is not needed at this point: it stays in chunk->status and is returned
  // after the mode has been put back.
  Run(chunk, op::kAppendTabs, count);
  // The mode lives on the chunk, so an insert must not leave it behind for the next operation,
  // which would then also land before the target.
  chunk->appendMode = kAppendAfter;
  return chunk->status;
}

Status KeldoRTChunk::AppendTabs(KeldoRTChunk* chunk, std::uint16_t count) {
  return AppendOrInsertTabs(chunk, count, kAppendAfter);
}

Status KeldoRTChunk::InsertTabs(KeldoRTChunk* chunk, std::uint16_t count) {
  return AppendOrInsertTabs(chunk, count, kInsertBefore);
}

Status KeldoRTChunk::AppendOrInsertPageBreak(KeldoRTChunk* chunk, std::uint32_t append) {
  if (chunk == nullptr) return lib::kMissing;
  chunk->appendMode = append;
  Run(chunk, op::kAppendPageBreak);
  // Put back for the same reason as with tabs; the status was settled by the run and is not
  // touched by this.
  chunk->appendMode = kAppendAfter;
  return chunk->status;
}

Status KeldoRTChunk::AppendPageBreak(KeldoRTChunk* chunk) { return AppendOrInsertPageBreak(chunk, kAppendAfter); }

Status KeldoRTChunk::InsertPageBreak(KeldoRTChunk* chunk) { return AppendOrInsertPageBreak(chunk, kInsertBefore); }

Status KeldoRTChunk::AppendOrInsertResource(KeldoRTChunk* chunk, const char* type, const char* name,
                                            const char* properties, std::uint16_t, std::uint32_t append) {
  if (chunk == nullptr) return lib::kMissing;
  // Tested again because AppendResource and InsertResource can be called without the script
  // wrapper. It comes before the mode is set, so a refused type leaves the chunk unchanged.
  if (type != nullptr && type[0] != '\0' && !AsciiEqualNoCase(type, "IMAGE")) return lib::kMissing;
  chunk->appendMode = append;
  Run(chunk, op::kAppendResource, kResourceArgument, kResourceKind, 0, 0, name, properties);
  chunk->appendMode = kAppendAfter;
  // The answer covers the arguments only; how the run went has to be read from chunk->status.
  return 0;
}

Status KeldoRTChunk::AppendResource(KeldoRTChunk* chunk, const char* type, const char* name, const char* properties,
                                    std::uint16_t unused) {
  return AppendOrInsertResource(chunk, type, name, properties, unused, kAppendAfter);
}

Status KeldoRTChunk::InsertResource(KeldoRTChunk* chunk, const char* type, const char* name, const char* properties,
                                    std::uint16_t unused) {
  return AppendOrInsertResource(chunk, type, name, properties, unused, kInsertBefore);
}

Status KeldoRTChunk::AppendOrInsertFileAttachment(KeldoRTChunk* chunk, const char* path, const char* displayName,
                                                  std::uint32_t iconFlag, const char* options,
                                                  std::uint32_t append) {
  if (chunk == nullptr) return lib::kMissing;
  chunk->appendMode = append;
  {
    // The operation has no word for the options, so this object hands them over. The braces limit
    // its life to the run: it is destroyed right after it, before the mode is put back.
    const OptionHandOver handOver(chunk->session(), options);
    if (!handOver.ok()) {
      // Nothing has run yet, but the mode was already changed and has to be put back here too.
      chunk->appendMode = kAppendAfter;
      return lib::kNoMemory;
    }
    // The icon flag is a2, and the path and the display name are the two texts; a null display
    // name means none was given.
    Run(chunk, op::kAppendFileAttachment, iconFlag, 0, 0, 0, path, displayName);
  }
  chunk->appendMode = kAppendAfter;
  return chunk->status;
}

Status KeldoRTChunk::AppendFileAttachment(KeldoRTChunk* chunk, const char* path, const char* displayName,
                                          const char* options) {
  // The shared entry makes the same test, but chunk->session() is already used here to work out
  // the icon flag, before that entry is reached.
  if (chunk == nullptr) return lib::kMissing;
  return AppendOrInsertFileAttachment(chunk, path, displayName, AttachmentIconFlag(chunk->session(), options),
                                      options, kAppendAfter);
}

Status KeldoRTChunk::InsertFileAttachment(KeldoRTChunk* chunk, const char* path, const char* displayName,
                                          const char* options) {
  if (chunk == nullptr) return lib::kMissing;
  return AppendOrInsertFileAttachment(chunk, path, displayName, AttachmentIconFlag(chunk->session(), options),
                                      options, kInsertBefore);
}

bool KeldoRTChunk::AppendOrInsertParagraph(KeldoRTChunk* chunk, const char* style, const char* fontSpec,
                                           const char* hideFormula, std::uint16_t formulaLength,
                                           std::uint32_t append) {
  // The formula is compiled through the session, so a chunk without one is refused as well.
  if (chunk == nullptr || chunk->session() == nullptr) return false;
  KeldoSession* session = chunk->session();
  // Without this a paragraph with no hide formula could take over the bytes compiled for an
  // earlier one.
  ClearConversionBytes(session);
  chunk->status = 0;
  chunk->appendMode = append;
  // A null or empty formula skips the compiler and is no error. If compiling fails, the bytes are
  // cleared again so that no half-made formula stays behind, and the status keeps the run below
  // from starting.
  if (hideFormula != nullptr && formulaLength > 0 && CompileIntoConversion(session, hideFormula, formulaLength) != 0) {
    ClearConversionBytes(session);
    chunk->status = lib::kInvalid;
  }
  // Only the style and the font are passed as texts; the compiled formula waits in the conversion
  // bytes.
  if (chunk->status == 0) Run(chunk, op::kAppendParagraph, 0, 0, 0, 0, style, fontSpec);
  chunk->appendMode = kAppendAfter;
  // True only when the formula, if there was one, compiled and the run left status 0.
  return chunk->status == 0;
}

bool KeldoRTChunk::AppendParagraph(KeldoRTChunk* chunk, const char* style, const char* fontSpec,
                                   const char* hideFormula, std::uint16_t formulaLength) {
  return AppendOrInsertParagraph(chunk, style, fontSpec, hideFormula, formulaLength, kAppendAfter);
}

bool KeldoRTChunk::InsertParagraph(KeldoRTChunk* chunk, const char* style, const char* fontSpec,
                                   const char* hideFormula, std::uint16_t formulaLength) {
  return AppendOrInsertParagraph(chunk, style, fontSpec, hideFormula, formulaLength, kInsertBefore);
}

// The slots hold copies: the caller's texts may be gone before the next
// release of the slots.
Status KeldoRTChunk::AppendOrInsertLink(KeldoRTChunk* chunk, const char* text, std::uint16_t textLength,
                                        const char* target, const char* viewUnid, const char* noteUnid,
                                        const char* popupText, std::uint16_t popupLength, const char* serverHint,
                                        std::uint16_t hintLength, const char* anchorText,
                                        std::uint16_t anchorLength, std::uint32_t append) {
  if (chunk == nullptr) return lib::kMissing;
  // StoreLinkData skips null texts, so without this release the popup or anchor of an earlier link
  // would still be in its slot and end up in this one.
  ReleaseResultSlots(chunk);
  chunk->appendMode = append;
  if (ChunkSessionState* state = ChunkSessionOf(chunk->session()); state != nullptr) state->matchProperties = nullptr;
  // A visible text needs both a first character and a length above 0. The text "Home" gives 3, an
  // empty one 1, and a colon anywhere in the target then turns either into 4.
  chunk->eventRetShort1 = text != nullptr && text[0] != '\0' && textLength > 0 ? kLinkToNote : kLinkWithoutText;
  // The run has not started, so chunk->status says nothing about this refusal; the caller has to
  // look at the returned value.
  if (target == nullptr || target[0] == '\0') return lib::kMissing;
  if (std::strchr(target, ':') != nullptr) chunk->eventRetShort1 = kLinkToUrl;
  if (!StoreLinkData(chunk, target, viewUnid, noteUnid, popupText, popupLength, serverHint, hintLength, anchorText,
                     anchorLength))
    return lib::kNoMemory;
  // The four words are the lengths of the link text, popup, hint and anchor, in that order. Only
  // the link text travels as an argument; the rest is read from the slots.
  return Run(chunk, op::kAppendLink, textLength, popupLength, hintLength, anchorLength, text);
}

Status KeldoRTChunk::AppendLink(KeldoRTChunk* chunk, const char* text, std::uint16_t textLength, const char* target,
                                const char* viewUnid, const char* noteUnid, const char* popupText,
                                std::uint16_t popupLength, const char* serverHint, std::uint16_t hintLength,
                                const char* anchorText, std::uint16_t anchorLength) {
  return AppendOrInsertLink(chunk, text, textLength, target, viewUnid, noteUnid, popupText, popupLength, serverHint,
                            hintLength, anchorText, anchorLength, kAppendAfter);
}

Status KeldoRTChunk::InsertLink(KeldoRTChunk* chunk, const char* text, std::uint16_t textLength, const char* target,
                                const char* viewUnid, const char* noteUnid, const char* popupText,
                                std::uint16_t popupLength, const char* serverHint, std::uint16_t hintLength,
                                const char* anchorText, std::uint16_t anchorLength) {
  return AppendOrInsertLink(chunk, text, textLength, target, viewUnid, noteUnid, popupText, popupLength, serverHint,
                            hintLength, anchorText, anchorLength, kInsertBefore);
}

Status KeldoRTChunk::AppendRow(KeldoRTChunk* chunk, std::uint32_t copyContents, std::uint16_t rowToCopy,
                               const char* const columns[20], std::uint32_t append) {
  if (chunk == nullptr) return lib::kMissing;
  KeldoSession* session = chunk->session();
  ChunkSessionState* state = ChunkSessionOf(session);
  // The column texts are handed to the engine in this state, so no row can be made without it.
  if (state == nullptr) return lib::kNoMemory;
  ReleaseResultSlots(chunk);
  chunk->appendMode = append;
  // The target is checked first, so that a refused call leaves no copies.
  char extra[16] = {};
  if (chunk->targetType == target_kind::kTable && append == kInsertBefore) {
    // A row goes before a row: before the table itself there is no place
    // for one, and the run would add nothing.
    NoteFailure(session, chunk->definition != nullptr ? chunk->definition : "",
                "a row is inserted before the chunk's row: define one, as 'Table 1; Row 1'");
    // The code is both stored and returned, while chunk->status is left alone; a caller has to
    // test the returned value to notice the refusal.
    chunk->errorCode = script_error::kMethodInvalidWithTarget;
    return script_error::kMethodInvalidWithTarget;
  }
  if (chunk->targetType == target_kind::kTable) {
    // Row 0 stands for the first row: 0 gives "Row 1" and 7 gives "Row 7". The longest text, "Row
    // 65535", takes 10 bytes with its end and fits the 16.
    std::snprintf(extra, sizeof extra, "Row %u", rowToCopy != 0 ? rowToCopy : 1u);
  } else if (chunk->targetType != target_kind::kRow) {
    // A chunk that is neither a table nor a row has no place for a new row. For a row target
    // `extra` stays empty: the row is then the one the chunk itself defines, and rowToCopy is not
    // used.
    chunk->errorCode = script_error::kPropertyInvalidWithTarget;
    return script_error::kPropertyInvalidWithTarget;
  }
  TableColumnLayout& layout = state->tableLayout;
  // Texts left from an earlier row have to go even when contents are copied, since the loop below
  // then stores nothing over them.
  FreeColumnTexts(session, layout);
  for (int i = 0; copyContents == 0 && columns != nullptr && i < kTableArgumentColumns; ++i) {
    // Null and "" are treated alike: the column keeps its null pointer.
    if (columns[i] == nullptr || columns[i][0] == '\0') continue;
    // The session gets its own copies, so the layout never points into the caller's memory, and
    // FreeColumnTexts can free every entry in the same way.
    layout.columnText[i] = KeldoStrDup(session, __LINE__, "chunkrow", columns[i], 0);
    if (layout.columnText[i] == nullptr) {
      // Gives back the columns copied before the failure: if the fifth fails, the first four are
      // freed here.
      FreeColumnTexts(session, layout);
      chunk->appendMode = kAppendAfter;
      return lib::kNoMemory;
    }
  }
  // A table holds at most 255 rows, as AppendTable makes them: one more is
  // refused, not answered as added.
  if (chunk->targetType == target_kind::kTable && Locate(chunk, "Row 255")) {
    // Row 255 was found, so the table is full; with 254 rows the search finds nothing and the call
    // goes on to add the last one. The copies made above are not needed any more.
    FreeColumnTexts(session, layout);
    chunk->appendMode = kAppendAfter;
    chunk->status = lib::kRefused;
    return chunk->status;
  }
  // This second search also replaces what the search for row 255 left, and the run below takes its
  // targets from it. With null the chunk's own definition is searched.
  const bool found = Locate(chunk, extra[0] != '\0' ? extra : nullptr);
  // The searches may have left a status of their own; from here on it has to speak for the row
  // alone.
  chunk->status = 0;
  if (found) {
    // The row found is passed as its two target words, and the fourth operand tells whether its
    // contents are copied or the column texts are used.
    Run(chunk, op::kAppendRow, FoundTarget(chunk, 0), FoundTarget(chunk, 1), copyContents != 0 ? 1 : 0);
  } else if (!ChunkExists(chunk)) {
    // Nothing was found for one of two reasons: the chunk itself is not there, which is handled
    // here, or it is there but lacks the row, which is the branch below.
    RefuseMissingTarget(chunk);
    chunk->status = lib::kInvalid;
  } else {
    // A row to copy that the table does not have is the caller's error,
    // never another row or none with success.
    NoteFailure(session, extra[0] != '\0' ? extra : "Row", "the table has no such row to copy");
    chunk->errorCode = script_error::kArgumentInvalid;
    chunk->status = lib::kInvalid;
  }
  // With copyContents set no texts were made in this call, and older ones were freed before the
  // search.
  if (copyContents == 0) FreeColumnTexts(session, layout);
  chunk->appendMode = kAppendAfter;
  return chunk->status;
}

Status KeldoRTChunk::AppendRowArgs(KeldoRTChunk* chunk, std::uint32_t copyContents, std::uint16_t rowToCopy,
                                   const char* col1, const char* col2, const char* col3, const char* col4,
                                   const char* col5, const char* col6, const char* col7, const char* col8,
                                   const char* col9, const char* col10, const char* col11, const char* col12,
                                   const char* col13, const char* col14, const char* col15, const char* col16,
                                   const char* col17, const char* col18, const char* col19, const char* col20) {
  // The array must have as many entries as kTableArgumentColumns, because AppendRow reads up to
  // that index. Unused columns may be null.
  const char* const columns[20] = {col1,  col2,  col3,  col4,  col5,  col6,  col7,  col8,  col9,  col10,
                                   col11, col12, col13, col14, col15, col16, col17, col18, col19, col20};
  return AppendRow(chunk, copyContents, rowToCopy, columns, kAppendAfter);
}

Status KeldoRTChunk::InsertRowArgs(KeldoRTChunk* chunk, std::uint32_t copyContents, std::uint16_t rowToCopy,
                                   const char* col1, const char* col2, const char* col3, const char* col4,
                                   const char* col5, const char* col6, const char* col7, const char* col8,
                                   const char* col9, const char* col10, const char* col11, const char* col12,
                                   const char* col13, const char* col14, const char* col15, const char* col16,
                                   const char* col17, const char* col18, const char* col19, const char* col20) {
  const char* const columns[20] = {col1,  col2,  col3,  col4,  col5,  col6,  col7,  col8,  col9,  col10,
                                   col11, col12, col13, col14, col15, col16, col17, col18, col19, col20};
  // With this mode AppendRow accepts only a chunk that is a row; a table target is refused there.
  return AppendRow(chunk, copyContents, rowToCopy, columns, kInsertBefore);
}

Status KeldoRTChunk::MakeLink(KeldoRTChunk* chunk, const char* target, const char* viewUnid, const char* noteUnid,
                              const char* popupText, std::uint16_t popupLength, const char* serverHint,
                              std::uint16_t hintLength, const char* anchorText) {
  if (chunk == nullptr) return lib::kMissing;
  // There is no text argument, so the kind without text does not come up: it is a note link unless
  // the target holds a colon.
  chunk->eventRetShort1 = kLinkToNote;
  if (target == nullptr || target[0] == '\0') return lib::kMissing;
  if (std::strchr(target, ':') != nullptr) chunk->eventRetShort1 = kLinkToUrl;
  // The anchor comes without a length and is measured here; a null anchor counts as 0 and its slot
  // is not written.
  if (!StoreLinkData(chunk, target, viewUnid, noteUnid, popupText, popupLength, serverHint, hintLength, anchorText,
                     TextLength(anchorText)))
    return lib::kNoMemory;
  // The operation gets no words and no texts: all it needs is in the slots and in eventRetShort1.
  return Run(chunk, kMakeLink);
}

Status KeldoRTChunk::MakeSection(KeldoRTChunk* chunk, const char* title, const char* fontSpec, const char* border) {
  if (chunk == nullptr || chunk->session() == nullptr) return lib::kMissing;
  KeldoSession* session = chunk->session();
  ChunkSessionState* state = ChunkSessionOf(session);
  if (state == nullptr) return lib::kNoMemory;
  // Properties of an earlier operation must not reach this section; the pointer is set again below
  // only when the border argument is a list of options.
  state->matchProperties = nullptr;
  // Null and empty are treated alike for the title and the font, so the operation always gets a
  // text for both.
  if (title == nullptr || title[0] == '\0') title = "Untitled section";
  if (fontSpec == nullptr || fontSpec[0] == '\0') fontSpec = "Black Plain 10pt Default Sans Serif";
  // Without a border argument nothing is parsed, and the index stays at 0 instead of keeping the
  // last section's colour.
  state->sectionBorderColor.paletteIndex = 0;
  // Lower-case ASCII letters are raised by subtracting 32, so 'b' (98) becomes 'B' (66) and "blue"
  // is looked up as "BLUE"; other bytes stay as they are. The flags ParseColor reports are not
  // used.
  const auto parse = [](const char* text, SectionBorderColorValue& into) {
    std::uint16_t flags = 0;
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    ParseColor(upper.c_str(), &into.paletteIndex, &into.color, &flags);
  };
  char* copy = nullptr;
  if (border != nullptr && border[0] != '\0') {
    // An "=" marks a list of options: "BorderColor=red" is searched by option name, while plain
    // "red" is parsed whole in the other branch.
    if (std::strchr(border, '=') != nullptr) {
      // Both options are read into the same session buffer, so the first colour has to be parsed
      // before the second is fetched. An option that is not there counts as BLACK.
      char* value = session->WorkText;
      parse(GetOption(border, "BorderColor=", value) != 0 ? value : "BLACK", state->sectionBorderColor);
      parse(GetOption(border, "BorderColor2=", value) != 0 ? value : "BLACK", state->sectionBorderColor2);
      // The session state keeps a pointer through the run, so it gets a copy this method owns and
      // frees itself.
      copy = KeldoStrDup(session, __LINE__, "chunksec", border, 0);
      if (copy == nullptr) {
        // The state's pointer is still null here, so leaving early leaves nothing behind in the
        // session.
        chunk->status = lib::kNoMemory;
        return chunk->status;
      }
      state->matchProperties = copy;
    } else {
      // A bare colour sets the first border colour only, and no properties are handed to the run.
      parse(border, state->sectionBorderColor);
    }
  }
  // The title and the font travel as texts; the border colours and the properties are taken from
  // the session state, so they have to be in place by now.
  Run(chunk, op::kMakeSection, 0, 0, 0, 0, title, fontSpec);
  if (copy != nullptr) {
    // The pointer is cleared before the copy is freed, so the session state never refers to
    // released memory.
    state->matchProperties = nullptr;
    KeldoFree(session, __LINE__, "chunksec", copy);
  }
  return chunk->status;
}

}  // namespace vorta
