// JSON texts of scripts, read the one way every entry reads them: a text
// that cannot be read as it was meant is refused with the reason a script
// error names (where it is malformed, that it breaks off, that it nests
// deeper than the parser goes, a lone surrogate), and so is one whose
// values no item could keep (a number out of the double's range, which the
// parser would read as infinity; a zero character, where a C text ends).
#pragma once

#include <cjson/cJSON.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/status.h"

namespace vorta {

using JsonTree = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

// The deepest nesting of arrays and objects the parser reads.
constexpr std::size_t kJsonDepthLimit = CJSON_NESTING_LIMIT;

// Why a text was refused: `where` names the member at fault, or "JSON"
// for the text as a whole; `reason` says what is wrong; `status` is
// lib::kNumberRange for a number, else lib::kInvalid.
struct JsonRefusal {
  std::string where;
  std::string reason;
  Status status = 0;
};

// The parsed text (ending at its NUL), or null with the refusal filled.
JsonTree ParseJsonText(const char* text, JsonRefusal* refusal);

// Why the parser stopped at `stop` (its error position in `text`).
std::string JsonParseFailure(std::string_view text, std::size_t stop);

// True when a string of the text holds the escape \u0000, with the member
// it stands in (or whose name it is, *inName then true) in *member.
bool JsonTextHoldsNul(std::string_view text, std::string* member, bool* inName = nullptr);

}  // namespace vorta
