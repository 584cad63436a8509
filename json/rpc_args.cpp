#include "json/rpc_args.h"

#include <cjson/cJSON.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/text/ascii_case.h"
#include "platform/text/xlate.h"
#include "render/base/formula_text.h"

namespace vorta {

namespace {

constexpr char kEvaluate[] = "@evaluate";

// The positional rule of every getter (rpc_args.h).
const cJSON* TakePosition(JsonRpcCursor* cursor) {
  const cJSON* at = *cursor;
  if (at == nullptr) return nullptr;
  if (cJSON_IsArray(at)) {
    if (at->child == nullptr) {
      *cursor = nullptr;
      return nullptr;
    }
    at = at->child;
  }
  if (cJSON_IsObject(at) && !JsonIsFormulaArgument(at)) {
    *cursor = at;
    return at;
  }
  *cursor = at->next;
  return at;
}

// The argument: a named member of a params object (the cursor stays), or
// the next value by position.
const cJSON* Bind(JsonRpcCursor* cursor, const char* name) {
  if (cursor == nullptr || *cursor == nullptr) return nullptr;
  const cJSON* at = *cursor;
  if (name != nullptr && cJSON_IsObject(at) && !JsonIsFormulaArgument(at))
    return cJSON_GetObjectItem(at, name);  // without regard to case
  return TakePosition(cursor);
}

const char* FormulaOf(const cJSON* value) {
  const cJSON* member = value->child;
  return cJSON_IsString(member) ? member->valuestring : nullptr;
}

// The formula's text for a numeric getter; nothing without a note, a text
// or a result short enough.
std::optional<std::string> NumberFormula(KeldoSession* session, NoteHandle note, const cJSON* value) {
  const char* formula = FormulaOf(value);
  if (formula == nullptr) return std::nullopt;
  std::optional<std::string> text = EvaluateFormulaText(session, note, formula, kJsonRpcNumberText);
  if (!text.has_value() || text->empty()) return std::nullopt;
  return text;
}

// Doubles outside the integer range saturate; NaN gives 0.
template <typename T>
T Truncated(double value) {
  if (std::isnan(value)) return 0;
  const double t = std::trunc(value);
  if (t <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  if (t >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(t);
}

// The numeric conversions: `fromNumber` for numbers and truth values,
// `fromText` for a formula's result; the default otherwise.
template <typename T, typename FromNumber, typename FromText>
T Numeric(KeldoSession* session, NoteHandle note, JsonRpcCursor* cursor, const char* name, T fallback,
          FromNumber fromNumber, FromText fromText) {
  const cJSON* value = Bind(cursor, name);
  if (value == nullptr) return fallback;
  if (cJSON_IsFalse(value)) return 0;
  if (cJSON_IsTrue(value)) return 1;
  if (cJSON_IsNumber(value)) return fromNumber(value);
  if (JsonIsFormulaArgument(value)) {
    const std::optional<std::string> text = NumberFormula(session, note, value);
    return text.has_value() ? fromText(*text) : fallback;
  }
  return fallback;
}

long TextInteger(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

// The text of a value under the text getters' rules; nothing when the
// kind gives no text (the default applies then).
std::optional<std::string> ValueText(KeldoSession* session, NoteHandle note, const cJSON* value, std::size_t limit) {
  if (value == nullptr) return std::nullopt;
  if (cJSON_IsFalse(value)) return std::string("false");
  if (cJSON_IsTrue(value)) return std::string("true");
  if (cJSON_IsNumber(value)) {
    char text[64];
    if (!std::isfinite(value->valuedouble)) return std::nullopt;
    std::snprintf(text, sizeof text, "%f", value->valuedouble);
    if (std::strlen(text) > limit) return std::nullopt;
    return std::string(text);
  }
  if (cJSON_IsString(value) && value->valuestring != nullptr) {
    std::string text(value->valuestring);
    if (text.size() > limit) text.resize(limit);
    return text;
  }
  if (JsonIsFormulaArgument(value) && note != 0) {
    const char* formula = FormulaOf(value);
    // A formula that gives nothing still counts as an (empty) argument.
    std::optional<std::string> text =
        formula != nullptr ? EvaluateFormulaText(session, note, formula, limit + 1) : std::nullopt;
    return text.has_value() ? *text : std::string();
  }
  return std::nullopt;
}

std::string Fallback(const char* fallback, std::size_t limit) {
  std::string text = fallback != nullptr ? fallback : "";
  if (text.size() > limit) text.resize(limit);
  return text;
}

}  // namespace

bool JsonIsFormulaArgument(const cJSON* value) {
  return cJSON_IsObject(value) && value->child != nullptr && value->child->string != nullptr &&
         std::strcmp(value->child->string, kEvaluate) == 0;
}

std::int32_t JsonRpcArgNumber(KeldoSession* session, NoteHandle note, JsonRpcCursor* cursor, const char* name,
                              std::int32_t fallback) {
  return Numeric<std::int32_t>(
      session, note, cursor, name, fallback, [](const cJSON* v) { return Truncated<std::int32_t>(v->valuedouble); },
      [](const std::string& t) { return static_cast<std::int32_t>(TextInteger(t)); });
}

std::uint32_t JsonRpcArgUnsigned(KeldoSession* session, NoteHandle note, JsonRpcCursor* cursor, const char* name,
                                 std::uint32_t fallback) {
  return Numeric<std::uint32_t>(
      session, note, cursor, name, fallback, [](const cJSON* v) { return Truncated<std::uint32_t>(v->valuedouble); },
      [](const std::string& t) { return static_cast<std::uint32_t>(std::strtoul(t.c_str(), nullptr, 10)); });
}

std::uint16_t JsonRpcArgWord(KeldoSession* session, NoteHandle note, JsonRpcCursor* cursor, const char* name,
                             std::uint16_t fallback) {
  return Numeric<std::uint16_t>(
      session, note, cursor, name, fallback,
      [](const cJSON* v) { return static_cast<std::uint16_t>(Truncated<std::int64_t>(v->valuedouble) & 0xFFFF); },
      [](const std::string& t) { return static_cast<std::uint16_t>(TextInteger(t) & 0xFFFF); });
}

double JsonRpcArgDouble(KeldoSession* session, NoteHandle note, JsonRpcCursor* cursor, const char* name,
                        double fallback) {
  return Numeric<double>(
      session, note, cursor, name, fallback, [](const cJSON* v) { return v->valuedouble; },
      [](const std::string& t) { return std::strtod(t.c_str(), nullptr); });
}

std::int32_t JsonRpcArgInteger(KeldoSession* session, NoteHandle note, JsonRpcCursor* cursor, const char* name,
                               std::uint16_t fallback) {
  return Numeric<std::int32_t>(
      session, note, cursor, name, static_cast<std::int32_t>(fallback),
      [](const cJSON* v) { return static_cast<std::int32_t>(v->valueint); },
      [](const std::string& t) { return static_cast<std::int32_t>(TextInteger(t)); });
}

std::int32_t JsonRpcArgBool(KeldoSession* session, NoteHandle note, JsonRpcCursor* cursor, const char* name,
                            std::int32_t fallback) {
  const cJSON* value = Bind(cursor, name);
  if (value == nullptr) return fallback;
  if (cJSON_IsFalse(value)) return 0;
  if (cJSON_IsTrue(value)) return 1;
  if (cJSON_IsNumber(value)) return value->valuedouble != 0 ? 1 : 0;
  if (cJSON_IsString(value) && value->valuestring != nullptr) {
    const char* s = value->valuestring;
    return (s[0] == '\0' || AsciiEqualNoCase(s, "false") || AsciiEqualNoCase(s, "no")) ? 0 : 1;
  }
  if (JsonIsFormulaArgument(value)) {
    const std::optional<std::string> text = NumberFormula(session, note, value);
    if (!text.has_value()) return fallback;
    return TextInteger(*text) != 0 ? 1 : 0;
  }
  return fallback;
}

std::optional<std::string> JsonRpcArgString(KeldoSession* session, NoteHandle note, JsonRpcCursor* cursor,
                                            const char* name, const char* fallback, std::size_t limit) {
  if (cursor == nullptr) return Fallback(fallback, limit);
  const bool emptyArray = *cursor != nullptr && cJSON_IsArray(*cursor) && (*cursor)->child == nullptr;
  const cJSON* value = Bind(cursor, name);
  if (value == nullptr && emptyArray) return std::nullopt;
  std::optional<std::string> text = ValueText(session, note, value, limit);
  return text.has_value() ? *text : Fallback(fallback, limit);
}

std::size_t JsonRpcArgText(KeldoSession* session, NoteHandle note, JsonRpcCursor* cursor, const char* name,
                           const char* fallback, char* buffer, std::size_t size) {
  if (buffer == nullptr || size == 0) return 0;
  buffer[0] = '\0';
  const cJSON* value = Bind(cursor, name);
  while (cJSON_IsArray(value) && value->child != nullptr) value = value->child;
  std::optional<std::string> text = ValueText(session, note, value, size - 1);
  const std::string out = text.has_value() ? *text : Fallback(fallback, size - 1);
  std::memcpy(buffer, out.data(), out.size());
  buffer[out.size()] = '\0';
  return out.size();
}

bool JsonIsNumberOrBool(const cJSON* value, const char* name) {
  if (name != nullptr && cJSON_IsObject(value)) value = cJSON_GetObjectItem(value, name);
  if (cJSON_IsArray(value)) value = value->child;
  return cJSON_IsNumber(value) || cJSON_IsBool(value);
}

bool JsonIsStringValue(const cJSON* value, const char* name) {
  if (name != nullptr && cJSON_IsObject(value)) value = cJSON_GetObjectItem(value, name);
  if (cJSON_IsArray(value)) value = value->child;
  return cJSON_IsString(value);
}

std::uint32_t JsonChildCount(const cJSON* value) {
  if (value == nullptr) return 0;
  if (!cJSON_IsArray(value) && !cJSON_IsObject(value)) return 1;
  std::uint32_t count = 0;
  for (const cJSON* c = value->child; c != nullptr; c = c->next) ++count;
  return count;
}

std::optional<std::string> EvaluateFormulaText(KeldoSession*, NoteHandle note, const char* formula,
                                               std::size_t limit) {
  if (note == 0 || formula == nullptr || limit == 0) return std::nullopt;
  const std::string host = formula;
  const std::string platform = ToPlatform(host);
  // One byte more than allowed tells a result that is too long.
  std::string value = FormulaTextValue(platform, note, limit);
  if (value.size() >= limit) return std::nullopt;
  return FromPlatform(value);
}

}  // namespace vorta
