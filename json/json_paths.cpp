#include "json/json_paths.h"

#include <cjson/cJSON.h>

#include <cmath>
#include <cstdio>
#include <string_view>

#include "foundation/base/options.h"

namespace vorta {

const cJSON* FollowChildOf(const cJSON* root, const char* options, bool intoRecords) {
  const cJSON* node = root;
  char path[kOptionValueMax + 1] = {};
  if (options == nullptr || GetOption(options, "ChildOf=", path) == 0) return node;
  std::string_view rest(path);
  while (!rest.empty()) {
    const std::size_t end = rest.find_first_of("./\\");
    const std::string part(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (part.empty()) continue;
    if (intoRecords && cJSON_IsArray(node) && cJSON_IsObject(node->child)) node = node->child;
    if (const cJSON* found = cJSON_GetObjectItem(node, part.c_str()); found != nullptr) node = found;
  }
  return node;
}

std::string JsonNumberText(double value) {
  char number[64];
  if (std::floor(value) == value && std::fabs(value) < 9.2e18)
    std::snprintf(number, sizeof number, "%ld", static_cast<long>(value));
  else
    std::snprintf(number, sizeof number, "%g", value);
  return number;
}

}  // namespace vorta
