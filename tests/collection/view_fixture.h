// Views written by the design writer, read back as column lists.
#pragma once

#include <string>
#include <vector>

#include "collection/core/design/view_columns.h"
#include "collection/core/design/view_design_write.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "tests/collection/collection_fixture.h"

namespace vorta::testing {

struct ColumnDef {
  std::string title = {};
  std::string item = {};
  std::string formula = {};
  std::uint16_t flags1 = 0;
  std::uint16_t flags2 = 0;
  std::uint16_t flags3 = 0;
  std::string hideWhen = {};
  std::uint8_t fontColor = 0;
  std::uint8_t fontAttributes = 0;
  std::uint16_t width = 10;
};

class ViewTest : public CollectionTest {
 protected:
  void TearDown() override {
    for (ViewColumn* list : lists_) FreeViewColumnList(session(), list);
    CollectionTest::TearDown();
  }
  static ViewDesignColumn Column(const ColumnDef& d) {
    ViewDesignColumn c;
    c.title = d.title;
    c.itemName = d.item;
    c.formula = d.formula;
    c.hideWhen = d.hideWhen;
    c.format.flags1 = d.flags1;
    c.format.flags2 = d.flags2;
    c.format.formulaSize = d.formula.empty() ? 0 : 1;  // any size: the writer stores the real one
    c.format.displayWidth = d.width;
    c.format.font.color = d.fontColor;
    c.format.font.attributes = d.fontAttributes;
    c.format.font.pointSize = 9;
    c.format2.flags = d.flags3;
    return c;
  }
  static ViewDesign Design(const std::string& title, const std::vector<ColumnDef>& columns, bool third = true) {
    ViewDesign design;
    design.title = title;
    design.hasTable3 = third;
    for (const ColumnDef& d : columns) design.columns.push_back(Column(d));
    return design;
  }
  // The design written into a new note of the test database; its note id.
  NoteId Write(const ViewDesign& design, Status expected = 0) {
    NoteHandle note = 0;
    EXPECT_EQ(NoteCreate(db_, &note), 0);
    EXPECT_EQ(WriteViewDesign(note, design), expected) << design.title;
    const NoteId id = NoteGetId(note);
    NoteClose(note);
    return id;
  }
  ViewColumn* Read(const char* name, std::uint32_t keep = 1, std::uint32_t flags = 0) {
    ViewColumn* list = ReadViewColumns(session(), db_, name, nullptr, &info_, keep, 0, nullptr, flags);
    if (list != nullptr) lists_.push_back(list);
    return list;
  }
  static std::vector<const ViewColumn*> All(const ViewColumn* list) {
    std::vector<const ViewColumn*> out;
    for (; list != nullptr; list = list->next) out.push_back(list);
    return out;
  }
  // Replaces the view note's "$ViewFormat" with raw bytes (type word first).
  void ReplaceFormat(NoteId view, const std::vector<std::uint8_t>& value, std::uint16_t type = item_type::kViewFormat) {
    NoteHandle note = 0;
    ASSERT_EQ(NoteOpen(db_, view, 0, &note), 0);
    ItemDelete(note, "$ViewFormat", 11);
    ASSERT_EQ(ItemAppend(note, item_flag::kSummary, "$ViewFormat", 11, type, value.data() + 2,
                         static_cast<std::uint32_t>(value.size() - 2)),
              0);
    ASSERT_EQ(NoteUpdate(note, 0), 0);
    NoteClose(note);
  }
  std::vector<std::uint8_t> FormatOf(NoteId view) {
    NoteHandle note = 0;
    EXPECT_EQ(NoteOpen(db_, view, 0, &note), 0);
    BlockId value{};
    std::uint32_t length = 0;
    std::vector<std::uint8_t> out;
    if (ItemInfo(note, "$ViewFormat", 11, nullptr, nullptr, &value, &length) == 0) {
      const auto* p = static_cast<const std::uint8_t*>(ValueLock(value));
      out.assign(p, p + length);
      ValueUnlock(value);
    }
    NoteClose(note);
    return out;
  }

  ViewFormatInfo info_;
  std::vector<ViewColumn*> lists_;
};

}  // namespace vorta::testing
