// The converter's step contract: the working values of one converter call,
// shared by an element's start and end steps, and every start and end step
// that the walk dispatches to.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorta {

struct OperationState;
struct ImportHtmlContext;
struct HtmlNode;
struct HtmlAttrValue;
struct RecordNode;
struct KeldoSession;

// How a start step ends (the frame's four endings).
enum class StepEnd : std::uint8_t { kTail, kSkipChildren, kPassOver, kReturn };

// The heading steps' values (the heading revert text).
struct HeadingStepValues {
  char revert[16] = {};  // "%dpt " with the size before the heading, "-BOLD" when it was not bold
};
// The section steps' values (the section texts).
struct SectionStepValues {
  bool opened = false;  // the div's start wrote a section; its end closes it
};
// The list steps' values.
struct ListStepValues {
  bool opened = false;  // the list's start opened a list level; its end closes it
};
// The table steps' values (the cell-background values): the gradient's
// two colour texts (at most 29 characters each) and its direction.
struct TableStepValues {
  static constexpr std::size_t kColourText = 30;
  char firstColour[kColourText] = {};
  char secondColour[kColourText] = {};
  std::uint8_t direction = 0;  // 0 none, 1 left to right, 2 top to bottom
};

// Working values of one converter call, shared by an element's start and end steps.
struct ConvertFrame {
  OperationState* op = nullptr;
  ImportHtmlContext* context = nullptr;
  HtmlNode* node = nullptr;  // the node being converted; a step may replace it
  std::uint16_t level = 0;
  // Style lookups set the owned flag of the value they return; an owned
  // value is freed when the step is done with it.
  char* styleValue = nullptr;
  bool styleValueOwned = false;
  const char* attrValue = nullptr;  // not owned, or a second reference to styleValue
  char* optionValue = nullptr;
  bool optionValueOwned = false;
  char* extraValue = nullptr;
  bool extraValueOwned = false;
  RecordNode* recordCursor = nullptr;
  HtmlNode* siblingCursor = nullptr;
  HtmlAttrValue* attrRecord = nullptr;
  std::uint16_t count = 0;
  std::uint16_t index = 0;
  KeldoSession* work = nullptr;  // the session whose scratch buffers the steps use
  HeadingStepValues heading;
  SectionStepValues section;
  ListStepValues list;
  TableStepValues table;
};

// Start steps.
StepEnd ConvertTextNode(ConvertFrame& frame);
StepEnd ConvertLineBreak(ConvertFrame& frame);
StepEnd ConvertFontStart(ConvertFrame& frame);
StepEnd ConvertStyleStart(ConvertFrame& frame);
StepEnd ConvertAnchorStart(ConvertFrame& frame);
StepEnd ConvertBodyStart(ConvertFrame& frame);
StepEnd ConvertBlockStart(ConvertFrame& frame);
StepEnd ConvertPassthruStart(ConvertFrame& frame);
StepEnd ConvertTabRunStart(ConvertFrame& frame);
StepEnd ConvertHeadingStart(ConvertFrame& frame);
StepEnd ConvertImageStart(ConvertFrame& frame);
StepEnd ConvertHorizontalRule(ConvertFrame& frame);
StepEnd ConvertTableStart(ConvertFrame& frame);
StepEnd ConvertTableRowStart(ConvertFrame& frame);
StepEnd ConvertTableCellStart(ConvertFrame& frame);
StepEnd ConvertListStart(ConvertFrame& frame);
StepEnd ConvertListItemStart(ConvertFrame& frame);
StepEnd ConvertFormFieldStart(ConvertFrame& frame);
StepEnd ConvertDefinitionListStart(ConvertFrame& frame);
StepEnd ConvertDefinitionTermStart(ConvertFrame& frame);
StepEnd ConvertAbbreviationStart(ConvertFrame& frame);

// End steps.
void ConvertLinkEnd(ConvertFrame& frame);
void ConvertFontEnd(ConvertFrame& frame);
void ConvertHeadEnd(ConvertFrame& frame);
void ConvertTableEnd(ConvertFrame& frame);
void ConvertListEnd(ConvertFrame& frame);
void ConvertBlockEnd(ConvertFrame& frame);
void ConvertPassthruEnd(ConvertFrame& frame);
void ConvertHeadingEnd(ConvertFrame& frame);
void ConvertHotspotEnd(ConvertFrame& frame);
void ConvertDefinitionListEnd(ConvertFrame& frame);
// The section end that a block end runs.
void ConvertSectionEnd(ConvertFrame& frame);
// A div with CSS positioning (a layer) or section markup, at a block start:
// true when it was written so and the block step is done.
bool ConvertLayerOrSection(ConvertFrame& frame);

// Gives every text node of `first`, its following siblings and their
// subtrees a prepared text run node in its firstRecord (linked into no
// chain; the caller owns them).
void PrebuildTextRecords(OperationState* op, ImportHtmlContext* ctx, HtmlNode* first, std::uint16_t level);

// A record leaves the chain: the table steps' pointers that name it
// (cellFirstPab, the builder's per-level records) move to `before`.
void MoveTablePointersOff(ImportHtmlContext* context, const RecordNode* node, RecordNode* before);

// Helpers of the steps.
// A line break: a text run of one zero byte in the current font; the
// status goes into the import's lastStatus.
void AppendImportLineBreak(ConvertFrame& frame);

}  // namespace vorta
