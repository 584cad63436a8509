/*
 * Runs JSON-RPC texts through the request dispatcher against the fixture's note, item and chunk,
 * then checks both the reply and the text left in the document. The chunk starts as "abcd", so
 * whatever Body() shows after that tells which append requests ran, and in what order. RunText
 * gives the raw reply, or "null" when there is none, while Run gives it parsed for checks of
 * single codes and ids. The elements of a batch share one run, so a later reply can depend on how
 * an earlier element ended.
 */
#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <string>

#include "json/rpc_dispatch.h"
#include "tests/json/json_fixture.h"

namespace vorta::testing {
namespace {

using RequestTest = JsonRpcTest;

// A printf format, so a percent sign added to the text would have to be doubled. The id stands
// outside quotes and therefore arrives as a JSON number.
const char kAppend[] = "{\"jsonrpc\":\"2.0\",\"method\":\"rtc.AppendText\",\"params\":[\"x\"],\"id\":%d}";

std::string Append(int id) {
  // The text is 64 characters without its id and an int adds at most 11, so 128 leaves room to
  // spare. A much longer format would be cut by snprintf and become broken JSON.
  char text[128];
  std::snprintf(text, sizeof text, kAppend, id);
  return text;
}

// The framing of whole runs: what comes back for each form of input.
TEST_F(RequestTest, FramingOfRequestsAndBatches) {
  struct Case {
    std::string request;
    std::string reply;  // "null" for no reply text
  };
  // Replies are compared as whole texts, so the uneven spacing after the colons matters. The id is
  // null even when the refused request named one, as the version "1.0" case with id 1 shows.
  const std::string invalid =
      "{\"jsonrpc\":\"2.0\",\"error\": {\"code\": -32600, \"message\": \"Invalid JSON request object\"}, \"id\": null}";
  const std::string parse =
      "{\"jsonrpc\":\"2.0\",\"error\": {\"code\": -32700, \"message\": \"Error parsing JSON request\"}, \"id\": null}";
  const std::string result1 = "{\"jsonrpc\":\"2.0\",\"result\": null, \"id\": 1}";
  const std::string result2 = "{\"jsonrpc\":\"2.0\",\"result\": null, \"id\": 2}";
  // Unlike an invalid request, a request skipped after an earlier failure is answered under its
  // own id and with its full method text, prefix included.
  const std::string earlier1 =
      "{\"jsonrpc\":\"2.0\",\"error\": {\"code\": -32021, \"message\": \"Earlier error prevents fulfillment of "
      "JSON request: rtc.AppendText\"}, \"id\": 1}";
  // Elements that are no request at all (1, [1], {}) get an error but let the next append run,
  // whereas an object that names a method under a bad version makes the next one fail with -32021.
  // A batch of notifications alone gives no reply rather than an empty array.
  const Case cases[] = {
      {"", parse},
      {"{\"method\": ", parse},
      {"[]", invalid},
      {"{}", invalid},
      {"5", invalid},
      {"[1, " + Append(1) + "]", "[" + invalid + "," + result1 + "]"},
      {"[[1], {}, " + Append(1) + "]", "[" + invalid + "," + invalid + "," + result1 + "]"},
      {"{\"method\":\"rtc.AppendText\",\"params\":[\"x\"]}", "null"},
      {"[{\"method\":\"rtc.AppendText\",\"params\":[\"x\"]}]", "null"},
      {"[" + Append(1) + "," + Append(2) + "]", "[" + result1 + "," + result2 + "]"},
      // Only version "2.0" is valid when a version is named; an id is a
      // text, a number or null, never an array or an object. Neither runs.
      {"{\"jsonrpc\":\"1.0\",\"method\":\"rtc.AppendText\",\"params\":[\"x\"],\"id\":1}", invalid},
      {"{\"jsonrpc\":2,\"method\":\"rtc.AppendText\",\"params\":[\"x\"],\"id\":1}", invalid},
      {"{\"jsonrpc\":\"2.0\",\"method\":\"rtc.AppendText\",\"params\":[\"x\"],\"id\":[1]}", invalid},
      {"{\"jsonrpc\":\"2.0\",\"method\":\"rtc.AppendText\",\"params\":[\"x\"],\"id\":{\"a\":1}}", invalid},
      {"[{\"jsonrpc\":\"1.0\",\"method\":\"rtc.AppendText\",\"params\":[\"x\"],\"id\":3}," + Append(1) + "]",
       "[" + invalid + "," + earlier1 + "]"},
  };
  // The request is added to the failure message because many cases share the same expected reply.
  for (const Case& c : cases) EXPECT_EQ(RunText(c.request, chunk_, item_, note_), c.reply) << c.request;
}

TEST_F(RequestTest, ParsedRequestIsLeftIntact) {
  const JsonPtr request = ParseJson("[" + Append(1) + "," + Append(2) + "]");
  // The tree is compared through its printed form, taken before and after the run, so a changed,
  // moved or detached node would show.
  char* before = cJSON_PrintUnformatted(request.get());
  char* reply = ProcessJsonRpcRequest(session(), db_, note_, nullptr, item_, chunk_, nullptr, request.get());
  ASSERT_NE(reply, nullptr);
  const JsonPtr replies = ParseJson(reply);
  EXPECT_EQ(cJSON_GetArraySize(replies.get()), 2);
  // The reply is released through the session and the two printed texts through cJSON, each by its
  // own allocator. The reply must be parsed before this point.
  KeldoFree(session(), __LINE__, "test", reply);
  char* after = cJSON_PrintUnformatted(request.get());
  EXPECT_STREQ(before, after);
  cJSON_free(before);
  cJSON_free(after);
  EXPECT_EQ(Body(), "abcdxx");
}

// Method texts: class prefixes, member lookup and the cut at 63 characters.
TEST_F(RequestTest, MethodTextsResolveByPrefixAndName) {
  struct Case {
    std::string method;
    std::string params;
    int code;
  };
  // 70 characters: the 10 of "AppendText" and 60 more. The cut at 63 keeps the name and 53 of the
  // x's, which still must not match AppendText.
  const std::string longName = "AppendText" + std::string(60, 'x');
  const Case cases[] = {
      {"rtc.AppendText", "[\"1\"]", 0},
      {"RTChunk.AppendText", "[\"2\"]", 0},
      {"foo.GetCount", "[\"Paragraph\"]", 0},
      {"dbx.appendtext", "[\"3\"]", 0},
      {"AppendText", "[\"4\"]", 0},
      {"rtc.NoSuchMethod", "[]", rpc::kMethodNotFound},
      {"rtc." + longName, "[]", rpc::kMethodNotFound},
      {"rtc.GetDefinition", "[]", rpc::kMethodNotFound},
      {"rtc.SetCellColor", "[\"red\"]", rpc::kMethodNotFound},
      {"db.AddDocsWithJSON", "[]", rpc::kMethodNotFound},
      {"datab.AddDocsWithJSON", "[]", rpc::kMethodNotFound},
      {"database.UpdateWithJSON", "[]", rpc::kMethodNotFound},
      {"doc.RunAgent", "[]", rpc::kMethodNotFound},
      {"coll.Add", "[]", rpc::kMethodNotFound},
  };
  for (const Case& c : cases) EXPECT_EQ(Call(c.method, c.params), c.code) << c.method;
  // Each successful append adds its own digit, so this shows that all four ran once and in order,
  // and that the refused calls left the text alone.
  EXPECT_EQ(Body(), "abcd1234");
  const JsonPtr reply = Run(Request("rtc." + longName, "[]"));
  const std::string message = cJSON_GetObjectItem(cJSON_GetObjectItem(reply.get(), "error"), "message")->valuestring;
  // The name starts after the first ": " of the message and comes without its "rtc." prefix, so
  // the 63 characters count the member name only.
  EXPECT_EQ(message.substr(message.find(": ") + 2), longName.substr(0, 63));
}

TEST_F(RequestTest, RequestFormsAndTheirMethods) {
  const char* method = nullptr;
  const cJSON* params = nullptr;
  const cJSON* id = nullptr;
  // The id and the params stand before the method here: in the standard form the order of members
  // does not matter.
  const JsonPtr standard = ParseJson("{\"id\":3,\"params\":[1],\"method\":\"rtc.Remove\"}");
  ASSERT_TRUE(JsonRpcParseRequest(standard.get(), &method, &params, &id));
  EXPECT_STREQ(method, "rtc.Remove");
  EXPECT_TRUE(cJSON_IsArray(params));
  EXPECT_EQ(id->valueint, 3);
  const JsonPtr shorthand = ParseJson("{\"jsonrpc\":\"2.0\",\"id\":4,\"rtc.AppendText\":[\"s\"]}");
  ASSERT_TRUE(JsonRpcParseRequest(shorthand.get(), &method, &params, &id));
  EXPECT_STREQ(method, "rtc.AppendText");
  // In the shorthand the member itself is the params node: its key is the method text and its
  // value the argument list. The node belongs to the parsed request, which must outlive it.
  EXPECT_STREQ(params->string, "rtc.AppendText");
  const JsonPtr paramsFirst = ParseJson("{\"params\":[1],\"rtc.AppendText\":[\"s\"]}");
  // With no "method" member, a "params" member ahead of the shorthand one makes the request
  // unreadable, so here order does matter.
  EXPECT_FALSE(JsonRpcParseRequest(paramsFirst.get(), &method, &params, &id));
  EXPECT_TRUE(JsonRpcCheckVersion(shorthand.get()));
  // The check is also false when no version is named at all. That alone does not refuse a request,
  // since the next one runs without a version.
  EXPECT_FALSE(JsonRpcCheckVersion(paramsFirst.get()));
  // The shorthand runs like the standard form.
  const JsonPtr reply = Run("{\"rtc.AppendText\":[\"s\"],\"id\":4}");
  EXPECT_EQ(CodeOf(reply.get()), 0);
  EXPECT_EQ(Body(), "abcds");
  EXPECT_EQ(CodeOf(Run("{\"params\":[1],\"rtc.AppendText\":[\"s\"],\"id\":5}").get()), rpc::kInvalidRequest);
}

// A failed request does not stop the batch.
// A failed step stops the ones after it: those with an id hear -32021,
// notifications hear nothing, and none of them runs.
TEST_F(RequestTest, FailedRequestStopsTheLaterOnes) {
  const JsonPtr replies =
      Run("[" + Append(1) + ",{\"method\":\"rtc.Nope\",\"params\":[],\"id\":2}," + Append(3) +
          ",{\"method\":\"rtc.AppendText\",\"params\":[\"y\"]}]");
  // Four requests but three replies, because the last has no id and so gets no entry, not even for
  // being skipped.
  ASSERT_EQ(cJSON_GetArraySize(replies.get()), 3);
  EXPECT_EQ(CodeOf(cJSON_GetArrayItem(replies.get(), 0)), 0);
  EXPECT_EQ(CodeOf(cJSON_GetArrayItem(replies.get(), 1)), rpc::kMethodNotFound);
  EXPECT_EQ(CodeOf(cJSON_GetArrayItem(replies.get(), 2)), rpc::kEarlierError);
  EXPECT_EQ(cJSON_GetObjectItem(cJSON_GetArrayItem(replies.get(), 2), "id")->valueint, 3);
  EXPECT_EQ(Body(), "abcdx");
}

TEST_F(RequestTest, ChunkRequestsNeedANote) {
  // The chunk and its item are still passed; a note handle of 0 is enough to make the method
  // unavailable.
  const JsonPtr reply = ParseJson(RunText(Append(1), chunk_, item_, 0));
  EXPECT_EQ(CodeOf(reply.get()), rpc::kMethodNotFound);
  EXPECT_EQ(Body(), "abcd");
}

TEST_F(RequestTest, ChunkWithoutConnectedItemGetsNoReply) {
  KeldoRTItem* loose = NewItem(0);
  KeldoRTChunk* orphan = Define(item_, "Everything");
  // The chunk is pointed at an item that was never connected to a note. The request has an id, yet
  // the run ends without any reply.
  orphan->item = loose;
  EXPECT_EQ(RunText(Append(1), orphan, nullptr, note_), "null");
  // The chunk gets its own item back before the loose one is destroyed; otherwise it would keep a
  // pointer to a deleted object.
  orphan->item = item_;
  loose->Destroy(1);
}

// Without context objects the run makes an item over the named field
// (created when missing) and deletes it at the end.
TEST_F(RequestTest, RunCreatesAnItemOverTheNamedField) {
  const std::size_t before = LiveChunks().size();
  // Only the first request's field name counts. The second names another field, but its text lands
  // in "Notes" too, which gives "new more" below.
  const std::string batch =
      "[{\"method\":\"rtc.AppendText\",\"params\":[\"new\"],\"rtitem\":\"Notes\",\"id\":1},"
      "{\"method\":\"rtc.AppendText\",\"params\":[\" more\"],\"rtitem\":\"Ignored\",\"id\":2}]";
  const JsonPtr replies = ParseJson(RunText(batch, nullptr, nullptr, note_));
  ASSERT_EQ(cJSON_GetArraySize(replies.get()), 2);
  EXPECT_EQ(CodeOf(cJSON_GetArrayItem(replies.get(), 0)), 0);
  EXPECT_EQ(CodeOf(cJSON_GetArrayItem(replies.get(), 1)), 0);
  // The count of live chunks is back where it was, so the item made for the run took its chunks
  // with it.
  EXPECT_EQ(LiveChunks().size(), before);
  EXPECT_EQ(Body(), "abcd");
  // The changes are in the note.
  KeldoRTItem* notes = NewItem(0);
  ASSERT_EQ(ConnectItemToNote(notes, note_, "Notes", 0), 0);
  EXPECT_EQ(TextOf(Define(notes, "Everything")), "new more");
  // Without a note nothing can be made.
  EXPECT_EQ(CodeOf(ParseJson(RunText(Append(1), nullptr, nullptr, 0)).get()), rpc::kMethodNotFound);
}

TEST_F(RequestTest, ItemContextWorksOnItsDefaultChunk) {
  const JsonPtr reply = ParseJson(RunText(Append(1), nullptr, item_, note_));
  EXPECT_EQ(CodeOf(reply.get()), 0);
  EXPECT_EQ(TextOf(item_->defaultChunk), "abcdx");
  // Item members have no JSON face.
  EXPECT_EQ(CodeOf(ParseJson(RunText(Request("rti.Save", "[]"), nullptr, item_, note_)).get()), rpc::kMethodNotFound);
}

TEST_F(RequestTest, NoReplyBufferOutlivesARun) {
  // A leftover buffer is planted first. The notification makes no reply of its own, so "null"
  // shows that the old text was not taken for one, and the buffer is gone afterwards.
  AppendNamedText(session(), 3, kJsonRpcResultBuffer, "old", 0);
  EXPECT_EQ(RunText("{\"method\":\"rtc.Remove\",\"params\":[]}", chunk_, item_, note_), "null");
  EXPECT_FALSE(NamedBufferExists(session(), kJsonRpcResultBuffer));
}

}  // namespace
}  // namespace vorta::testing
