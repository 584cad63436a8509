// The stored test note's "Body" connected to an item, with chunks over it,
// for the tests that run whole operations over a stored item. Each test
// class fills the note in FillNote.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "foundation/base/memory.h"
#include "platform/store/core/db.h"
#include "platform/store/core/note.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/scan/chunk_definition.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/signatures.h"
#include "tests/richtext/item/item_store_fixture.h"

namespace vorta::testing {

using Bytes = std::vector<std::uint8_t>;

// A stored item value: the rich-text type word, then a text run per text.
inline Bytes StoredRuns(const std::vector<std::string>& texts) {
  Bytes v{1, 0};
  for (const std::string& t : texts) {
    const std::size_t start = v.size();
    v.resize(start + 8 + t.size() + (t.size() % 2), 0);
    PutU16(v.data(), start, SigTextRun);
    PutU16(v.data(), start + 2, static_cast<std::uint16_t>(8 + t.size()));
    v[start + 4] = 1;
    v[start + 7] = 10;
    std::memcpy(v.data() + start + 8, t.data(), t.size());
  }
  return v;
}

class ItemRunTest : public ItemStoreTest {
 protected:
  void SetUp() override {
    ItemStoreTest::SetUp();
    ASSERT_EQ(DbOpen("test.rzd", &db_), 0);
    ASSERT_EQ(NoteOpen(db_, noteId_, 0, &note_), 0);
    items_.push_back(std::make_unique<KeldoRTItem>(session_.get(), nullptr));
    item_ = items_.back().get();
    ASSERT_EQ(ConnectItemToNote(item_, note_, "Body", 0), 0);
  }
  void TearDown() override {
    chunks_.clear();
    items_.clear();
    NoteClose(note_);
    DbClose(db_);
    ItemStoreTest::TearDown();
  }
  // A chunk of the item over the compiled definition.
  KeldoRTChunk* Chunk(const char* definition) {
    chunks_.push_back(std::make_unique<KeldoRTChunk>(session_.get(), nullptr));
    KeldoRTChunk* chunk = chunks_.back().get();
    chunk->item = item_;
    chunk->side->compiledDefinition =
        ParseElementSpec(session_.get(), nullptr, definition, &chunk->side->singleTarget);
    EXPECT_NE(chunk->side->compiledDefinition, nullptr);
    return chunk;
  }
  // Calls `visit` with each record of the note's Body as the record layer
  // reads it.
  template <typename Visit>
  void ForEachStoredRecord(Visit visit) {
    ParsedItem* chain = CreateParsedItem(item_, 0, 0, nullptr, 0, 0, note_, "Body");
    if (chain == nullptr) return;
    for (const RecordNode* n = chain->firstRecord; n != nullptr; n = n->next) visit(*n);
    FreeParsedItem(session_.get(), chain);
    KeldoFree(session_.get(), __LINE__, "test", chain);
  }

  DbHandle db_ = 0;
  NoteHandle note_ = 0;
  KeldoRTItem* item_ = nullptr;
  std::vector<std::unique_ptr<KeldoRTChunk>> chunks_;
};

}  // namespace vorta::testing
