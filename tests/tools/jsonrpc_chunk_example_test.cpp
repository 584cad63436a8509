// The JSON-RPC example through the host: the session's JSONScript runs a
// batch over the document's Body, prints the replies (each a JSON-RPC 2.0
// reply: an error for the request without its argument, -32021 for the
// request after it, none for the notification, which that error stopped
// too) and the saved text is read back.
#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using JsonRpcExampleTest = HostRunTest;

int CodeOf(const cJSON* reply) {
  const cJSON* error = cJSON_GetObjectItem(reply, "error");
  return error != nullptr ? cJSON_GetObjectItem(error, "code")->valueint : 0;
}

TEST_F(JsonRpcExampleTest, PrintsTheRepliesAndSavesTheChanges) {
  ASSERT_EQ(RunExample("jsonrpc-chunk.json"), 0) << err_.str();
  const std::string out = out_.str();
  const std::unique_ptr<cJSON, decltype(&cJSON_Delete)> replies(cJSON_Parse(Printed("Replies: ").c_str()),
                                                                cJSON_Delete);
  ASSERT_NE(replies, nullptr) << out;
  ASSERT_EQ(cJSON_GetArraySize(replies.get()), 4) << out;
  const int codes[] = {0, 0, -32602, -32021};
  for (int i = 0; i < 4; ++i) {
    const cJSON* reply = cJSON_GetArrayItem(replies.get(), i);
    EXPECT_STREQ(cJSON_GetObjectItem(reply, "jsonrpc")->valuestring, "2.0");
    EXPECT_EQ(cJSON_GetObjectItem(reply, "id")->valueint, i + 1);
    EXPECT_EQ(CodeOf(reply), codes[i]) << i;
  }
  EXPECT_EQ(Printed("Read back: "), "Goodbye, world") << out;
}

}  // namespace
}  // namespace vorta
