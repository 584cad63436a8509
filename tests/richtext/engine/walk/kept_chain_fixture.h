// Items connected to "Body" of one new note, their "Everything" chunks, and
// the texts of the field as the note holds it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/store/core/db.h"
#include "platform/store/core/note.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/install/engine.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/scan/chunk_definition.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/signatures.h"
#include "tests/richtext/item/item_store_fixture.h"

namespace vorta::testing {

// Keeps one database and one note open per test and hands out items and chunks that live until
// teardown. Connect ties a new item to the note's field, Everything puts a chunk over that item,
// and Append sends text through the chunk. StoredTexts reads through a separate item, so it shows
// what the store yields, not what the first item holds in memory. Several items may share the
// note.
class KeptChainTest : public ItemStoreTest {
 protected:
  void FillNote(NoteHandle) override {}
  void SetUp() override {
    InstallChunkClass();
    InstallOperationEngine();
    ItemStoreTest::SetUp();
    ASSERT_EQ(DbOpen("test.rzd", &db_), 0);
    ASSERT_EQ(NoteCreate(db_, &note_), 0);
  }
  void TearDown() override {
    // Chunks hold plain pointers to items, so they go first; items go before the note closes,
    // because an item's end can still write its waiting chain there.
    chunks_.clear();
    items_.clear();
    if (note_ != 0) NoteClose(note_);
    DbClose(db_);
    ItemStoreTest::TearDown();
  }
  KeldoRTItem* Connect(std::uint16_t cacheRecords = 0) {
    items_.push_back(std::make_unique<KeldoRTItem>(session_.get(), nullptr));
    KeldoRTItem* item = items_.back().get();
    // EXPECT, because gtest's ASSERT macros cannot return from a function with a result.
    EXPECT_EQ(ConnectItemToNote(item, note_, "Body", 1), 0);
    item->cacheRecords = cacheRecords;
    return item;
  }
  KeldoRTChunk* Everything(KeldoRTItem* item) {
    chunks_.push_back(std::make_unique<KeldoRTChunk>(session_.get(), nullptr));
    KeldoRTChunk* chunk = chunks_.back().get();
    chunk->item = item;
    chunk->side->compiledDefinition =
        ParseElementSpec(session_.get(), nullptr, "Everything", &chunk->side->singleTarget);
    return chunk;
  }
  static Status Append(KeldoRTChunk* chunk, const std::string& text) {
    return KeldoRTChunk::AppendText(chunk, text.data(), static_cast<std::uint16_t>(text.size()), nullptr);
  }
  // The texts of the field's text runs, read from the note by a reader of
  // its own (a read through the store, as another object's would be).
  std::vector<std::string> StoredTexts() {
    KeldoRTItem reader(session_.get(), nullptr);
    std::vector<std::string> out;
    // A failed connection or parse also gives an empty list, just like a field without text.
    if (ConnectItemToNote(&reader, note_, "Body", 1) != 0) return out;
    ParsedItem* chain = CreateParsedItem(&reader, 0, 0, nullptr, 0, 0, 0, nullptr);
    if (chain == nullptr) return out;
    // Text starts at byte 8 of a run: length 11 yields 3 characters, length 8 is skipped.
    for (RecordNode* n = chain->firstRecord; n != nullptr; n = n->next)
      if (n->signature == SigTextRun && n->length > 8)
        out.emplace_back(reinterpret_cast<char*>(n->data) + 8, n->length - 8);
    FreeParsedItem(session_.get(), chain);
    KeldoFree(session_.get(), __LINE__, "test", chain);
    return out;
  }

  DbHandle db_ = 0;
  NoteHandle note_ = 0;
  std::vector<std::unique_ptr<KeldoRTChunk>> chunks_;
};

}  // namespace vorta::testing
