/*
 * Runs whole JSON-RPC requests through the processor, then calls the result writers directly with
 * the option to store a result in a note. The first group varies which handles and objects the run
 * receives and follows the collection object through a batch: found, made, shared, deleted or
 * refused. The second group takes replies straight from the named result buffer and compares them
 * with the items on the note. The id has two roles there, as it labels the reply and names the
 * item to write.
 */
#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

#include "collection/core/object/coll.h"
#include "foundation/base/named_buffers.h"
#include "json/rpc_reply.h"
#include "platform/store/core/item.h"
#include "tests/json/json_fixture.h"

namespace vorta::testing {
namespace {

using JsonRpcExchange = JsonRpcTest;

// One request of each class, run without context objects: the class's
// object is found, made or missing.
TEST_F(JsonRpcExchange, ClassChecks) {
  struct Case {
    const char* method;
    bool withNote;
    bool withDb;
    int code;
  };
  // The code tells how far a request got. An internal error means that the note or database it
  // needs was not given, while method not found means that the object was there and only the
  // member lookup failed.
  const Case cases[] = {
      {"doc.AddToFolder", false, true, rpc::kInternalError},
      {"doc.AddToFolder", true, true, rpc::kMethodNotFound},
      {"db.getFilePath", true, false, rpc::kInternalError},
      {"datab.UpdateWithJSON", true, true, rpc::kMethodNotFound},
      // The run makes its collection; its members have no JSON face yet.
      {"coll.GetFirstDoc", false, false, rpc::kMethodNotFound},
      {"coll.NoSuchMember", false, false, rpc::kMethodNotFound},
  };
  for (const Case& c : cases) {
    const std::string request = "{\"jsonrpc\":\"2.0\",\"method\":\"" + std::string(c.method) + "\",\"id\":4}";
    char* reply = ProcessJsonRpcRequest(session(), c.withDb ? db_ : 0, c.withNote ? note_ : 0, nullptr, nullptr,
                                        nullptr, request.c_str(), nullptr);
    ASSERT_NE(reply, nullptr) << c.method;
    const JsonPtr parsed = ParseJson(reply);
    // The parsed tree holds its own copies, so the reply text can go back to the session before
    // the checks.
    KeldoFree(session(), __LINE__, "test", reply);
    EXPECT_EQ(CodeOf(parsed.get()), c.code) << c.method;
    EXPECT_EQ(cJSON_GetObjectItem(parsed.get(), "id")->valueint, 4) << c.method;
  }
}

// A batch of collection requests shares one collection, made by the run
// and deleted at its end; one given by the caller is used and kept.
TEST_F(JsonRpcExchange, CollectionRequestsShareOneCollection) {
  // The third request has no id and is a notification, so three requests give two replies. The
  // first fails on its method, and the second then reports only the earlier error.
  const std::string batch =
      "[{\"method\":\"coll.GetFirstDoc\",\"id\":1},{\"method\":\"coll.GetNextDoc\",\"id\":2},"
      "{\"method\":\"coll.GetNextDoc\"}]";
  char* reply = ProcessJsonRpcRequest(session(), db_, 0, nullptr, nullptr, nullptr, batch.c_str(), nullptr);
  ASSERT_NE(reply, nullptr);
  const JsonPtr replies = ParseJson(reply);
  KeldoFree(session(), __LINE__, "test", reply);
  ASSERT_EQ(cJSON_GetArraySize(replies.get()), 2);
  EXPECT_EQ(CodeOf(cJSON_GetArrayItem(replies.get(), 0)), rpc::kMethodNotFound);
  EXPECT_EQ(CodeOf(cJSON_GetArrayItem(replies.get(), 1)), rpc::kEarlierError);
  // An empty list shows that the collection made for the run is gone again.
  EXPECT_EQ(sessionObject_->collectionList, nullptr);

  // Built by placement new in memory obtained through the session, so it is ended with its own
  // Destroy and not with delete.
  void* memory = RsxNewWithSession(SessionContext(session()), sizeof(KeldoCollection));
  ASSERT_NE(memory, nullptr);
  auto* given = new (memory) KeldoCollection(session(), nullptr);
  reply = ProcessJsonRpcRequest(session(), db_, 0, given, nullptr, nullptr, batch.c_str(), nullptr);
  ASSERT_NE(reply, nullptr);
  KeldoFree(session(), __LINE__, "test", reply);
  // The run has finished and the list still holds the given collection, so the caller remains its
  // owner.
  EXPECT_EQ(sessionObject_->collectionList, given);
  given->Destroy(1);
}

// A collection the run cannot make answers -32004, which stops the rest of
// the batch; nothing is left behind.
TEST_F(JsonRpcExchange, CollectionThatCannotBeMade) {
  // Taken before the run as the baseline for the leak check in the last line. The reply must be
  // freed before that comparison, as it comes from the session too.
  const std::size_t blocks = rt_.liveBlocks();
  rt_.refuseObjects = true;
  const std::string batch = "[{\"method\":\"coll.GetFirstDoc\",\"id\":1},{\"method\":\"coll.GetNextDoc\",\"id\":2}]";
  char* reply = ProcessJsonRpcRequest(session(), db_, 0, nullptr, nullptr, nullptr, batch.c_str(), nullptr);
  // Reset before the first assertion, because a failing ASSERT leaves the test at once and objects
  // would stay refused.
  rt_.refuseObjects = false;
  ASSERT_NE(reply, nullptr);
  const JsonPtr replies = ParseJson(reply);
  KeldoFree(session(), __LINE__, "test", reply);
  ASSERT_EQ(cJSON_GetArraySize(replies.get()), 2);
  EXPECT_EQ(CodeOf(cJSON_GetArrayItem(replies.get(), 0)), rpc::kNoCollection);
  EXPECT_EQ(cJSON_GetObjectItem(cJSON_GetArrayItem(replies.get(), 0), "id")->valueint, 1);
  EXPECT_EQ(CodeOf(cJSON_GetArrayItem(replies.get(), 1)), rpc::kEarlierError);
  EXPECT_EQ(sessionObject_->collectionList, nullptr);
  EXPECT_EQ(rt_.liveBlocks(), blocks);
}

// Calls the writers without a request run, so nothing collects the result buffer for them. Each
// test has to drain it through Replies(), or the texts would pile up in front of later ones.
class StoredResults : public JsonRpcTest {
 protected:
  // The reply text the writers left, and the buffer emptied.
  std::string Replies() {
    // The length is asked first, to size the string that the read fills. Each reply in the text
    // still ends in its comma.
    const std::uint32_t length = NamedBufferLength(session(), kJsonRpcResultBuffer);
    std::string text(length, '\0');
    ReadNamedBuffer(session(), length, kJsonRpcResultBuffer, text.data());
    FreeNamedBuffer(session(), kJsonRpcResultBuffer);
    return text;
  }
  // The returned owner lives to the end of the full expression, so Id("x").get() stays valid for
  // the writer call it is passed to, but must not be kept longer.
  static JsonPtr Id(const char* name) { return JsonPtr(cJSON_CreateString(name), cJSON_Delete); }
};

TEST_F(StoredResults, NumberAndTextAreStoredUnderTheId) {
  WriteJsonRpcDoubleResult(session(), Id("Total").get(), 2.5, true, note_);
  double total = 0;
  ASSERT_TRUE(ItemGetNumber(note_, "Total", &total));
  EXPECT_EQ(total, 2.5);
  // Two entries are put in first, so the check can tell replacing from appending: one entry must
  // remain, and it must be "new".
  ASSERT_EQ(ItemAppendTextEntry(note_, "Title", "old"), 0);
  ASSERT_EQ(ItemAppendTextEntry(note_, "Title", "older"), 0);
  WriteJsonRpcTextResult(session(), Id("Title").get(), "new", true, note_);
  EXPECT_EQ(ItemEntryCount(note_, "Title"), 1);
  char text[16] = {};
  ItemGetText(note_, "Title", text, sizeof text);
  EXPECT_STREQ(text, "new");
  const std::string replies = Replies();
  EXPECT_EQ(replies,
            "{\"jsonrpc\": \"2.0\", \"result\": 2.5, \"id\": \"Total\"},"
            "{\"jsonrpc\": \"2.0\", \"result\": \"new\", \"id\": \"Title\"},");
  // Without the store flag nothing is written.
  WriteJsonRpcLongResult(session(), Id("Kept").get(), 3, false, note_);
  EXPECT_FALSE(ItemExists(note_, "Kept"));
  Replies();
}

// The id picks the item: "$" names and items of another kind are left
// alone, and the reply is written all the same.
TEST_F(StoredResults, RefusedIdsStoreNothing) {
  ASSERT_EQ(ItemSetText(note_, "$Readers", "[Admin]"), 0);
  ASSERT_EQ(ItemAppendTextEntry(note_, "Editors", "CN=A"), 0);
  BlockId editors;
  ASSERT_EQ(ItemInfo(note_, "Editors", 7, &editors, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(ItemSetFlags(note_, editors, item_flag::kAuthors | item_flag::kSummary), 0);
  // Three different grounds for refusal: a name that starts with "$", the rich text item of the
  // fixture, and a text item that carries the authors flag.
  const char* refused[] = {"$Readers", "Body", "Editors"};
  for (const char* name : refused) {
    std::uint16_t before = 0;
    ASSERT_EQ(ItemInfo(note_, name, static_cast<std::uint16_t>(std::strlen(name)), nullptr, &before, nullptr,
                       nullptr),
              0)
        << name;
    // Both a text and a number are tried on each name, so neither kind of writer gets past the
    // refusal.
    WriteJsonRpcTextResult(session(), Id(name).get(), "replaced", true, note_);
    WriteJsonRpcLongResult(session(), Id(name).get(), 7, true, note_);
    std::uint16_t after = 0;
    ASSERT_EQ(ItemInfo(note_, name, static_cast<std::uint16_t>(std::strlen(name)), nullptr, &after, nullptr,
                       nullptr),
              0)
        << name;
    EXPECT_EQ(after, before) << name;
    // Two replies, each with a trailing comma, followed by "null]" make a valid array of three
    // elements. Only the first two are read.
    const JsonPtr replies = ParseJson("[" + Replies() + "null]");
    ASSERT_NE(replies, nullptr) << name;
    EXPECT_STREQ(cJSON_GetObjectItem(cJSON_GetArrayItem(replies.get(), 0), "result")->valuestring, "replaced");
    EXPECT_EQ(cJSON_GetObjectItem(cJSON_GetArrayItem(replies.get(), 1), "result")->valueint, 7);
  }
  EXPECT_EQ(Body(), "abcd");
  char readers[16] = {};
  ItemGetText(note_, "$Readers", readers, sizeof readers);
  EXPECT_STREQ(readers, "[Admin]");
}

// Unlike a refused id, a store that was tried and failed replaces the result with an error. The id
// is still returned, so the caller can match it to the request.
TEST_F(StoredResults, FailedStoreGivesInternalError) {
  constexpr NoteHandle kClosedNote = 0x7FFF0001;
  WriteJsonRpcDoubleResult(session(), Id("Total").get(), 1.0, true, kClosedNote);
  WriteJsonRpcTextResult(session(), Id("Title").get(), "x", true, kClosedNote);
  const JsonPtr replies = ParseJson("[" + Replies() + "null]");
  ASSERT_NE(replies, nullptr);
  for (int i = 0; i < 2; ++i) {
    const cJSON* reply = cJSON_GetArrayItem(replies.get(), i);
    EXPECT_EQ(CodeOf(reply), rpc::kInternalError);
    EXPECT_TRUE(cJSON_IsString(cJSON_GetObjectItem(reply, "id")));
  }
}

}  // namespace
}  // namespace vorta::testing
