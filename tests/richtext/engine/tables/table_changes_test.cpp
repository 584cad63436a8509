// Tables changed from an option string through whole runs over stored
// tables.
#include <gtest/gtest.h>

#include <string>

#include "tests/richtext/engine/stored_table_fixture.h"
#include "richtext/chunk/runner/chunk_opcodes.h"

namespace vorta::testing {
namespace {

Bytes Extension() { return MemWordRecord(0xFFFB, 48); }
Bytes RowCycle(std::uint32_t ms) {
  Bytes b(16, 0);
  b[0] = 225;
  b[1] = 16;
  PutU32(b.data(), 4, ms);
  return b;
}

// Two tables: the first with a row-cycle record, the second without, and
// a table nested in the second one's cell.
class TwoTables : public StoredTableTest {
 protected:
  std::vector<Bytes> Records() override {
    return {MemRun("x"),     Extension(),    TableBegin(),  TableCell(0, 0), MemRun("a"),  RowCycle(100),
            TableEnd(),      MemRun("y"),    Extension(),   TableBegin(),    TableCell(0, 0), MemRun("b"),
            TableBegin(207), TableCell(0, 0, 0, 1440, 208), MemRun("inner"), TableEnd(209), TableEnd()};
  }
};

TEST_F(TwoTables, RewritesExtensionBeginAndRowCycle) {
  ASSERT_EQ(Run(chunk_member::kChangeTable, 0, 0, 0, 0, "TableName=Totals TableWidth=FIT RowCycleMilliseconds=250"), 0);
  const std::vector<Bytes> exts = StoredOf(0xFFFB);
  ASSERT_EQ(exts.size(), 2u);
  for (const Bytes& e : exts) {
    ASSERT_EQ(e.size(), 54u);
    EXPECT_EQ(std::string(e.begin() + 48, e.end()), "Totals");
    EXPECT_EQ(GetU32(e.data(), 4) & 0x1, 0x1u);
  }
  // Each table begin keeps its own form; each table has one row cycle.
  const std::vector<Bytes> all = Stored();
  std::vector<std::uint16_t> begins;
  std::vector<std::uint32_t> cycles;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const std::uint16_t sig = SignatureOf(all[i]);
    if (sig == 163 || sig == 207) {
      begins.push_back(sig);
      EXPECT_EQ(all[i].size(), 14u);
      EXPECT_EQ(GetU16(all[i].data(), 12) & 0x1, 0x1);
    }
    if (sig == 225) {
      cycles.push_back(GetU32(all[i].data(), 4));
      ASSERT_LT(i + 1, all.size());
      EXPECT_TRUE(SignatureOf(all[i + 1]) == 165 || SignatureOf(all[i + 1]) == 209);
    }
  }
  EXPECT_EQ(begins, (std::vector<std::uint16_t>{163, 163, 207}));
  EXPECT_EQ(cycles, (std::vector<std::uint32_t>{250, 250, 250}));
  EXPECT_EQ(item_->modified, 1);

  // A second run changes the time in place and adds no record.
  ASSERT_EQ(Run(chunk_member::kChangeTable, 0, 0, 0, 0, "RowCycleMilliseconds=fast"), 0);
  const std::vector<Bytes> again = StoredOf(225);
  ASSERT_EQ(again.size(), 3u);
  for (const Bytes& c : again) EXPECT_EQ(GetU32(c.data(), 4), 0u);
}

TEST_F(TwoTables, OtherOptionsKeepTheRecords) {
  const std::uint16_t kinds[] = {0xFFFB, 163, 207, 225};
  std::vector<std::vector<Bytes>> before;
  for (std::uint16_t k : kinds) before.push_back(StoredOf(k));
  ASSERT_EQ(Run(chunk_member::kChangeTable, 0, 0, 0, 0, "Unknown=1"), 0);
  for (std::size_t i = 0; i < std::size(kinds); ++i) EXPECT_EQ(StoredOf(kinds[i]), before[i]) << kinds[i];
}

TEST_F(TwoTables, OverlongNameIsRefused) {
  const std::vector<Bytes> before = Stored();
  const std::string options = "TableName=" + std::string(4048, 'n');
  EXPECT_EQ(Run(chunk_member::kChangeTable, 0, 0, 0, 0, options.c_str()), lib::kRefused);
  EXPECT_EQ(Stored(), before);
  // The longest name a table takes fits the copy whole.
  const std::string longest = "TableName=" + std::string(4047, 'n');
  ASSERT_EQ(Run(chunk_member::kChangeTable, 0, 0, 0, 0, longest.c_str()), 0);
  for (const Bytes& e : StoredOf(0xFFFB)) EXPECT_EQ(GetU16(e.data(), 42), 4048);
}

}  // namespace
}  // namespace vorta::testing
