// One call of the table handler: its local state and the stages it runs
// (start tag, rows and cells, cell colours and borders, tabbed and caption
// tables), shared by the files of the handler.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/status.h"
#include "render/base/render_work.h"
#include "render/table/table_state.h"
#include "script/rendering/render_context.h"

namespace vorta {

struct TableCall;

// An attribute record's texts; its style into the call's style text.
void WriteAttributeRecord(TableCall* call, const RecordNode* record, std::string* other, bool* idWritten);

struct TableCall {
  RenderContext* c = nullptr;
  RenderWork* w = nullptr;
  TableRunState* t = nullptr;
  std::uint16_t kind = 0;
  std::uint16_t nesting = 0;
  std::string other;  // the pending "other" attribute text
  std::string caption;
  bool hasCaption = false;
  const RecordNode* attributes = nullptr;
  const RecordNode* borderInfo = nullptr;
  bool enteredAtLayout = false;
  bool noTableYet = true;
  std::uint16_t dataTableMode = 0;
  Status status = 0;
  std::string style;  // the style text of the element being built
  bool authorStyle = false;
  std::uint8_t firstCellFlags = 0;
  const RecordNode* tabFontUsed = nullptr;

  TableLevel& level() { return TableAt(t, t->level); }
  bool flag1(std::uint32_t f) const { return (c->flags1 & f) != 0; }
  bool flag2(std::uint32_t f) const { return (c->flags2 & f) != 0; }
  bool flag3(std::uint32_t f) const { return (c->flags3 & f) != 0; }
  bool flag4(std::uint32_t f) const { return (c->flags4 & f) != 0; }
  bool flag5(std::uint32_t f) const { return (c->flags5 & f) != 0; }
  bool flag6(std::uint32_t f) const { return (c->flags6 & f) != 0; }
  bool flag7(std::uint32_t f) const { return (c->flags7 & f) != 0; }
  bool xhtmlPage() const { return flag5(rf5::kEpubPage); }
  void improve() {
    if (flag4(rf4::kLogImprovements)) ++w->improvementCount;
  }
};

// A row-spanned cell the walk left to come back to: the cursor goes back
// to it. False when none is waiting.
bool ResumeSpannedCell(TableCall* call);

// Attribute values inside quotes: the quote characters and "<" and "&"
// become references, so an author text cannot end the attribute.
std::string AttributeValue(std::string_view text);
// Cuts trailing blanks; true when something is left.
bool TrimOther(std::string* text);
// Takes the value of `key` out of an option text; true when it was there.
bool TakeOption(std::string* text, const char* key, std::string* value);
bool HasOptionKey(const std::string& text, const char* key);
// Appends to the style text, cutting trailing blanks and adding ";" first.
void AppendAuthorStyle(TableCall* call, std::string_view style);
// " style=..." with an apostrophe quote unless the text holds one.
void WriteStyleAttribute(TableCall* call);

// The table start tag's widths, borders, direction and style.
void WriteTableWidthsAndBorders(TableCall* call, const RecordNode* begin);
// The start tag wrapping a cell run whose table begin lies before the range.
void WrapCellRun(TableCall* call, const RecordNode* begin, const RecordNode* cell);
// The cell branch; false when the handler returns.
bool HandleCell(TableCall* call);
// Cell start tag parts.
void WriteCellBackground(TableCall* call, const RecordNode* cell, bool attributes);
void PrepareBackgroundImage(TableCall* call, const RecordNode* cell, std::string* style, std::string* attribute);
void WriteCellBorders(TableCall* call, const RecordNode* cell, const std::string& imageStyle,
                      const std::string& imageAttribute, const std::string& other);
// Tabbed, caption and click tables.
void CountTableRows(TableCall* call, const RecordNode* layout, TableLevel* next);
void WriteTabList(TableCall* call, const RecordNode* layout, TableLevel* next);
void WriteKindRowAttributes(TableCall* call, const RecordNode* cell, const std::string& other);
void WriteKindHeaderRow(TableCall* call, const RecordNode* cell);

}  // namespace vorta
