// Row sort keys collected through whole runs over a stored table.
#include <gtest/gtest.h>

#include <string>

#include "tests/richtext/engine/stored_table_fixture.h"
#include "richtext/chunk/runner/chunk_opcodes.h"

namespace vorta::testing {
namespace {

class Rows : public StoredTableTest {
 protected:
  std::vector<Bytes> Records() override {
    std::vector<Bytes> r{MemRun("before")};
    for (Bytes& b : SimpleTable(4, 2, {"Name", "Size", "pear", "3", "", "10", "apple", "2"})) r.push_back(b);
    return r;
  }
  // The keys the chunk keeps after a collection run.
  std::vector<std::string> Keys(std::uint32_t column, std::uint32_t keepTitles, std::uint32_t titleRows) {
    KeldoRTChunk* chunk = Chunk("Table 1");
    EXPECT_EQ(RunOperationOverItem(chunk, note_, op::kCollectRowSortKeys, column, keepTitles, titleRows, 0, nullptr,
                                   "TEXT", nullptr, nullptr),
              0);
    std::vector<std::string> keys;
    for (std::uint16_t i = 0; i < chunk->side->sortEntryCount; ++i) {
      const ChunkSortEntry& e = chunk->side->sortEntries[i];
      keys.emplace_back(e.key != nullptr ? e.key : "");
    }
    return keys;
  }
};

TEST_F(Rows, OneEntryPerRowKeyedByColumn) {
  // Any column: the first text of the row; an empty first cell gives way to the next.
  EXPECT_EQ(Keys(0, 0, 0), (std::vector<std::string>{"Name", "pear", "10", "apple"}));
  EXPECT_EQ(Keys(1, 0, 0), (std::vector<std::string>{"Size", "3", "10", "2"}));
  // Kept title rows: row 0's key is empty.
  EXPECT_EQ(Keys(0, 1, 1), (std::vector<std::string>{"", "pear", "10", "apple"}));
}

}  // namespace
}  // namespace vorta::testing
