// The parse of a JSON field description: any text either parses, or gives
// an error reply that is itself valid JSON carrying the text from the
// error position.
#include <cjson/cJSON.h>

#include <cstdlib>
#include <cstring>

#include "foundation/base/memory.h"
#include "fuzz/fuzz_support.h"
#include "richtext/chunk/object/chunk_ops.h"

using namespace vorta;

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz::Session();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  const auto texts = fuzz::Texts(data, size, 1);
  KeldoSession* session = fuzz::Session();
  char* reply = nullptr;
  cJSON* root = ParseJsonOrErrorReply(session, texts[0].c_str(), &reply);
  if (root != nullptr) {
    cJSON_Delete(root);
    return 0;
  }
  if (reply == nullptr) return 0;
  cJSON* parsed = cJSON_Parse(reply);
  const cJSON* error = cJSON_GetObjectItem(cJSON_GetObjectItem(parsed, "@parser"), "@error");
  if (!cJSON_IsString(error) || std::strstr(texts[0].c_str(), error->valuestring) == nullptr) std::abort();
  cJSON_Delete(parsed);
  KeldoFree(session, __LINE__, "fuzz", reply);
  return 0;
}
