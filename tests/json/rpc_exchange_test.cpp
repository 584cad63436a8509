#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

#include "collection/core/coll.h"
#include "foundation/base/named_buffers.h"
#include "json/rpc_reply.h"
#include "platform/store/item.h"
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
    KeldoFree(session(), __LINE__, "test", reply);
    EXPECT_EQ(CodeOf(parsed.get()), c.code) << c.method;
    EXPECT_EQ(cJSON_GetObjectItem(parsed.get(), "id")->valueint, 4) << c.method;
  }
}

// A batch of collection requests shares one collection, made by the run
// and deleted at its end; one given by the caller is used and kept.
TEST_F(JsonRpcExchange, CollectionRequestsShareOneCollection) {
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
  EXPECT_EQ(sessionObject_->collectionList, nullptr);

  void* memory = LsxNewWithSession(SessionContext(session()), sizeof(KeldoCollection));
  ASSERT_NE(memory, nullptr);
  auto* given = new (memory) KeldoCollection(session(), nullptr);
  reply = ProcessJsonRpcRequest(session(), db_, 0, given, nullptr, nullptr, batch.c_str(), nullptr);
  ASSERT_NE(reply, nullptr);
  KeldoFree(session(), __LINE__, "test", reply);
  EXPECT_EQ(sessionObject_->collectionList, given);
  given->Destroy(1);
}

// A collection the run cannot make answers -32004, which stops the rest of
// the batch; nothing is left behind.
TEST_F(JsonRpcExchange, CollectionThatCannotBeMade) {
  const std::size_t blocks = rt_.liveBlocks();
  rt_.refuseObjects = true;
  const std::string batch = "[{\"method\":\"coll.GetFirstDoc\",\"id\":1},{\"method\":\"coll.GetNextDoc\",\"id\":2}]";
  char* reply = ProcessJsonRpcRequest(session(), db_, 0, nullptr, nullptr, nullptr, batch.c_str(), nullptr);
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

}  // namespace
}  // namespace vorta::testing
