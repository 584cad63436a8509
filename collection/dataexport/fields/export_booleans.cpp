// Boolean words and numbers from the text of a value.
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>

#include "collection/dataexport/engine/export_fields.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

// The first of the words found, in the order given.
std::size_t FirstMarker(std::string_view text, std::initializer_list<std::string_view> words) {
  for (std::string_view w : words) {
    if (const std::size_t at = AsciiFindNoCase(text, w); at != kNone) return at;
  }
  return kNone;
}

bool OneOf(char c, std::string_view set) { return set.find(AsciiLower(c)) != std::string_view::npos; }

}  // namespace

// The field writer's list has "un" and "certain" beside the letters; the
// cell stage of chunk values goes without them.
bool ExportBooleanWord(std::string_view v, bool cellStage) {
  if (v.empty()) return false;
  if (v.size() == 1 && OneOf(v[0], "1ty")) return true;
  if (AsciiFindNoCase(v, "yes") != kNone || AsciiFindNoCase(v, "true") != kNone) return true;
  if (v.size() == 1 && OneOf(v[0], "0fn")) return false;
  if (AsciiFindNoCase(v, "no") != kNone || AsciiFindNoCase(v, "false") != kNone) return false;
  const std::size_t negative = cellStage ? FirstMarker(v, {"f", "n", "0"}) : FirstMarker(v, {"f", "n", "0", "un"});
  const std::size_t positive =
      cellStage ? FirstMarker(v, {"t", "y", "pos"}) : FirstMarker(v, {"t", "y", "pos", "certain"});
  if (negative == kNone) return true;
  if (positive == kNone) return false;
  return positive < negative;
}

double ExportNumberFromText(std::string_view text) {
  std::size_t digit = 0;
  while (digit < text.size() && !IsAsciiDigit(text[digit])) ++digit;
  if (digit == text.size()) return 0;
  std::size_t start = digit;
  if (start > 0 && (text[start - 1] == '-' || text[start - 1] == '.')) --start;
  // A bounded copy: the value is not NUL-terminated.
  std::string number(text.substr(start, 64));
  return std::strtod(number.c_str(), nullptr);
}

}  // namespace vorta
