// The argument getters of the JSON faces: each binds one argument of a
// request's params by position (the next value at the cursor) or by name
// (a member of a params object), converts it to the type wanted and falls
// back to the default for a missing argument or a kind the type does not
// take.
//
// Position: the cursor starts at the params value. An array with elements
// gives its first element and the cursor moves to the element after it; an
// empty array gives nothing and ends the cursor. A scalar, or an object
// {"@evaluate": formula}, is the argument itself and the cursor moves to its
// next sibling. Any other object stays under the cursor for every argument:
// only a name reads into it (its member of that name, any case).
//
// {"@evaluate": formula} arguments are evaluated against the note (none:
// the default) by the platform's formula evaluator, which never writes a
// note or a database and is bounded in work and memory; the result text
// is then converted like a string of digits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/ids.h"

struct cJSON;

namespace vorta {

struct KeldoSession;

// The longest text a text getter delivers (bytes, the terminator apart).
constexpr std::size_t kJsonRpcTextMax = 65340;
// Numeric getters take formula results shorter than this.
constexpr std::size_t kJsonRpcNumberText = 20;

using JsonRpcCursor = const cJSON*;

std::int32_t JsonRpcArgNumber(KeldoSession* session, NoteHandle note, JsonRpcCursor* cursor, const char* name,
                              std::int32_t fallback);
std::uint32_t JsonRpcArgUnsigned(KeldoSession* session, NoteHandle note, JsonRpcCursor* cursor, const char* name,
                                 std::uint32_t fallback);
std::uint16_t JsonRpcArgWord(KeldoSession* session, NoteHandle note, JsonRpcCursor* cursor, const char* name,
                             std::uint16_t fallback);
double JsonRpcArgDouble(KeldoSession* session, NoteHandle note, JsonRpcCursor* cursor, const char* name,
                        double fallback);
// The parser's integer value of a number.
std::int32_t JsonRpcArgInteger(KeldoSession* session, NoteHandle note, JsonRpcCursor* cursor, const char* name,
                               std::uint16_t fallback);
// 0 or 1: a string is false when empty, "false" or "no" (any case).
std::int32_t JsonRpcArgBool(KeldoSession* session, NoteHandle note, JsonRpcCursor* cursor, const char* name,
                            std::int32_t fallback);

// A text argument (host character set, as the request gave it): false and
// true as "false"/"true", a number as "%f", a string cut to `limit` bytes,
// a formula's result (empty when it gives nothing, also with a default);
// otherwise the default, or the empty text without one. Nothing at all
// (std::nullopt) only when the cursor stands on an empty array.
std::optional<std::string> JsonRpcArgString(KeldoSession* session, NoteHandle note, JsonRpcCursor* cursor,
                                            const char* name, const char* fallback,
                                            std::size_t limit = kJsonRpcTextMax);
// The same into a caller's buffer of `size` bytes (terminated); nested
// arrays are followed down to their innermost first element. The length.
std::size_t JsonRpcArgText(KeldoSession* session, NoteHandle note, JsonRpcCursor* cursor, const char* name,
                           const char* fallback, char* buffer, std::size_t size);

// With a name and an object value, the tests apply to its member of that name.
// A number, true or false, or an array whose first element is one.
bool JsonIsNumberOrBool(const cJSON* value, const char* name);
inline bool JsonIsTruthy(const cJSON* value, const char* name) { return JsonIsNumberOrBool(value, name); }
// A string, or an array whose first element is one.
bool JsonIsStringValue(const cJSON* value, const char* name);
// Elements of an array or members of an object; 1 for another value, 0 for none.
std::uint32_t JsonChildCount(const cJSON* value);
// An object whose first member is named exactly "@evaluate".
bool JsonIsFormulaArgument(const cJSON* value);

// The text a formula computes on the note (host character set): a text,
// text-list entries joined with ";", "%g" of a number (the first of a
// list), time-dates as the platform writes them. Nothing when there is no
// note, it does not compile or evaluate, or its text is `limit` bytes or
// longer.
std::optional<std::string> EvaluateFormulaText(KeldoSession* session, NoteHandle note, const char* formula,
                                               std::size_t limit);

}  // namespace vorta
