/*
 * Builds small tables as item values and checks which cell FindSpanningTableCell reports for a
 * record number. Cell and Value make the bytes, AppendValues stores them in the item, and Find
 * runs the search on it and checks the status. Record numbers run on from one value to the next.
 */
#include <gtest/gtest.h>

#include "richtext/records/para/cell_spans.h"
#include "script/classes/error_table.h"
#include "tests/richtext/records/record_fixture.h"

namespace vorta {
namespace {

using testing::Bytes;
using testing::TableBegin;
using testing::TableCell;
using testing::TableEnd;

Bytes Cell(std::uint8_t row, std::uint8_t column, std::uint8_t rowSpan = 1, std::uint8_t columnSpan = 1) {
  Bytes c = TableCell(row, column);
  c[14] = rowSpan;
  c[15] = columnSpan;
  return c;
}

// A record of odd length gets a zero byte behind it, so the next one starts at an even offset.
Bytes Value(std::initializer_list<Bytes> records) {
  Bytes v{1, 0};
  for (const Bytes& r : records) {
    v.insert(v.end(), r.begin(), r.end());
    if (r.size() & 1) v.push_back(0);
  }
  return v;
}

class CellSpanTest : public testing::RecordTest {
 protected:
  CellSpanSearch Find(std::uint32_t record, Status expected = 0) {
    CellSpanSearch s;
    s.item = &item_;
    EXPECT_EQ(FindSpanningTableCell(record, &s), expected);
    return s;
  }
};

// Records: 1 table, 2 (0,0) spanning two rows and two columns, 3 (0,2),
// 4 (1,0) covered, 5 (1,1) covered, 6 (1,2), 7 end.
TEST_F(CellSpanTest, CoveredCellsFindTheirCoveringCell) {
  AppendValues({Value({TableBegin(), Cell(0, 0, 2, 2), Cell(0, 2)}), Value({Cell(1, 0), Cell(1, 1), Cell(1, 2), TableEnd()})});
  CellSpanSearch own = Find(2);
  // Results count from 1 while cells are built from 0, so cell (0,0) is reported as 1, 1.
  EXPECT_EQ(own.foundRow, 1u);  // a merged cell covers itself
  EXPECT_EQ(own.foundColumn, 1u);
  CellSpanSearch plain = Find(6);
  EXPECT_EQ(plain.targetRow, 2u);
  EXPECT_EQ(plain.targetColumn, 3u);
  EXPECT_EQ(plain.foundRow, 0u);  // the table end stops the search
}

TEST_F(CellSpanTest, NotRichText) {
  AppendValues({Value({TableBegin(), Cell(0, 0)}), Bytes{0, 5, 'x', 'y'}});
  // The first value holds only two records, so a search for record 9 runs on into the text value.
  CellSpanSearch s = Find(9, 257);
  EXPECT_EQ(s.errorToRaise, script_error::kItemNotRichText);
}

}  // namespace
}  // namespace vorta
