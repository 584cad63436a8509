// The item's chunks in-process, over the chunk class: the default chunk of
// a connect, DefineChunk, a reset and a reconnect, and connects that turn
// another kind of item into rich text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/member_ids.h"
#include "foundation/data/database.h"
#include "platform/store/core/item.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/item/connect/rtitem_text.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/hooks/chunk_hooks.h"
#include "richtext/records/scan/item_reset.h"
#include "script/classes/class_ids.h"
#include "script/classes/error_table.h"
#include "script/session/arg_slots.h"
#include "tests/richtext/item/item_runtime_fixture.h"

namespace vorta {
namespace {

class ItemChunkTest : public testing::ItemRuntimeTest {
 protected:
  static std::string PlainText(KeldoRTItem* item) {
    char* text = nullptr;
    std::uint32_t length = 0;
    if (ReadItemPlainText(item, nullptr, &text, &length) != 0 || text == nullptr) return "<none>";
    std::string out(text, length);
    std::free(text);
    return out;
  }
  // Checks the links of a whole default chunk: it points back to its item, has target type 0 and
  // holds a compiled definition. A failed ASSERT leaves only this helper, and the calling test
  // runs on.
  static void ExpectEverything(KeldoRTItem* item) {
    KeldoRTChunk* chunk = item->defaultChunk;
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(chunk->item, item);
    ASSERT_NE(chunk->definition, nullptr);
    EXPECT_STREQ(chunk->definition, "Everything");
    EXPECT_EQ(chunk->targetType, 0);
    ASSERT_NE(chunk->side, nullptr);
    EXPECT_NE(chunk->side->compiledDefinition, nullptr);
  }
};

TEST_F(ItemChunkTest, AServiceConnectMakesTheDefaultChunk) {
  KeldoRTItem* item = Item(note_);
  ExpectEverything(item);
  // Disconnected items and definitions that do not parse give no chunk.
  const std::size_t live = LiveChunks().size();
  EXPECT_EQ(CreateItemChunk(Bare(), "Everything"), nullptr);
  EXPECT_EQ(CreateItemChunk(item, "Frobnicate 1"), nullptr);
  EXPECT_EQ(LiveChunks().size(), live);
}

TEST_F(ItemChunkTest, AResetCutsTheDefaultChunkLooseAndTheNextConnectTakesItBack) {
  KeldoRTItem* item = Item(note_);
  KeldoRTChunk* first = item->defaultChunk;
  ASSERT_NE(Define(item, "Table 1"), nullptr);
  // One default chunk and the table chunk.
  EXPECT_EQ(LiveChunks().size(), 2u);
  ResetItem(item);
  // The default chunk stays, cut loose; the other chunk is gone.
  ASSERT_EQ(item->defaultChunk, first);
  EXPECT_EQ(first->item, nullptr);
  EXPECT_EQ(LiveChunks().size(), 1u);
  ASSERT_EQ(ConnectItemToNote(item, note_, "Body", 0), 0);
  // The same chunk object is used again, not a second one that looks alike. Pointers to the
  // default chunk therefore stay good across a reset and a reconnect.
  EXPECT_EQ(item->defaultChunk, first);
  ExpectEverything(item);
  EXPECT_EQ(LiveChunks().size(), 1u);
}

TEST_F(ItemChunkTest, DestroyingAnItemTakesOnlyItsOwnChunks) {
  KeldoRTItem* one = Item(note_);
  KeldoRTItem* two = Item(NewNote());
  ASSERT_NE(Define(one, "Table 1"), nullptr);
  KeldoRTChunk* kept = Define(two, "Section 1");
  ASSERT_NE(kept, nullptr);
  // Two items with a default chunk and a defined chunk each. Dropping one item must take exactly
  // its two.
  EXPECT_EQ(LiveChunks().size(), 4u);
  Drop(one);
  const std::vector<KeldoRTChunk*> live = LiveChunks();
  ASSERT_EQ(live.size(), 2u);
  for (KeldoRTChunk* chunk : live) EXPECT_EQ(chunk->item, two);
}

TEST_F(ItemChunkTest, DefineChunkHandsTheChunkToTheScript) {
  KeldoRTItem* item = Item(note_);
  // The first slot receives the result, and the definition and the optional name follow. The
  // vector has to outlive the call, because the new object is read from args[0] afterwards.
  std::vector<RsxValue> args = {RsxValue{}, Text("Table 1"), Text("Sales")};
  RsxClear(args[0]);
  RsxMethodCall call = Call(item_member::kDefineChunk, args);
  EXPECT_EQ(item->ExecuteMethod(&call), 0);
  EXPECT_TRUE(rt_.errors.empty());
  ASSERT_NE(args[0].v.object, nullptr);
  // The cast goes through RSXBase, the base class the slot refers to, so that the compiler can
  // adjust the pointer to the derived chunk.
  auto* chunk = static_cast<KeldoRTChunk*>(static_cast<RSXBase*>(args[0].v.object));
  EXPECT_EQ(chunk->item, item);
  EXPECT_STREQ(chunk->definition, "Table 1");
  EXPECT_EQ(chunk->targetType, 1);  // TABLE
  ASSERT_NE(chunk->side->namedType, nullptr);
  EXPECT_STREQ(chunk->side->namedType, "Sales");

  // "Everything" is the whole item; a bad definition gives nothing, silently.
  std::vector<RsxValue> whole = {RsxValue{}, Text("Everything")};
  RsxClear(whole[0]);
  call = Call(item_member::kDefineChunk, whole);
  EXPECT_EQ(item->ExecuteMethod(&call), 0);
  ASSERT_NE(whole[0].v.object, nullptr);
  EXPECT_EQ(static_cast<KeldoRTChunk*>(static_cast<RSXBase*>(whole[0].v.object))->targetType, 0);
  const std::size_t live = LiveChunks().size();
  std::vector<RsxValue> bad = {RsxValue{}, Text("Frobnicate 1")};
  RsxClear(bad[0]);
  call = Call(item_member::kDefineChunk, bad);
  // ExecuteMethod returns 0 for a bad definition too. A script can notice the failure only by the
  // empty result slot.
  EXPECT_EQ(item->ExecuteMethod(&call), 0);
  EXPECT_EQ(bad[0].v.object, nullptr);
  EXPECT_TRUE(rt_.errors.empty());
  EXPECT_EQ(LiveChunks().size(), live);
  EXPECT_EQ(rt_.liveTexts(), 0u);
}

TEST_F(ItemChunkTest, SetAsTextReplacesTheWholeContent) {
  KeldoRTItem* item = Item(note_);
  // The delimiter is accepted and changes nothing.
  for (const char* delimiter : {static_cast<const char*>(nullptr), ","}) {
    std::vector<RsxValue> args = {Text("new text")};
    if (delimiter != nullptr) args.push_back(Text(delimiter));
    RsxMethodCall call = Call(item_member::kSetAsText, args);
    EXPECT_EQ(item->ExecuteMethod(&call), 0);
    EXPECT_TRUE(rt_.errors.empty());
    // The second pass starts with "new text" already in the item, so text that was appended rather
    // than replaced would read back doubled.
    EXPECT_EQ(PlainText(item), "new text");
    EXPECT_EQ(item->modified, 1);
  }
  // Non-ASCII text is stored in the platform's set and reads back the same:
  // the runtime's call message converts it once.
  std::vector<RsxValue> args = {Text("caf\xc3\xa9 \xe2\x82\xac")};
  RsxMethodCall call = Call(item_member::kSetAsText, args);
  {
    // The inner block ends this scope before the text is read back and before the live texts are
    // counted.
    const ArgCallScope arguments(class_number::kItem, &call);
    EXPECT_EQ(item->ExecuteMethod(&call), 0);
  }
  EXPECT_EQ(PlainText(item), "caf\xc3\xa9 \xe2\x82\xac");
  EXPECT_EQ(rt_.liveTexts(), 0u);
}

TEST_F(ItemChunkTest, OtherItemKindsBecomeOneTextRun) {
  ASSERT_EQ(ItemAppendTextEntry(note_, "Tags", "a"), 0);
  ASSERT_EQ(ItemAppendTextEntry(note_, "Tags", "b"), 0);
  KeldoRTItem* list = Bare();
  EXPECT_EQ(ConnectItemToNote(list, note_, "Tags", 0), 0);
  EXPECT_EQ(list->isConnected, 1);
  // The connect changes the field in the note itself: the text list is gone and a rich text item
  // stands in its place, its entries joined by a comma.
  EXPECT_EQ(GetItemType(note_, "Tags"), kItemTypeRichText);
  EXPECT_EQ(PlainText(list), "a,b");
  ExpectEverything(list);

  ASSERT_EQ(ItemSetNumber(note_, "Count", 0.5), 0);
  KeldoRTItem* number = Bare();
  // The note comes from the second argument, here the item connected above, as `number` has none
  // yet. The outcome is left in isConnected and lastStatus.
  ConnectItemRichTextOrMime(number, list, "Count");
  EXPECT_EQ(number->isConnected, 1);
  EXPECT_EQ(PlainText(number), "0.5");

  // A value whose text is too long to keep whole stays as it is.
  ASSERT_EQ(ItemSetText(note_, "Long", std::string(kConvertedTextLimit + 1, 'x')), 0);
  KeldoRTItem* tooLong = Bare();
  ConnectItemRichTextOrMime(tooLong, list, "Long");
  EXPECT_EQ(tooLong->isConnected, 0);
  EXPECT_NE(tooLong->lastStatus, 0);
  EXPECT_EQ(GetItemType(note_, "Long"), item_type::kText);

  KeldoRTItem* noNote = Bare();
  // A second item without a note gives nothing to connect to, which is reported as kBadTarget and
  // not as a missing field.
  ConnectItemRichTextOrMime(noNote, Bare(), "Body");
  EXPECT_EQ(noNote->isConnected, 0);
  EXPECT_EQ(noNote->lastStatus, lib::kBadTarget);
}

TEST_F(ItemChunkTest, ReconnectRebuildsAFieldThatWentAway) {
  KeldoRTItem* item = Item(note_);
  // The field is deleted behind the item's back, while the item still counts itself as connected.
  ASSERT_EQ(ItemDelete(note_, "Body", 4), 0);
  ReconnectItem(item);
  EXPECT_EQ(item->isConnected, 1);
  EXPECT_EQ(GetItemType(note_, "Body"), kItemTypeRichText);
  EXPECT_EQ(PlainText(item), "");
  ExpectEverything(item);
  EXPECT_EQ(LiveChunks().size(), 1u);
}

TEST_F(ItemChunkTest, AConnectCommitsCachedRecordsBeforeItsReset) {
  KeldoRTItem* item = Item(note_);
  auto connectBackend = [&]() {
    RsxValue handle;
    RsxSetLong(handle, static_cast<std::int32_t>(note_));
    std::vector<RsxValue> args = {handle, Text("Body")};
    RsxMethodCall call = Call(item_member::kConnectBackend, args);
    return item->ExecuteMethod(&call);
  };
  // Stands in for a script that edited cached records and then connects again without writing
  // them.
  item->cacheRecords = 1;
  item->state->records = CreateParsedItem(item, 0, 0, nullptr, 0, 0, 0, nullptr);
  ASSERT_NE(item->state->records, nullptr);
  ASSERT_NE(item->state->records->firstRecord, nullptr);
  // The text starts after the record's eight header bytes. Four letters replace four, so the
  // lengths in the record stay right. If the connect reset the item before writing the cache, the
  // old text would come back below.
  std::memcpy(item->state->records->firstRecord->data + 8, "ABCD", 4);
  EXPECT_EQ(connectBackend(), 0);
  EXPECT_TRUE(rt_.errors.empty());
  EXPECT_EQ(item->isConnected, 1);
  EXPECT_EQ(PlainText(item), "ABCD");

  // Cached records that cannot be written: the connect is refused and
  // the cache stays for the script to deal with.
  item->state->records = CreateParsedItem(item, 0, 0, nullptr, 0, 0, 0, nullptr);
  ASSERT_NE(item->state->records, nullptr);
  // Marks the chain as having lost records, which makes the write refuse it.
  item->state->records->lossStatus = lib::kRecordCut;
  EXPECT_EQ(connectBackend(), 0);
  EXPECT_EQ(rt_.errors.size(), 1u);
  EXPECT_NE(item->state->records, nullptr);
  // The earlier connection survives the refusal, so both the cache and the item can still be used.
  EXPECT_EQ(item->isConnected, 1);
  EXPECT_EQ(rt_.liveTexts(), 0u);
}

}  // namespace
}  // namespace vorta
