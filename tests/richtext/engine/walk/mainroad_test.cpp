// End to end: a new note, an item connected to "Body", text and a table
// appended through the chunk class and the engine, saved, and read back
// through a fresh connection.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/core/db.h"
#include "platform/store/core/note.h"
#include "richtext/chunk/object/chunk_executor.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/install/engine.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/scan/chunk_definition.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/chain/writer/record_writer.h"
#include "tests/richtext/engine/walk/kept_chain_fixture.h"

namespace vorta::testing {
namespace {

class MainRoadTest : public KeptChainTest {
 protected:
  KeldoRTItem* Connect(NoteHandle note) {
    items_.push_back(std::make_unique<KeldoRTItem>(session_.get(), nullptr));
    KeldoRTItem* item = items_.back().get();
    EXPECT_EQ(ConnectItemToNote(item, note, "Body", 1), 0);
    return item;
  }
  // Signatures and texts of the item's records as read from its note.
  struct Read {
    std::vector<std::uint16_t> signatures;
    std::vector<std::string> texts;
  };
  Read ReadBack(KeldoRTItem* item) {
    Read out;
    ParsedItem* chain = CreateParsedItem(item, 0, 0, nullptr, 0, 0, 0, nullptr);
    if (chain == nullptr) return out;
    for (RecordNode* n = chain->firstRecord; n != nullptr; n = n->next) {
      out.signatures.push_back(n->signature);
      if (n->signature == SigTextRun && n->length > 8)
        out.texts.emplace_back(reinterpret_cast<char*>(n->data) + 8, n->length - 8);
    }
    FreeParsedItem(session_.get(), chain);
    KeldoFree(session_.get(), __LINE__, "test", chain);
    return out;
  }
  // The stored note's item read through a fresh handle and connection.
  Read ReadStored() {
    const NoteId id = NoteGetId(note_);
    chunks_.clear();
    items_.clear();
    NoteClose(note_);
    note_ = 0;
    EXPECT_EQ(NoteOpen(db_, id, 0, &note_), 0);
    return ReadBack(Connect(note_));
  }
  static std::size_t Count(const std::vector<std::uint16_t>& s, std::uint16_t sig) {
    return static_cast<std::size_t>(std::count(s.begin(), s.end(), sig));
  }

};

TEST_F(MainRoadTest, TextAndTableSurviveSaveAndReconnect) {
  KeldoRTItem* item = Connect(note_);
  KeldoRTChunk* chunk = Everything(item);
  const std::string text = "Quarterly figures";
  EXPECT_EQ(KeldoRTChunk::AppendText(chunk, text.c_str(), static_cast<std::uint16_t>(text.size()), nullptr), 0);
  const char* columns[20] = {"North", "South", "West"};
  EXPECT_EQ(KeldoRTChunk::AppendTable(chunk, 2, 3, 0, nullptr, columns, kAppendAfter), 0);
  EXPECT_EQ(chunk->errorCode, 0);
  ASSERT_EQ(UpdateItemNote(item), 0);
  const Read read = ReadStored();
  ASSERT_FALSE(read.texts.empty());
  EXPECT_EQ(read.texts.front(), text);
  EXPECT_EQ(Count(read.signatures, SigTableBegin) + Count(read.signatures, SigTableBegin2), 1u);
  EXPECT_EQ(Count(read.signatures, SigTableCell) + Count(read.signatures, SigTableCell2), 6u);
  EXPECT_EQ(Count(read.signatures, SigTableEnd) + Count(read.signatures, SigTableEnd2), 1u);
  for (const char* cell : {"North", "South", "West"})
    EXPECT_NE(std::find(read.texts.begin(), read.texts.end(), cell), read.texts.end()) << cell;
}

// Save's AllowMalformed: the note is stored, and the writer's switch is
// back as it was afterwards (left set, later writes of other items would
// store malformed tables).
TEST_F(MainRoadTest, TheMalformedSwitchHoldsForOneUpdateOnly) {
  KeldoRTItem* item = Connect(note_);
  KeldoRTChunk* chunk = Everything(item);
  const std::string text = "Σύνοψη, итог, 总结 😀";
  ASSERT_EQ(KeldoRTChunk::AppendText(chunk, text.c_str(), static_cast<std::uint16_t>(text.size()), nullptr), 0);
  for (std::uint32_t before : {0u, 1u}) {
    RepairModeScope scope(before != 0);
    ASSERT_EQ(UpdateItemNoteAllowMalformed(item, 1), 0);
    EXPECT_EQ(RepairMode, before);
    ASSERT_EQ(UpdateItemNoteAllowMalformed(item, 0), 0);
    EXPECT_EQ(RepairMode, before);
  }
  const Read read = ReadStored();
  ASSERT_FALSE(read.texts.empty());
  EXPECT_EQ(read.texts.front(), text);
}

// The title of an EPUB page's entry in the table of contents: the text the
// definition names inside the chunk, in the platform set as it stands.
TEST_F(MainRoadTest, TableOfContentsTitleIsTheTextTheDefinitionNames) {
  KeldoRTItem* item = Connect(note_);
  KeldoRTChunk* chunk = Everything(item);
  const std::string first = "Κεφάλαιο πρώτο";
  const std::string second = "Глава вторая, 中文 عربي 😀";
  ASSERT_EQ(KeldoRTChunk::AppendText(chunk, first.c_str(), static_cast<std::uint16_t>(first.size()), nullptr), 0);
  ASSERT_EQ(KeldoRTChunk::AppendNewLines(chunk, 0, 1), 0);
  ASSERT_EQ(KeldoRTChunk::AppendText(chunk, second.c_str(), static_cast<std::uint16_t>(second.size()), nullptr), 0);
  char title[kTocTitleSize];
  EXPECT_EQ(GetChunkTocTitle(chunk, "Paragraph 2", title), 0);
  EXPECT_EQ(std::string(title), second);
  EXPECT_EQ(GetChunkTocTitle(chunk, "Paragraph 1", title), 0);
  EXPECT_EQ(std::string(title), first);
  // Nothing named there: an empty title.
  EXPECT_EQ(GetChunkTocTitle(chunk, "Table 3", title), 0);
  EXPECT_EQ(std::string(title), "");
  // A title longer than the room is cut to it.
  const std::string longText(400, 'x');
  ASSERT_EQ(KeldoRTChunk::AppendNewLines(chunk, 0, 1), 0);
  ASSERT_EQ(KeldoRTChunk::AppendText(chunk, longText.c_str(), static_cast<std::uint16_t>(longText.size()), nullptr),
            0);
  EXPECT_EQ(GetChunkTocTitle(chunk, "Paragraph 3", title), 0);
  EXPECT_EQ(std::string(title), std::string(kTocTitleSize - 1, 'x'));
  // Nothing runs without a definition or an output.
  std::strcpy(title, "kept");
  chunk->status = 7;
  EXPECT_EQ(GetChunkTocTitle(chunk, nullptr, title), 0);
  EXPECT_EQ(GetChunkTocTitle(chunk, "Paragraph 1", nullptr), 0);
  EXPECT_STREQ(title, "kept");
  EXPECT_EQ(chunk->status, 7);
}

}  // namespace
}  // namespace vorta::testing
