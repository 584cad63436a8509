#include "json/delimited_text.h"

#include <cjson/cJSON.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/base/charsets.h"
#include "foundation/base/options.h"
#include "foundation/base/status.h"
#include "platform/text/charset_ids.h"
#include "json/json_paths.h"
#include "richtext/chunk/object/chunk_executor.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/scan/text_search.h"

namespace vorta {

namespace {

constexpr std::uint16_t kDelimiterMax = 15;
constexpr std::uint16_t kBooleanTextMax = 131;
constexpr std::size_t kPlaceholderNameMax = 99;


// An option's value, or the default when it is absent or empty.
std::string OptionOr(const char* options, const char* name, std::uint16_t maximum, const char* fallback) {
  char value[kOptionValueMax + 1] = {};
  if (options == nullptr || GetOptionValue(options, name, value, maximum) == 0 || value[0] == '\0') return fallback;
  return value;
}

// The node the ChildOf= path reaches: an array of records is stepped into
// before each part, and an array of arrays down to its first element after.
const cJSON* Reached(const cJSON* root, const char* options) {
  const cJSON* node = FollowChildOf(root, options, true);
  if (node == root) return node;
  while (cJSON_IsArray(node) && node->child != nullptr && !cJSON_IsObject(node->child)) node = node->child;
  return node;
}

// The replacement of a value, a string whole; false for values that
// replace nothing.
bool Replacement(const cJSON* value, const std::string& trueText, const std::string& falseText, std::string* out) {
  if (cJSON_IsString(value)) {
    *out = ConvertWholeFromCharset(value->valuestring, kCharsetUtf8);
  } else if (cJSON_IsNumber(value)) {
    *out = JsonNumberText(value->valuedouble);
  } else if (cJSON_IsTrue(value)) {
    *out = trueText;
  } else if (cJSON_IsFalse(value)) {
    *out = falseText;
  } else if (cJSON_IsNull(value)) {
    out->clear();
  } else {
    return false;
  }
  return true;
}

}  // namespace

Status ReplaceDelimitedTextWithJSON(KeldoRTChunk* chunk, const cJSON* root, const char* options,
                                    std::uint16_t filterBits) {
  if (chunk == nullptr || chunk->item == nullptr || chunk->item->state == nullptr || root == nullptr)
    return lib::kInvalid;
  if ((!cJSON_IsObject(root) && !cJSON_IsArray(root)) || root->child == nullptr) return lib::kInvalid;
  const cJSON* record = Reached(root, options);
  if (cJSON_IsArray(record)) {
    if (!cJSON_IsObject(record->child)) return lib::kInvalid;
    record = record->child;
  }
  if (!cJSON_IsObject(record) || record->child == nullptr) return 0;
  const std::string start = OptionOr(options, "StartDelim=", kDelimiterMax, "{{");
  const std::string end = OptionOr(options, "EndDelim=", kDelimiterMax, "}}");
  const std::string trueText = OptionOr(options, "TrueString=", kBooleanTextMax, "true");
  const std::string falseText = OptionOr(options, "FalseString=", kBooleanTextMax, "false");
  // Every placeholder is replaced in one pass over the text as it was: a
  // value is text, never searched again for another placeholder.
  std::vector<std::string> placeholders;
  std::vector<std::string> replacements;
  for (const cJSON* m = record->child; m != nullptr; m = m->next) {
    if (m->string == nullptr || m->string[0] == '@' || cJSON_IsArray(m) || cJSON_IsObject(m)) continue;
    const std::string_view name(m->string);
    if (name.find(start) != std::string_view::npos || name.find(end) != std::string_view::npos) continue;
    char platformName[kPlaceholderNameMax + 1];
    const std::uint16_t nameLength = ConvertFromCharset(chunk->session(), m->string, kWholeText, platformName,
                                                        sizeof platformName, kCharsetUtf8);
    const std::string placeholder = start + std::string(platformName, nameLength) + end;
    std::string replacement;
    if (!Replacement(m, trueText, falseText, &replacement)) continue;
    placeholders.push_back(placeholder);
    replacements.push_back(std::move(replacement));
  }
  if (placeholders.empty()) return 0;
  std::vector<ReplacementEntry> table;
  table.reserve(placeholders.size());
  for (std::size_t i = 0; i < placeholders.size(); ++i) table.push_back({placeholders[i], replacements[i]});
  chunk->status = 0;
  ExecuteChunkOperation(chunk, op::kReplaceText, 0, 0, filterBits, 0, nullptr, nullptr, nullptr, &table);
  return 0;
}

}  // namespace vorta
