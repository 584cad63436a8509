// What the converter's steps share: the status rule, the current font, the
// paragraph records and definition ids of the import, and the frame's
// owned values.
#pragma once

#include <cstdint>

#include "platform/core/status.h"

namespace vorta {

struct ConvertFrame;
struct OperationState;
struct ImportHtmlContext;
struct RecordNode;

// The step's status into the import's lastStatus.
void SetStepStatus(ImportHtmlContext* context, Status status);
// Frees the frame's owned values and clears its text values.
void ClearFrameValues(ConvertFrame& frame);

// The item's text-run template (8 bytes: header, then the current font).
std::uint8_t* CurrentTextTemplate(OperationState* op, ImportHtmlContext* context);

void WriteParagraphRecord(ConvertFrame& frame);
// The element's drawn border sides as a border record, when it has any.
void WriteElementBorder(ConvertFrame& frame);
void WritePabReferenceRecord(ConvertFrame& frame);
// An empty text run in the current font, or (default) face 1 at basePtSize;
// the paragraph's text count starts again.
void WriteEmptyTextRun(ConvertFrame& frame, bool defaultFont = false);
// A definition record of the 92-byte memory form (its length word gives
// the record length); it joins the reuse index.
void WritePabDefinitionRecord(ConvertFrame& frame, const std::uint8_t* pab);

// The definition in force (the writer's 92 bytes) and its id.
std::uint8_t* CurrentPabBytes(OperationState* op);
std::uint16_t CurrentPabId(OperationState* op);
void SetCurrentPabId(OperationState* op, std::uint16_t id);
// The highest definition id of the item and the chain written so far.
std::uint16_t HighestPabId(OperationState* op, ImportHtmlContext* context);
// The next id: the highest one raised by 1.
std::uint16_t TakeNextPabId(OperationState* op, ImportHtmlContext* context);
// Raises the known highest id (a definition was written).
void NotePabIdWritten(ImportHtmlContext* context, std::uint16_t id);

// The nearest definition before the insertion point equal to `pab` (tab
// stops compared, same length), or null.
RecordNode* FindReusablePab(ImportHtmlContext* context, const std::uint8_t* pab);
// A definition node leaves the chain: the index forgets it.
void ForgetPabNode(ImportHtmlContext* context, RecordNode* node);

// The definition of `id` into the one in force: the import's own (found
// through its by-id index, without a walk), else the item's own, else the
// default definition (margins of an inch, of 72 bytes). The load's status
// is the step's, always 0. Answers the id of the definition loaded (0 for
// the default).
std::uint16_t LoadPabIntoCurrent(ImportHtmlContext* context, OperationState* op, std::uint16_t id);
// Inside a table a definition's left-margin offsets (bytes 72 and 76 of a
// definition longer than 72 bytes) lose the inch the table itself gives;
// false when neither had an inch to lose.
bool ShiftOutOfTableMargins(std::uint8_t* pab);

// A follow-on paragraph: paragraph start, a copy of the definition in force
// under a new id, its reference and an empty run.
void WriteFollowOnParagraph(ConvertFrame& frame, bool defaultFont);

// The reading order of the paragraph an element opens, into the
// context's rightToLeft: the element's own dir, else its CSS direction,
// else the dir of the nearest element around it that has one. A block, a
// heading, a list, its items and a table's cells each decide it at their
// start, so a paragraph in a right-to-left division reads right to left
// whatever opens it, as its text does.
// `node` decides in the frame's place when given.
void DecideDirection(ConvertFrame& frame, HtmlNode* node = nullptr);
// True when the element gives its own reading order (dir or CSS direction).
bool HasOwnDirection(const ImportHtmlContext* context, HtmlNode* node);

constexpr std::uint32_t kPabFlags2At = 68;  // a definition's second flag word

// The reading order of the element around the frame's, given to `pab`:
// the paragraph a block's end opens holds what follows the block, which
// reads as the element that holds both. True when the order changed.
bool TakeOrderAround(ConvertFrame& frame, std::uint8_t* pab);

}  // namespace vorta
