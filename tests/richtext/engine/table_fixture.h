// Fixture of the table builder tests: a session, an item's state block, an
// operation state whose writer starts a fresh output chain, and readers of
// the records written.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/elements/colors/colors.h"
#include "foundation/elements/fonts/font_table.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/memory.h"
#include "foundation/base/session.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/engine/tables/table_builder.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/writeback/record_session.h"
#include "richtext/records/chain/writer/record_writer.h"

namespace vorta::testing {

class TableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session_ = std::make_unique<KeldoSession>();
    ASSERT_EQ(SessionInit(session_.get()), 0);
    itemState_ = std::make_unique<ItemStateBlock>();
    InitStandardFaces(itemState_->fontTable);
    item_.session = session_.get();
    item_.state = itemState_.get();
    state_ = CreateOperationState(session_.get());
    ASSERT_NE(state_, nullptr);
    state_->item = &item_;
    state_->modifies = 1;
    state_->paragraphRecord[0] = 129;
    state_->paragraphRecord[1] = 2;
    RecordWriter& w = state_->writer;
    w.session = session_.get();
    w.item = &item_;
    // The writer's current paragraph definition and reference as a run presets them.
    std::uint8_t* pab = w.currentPab;
    PutU16(pab, 0, 0xFF82);
    PutU16(pab, 2, 84);
    PutU16(pab, 4, 1);
    PutU16(pab, 14, 1440);
    PutU16(pab, 18, 1440);
    PutU16(pab, 22, 720);
    PutU16(pab, 62, 256);
    PutU16(pab, 68, 1172);
    PutU16(pab, 72, 1440);
    PutU16(pab, 76, 1440);
    PutU16(pab, 82, 100);
    w.currentPabReference[0] = 131;
    w.currentPabReference[1] = 4;
    PutU16(w.currentPabReference, 2, 1);
    ASSERT_EQ(BeginOutputSegment(&w), 0);
    layout_ = &ChunkSessionOf(session_.get())->tableLayout;
    TableFitFlag = 0;
    TableHideFormulaFlag = 0;
  }
  void TearDown() override {
    TableFitFlag = 0;
    TableHideFormulaFlag = 0;
    *layout_ = TableColumnLayout{};
    FreeOperationState(state_);
    if (itemState_->outputRecords != nullptr) {
      FreeParsedItem(session_.get(), itemState_->outputRecords);
      KeldoFree(session_.get(), __LINE__, "test", itemState_->outputRecords);
    }
    ReleaseRecordSession(session_.get());
    ReleaseChunkSession(session_.get());
    SessionTeardown(session_.get());
  }

  // Columns of the given widths (twips) and option strings (null: none).
  void Columns(const std::vector<std::uint16_t>& widths, const std::vector<const char*>& texts = {}) {
    layout_->totalWidth = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
      layout_->columnWidth[i] = widths[i];
      layout_->totalWidth = static_cast<std::uint16_t>(layout_->totalWidth + widths[i]);
      layout_->columnText[i] = i < texts.size() ? const_cast<char*>(texts[i]) : nullptr;
    }
  }
  Status Build(std::uint16_t columns, std::uint16_t rows, const char* options = nullptr) {
    state_->text1 = options;
    return BuildTableRecords(columns, rows, state_);
  }

  std::vector<const RecordNode*> Out() const {
    std::vector<const RecordNode*> nodes;
    if (itemState_->outputRecords == nullptr) return nodes;
    for (const RecordNode* n = itemState_->outputRecords->firstRecord; n != nullptr; n = n->next) nodes.push_back(n);
    return nodes;
  }
  std::vector<std::uint16_t> Signatures() const {
    std::vector<std::uint16_t> sigs;
    for (const RecordNode* n : Out()) sigs.push_back(n->signature);
    return sigs;
  }
  // The nth record of a signature (0 first), or null.
  const RecordNode* Find(std::uint16_t sig, std::size_t nth = 0) const {
    for (const RecordNode* n : Out()) {
      if (n->signature == sig && nth-- == 0) return n;
    }
    return nullptr;
  }
  std::size_t Count(std::uint16_t sig) const {
    std::size_t count = 0;
    for (const RecordNode* n : Out()) count += n->signature == sig ? 1 : 0;
    return count;
  }
  static std::string RunText(const RecordNode* n) {
    return std::string(reinterpret_cast<const char*>(n->data) + 8, n->length - 8);
  }
  // The text runs that follow each cell record, in order.
  std::vector<std::string> CellTexts() const {
    std::vector<std::string> texts;
    bool inCell = false;
    for (const RecordNode* n : Out()) {
      if (n->signature == 164 || n->signature == 208) inCell = true;
      if (n->signature == 165 || n->signature == 209) inCell = false;
      if (inCell && n->signature == 0xFF85) {
        texts.push_back(RunText(n));
        inCell = false;
      }
    }
    return texts;
  }
  std::uint32_t BlocksInUse() {
    std::uint32_t blocks = 0, bytes = 0, inUse = 0, bytesInUse = 0;
    KeldoPoolStatistics(session_.get(), &blocks, &bytes, &inUse, &bytesInUse);
    return inUse;
  }

  std::unique_ptr<KeldoSession> session_;
  std::unique_ptr<ItemStateBlock> itemState_;
  ItemBase item_;
  OperationState* state_ = nullptr;
  TableColumnLayout* layout_ = nullptr;
};

}  // namespace vorta::testing
