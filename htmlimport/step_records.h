// What the converter's heading, list and section steps share: the current
// text font and paragraph definition of the operation, the records that
// open a paragraph, the parsed paragraph options, and small tests of the
// import's record chain.
#pragma once

#include <cstdint>

#include "foundation/elements/fontspec.h"
#include "platform/core/status.h"
#include "richtext/records/para/pab_definition.h"

namespace vorta {

struct OperationState;
struct ImportHtmlContext;
struct RecordNode;
struct HtmlNode;

// The item's text-run header (8 bytes), whose font is the current font;
// null when the operation has no item.
std::uint8_t* CurrentTextHeader(OperationState* state);
// Face 1 at the base size when there is no item.
FontId CurrentTextFont(OperationState* state, const ImportHtmlContext* context);
void SetCurrentTextFont(OperationState* state, const FontId& font);
// A font specification text ("+Bold 16pt") merged into the current font.
void ApplyFontSpecText(OperationState* state, const char* spec);

// The definition in force (the writer's current one) and the id the next
// paragraph reference names.
PabDefinition CurrentPab(const OperationState* state);
void SetCurrentPab(OperationState* state, const PabDefinition& pab);
std::uint16_t CurrentPabId(const OperationState* state);
void SetCurrentPabId(OperationState* state, std::uint16_t id);

// The highest definition id of the item's records and of the import so
// far (the item's records are counted once per import); Next raises it.
std::uint16_t RefreshHighestPabId(OperationState* state, ImportHtmlContext* context);
std::uint16_t NextImportPabId(OperationState* state, ImportHtmlContext* context);

// The parsed options' set and clear words before a new definition:
// `flagsSet` the first set word, 4 (the layer keeps its right margin) the
// third, every other 0.
void ResetParagraphOptionWords(OperationState* state, std::uint16_t flagsSet);
// The first set word a block inside a table starts with.
constexpr std::uint16_t kTableBlockFlags = 134;
// Applies the parsed options to `pab` (every implied setting; `fresh` for
// a definition built from a copy).
void ApplyParsedOptions(OperationState* state, PabDefinition* pab, bool fresh);
// True when `pab` already has every setting the options gave.
bool MatchesParsedOptions(const OperationState* state, const PabDefinition& pab);

// Records through the operation's writer; each returns its status.
Status WriteParagraphRecord(OperationState* state);
Status WritePabReferenceRecord(OperationState* state, std::uint16_t id);
Status WritePabDefinitionRecord(OperationState* state, const PabDefinition& pab);
// An empty text run in the current font.
Status WriteEmptyTextRun(OperationState* state, ImportHtmlContext* context);
// The paragraph record, a reference to the current id and an empty text
// run; the last failing status goes into the context; the paragraph's text
// size starts at 0.
void WriteFollowOnParagraph(OperationState* state, ImportHtmlContext* context);

// Inside tables a definition's two offset words lose the inch the cell
// margin already gives.
void DropCellOffsetInch(PabDefinition* pab);

// Chain tests.
bool IsPabDefinition(const RecordNode* node);
bool IsEmptyTextRun(const RecordNode* node);
std::uint16_t PabIdOf(const RecordNode* node);
PabDefinition PabOf(const RecordNode* node);
// Writes `pab` back into its record in the chain (its length kept).
void StorePab(RecordNode* node, const PabDefinition& pab);
// The record the next record follows: the insertion point, else the end
// of the chain.
RecordNode* InsertionRecord(ImportHtmlContext* context);
// Takes a record out of the chain: every record pointer of the context
// that names it moves to the record before it, which becomes the
// insertion point.
void RemoveChainRecord(ImportHtmlContext* context, RecordNode* node);

// Element tests.
// h1 to h6 by name (two characters, "h" in either case and a digit 1-6).
bool IsHeadingName(const HtmlNode* node);
bool IsFirstChildOfCell(const HtmlNode* node);
// The import read no style sheet.
bool NoStyleSheets(const ImportHtmlContext* context);

}  // namespace vorta
