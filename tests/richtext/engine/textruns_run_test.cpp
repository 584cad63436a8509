// ReplaceText, HighlightText and ChangeFont as whole operation runs over a
// stored item: the new records are committed to the note.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/le_bytes.h"
#include "platform/store/db.h"
#include "platform/store/item.h"
#include "platform/store/note.h"
#include "richtext/chunk/rtchunk.h"
#include "richtext/engine/op_run.h"
#include "richtext/engine/replace_where.h"
#include "richtext/item/rtitem.h"
#include "richtext/item/rtitemi.h"
#include "richtext/records/chunk_definition.h"
#include "tests/richtext/item/item_store_fixture.h"

namespace vorta::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A stored item value: the rich-text type word, then stored records.
Bytes StoredRuns(const std::vector<std::string>& texts) {
  // The type word 1, low byte first.
  Bytes v{1, 0};
  for (const std::string& t : texts) {
    const std::size_t start = v.size();
    // Each record is filled up to an even size with a zero byte: "the cat sat" has 11 characters
    // and takes 8 + 11 + 1 = 20 bytes.
    v.resize(start + 8 + t.size() + (t.size() % 2), 0);
    // v.data() is taken again after the resize, which may have moved the buffer.
    PutU16(v.data(), start, 0xFF85);
    // The length leaves out the filling byte, so it says 19 for "the cat sat".
    PutU16(v.data(), start + 2, static_cast<std::uint16_t>(8 + t.size()));
    // Bytes 4 to 7 are the font: face 1 and 10 points, with the attributes in byte 5 left at 0 so
    // that later bits come from the operation.
    v[start + 4] = 1;
    v[start + 7] = 10;
    std::memcpy(v.data() + start + 8, t.data(), t.size());
  }
  return v;
}

// Opens a stored note, ties an item and a chunk to it and runs operations over them. Results are
// read from the note again and not from the item.
class TextRunsRunTest : public ItemStoreTest {
 protected:
  void FillNote(NoteHandle note) override {
    const Bytes v = StoredRuns({"the cat sat", "on the mat"});
    // The type goes in as the argument before the data, so the value starts behind the type word.
    ASSERT_EQ(ItemAppend(note, 0, "Body", 4, 1, v.data() + 2, static_cast<std::uint32_t>(v.size() - 2)), 0);
  }
  void SetUp() override {
    ItemStoreTest::SetUp();
    ASSERT_EQ(DbOpen("test.nsf", &db_), 0);
    ASSERT_EQ(NoteOpen(db_, noteId_, 0, &note_), 0);
    item_ = std::make_unique<KeldoRTItem>(session_.get(), nullptr);
    // The item has to be connected to the open note before the chunk refers to it and a run is
    // started.
    ASSERT_EQ(ConnectItemToNote(item_.get(), note_, "Body", 0), 0);
    chunk_ = std::make_unique<KeldoRTChunk>(session_.get(), nullptr);
    chunk_->item = item_.get();
    // The definition that selects the target is compiled here by hand, and "Everything" makes the
    // runs cover the whole item.
    chunk_->side->compiledDefinition =
        ParseElementSpec(session_.get(), nullptr, "Everything", &chunk_->side->singleTarget);
    ASSERT_NE(chunk_->side->compiledDefinition, nullptr);
  }
  void TearDown() override {
    // Reverse order of SetUp: the chunk holds a plain pointer to the item, and the item is
    // connected to the note, which belongs to the database.
    chunk_.reset();
    item_.reset();
    NoteClose(note_);
    DbClose(db_);
    ItemStoreTest::TearDown();
  }
  Status Run(std::uint16_t op, const char* text1, const char* text2, std::uint32_t arg3 = 0) {
    return RunOperationOverItem(chunk_.get(), note_, op, 0, 0, arg3, 0, text1, text2, nullptr, nullptr);
  }
  struct StoredRun {
    std::string text;
    std::uint8_t attributes;
  };
  std::vector<StoredRun> Stored() {
    // Parses the note's item into a chain of its own, so the tests see what the run has committed.
    ParsedItem* chain = CreateParsedItem(item_.get(), 0, 0, nullptr, 0, 0, note_, "Body");
    std::vector<StoredRun> out;
    if (chain == nullptr) return out;
    for (RecordNode* n = chain->firstRecord; n != nullptr; n = n->next)
      if (n->signature == 0xFF85)
        out.push_back(StoredRun{std::string(reinterpret_cast<char*>(n->data) + 8, n->length - 8), n->data[5]});
    // The texts are copied into out by now, so the chain can go: its contents first, then the
    // block.
    FreeParsedItem(session_.get(), chain);
    KeldoFree(session_.get(), __LINE__, "test", chain);
    return out;
  }
  std::string StoredText() {
    std::string text;
    for (const StoredRun& r : Stored()) text += r.text;
    return text;
  }

  DbHandle db_ = 0;
  NoteHandle note_ = 0;
  std::unique_ptr<KeldoRTItem> item_;
  std::unique_ptr<KeldoRTChunk> chunk_;
};

TEST_F(TextRunsRunTest, ReplaceTextIsCommittedToTheNote) {
  // The replacement comes first and the searched text second.
  ASSERT_EQ(Run(2392, "dog", "cat", kReplaceInText), 0);
  // StoredText joins the runs without a separator, hence "saton".
  EXPECT_EQ(StoredText(), "the dog saton the mat");
  EXPECT_EQ(item_->modified, 1);
}

TEST_F(TextRunsRunTest, ReplaceTextOfEveryOccurrenceAcrossRuns) {
  ASSERT_EQ(Run(2392, "a", "the", kReplaceInText), 0);
  EXPECT_EQ(StoredText(), "a cat saton a mat");
}

TEST_F(TextRunsRunTest, HighlightTextBoldensOnlyTheMatches) {
  ASSERT_EQ(Run(2373, nullptr, "at"), 0);
  std::string bold;
  for (const StoredRun& r : Stored())
    if ((r.attributes & 0x01) != 0) bold += r.text + "|";
  // "at" occurs in "cat", "sat" and "mat"; the bars show that each match is a run of its own.
  EXPECT_EQ(bold, "at|at|at|");
  EXPECT_EQ(StoredText(), "the cat saton the mat");
}

TEST_F(TextRunsRunTest, ChangeFontOverTheWholeItem) {
  ASSERT_EQ(Run(2363, "+ITALIC", nullptr), 0);
  // Tests the italic bit alone, so other attributes do not matter.
  for (const StoredRun& r : Stored()) EXPECT_EQ(r.attributes & 0x02, 0x02) << r.text;
}

}  // namespace
}  // namespace vorta::testing
