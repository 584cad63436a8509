// BuildTableRecords: the table as a whole, around its cells.
#include "richtext/engine/tables/table_builder.h"

#include <algorithm>
#include <cstring>

#include "foundation/base/le_bytes.h"
#include "foundation/base/memory.h"
#include "foundation/elements/properties/option_readers.h"
#include "foundation/elements/properties/option_value.h"
#include "foundation/base/options.h"
#include "foundation/elements/properties/record_fields.h"
#include "foundation/elements/properties/record_signatures.h"
#include "foundation/base/session.h"
#include "foundation/base/session_channels.h"
#include "platform/core/log.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/walk/op_resume.h"
#include "richtext/engine/tables/table_builder_parts.h"
#include "richtext/records/chain/core/item_state.h"

namespace vorta {

namespace {

// Base id: one past every definition of the item and of what this run has
// written so far, so that neither the table's nor its cells' ids collide.
std::uint16_t FindBaseId(const TableBuild& b) {
  const int depth = std::clamp<int>(b.writer->tableDepth, 0, kWriterDepths - 1);
  const auto id = static_cast<std::uint16_t>(b.writer->pabIdAtTableBegin[depth] + 2);
  const std::uint16_t past = RunDefinitionIds(b.state, true).pastHighest;
  return past > id ? past : id;
}

Status AppendTableDefinition(TableBuild& b) {
  std::uint8_t pab[kPabMemorySize] = {};
  std::memcpy(pab, b.writer->currentPab, table_pab::kCopied);
  PutU16(pab, 0, SigPabDefinition);
  PutU16(pab, 2, static_cast<std::uint16_t>(kPabMemorySize));
  PutU16(pab, table_pab::kId, b.baseId);
  PutU16(pab, table_pab::kLeft, b.leftMargin);
  PutU16(pab, table_pab::kRight, 0);
  PutU16(pab, table_pab::kFirstLine, b.leftMargin);
  std::uint16_t flags = GetU16(pab, table_pab::kFlags) & static_cast<std::uint16_t>(~table_pab::kListFlags);
  if (b.hideFormula != nullptr) flags |= table_pab::kHideIf;
  PutU16(pab, table_pab::kFlags, flags);
  PutU16(pab, table_pab::kFlags2, 0x8494);
  PutU16(pab, table_pab::kLeftOffset, b.leftMargin);
  PutU16(pab, table_pab::kFirstLineOffset, b.leftMargin);
  PutU16(pab, table_pab::kRightPercent, 100);
  PutU32(pab, 84, 1);
  PutU32(pab, 88, 0);
  if (Status s = AppendRecord(pab, SigPabDefinition, kPabMemorySize, b.writer); s != 0) return s;
  if (b.hideFormula != nullptr) {
    if (Status s = AppendTableHideFormula(b, b.baseId); s != 0) return s;
  }
  PutU16(b.writer->currentPabReference, 2, b.baseId);
  return AppendRecord(b.writer->currentPabReference, SigPabReference, 4, b.writer);
}

Status AppendTableBegin(TableBuild& b) {
  OptionReader opt(b.session, b.options);
  std::uint8_t begin[table_begin::kSize] = {};
  begin[0] = static_cast<std::uint8_t>(b.writer->tableDepth == 0 ? SigTableBegin : SigTableBegin2);
  begin[1] = table_begin::kSize;
  PutU16(begin, 2, b.leftMargin);
  PutU16(begin, 4, 40);
  PutU16(begin, 6, 60);
  if (opt.Get("ColumnSpacing=")) PutU16(begin, 8, InchesToTwips(opt.Number()));
  if (opt.Get("RowSpacing=")) PutU16(begin, 10, InchesToTwips(opt.Number()));
  std::uint16_t flags = 2;
  if (b.options == nullptr && b.fit != 0) flags |= table_begin::kAutoWidth;
  PutU16(begin, table_begin::kFlags, flags);
  if (b.options != nullptr) ParseTableOptions(b.session, nullptr, begin[0], begin, b.options, 1);
  return AppendRecord(begin, begin[0], table_begin::kSize, b.writer);
}

void PrepareCellTemplate(const TableBuild& b, std::uint8_t* cell) {
  std::memset(cell, 0, kCellRecordSize);
  cell[0] = static_cast<std::uint8_t>(b.writer->tableDepth < 2 ? SigTableCell : SigTableCell2);
  cell[1] = kCellRecordSize;
  cell[10] = 0x55;
  cell[11] = 0x02;
  PutU16(cell, 12, 0x1111);
  std::string border;
  if (b.options != nullptr && ReadWholeOption(b.options, "CellBorder=", border))
    ApplyCellBorderOption(border.c_str(), cell);
  cell[14] = 1;
  cell[15] = 1;
}

Status AppendRowCycle(const TableBuild& b) {
  OptionReader opt(b.session, b.options);
  if (b.options == nullptr || !opt.Get("RowCycleMilliseconds=")) return 0;
  std::uint8_t cycle[table_timer::kSize] = {static_cast<std::uint8_t>(SigTableTimer), table_timer::kSize};
  PutU32(cycle, table_timer::kInterval, static_cast<std::uint32_t>(opt.Whole()));
  return AppendRecord(cycle, SigTableTimer, table_timer::kSize, b.writer);
}

// Refuses a table name that the extension record cannot hold.
Status CheckTableName(const TableBuild& b) {
  std::string name;
  if (b.options == nullptr || !ReadWholeOption(b.options, "TableName=", name)) return 0;
  if (name.size() <= kTableNameMax) return 0;
  LogMessage(0, "VORTA: Table name of %zu characters is longer than %zu. Operation failed!", name.size(),
             kTableNameMax);
  return lib::kRefused;
}

}  // namespace

bool ReadWholeOption(const char* options, const char* name, std::string& value) {
  if (options == nullptr) return false;
  const std::size_t room = std::min<std::size_t>(std::strlen(options), 0xFFFF);
  value.assign(room + 1, '\0');
  if (GetOptionValue(options, name, value.data(), static_cast<std::uint16_t>(room)) == 0) {
    value.clear();
    return false;
  }
  value.resize(std::strlen(value.c_str()));
  return true;
}

std::uint16_t TableLeftMarginOption(KeldoSession* session, const char* options, std::uint16_t margin) {
  OptionReader opt(session, options);
  if (opt.Get("TableMarginLeft=")) margin = InchesToTwips(opt.Number());
  if (opt.Get("TableWidth=") && opt.Is("FIT_TO_WINDOW")) margin = kFitToWindowMargin;
  return margin;
}

Status AppendTableHideFormula(TableBuild& b, std::uint16_t id) {
  const std::uint32_t length = (kHideFormulaFixed + b.hideFormulaLength + 1u) & ~1u;
  TrackedBlock block(b.session, length);
  std::uint8_t* record = block.data();
  if (record == nullptr) return lib::kNoMemory;
  std::memset(record, 0, length);
  PutU16(record, 0, SigPabHideFormula);
  PutU16(record, 2, static_cast<std::uint16_t>(length));
  PutU16(record, 4, id);
  std::memcpy(record + kHideFormulaFixed, b.hideFormula, b.hideFormulaLength);
  const Status status = AppendRecord(record, SigPabHideFormula, length, b.writer);
  if (status == 0) {
    b.state->hidePabId = id;
    b.state->hidePabSet = 1;
  }
  return status;
}

void SetTableHideFormulaFlag(std::uint32_t value) { TableHideFormulaFlag = value; }

Status BuildTableRecords(std::uint16_t columnCount, std::uint16_t rowCount, OperationState* state) {
  if (state == nullptr || state->session == nullptr) return lib::kMissing;
  if (columnCount < 1 || columnCount > kTableMaxColumns || rowCount < 1 || rowCount > kTableMaxRows) {
    LogMessage(0, "VORTA: A table has 1 to %u rows and 1 to %u columns, not %u rows and %u columns.",
               kTableMaxRows, kTableMaxColumns, rowCount, columnCount);
    return lib::kMissing;
  }
  TableBuild b;
  b.state = state;
  b.session = state->session;
  b.writer = &state->writer;
  b.item = state->item != nullptr ? state->item : state->writer.item;
  if (b.item == nullptr || b.item->state == nullptr) return lib::kMissing;
  const ChunkSessionState* chunkSession = ChunkSessionOf(b.session);
  if (chunkSession == nullptr) return lib::kNoMemory;
  b.layout = &chunkSession->tableLayout;
  if (const std::vector<std::string>* texts = chunkSession->tableCellTexts;
      texts != nullptr && texts->size() == std::size_t{columnCount} * rowCount)
    b.cellTexts = texts;
  b.options = state->text1 != nullptr && state->text1[0] != '\0' ? state->text1 : nullptr;
  b.columns = columnCount;
  b.rows = rowCount;
  b.fit = TableFitFlag;
  if (const std::span<const std::uint8_t> formula = ConversionBytes(b.session);
      TableHideFormulaFlag != 0 && !formula.empty()) {
    b.hideFormula = formula.data();
    b.hideFormulaLength = static_cast<std::uint16_t>(formula.size());
  }
  if (Status s = CheckTableName(b); s != 0) return s;

  if (Status s = AppendRecord(kTableParagraphRecord, SigParagraph, sizeof kTableParagraphRecord, b.writer); s != 0)
    return s;
  TrackedBlock scratch(b.session, kTableScratchSize);
  if (scratch.data() == nullptr) return lib::kNoMemory;

  b.baseId = FindBaseId(b);
  if (b.options != nullptr) {
    OptionReader opt(b.session, b.options);
    bool marginRequest = opt.Get("TableMarginLeft=");
    marginRequest = opt.Get("TableMarginRight=") || marginRequest;
    const int depth = std::clamp<int>(b.writer->tableDepth, 0, kWriterDepths - 1);
    if (!marginRequest && b.writer->cellDefinitionPending[depth] != 0) marginRequest = true;
    // One margin for the definition, the begin record and the cells.
    b.leftMargin = TableLeftMarginOption(b.session, b.options, b.leftMargin);
    if (marginRequest) {
      if (Status s = AppendTableDefinition(b); s != 0) return s;
    }
    Status s = WriteTableExtensionGroup(columnCount, rowCount, state, &b.leftMargin, scratch.data(), kTableScratchSize);
    if (s != 0) return s;
  }

  if (Status s = AppendTableBegin(b); s != 0) return s;
  std::uint8_t cell[kCellRecordSize];
  PrepareCellTemplate(b, cell);
  if (Status s = WriteTableCells(b, cell); s != 0) return s;
  if (Status s = AppendRowCycle(b); s != 0) return s;

  std::uint8_t end[8] = {static_cast<std::uint8_t>(b.writer->tableDepth < 2 ? SigTableEnd : SigTableEnd2), 8};
  if (Status s = AppendRecord(end, end[0], sizeof end, b.writer); s != 0) return s;
  if (Status s = AppendRecord(kTableParagraphRecord, SigParagraph, sizeof kTableParagraphRecord, b.writer); s != 0)
    return s;
  const Status s = AppendRecord(b.writer->currentPabReference, SigPabReference, 4, b.writer);
  b.writer->nextDefinitionId = 0;
  if (s != 0) return s;
  return AppendTextRun("", 0, b.item->state->defaultText, b.writer);
}

}  // namespace vorta
