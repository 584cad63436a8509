// A chunk over a note's "Body" ("abcd") with the operation engine and the
// JSON services installed, and the runs of JSON-RPC requests over it with
// their replies parsed.
#pragma once

#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/base/memory.h"
#include "foundation/base/named_buffers.h"
#include "json/rpc_reply.h"
#include "json/rpc_request.h"
#include "richtext/engine/install/engine.h"
#include "script/session/json_rpc_hook.h"
#include "tests/richtext/chunk/chunk_fixture.h"

namespace vorta::testing {

using JsonPtr = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

inline JsonPtr ParseJson(const std::string& text) { return JsonPtr(cJSON_Parse(text.c_str()), cJSON_Delete); }

class JsonRpcTest : public ChunkTest {
 protected:
  void SetUp() override {
    ChunkTest::SetUp();
    InstallOperationEngine();
    InstallJsonServices();
    item_ = NewItem(note_);
    chunk_ = Define(item_, "Everything");
    ASSERT_NE(chunk_, nullptr);
  }

  // The reply text of a run over the chunk (null: none).
  std::string RunText(const std::string& request, KeldoRTChunk* chunk, KeldoRTItem* item, NoteHandle note) {
    char* reply = ProcessJsonRpcRequest(session(), db_, note, nullptr, item, chunk, request.c_str(), nullptr);
    EXPECT_FALSE(NamedBufferExists(session(), kJsonRpcResultBuffer));
    if (reply == nullptr) return "null";
    std::string text = reply;
    KeldoFree(session(), __LINE__, "test", reply);
    return text;
  }
  // The parsed reply of a run over the test chunk.
  JsonPtr Run(const std::string& request) { return RunOn(request, chunk_); }
  JsonPtr RunOn(const std::string& request, KeldoRTChunk* chunk) {
    const std::string text = RunText(request, chunk, chunk != nullptr ? chunk->item : nullptr, note_);
    JsonPtr reply = ParseJson(text);
    EXPECT_NE(reply, nullptr) << text;
    return reply;
  }
  // The error code of a one-request reply; 0 for a null result.
  static int CodeOf(const cJSON* reply) {
    const cJSON* error = cJSON_GetObjectItem(reply, "error");
    if (error == nullptr) {
      EXPECT_TRUE(cJSON_IsNull(cJSON_GetObjectItem(reply, "result")));
      return 0;
    }
    return cJSON_GetObjectItem(error, "code")->valueint;
  }
  // A request of the method with the params JSON text and id 1.
  static std::string Request(const std::string& method, const std::string& params) {
    return "{\"jsonrpc\":\"2.0\",\"method\":\"" + method + "\",\"params\":" + params + ",\"id\":1}";
  }
  int Call(const std::string& method, const std::string& params) {
    const JsonPtr reply = Run(Request(method, params));
    return reply != nullptr ? CodeOf(reply.get()) : 1;
  }
  // The unformatted text of the chunk's target.
  static std::string TextOf(KeldoRTChunk* chunk) {
    char buffer[4096];
    KeldoRTChunk::GetTextIntoBuffer(chunk, nullptr, buffer, sizeof buffer, 1, nullptr);
    return buffer;
  }
  std::string Body() { return TextOf(chunk_); }

  KeldoRTItem* item_ = nullptr;
  KeldoRTChunk* chunk_ = nullptr;
};

}  // namespace vorta::testing
