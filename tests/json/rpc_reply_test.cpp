/*
 * Tests the writers that append JSON-RPC replies to a named buffer of the session. Each writer
 * adds one complete object and a comma, so several calls build up a list that becomes an array
 * once the last comma is dropped and brackets are added. Exact spacing is compared on the raw
 * buffer text, while escaping and values are compared after parsing.
 */
#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/base/named_buffers.h"
#include "foundation/base/session.h"
#include "json/rpc_reply.h"
#include "tests/support/temp_store.h"

namespace vorta {
namespace {

using JsonPtr = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

JsonPtr ParseReply(const std::string& text) { return JsonPtr(cJSON_Parse(text.c_str()), cJSON_Delete); }

// Holds a session alone, with no store behind it, since the replies live in the session's named
// buffer.
class ReplyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session_ = test_support::NewSession();
    ASSERT_NE(session_, nullptr);
  }
  // The buffer is released through the session, so this has to come before the session is torn
  // down.
  void TearDown() override {
    FreeNamedBuffer(session_.get(), nullptr);
    SessionTeardown(session_.get());
  }
  // The replies written so far, without the last comma, as one array.
  JsonPtr Replies() {
    std::string text = Buffer();
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.back(), ',');
    text.pop_back();
    JsonPtr parsed = ParseReply("[" + text + "]");
    EXPECT_NE(parsed, nullptr) << text;
    return parsed;
  }
  // Reading does not empty the buffer, so a test can look at the raw text and then call Replies()
  // on the same content.
  std::string Buffer() {
    const std::uint32_t length = NamedBufferLength(session_.get(), kJsonRpcResultBuffer);
    std::string text(length, '\0');
    ReadNamedBuffer(session_.get(), length, kJsonRpcResultBuffer, text.data());
    return text;
  }
  std::unique_ptr<KeldoSession> session_;
};

TEST_F(ReplyTest, ErrorCarriesCodeMessageDetailAndId) {
  const JsonPtr id = ParseReply("7");
  // The detail follows the fixed message after a colon, and the numeric id is written without
  // quotes.
  WriteJsonRpcError(session_.get(), rpc::kMethodNotFound, id.get(), "GetFoo");
  EXPECT_EQ(Buffer(),
            "{\"jsonrpc\":\"2.0\",\"error\": {\"code\": -32601, \"message\": \"Request method does not exist or is not "
            "available: GetFoo\"}, \"id\": 7},");
}

TEST_F(ReplyTest, EveryCodeHasItsMessage) {
  struct Case {
    std::int32_t code;
    const char* message;
  };
  // The last three codes have no message of their own and share the unknown-error text, whether
  // they are negative like the others or positive like 42.
  const Case cases[] = {
      {rpc::kParseError, "Error parsing JSON request"},
      {rpc::kInvalidRequest, "Invalid JSON request object"},
      {rpc::kInvalidParams, "Invalid parameters for request method"},
      {rpc::kInternalError, "Internal error while fulfilling JSON request"},
      {rpc::kNoCollection, "Brasken Collection object not available"},
      {rpc::kNoItem, "Brasken RTItem object not available"},
      {rpc::kNoChunk, "Brasken RTChunk object not available"},
      {rpc::kChunkNotCreated, "Brasken RTChunk object could not be created"},
      {rpc::kEarlierError, "Earlier error prevents fulfillment of JSON request"},
      {-32009, "Unknown internal error while fulfilling JSON request"},
      {-32017, "Unknown internal error while fulfilling JSON request"},
      {42, "Unknown internal error while fulfilling JSON request"},
  };
  for (const Case& c : cases) EXPECT_EQ(JsonRpcErrorMessage(c.code), c.message) << c.code;
}

TEST_F(ReplyTest, IdsAreWrittenInTheirForms) {
  struct Case {
    const char* id;  // JSON text, or null for no id
    const char* written;
  };
  // Numeric ids lose their fraction toward zero: -3.5 becomes -3, where rounding down would give
  // -4. 1e30 is beyond a 64-bit integer and is held at a fixed bound. Objects and arrays can't
  // serve as ids and are written as null.
  const Case cases[] = {
      {nullptr, "null"},   {"null", "null"},   {"2.75", "2"},        {"-3.5", "-3"},
      {"true", "true"},    {"false", "false"}, {"\"abc\"", "\"abc\""}, {"{\"a\":1}", "null"},
      {"[1,2]", "null"},   {"1e30", "9200000000000000000"},
  };
  for (const Case& c : cases) {
    const JsonPtr id = c.id != nullptr ? ParseReply(c.id) : JsonPtr(nullptr, cJSON_Delete);
    std::string out;
    // The writer returns the string it was given, so calls can be chained.
    EXPECT_EQ(&WriteJsonLiteral(out, id.get()), &out);
    EXPECT_EQ(out, c.written) << (c.id != nullptr ? c.id : "none");
  }
}

// Outside text in ids and details cannot break the reply.
TEST_F(ReplyTest, QuotesAndControlsInIdsAndDetailsAreEscaped) {
  // After the C++ and JSON escapes are undone, the id is a"b\c and a newline, which covers a
  // quote, a backslash and a control character at once.
  const JsonPtr id = ParseReply("\"a\\\"b\\\\c\\n\"");
  // Unescaped, this detail would end the message and the error object early and add an id of 9.
  // The parsed reply must instead show it whole inside the message.
  WriteJsonRpcError(session_.get(), rpc::kMethodNotFound, id.get(), "x\"}, \"id\": 9, \"y\\");
  WriteJsonRpcNull(session_.get(), id.get());
  const JsonPtr replies = Replies();
  ASSERT_NE(replies, nullptr);
  ASSERT_EQ(cJSON_GetArraySize(replies.get()), 2);
  for (int i = 0; i < 2; ++i) {
    const cJSON* reply = cJSON_GetArrayItem(replies.get(), i);
    EXPECT_STREQ(cJSON_GetObjectItem(reply, "id")->valuestring, "a\"b\\c\n");
  }
  const cJSON* error = cJSON_GetObjectItem(cJSON_GetArrayItem(replies.get(), 0), "error");
  EXPECT_STREQ(cJSON_GetObjectItem(error, "message")->valuestring,
               "Request method does not exist or is not available: x\"}, \"id\": 9, \"y\\");
}

TEST_F(ReplyTest, EmptyDetailLeavesNoColon) {
  WriteJsonRpcError(session_.get(), rpc::kInvalidRequest, nullptr, "");
  EXPECT_EQ(Buffer(),
            "{\"jsonrpc\":\"2.0\",\"error\": {\"code\": -32600, \"message\": \"Invalid JSON request object\"}, \"id\": "
            "null},");
}

// Nine writes give seven replies: a JSON null id and an absent id both mark a notification, for
// which no result is written. Errors differ, as they are written even without an id.
TEST_F(ReplyTest, TypedResultsHaveTheirHeadsAndSkipNotifications) {
  const JsonPtr id = ParseReply("\"r\"");
  WriteJsonRpcUnsignedResult(session_.get(), id.get(), 4000000000u);
  WriteJsonRpcWordResult(session_.get(), id.get(), 65535);
  WriteJsonRpcDoubleResult(session_.get(), id.get(), 2.5);
  WriteJsonRpcBoolResult(session_.get(), id.get(), true);
  WriteJsonRpcLongResult(session_.get(), id.get(), -7);
  WriteJsonRpcShortResult(session_.get(), id.get(), -32768);
  WriteJsonRpcTextResult(session_.get(), id.get(), "say \"hi\"\t");
  const JsonPtr null = ParseReply("null");
  WriteJsonRpcLongResult(session_.get(), null.get(), 1);
  WriteJsonRpcTextResult(session_.get(), nullptr, "x");
  // rfind from position 0 matches only at the start, so this compares the exact text of the first
  // reply and ignores the rest.
  EXPECT_EQ(Buffer().rfind("{\"jsonrpc\": \"2.0\", \"result\": 4000000000, \"id\": \"r\"},", 0), 0u);
  const JsonPtr replies = Replies();
  ASSERT_NE(replies, nullptr);
  ASSERT_EQ(cJSON_GetArraySize(replies.get()), 7);
  // Slot 3 belongs to the boolean reply and its 0 is never compared. The extremes 65535 and -32768
  // show that words stay unsigned and shorts signed.
  const double numbers[] = {4000000000.0, 65535, 2.5, 0, -7, -32768};
  for (int i = 0; i < 6; ++i) {
    const cJSON* result = cJSON_GetObjectItem(cJSON_GetArrayItem(replies.get(), i), "result");
    if (i == 3)
      EXPECT_TRUE(cJSON_IsTrue(result));
    else
      EXPECT_DOUBLE_EQ(result->valuedouble, numbers[i]) << i;
  }
  EXPECT_STREQ(cJSON_GetObjectItem(cJSON_GetArrayItem(replies.get(), 6), "result")->valuestring, "say \"hi\"\t");
}

// Every third character is a quote, 1667 of the 5000, and each needs a backslash. The escaped text
// is therefore 6667 characters long, so a buffer sized for the plain text would cut it.
TEST_F(ReplyTest, LongTextResultComesOutWhole) {
  std::string text;
  for (int i = 0; i < 5000; ++i) text += static_cast<char>(i % 3 == 0 ? '"' : 'a' + i % 26);
  const JsonPtr id = ParseReply("1");
  WriteJsonRpcTextResult(session_.get(), id.get(), text.c_str());
  const JsonPtr replies = Replies();
  ASSERT_NE(replies, nullptr);
  EXPECT_EQ(cJSON_GetObjectItem(cJSON_GetArrayItem(replies.get(), 0), "result")->valuestring, text);
}

}  // namespace
}  // namespace vorta
