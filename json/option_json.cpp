#include "json/option_json.h"

#include <cjson/cJSON.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/base/charsets.h"
#include "json/rpc_reply.h"
#include "platform/text/ascii_case.h"
#include "platform/text/charset_ids.h"

namespace vorta {

namespace {

// Room an entry needs beyond its name before it is tried.
constexpr std::size_t kEntrySlack = 16;
// Room kept free behind a converted string value.
constexpr std::size_t kStringSlack = 10;
// Room kept free behind the JSON text.
constexpr std::size_t kJsonSlack = 5;

// The quote a string value goes between: each step is tested once, in
// order. 0 when the value holds even the last one.
char QuoteFor(std::string_view value) {
  char quote = '\'';
  if (value.find(quote) != std::string_view::npos) quote = '|';
  if (value.find('|') != std::string_view::npos) quote = '"';
  if (value.find('"') != std::string_view::npos) quote = '~';
  return value.find(quote) != std::string_view::npos ? 0 : quote;
}

// The value part of an entry: 'Yes', '%g', a quoted converted string...;
// false when the member is passed over.
bool EntryValue(const cJSON* value, std::size_t room, std::string* out) {
  if (cJSON_IsFalse(value)) *out = "'No'";
  else if (cJSON_IsTrue(value)) *out = "'Yes'";
  else if (cJSON_IsNull(value)) *out = "''";
  else if (cJSON_IsNumber(value)) {
    char text[40];
    std::snprintf(text, sizeof text, "'%g'", value->valuedouble);
    *out = text;
  } else if (cJSON_IsString(value) && value->valuestring != nullptr) {
    if (room < 2) return false;
    std::string converted(room, '\0');
    const std::uint16_t length =
        ConvertFromCharset(nullptr, value->valuestring, kWholeText, converted.data(),
                           static_cast<std::uint16_t>(room > 0xFFFF ? 0xFFFF : room), kCharsetUtf8);
    converted.resize(length);
    const char quote = QuoteFor(converted);
    if (quote == 0) return false;
    *out = quote + converted + quote;
  } else {
    return false;
  }
  return true;
}

const cJSON* OptionObject(const cJSON* root) {
  if (cJSON_IsArray(root) && cJSON_IsObject(root->child)) root = root->child;
  return cJSON_IsObject(root) && root->child != nullptr ? root : nullptr;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsQuote(char c) { return c == '\'' || c == '"' || c == '|' || c == '~'; }


// One pair as JSON: "name":"value" or "name":true/false.
std::string JsonPair(std::string_view name, std::string_view value) {
  std::string pair = "\"";
  pair += name;
  pair += "\":";
  if (AsciiEqualNoCase(value, "yes") || AsciiEqualNoCase(value, "no")) {
    pair += AsciiEqualNoCase(value, "yes") ? "true" : "false";
    return pair;
  }
  pair += '"';
  AppendJsonEscaped(pair, value);
  pair += '"';
  return pair;
}

}  // namespace

char* JsonToOptionString(KeldoSession*, const char* json, char* out, std::uint16_t capacity) {
  if (capacity < 3 || json == nullptr || out == nullptr) return nullptr;
  cJSON* root = cJSON_Parse(json);
  const cJSON* object = OptionObject(root);
  if (object == nullptr) {
    cJSON_Delete(root);
    return nullptr;
  }
  std::size_t used = 0;
  out[0] = '\0';
  for (const cJSON* m = object->child; m != nullptr; m = m->next) {
    if (m->string == nullptr) continue;
    const std::size_t name = std::strlen(m->string);
    if (used + name + kEntrySlack >= capacity) continue;
    // A string is converted into what is left less the slack.
    const std::size_t room = capacity - kStringSlack - used - name - 1;
    std::string value;
    if (!EntryValue(m, room, &value)) continue;
    std::string entry = std::string(m->string) + "=" + value + " ";
    if (used + entry.size() >= capacity) continue;
    std::memcpy(out + used, entry.data(), entry.size());
    used += entry.size();
    out[used] = '\0';
  }
  cJSON_Delete(root);
  return out;
}

char* OptionStringToJson(const char* options, char* out, std::uint16_t capacity) {
  if (out == nullptr || capacity == 0) return out;
  const std::size_t limit = capacity > kJsonSlack ? capacity - kJsonSlack : 0;
  std::string json = "{";
  const std::string_view text = options != nullptr ? std::string_view(options) : std::string_view();
  std::size_t at = 0;
  bool full = false;
  while (at < text.size() && !full) {
    if (!IsLetter(text[at])) {
      ++at;
      continue;
    }
    const std::size_t start = at;
    while (at < text.size() && (IsLetter(text[at]) || IsDigit(text[at]))) ++at;
    const std::string_view name = text.substr(start, at - start);
    if (at >= text.size() || text[at] != '=') continue;
    ++at;
    std::size_t end = 0;
    std::string_view value;
    if (at < text.size() && IsQuote(text[at])) {
      const char quote = text[at++];
      end = std::min(text.find(quote, at), text.size());
      value = text.substr(at, end - at);
      at = end < text.size() ? end + 1 : end;
    } else {
      end = std::min(text.find(' ', at), text.size());
      value = text.substr(at, end - at);
      at = end;
    }
    const std::string pair = JsonPair(name, value);
    // Only whole pairs go out, so the text stays an object.
    if (json.size() + pair.size() + 2 > limit) {
      full = true;
      continue;
    }
    json += pair;
    json += ',';
  }
  if (json.back() == ',') json.pop_back();
  json += '}';
  // Below the two braces' room nothing but the terminator fits.
  if (json.size() + 1 > capacity) json.clear();
  std::memcpy(out, json.data(), json.size());
  out[json.size()] = '\0';
  return out;
}

}  // namespace vorta
