// What the converter's heading, list and section steps share beside the
// frame's helpers (convert_support.h): the current text font, the
// definition in force as named fields, the parsed paragraph options, and
// small tests of the import's record chain.
#pragma once

#include <cstdint>

#include "foundation/elements/fonts/fontspec.h"
#include "richtext/records/para/pab_definition.h"

namespace vorta {

struct ConvertFrame;
struct OperationState;
struct ImportHtmlContext;
struct RecordNode;
struct HtmlNode;

// The current font: the font of the item's text-run template.
FontId CurrentTextFont(OperationState* state, ImportHtmlContext* context);
void SetCurrentTextFont(OperationState* state, ImportHtmlContext* context, const FontId& font);
// A font specification text ("+Bold 16pt") merged into the current font.
void ApplyFontSpecText(OperationState* state, ImportHtmlContext* context, const char* spec);

// The definition in force (the writer's current one).
PabDefinition CurrentPab(OperationState* state);
void SetCurrentPab(OperationState* state, const PabDefinition& pab);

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

// A definition record (its own length), through the frame's writer.
void WritePab(ConvertFrame& frame, const PabDefinition& pab);
// A paragraph under the id in force: the paragraph record, its reference
// and an empty text run.
void WriteParagraphUnderCurrentPab(ConvertFrame& frame);

// Inside tables a definition's two offset words lose the inch the cell
// margin already gives.
void DropCellOffsetInch(PabDefinition* pab);

// Chain tests.
bool IsPabDefinition(const RecordNode* node);
bool IsEmptyTextRun(const RecordNode* node);
std::uint16_t PabIdOf(const RecordNode* node);
PabDefinition PabOf(const RecordNode* node);
// Writes `pab` back into its record in the chain (its length kept); the
// record leaves the index of definitions to reuse, which holds contents.
void StorePab(ImportHtmlContext* context, RecordNode* node, const PabDefinition& pab);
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
// A list item's first block (a div, p, pre or heading first in the item, or
// first in elements of no paragraph of their own that are) is the item's
// own paragraph: its text keeps the item's mark and number instead of
// moving out of the list.
bool OpensListItem(const HtmlNode* node);
// A div, p, pre or heading of a list item after its first block, with no list
// or table before it in the item: the item's paragraph goes on after a
// line break, so that its text stays the item's.
bool ContinuesListItem(const HtmlNode* node);
// At the end of a block of a list item's paragraph: true when the item's
// paragraph goes on (content after the block follows a line break), false
// when a list or table follows and the block ends as any other.
bool EndsWithinListItem(ConvertFrame& frame);
// The import read no style sheet.
bool NoStyleSheets(const ImportHtmlContext* context);

}  // namespace vorta
