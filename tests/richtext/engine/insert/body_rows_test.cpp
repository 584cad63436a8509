// Table operations that copy rows of their own item through the body
// insertion: AppendRow with its column texts, and Sort of rows.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/memory.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/engine/tables/table_builder_parts.h"
#include "script/classes/error_table.h"
#include "tests/richtext/engine/body_fixture.h"

namespace vorta::testing {
namespace {

Bytes RowsExtension(std::uint8_t rows) {
  Bytes b = MemWordRecord(SigTableExtension, 48);
  b[8] = rows;
  return b;
}

// A two-column table whose cells hold a paragraph, a reference and a run.
std::vector<Bytes> Table(const std::vector<std::string>& texts, std::uint8_t rows = 2) {
  std::vector<Bytes> out{RowsExtension(rows), TableBegin()};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const auto row = static_cast<std::uint8_t>(i / 2);
    const auto column = static_cast<std::uint8_t>(i % 2);
    out.push_back(TableCell(row, column, static_cast<std::uint16_t>(1440 * column),
                            static_cast<std::uint16_t>(1440 * (column + 1))));
    out.push_back(MemParagraph());
    out.push_back(MemPabRef(1));
    out.push_back(MemRun(texts[i]));
  }
  out.push_back(TableEnd());
  return out;
}

class AppendRowTest : public BodyTest {
 protected:
  std::vector<Bytes> Records() override {
    std::vector<Bytes> r{MemPab(1, 1440), MemPabRef(1), MemRun("Before")};
    for (Bytes& b : Table({"a", "b", "c", "d"})) r.push_back(b);
    return r;
  }
  // Records 1-3 lead; the extension is 4, the table begin 5; each cell
  // takes four records from 6 on.
  void RowRange(std::uint32_t row) {
    ChunkSessionState* cs = ChunkSessionOf(session_.get());
    cs->foundTarget[0] = 6 + row * 8;
    cs->foundTarget[1] = 6 + row * 8 + 7;
  }
  void ColumnText(int column, const std::string& text) {
    ChunkSessionOf(session_.get())->tableLayout.columnText[column] =
        KeldoStrDup(session_.get(), __LINE__, "test", text.c_str(), 0);
  }
  Status AppendRow(std::uint32_t copyContents = 0, const char* definition = "Table 1") {
    KeldoRTChunk* chunk = Chunk(definition);
    chunk->targetType = static_cast<std::uint16_t>(ElementKind::Table);
    chunk_ = chunk;
    return RunOperationOverItem(chunk, note_, op::kAppendRow, 0, 0, copyContents, 0, nullptr, nullptr, nullptr,
                                nullptr);
  }
  KeldoRTChunk* chunk_ = nullptr;
};

TEST_F(AppendRowTest, RowIsRebuiltFromTheColumnTexts) {
  RowRange(1);
  const std::string label(200, 'L');
  ColumnText(0, "Total");
  ColumnText(1, "Text='12' TextFont='Bold' CellHTMLClass='x' RowHeight='1' TabLabel='" + label + "'");
  ASSERT_EQ(AppendRow(), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Before", "a", "b", "c", "d", "Total", "12"}));
  EXPECT_EQ(StoredOf(SigTableCell).size(), 6u);
  const std::vector<Bytes> runs = StoredOf(SigTextRun);
  const auto twelve = std::find_if(runs.begin(), runs.end(), [](const Bytes& r) {
    return std::string(r.begin() + 8, r.end()) == "12";
  });
  ASSERT_NE(twelve, runs.end());
  EXPECT_NE((*twelve)[5] & kAttrBold, 0);
  // The first column's text alone gives no row records: those of the
  // second column are not read.
  EXPECT_TRUE(StoredOf(SigTableRowHeight).empty());
  EXPECT_TRUE(StoredOf(SigNamedElement).empty());
  const std::vector<Bytes> html = StoredOf(SigCellHtmlAttributes);
  ASSERT_EQ(html.size(), 1u);
  EXPECT_EQ(html[0].size(), 28u);
  EXPECT_EQ(GetU16(html[0].data(), 6), 1);  // class length
  EXPECT_EQ(html[0][26], 'x');
}

TEST_F(AppendRowTest, FirstColumnSetsHeightLabelAndName) {
  RowRange(0);
  const std::string label(200, 'L');
  ColumnText(0, "Text='Total' RowHeight='0.5' TabLabel='" + label + "' RowName='sum'");
  ASSERT_EQ(AppendRow(), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Before", "a", "b", "c", "d", "Total"}));
  const std::vector<Bytes> heights = StoredOf(SigTableRowHeight);
  ASSERT_EQ(heights.size(), 1u);
  EXPECT_EQ(GetU16(heights[0].data(), 2), 720);
  const std::vector<Bytes> names = StoredOf(SigNamedElement);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(names[0].data()) + 4), 127u);
}

TEST_F(AppendRowTest, ColouredFontWrapsTheRun) {
  RowRange(0);
  ColumnText(1, "Text='12' TextFont='BLUE'");
  ASSERT_EQ(AppendRow(), 0);
  EXPECT_EQ(Texts().back(), "12");
  EXPECT_FALSE(StoredOf(SigColor).empty());
}

TEST_F(AppendRowTest, CopyContentsKeepsTheRowsTexts) {
  RowRange(0);
  ColumnText(0, "Total");
  ASSERT_EQ(AppendRow(1), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Before", "a", "b", "c", "d", "a", "b"}));
}

// Only the table that gets the row counts it.
TEST_F(AppendRowTest, RowCountRisesOnlyInTheTableThatGetsTheRow) {
  RowRange(1);
  ASSERT_EQ(AppendRow(), 0);
  const std::vector<Bytes> extensions = StoredOf(SigTableExtension);
  ASSERT_EQ(extensions.size(), 1u);
  EXPECT_EQ(extensions[0][8], 3);
}

class NestedRowTest : public AppendRowTest {
 protected:
  std::vector<Bytes> Records() override {
    // An outer table of one row; its second cell holds a table of its own.
    std::vector<Bytes> r{MemPab(1, 1440), MemPabRef(1), MemRun("Before"), RowsExtension(1), TableBegin()};
    r.push_back(TableCell(0, 0, 0, 1440));
    r.push_back(MemRun("outer"));
    r.push_back(TableCell(0, 1, 1440, 2880));
    for (Bytes& b : Table({"x", "y"}, 1)) r.push_back(b);
    r.push_back(TableEnd());
    return r;
  }
};

TEST_F(NestedRowTest, NestedTableKeepsItsCount) {
  ChunkSessionState* cs = ChunkSessionOf(session_.get());
  cs->foundTarget[0] = 6;   // the outer row: both cells, the inner table with them
  cs->foundTarget[1] = 19;
  ASSERT_EQ(AppendRow(1), 0);
  const std::vector<Bytes> extensions = StoredOf(SigTableExtension);
  ASSERT_EQ(extensions.size(), 3u);
  EXPECT_EQ(extensions[0][8], 2);  // the outer table
  EXPECT_EQ(extensions[1][8], 1);  // its inner table
  EXPECT_EQ(extensions[2][8], 1);  // the inner table of the copied row
}

class SpannedRowTest : public AppendRowTest {
 protected:
  std::vector<Bytes> Records() override {
    std::vector<Bytes> r = AppendRowTest::Records();
    r[13][14] = 2;  // the last row's first cell spans two rows
    return r;
  }
};

TEST_F(SpannedRowTest, SpannedCellStopsTheRowAndTheItemKeepsItsRecords) {
  RowRange(1);
  EXPECT_EQ(AppendRow(), lib::kInvalid);
  EXPECT_EQ(chunk_->errorCode, script_error::kArgumentInvalid);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Before", "a", "b", "c", "d"}));
  EXPECT_EQ(StoredOf(SigTableCell).size(), 4u);
}

class SortRowsTest : public BodyTest {
 protected:
  std::vector<Bytes> Records() override {
    std::vector<Bytes> r{MemRun("before")};
    for (Bytes& b : SimpleTable(3, 2, {"pear", "3", "apple", "2", "fig", "10"})) r.push_back(b);
    r.push_back(MemRun("after"));
    return r;
  }
  // The rows' keys of one column, collected; then the rows sorted by them.
  // titleRows > 0 keeps that many first rows where they are.
  Status SortBy(std::uint32_t column, const char* options, std::uint32_t titleRows = 0) {
    KeldoRTChunk* table = Chunk("Table 1");
    EXPECT_EQ(RunOperationOverItem(table, note_, op::kCollectRowSortKeys, column, titleRows != 0 ? 1 : 0, titleRows, 0,
                                   nullptr, "TEXT", nullptr, nullptr),
              0);
    EXPECT_EQ(table->side->sortEntryCount, 3);
    KeldoRTChunk* rows = Chunk("Table 1; Row *");
    std::swap(rows->side->sortEntries, table->side->sortEntries);
    std::swap(rows->side->sortEntryCount, table->side->sortEntryCount);
    return RunOperationOverItem(rows, note_, op::kSort, 0, 0, 0, 0, options, nullptr, nullptr, rows);
  }
};

TEST_F(SortRowsTest, RowsArePlacedInKeyOrder) {
  ASSERT_EQ(SortBy(0, ""), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"before", "apple", "2", "fig", "10", "pear", "3", "after"}));
  EXPECT_EQ(StoredOf(SigTableCell).size(), 6u);
  EXPECT_EQ(StoredOf(SigTableBegin).size(), 1u);
}

TEST_F(SortRowsTest, NumericSortOrdersByValue) {
  ASSERT_EQ(SortBy(1, "numeric"), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"before", "apple", "2", "pear", "3", "fig", "10", "after"}));
  ASSERT_EQ(SortBy(1, "numeric reverse"), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"before", "fig", "10", "pear", "3", "apple", "2", "after"}));
}

// A title row stays first in either order, though its key would move it.
TEST_F(SortRowsTest, TitleRowsKeepTheirPlace) {
  ASSERT_EQ(SortBy(1, "reverse", 1), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"before", "pear", "3", "apple", "2", "fig", "10", "after"}));
  ASSERT_EQ(SortBy(1, "numeric reverse", 1), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"before", "pear", "3", "fig", "10", "apple", "2", "after"}));
  ASSERT_EQ(SortBy(0, "", 1), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"before", "pear", "3", "apple", "2", "fig", "10", "after"}));
}

// Sort over the rows themselves: each row's entry ends before the next
// row's first cell, so the table keeps its cells and its end.
TEST_F(SortRowsTest, RowsSortedAsTargetsKeepTheTableWhole) {
  const auto sortRows = [this](const char* options) {
    KeldoRTChunk* rows = Chunk("Table 1; Row *");
    EXPECT_EQ(RunOperationOverItem(rows, note_, op::kCollectSortKeys, 0, 0, 0, 0, nullptr, "TEXT", nullptr, nullptr),
              0);
    return RunOperationOverItem(rows, note_, op::kSort, 0, 0, 0, 0, options, nullptr, nullptr, rows);
  };
  // The text of the last cell before the table end.
  const auto lastInTable = [this] {
    std::string last;
    for (const Bytes& r : Stored()) {
      if (SignatureOf(r) == SigTableEnd) return last;
      if (SignatureOf(r) == SigTextRun && r.size() > 8) last.assign(r.begin() + 8, r.end());
    }
    return std::string("no table end");
  };
  ASSERT_EQ(sortRows("reverse"), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"before", "pear", "3", "fig", "10", "apple", "2", "after"}));
  EXPECT_EQ(StoredOf(SigTableCell).size(), 6u);
  EXPECT_EQ(lastInTable(), "2");
  // A second sort starts from the order the first one left.
  ASSERT_EQ(sortRows(""), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"before", "apple", "2", "fig", "10", "pear", "3", "after"}));
  EXPECT_EQ(StoredOf(SigTableCell).size(), 6u);
  EXPECT_EQ(lastInTable(), "3");
}

// Elements as units: each paragraph moves whole, with its definition
// reference, and every paragraph of the target takes part.
class SortParagraphsTest : public BodyTest {
 protected:
  std::vector<Bytes> Records() override {
    // The first paragraph has no paragraph record of its own; "bravo"
    // brings a definition that "alpha", after it, uses too.
    std::vector<Bytes> r{MemPab(1, 1440)};
    for (const char* text : {"delta", "charlie", "bravo", "alpha", "echo"}) {
      const std::string word = text;
      if (r.size() > 1) r.push_back(MemParagraph());
      if (word == "bravo") r.push_back(MemPab(2, 720));
      r.push_back(MemPabRef(word == "bravo" || word == "alpha" ? 2 : 1));
      r.push_back(MemRun(text));
    }
    return r;
  }
  Status SortParagraphs(const char* options) {
    KeldoRTChunk* paragraphs = Chunk("Paragraph *");
    paragraphs->targetType = static_cast<std::uint16_t>(ElementKind::Paragraph);
    EXPECT_EQ(RunOperationOverItem(paragraphs, note_, op::kCollectSortKeys, 0, 0, 0, 0, nullptr, "TEXT", nullptr,
                                   nullptr),
              0);
    EXPECT_EQ(paragraphs->side->sortEntryCount, 5);
    return RunOperationOverItem(paragraphs, note_, op::kSort, 0, 0, 0, 0, options, nullptr, nullptr, paragraphs);
  }
  // Whether every reference comes after a definition of its id, and the
  // item starts with definitions, not with a paragraph record.
  bool DefinitionsComeFirst() {
    std::vector<std::uint16_t> defined;
    const std::vector<Bytes> stored = Stored();
    if (stored.empty() || SignatureOf(stored[0]) != SigPabDefinition) return false;
    for (const Bytes& r : stored) {
      if (SignatureOf(r) == SigPabDefinition) defined.push_back(GetU16(r.data(), 4));
      if (SignatureOf(r) == SigPabReference &&
          std::find(defined.begin(), defined.end(), GetU16(r.data(), 2)) == defined.end())
        return false;
    }
    return true;
  }
};

TEST_F(SortParagraphsTest, EveryParagraphMovesWhole) {
  ASSERT_EQ(SortParagraphs(""), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"alpha", "bravo", "charlie", "delta", "echo"}));
  EXPECT_EQ(StoredOf(SigParagraph).size(), 4u);
  EXPECT_EQ(StoredOf(SigPabReference).size(), 5u);
  EXPECT_EQ(StoredOf(SigPabDefinition).size(), 2u);
  EXPECT_TRUE(DefinitionsComeFirst());
  ASSERT_EQ(SortParagraphs("reverse"), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"echo", "delta", "charlie", "bravo", "alpha"}));
  EXPECT_EQ(StoredOf(SigParagraph).size(), 4u);
  EXPECT_TRUE(DefinitionsComeFirst());
}

// Units of several records: the sort passes over a unit's records after
// its first without matching them, and each unit must still move whole
// and once. A row holds a nested table; a paragraph holds three runs.
class SortUnitsTest : public BodyTest {
 protected:
  // The entries of `definition`'s targets collected, then sorted.
  Status SortUnits(const char* definition, const char* options) {
    KeldoRTChunk* chunk = Chunk(definition);
    EXPECT_EQ(RunOperationOverItem(chunk, note_, op::kCollectSortKeys, 0, 0, 0, 0, nullptr, "TEXT", nullptr, nullptr),
              0);
    return RunOperationOverItem(chunk, note_, op::kSort, 0, 0, 0, 0, options, nullptr, nullptr, chunk);
  }
};

class SortLongRowsTest : public SortUnitsTest {
 protected:
  std::vector<Bytes> Records() override {
    std::vector<Bytes> r{MemRun("before")};
    std::vector<Bytes> table = SimpleTable(3, 2, {"pear", "3", "apple", "2", "fig", "10"});
    for (std::size_t i = 0; i < table.size(); ++i) {
      r.push_back(table[i]);
      if (i == 4)  // in the first row's second cell, after its text
        for (Bytes& b : SimpleTable(2, 1, {"n1", "n0"})) r.push_back(b);
    }
    r.push_back(MemRun("after"));
    return r;
  }
};

class SortLongParagraphsTest : public SortUnitsTest {
 protected:
  std::vector<Bytes> Records() override {
    std::vector<Bytes> r;
    for (const char* text : {"delta", "bravo", "charlie"}) {
      if (!r.empty()) r.push_back(MemParagraph());
      for (const char* part : {text, " one", " two"}) r.push_back(MemRun(part));
    }
    return r;
  }
};

// Paragraphs of one record each, between paragraphs of two: a sort
// matches the paragraph after an empty one afresh, and a range counts
// every paragraph the sort passes.
class SortSomeParagraphsTest : public SortUnitsTest {
 protected:
  std::vector<Bytes> Records() override {
    std::vector<Bytes> r{MemRun("foxtrot")};
    for (const char* text : {"echo", "", "delta", "charlie", "", "bravo", "alpha"}) {
      r.push_back(MemParagraph());
      if (text[0] != '\0') r.push_back(MemRun(text));
    }
    return r;
  }
};

TEST_F(SortSomeParagraphsTest, EachParagraphMovesWholeAndOnce) {
  ASSERT_EQ(SortUnits("Paragraph *", "reverse"), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"foxtrot", "echo", "delta", "charlie", "bravo", "alpha"}));
  EXPECT_EQ(StoredOf(SigParagraph).size(), 7u);
}

TEST_F(SortSomeParagraphsTest, ARangeCountsTheParagraphsBeforeIt) {
  ASSERT_EQ(SortUnits("Paragraph 4-7", ""), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"foxtrot", "echo", "bravo", "charlie", "delta", "alpha"}));
  EXPECT_EQ(StoredOf(SigParagraph).size(), 7u);
}

// Tables as units: each ends at its own table end, a record it takes,
// which the sort must still match to see the table end.
class SortTablesTest : public SortUnitsTest {
 protected:
  std::vector<Bytes> Records() override {
    std::vector<Bytes> r{MemRun("before")};
    for (const char* first : {"pear", "fig", "apple"}) {
      for (Bytes& b : SimpleTable(2, 1, {first, "below"})) r.push_back(b);
      r.push_back(MemParagraph());
      r.push_back(MemRun("between"));
    }
    return r;
  }
};

TEST_F(SortTablesTest, EachTableEndsWhereItDid) {
  ASSERT_EQ(SortUnits("Table *", ""), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"before", "apple", "below", "between", "fig", "below", "between",
                                               "pear", "below", "between"}));
  EXPECT_EQ(StoredOf(SigTableBegin).size(), 3u);
  EXPECT_EQ(StoredOf(SigTableEnd).size(), 3u);
}

TEST_F(SortLongRowsTest, ARowMovesWithItsNestedTable) {
  const struct {
    const char* options;
    std::vector<std::string> texts;
  } cases[] = {
      {"", {"before", "apple", "2", "fig", "10", "pear", "3", "n1", "n0", "after"}},
      {"reverse", {"before", "pear", "3", "n1", "n0", "fig", "10", "apple", "2", "after"}},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(SortUnits("Table 1; Row *", c.options), 0) << c.options;
    EXPECT_EQ(Texts(), c.texts) << c.options;
    EXPECT_EQ(StoredOf(SigTableCell).size(), 8u) << c.options;
    EXPECT_EQ(StoredOf(SigTableBegin).size(), 2u) << c.options;
    EXPECT_EQ(StoredOf(SigTableEnd).size(), 2u) << c.options;
  }
}

TEST_F(SortLongParagraphsTest, EveryRunMovesWithItsParagraph) {
  const struct {
    const char* options;
    std::vector<std::string> keys;
  } cases[] = {{"", {"bravo", "charlie", "delta"}}, {"reverse", {"delta", "charlie", "bravo"}}};
  for (const auto& c : cases) {
    ASSERT_EQ(SortUnits("Paragraph *", c.options), 0) << c.options;
    std::vector<std::string> texts;
    for (const std::string& key : c.keys) texts.insert(texts.end(), {key, " one", " two"});
    EXPECT_EQ(Texts(), texts) << c.options;
    EXPECT_EQ(StoredOf(SigParagraph).size(), 2u) << c.options;
  }
}

}  // namespace
}  // namespace vorta::testing
