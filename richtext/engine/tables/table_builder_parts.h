// Shared by the table builder's files: the build in progress and its steps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/base/memory.h"
#include "platform/core/status.h"
#include "richtext/engine/walk/html_attribute_record.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {

struct OperationState;
struct KeldoSession;
struct RecordWriter;
struct ItemBase;
struct TableColumnLayout;

constexpr std::uint16_t SigTableRowHeight = 0xE2;  // byte form: row height in twips
constexpr std::size_t kTableScratchSize = 4096;
constexpr std::size_t kCellRecordSize = 18;
constexpr std::uint16_t kDefaultTableMargin = 1440;
constexpr std::uint16_t kFitToWindowMargin = 1080;
constexpr char kTableModule[] = "rttable";
// The empty paragraph record that opens a cell's text.
constexpr std::uint8_t kTableParagraphRecord[2] = {static_cast<std::uint8_t>(SigParagraph), 2};

// Paragraph definition fields (memory form) that the builder sets.
namespace table_pab {
constexpr std::size_t kId = 4;
constexpr std::size_t kLeft = 14;
constexpr std::size_t kRight = 16;
constexpr std::size_t kFirstLine = 18;
constexpr std::size_t kFlags = 62;
constexpr std::size_t kFlags2 = 68;
constexpr std::size_t kLeftOffset = 72;
constexpr std::size_t kFirstLineOffset = 76;
constexpr std::size_t kRightPercent = 82;
constexpr std::size_t kCopied = 72;  // bytes taken over from the writer's current definition
constexpr std::uint16_t kHideIf = 0x0800;
constexpr std::uint16_t kListFlags = 0x0400 | 0x1000;
}  // namespace table_pab

// A tracked block of `size` zeroed bytes, given back on every return.
class TrackedBlock {
 public:
  TrackedBlock(KeldoSession* session, std::uint32_t size)
      : session_(session), block_(KeldoAllocateSmallBlock(session, __LINE__, kTableModule, size, 1)) {}
  ~TrackedBlock() {
    if (block_ != nullptr) KeldoReleaseBlock(session_, block_);
  }
  TrackedBlock(const TrackedBlock&) = delete;
  TrackedBlock& operator=(const TrackedBlock&) = delete;
  std::uint8_t* data() const { return block_ != nullptr ? static_cast<std::uint8_t*>(block_->data) : nullptr; }

 private:
  KeldoSession* session_;
  KeldoBlock* block_;
};

struct TableBuild {
  OperationState* state = nullptr;
  KeldoSession* session = nullptr;
  RecordWriter* writer = nullptr;
  ItemBase* item = nullptr;
  const char* options = nullptr;  // the operation's option string, or null
  const TableColumnLayout* layout = nullptr;
  std::uint16_t columns = 0;
  std::uint16_t rows = 0;
  std::uint16_t leftMargin = kDefaultTableMargin;
  std::uint16_t baseId = 0;  // cell definitions take baseId + 1 + column
  std::uint32_t fit = 0;     // TableFitFlag
  const std::uint8_t* hideFormula = nullptr;  // compiled hide formula, or null
  std::uint16_t hideFormulaLength = 0;
  // Each cell's own text, row by row (a view table's), or null: every cell
  // takes its column's text.
  const std::vector<std::string>* cellTexts = nullptr;
};

// The whole value of an option, not cut at the option readers' 4,095
// characters; false when the option is absent.
bool ReadWholeOption(const char* options, const char* name, std::string& value);

// A row's first-column records from its option text: RowHeight= (inches),
// TabLabel= and RowName= (cut to 127 characters).
Status AppendFirstColumnRecords(TableBuild& b, const char* options);

// The table's left margin from TableMarginLeft= and TableWidth=FIT_TO_WINDOW.
std::uint16_t TableLeftMarginOption(KeldoSession* session, const char* options, std::uint16_t margin);

// A hide formula record for paragraph definition `id`; records the id in
// the operation state.
Status AppendTableHideFormula(TableBuild& build, std::uint16_t id);

// Border kinds (byte 10) and widths (word 12) of the cell template from a
// CellBorder= value.
void ApplyCellBorderOption(const char* value, std::uint8_t* cell);

// Every row and column: cells, their paragraph definitions and contents.
Status WriteTableCells(TableBuild& build, const std::uint8_t* cellTemplate);

}  // namespace vorta
