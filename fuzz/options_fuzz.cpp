// Option strings: every reader over an options text and an option name.
#include <cstring>

#include "foundation/base/options.h"
#include "fuzz/fuzz_support.h"
#include "platform/text/ascii_case.h"

using namespace vorta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  const auto texts = fuzz::Texts(data, size, 2);
  const char* options = texts[0].c_str();
  const char* name = texts[1].c_str();
  // Each buffer has one byte beyond its maximum, for the closing NUL.
  char value[kOptionValueMax + 1];
  char shortValue[kOptionShortMax + 1];
  char longValue[kOptionLongMax + 1];
  char match[kOptionMatchMax + 1];
  GetOption(options, name, value);
  GetOptionValue(options, name, shortValue, kOptionShortMax);
  GetOptionYesNo(options, name, shortValue, 1);
  GetOptionWordClamped(options, name, shortValue, 1, 100, 7);
  GetOptionLongClamped(options, name, longValue, 0, 0xFFFFFFFFu, -1);
  GetOptionFlag(options, name, shortValue, 4, 1);

  const char* names[64];
  std::uint16_t lengths[64];
  const std::uint16_t count = IndexOptions(options, names, lengths, 64);
  HasIndexedOption(names, lengths, count, name);
  GetIndexedOption(names, lengths, count, name, value);
  GetIndexedOptionYesNo(names, lengths, count, name, shortValue, 0);
  GetIndexedOptionFlag(names, lengths, count, name, shortValue, 2, 0);
  GetIndexedOptionFlagMatch(names, lengths, count, name, match, 8, 0, "On", "Off");

  // For a name of letters and digits, the counting names give GetOption's answer.
  const std::uint16_t counted = IndexCountingNames(options, names, lengths, 64);
  const std::size_t nameLength = std::strlen(name);
  // At least one letter or digit and then a closing '=' is needed: "Size=" qualifies, while "=" is
  // too short and "A b=" fails at the space.
  bool plainName = nameLength > 1 && name[nameLength - 1] == '=';
  for (std::size_t i = 0; i + 1 < nameLength && plainName; ++i) plainName = IsAsciiAlnum(name[i]);
  // A count of 64 may mean the table filled before the option was reached, so the two lookups are
  // compared only below that.
  if (plainName && counted < 64) {
    // Both start empty so that strcmp has defined text to compare even if a lookup writes nothing.
    char byIndex[kOptionValueMax + 1] = "";
    char bySearch[kOptionValueMax + 1] = "";
    if (GetIndexedOption(names, lengths, counted, name, byIndex) != GetOption(options, name, bySearch) ||
        std::strcmp(byIndex, bySearch) != 0)
      __builtin_trap();
  }

  // The length is capped at 0xFFFF before the cast; otherwise a text of 65536 characters would be
  // passed as length 0.
  IsInCommaList(options, static_cast<std::uint16_t>(strnlen(options, 0xFFFF)), name,
                static_cast<std::uint16_t>(strnlen(name, 0xFFFF)));
  FindFlagKeyword(options, name);
  HasCssProperty(options, name);
  // RemoveOption takes writable text, so it gets a copy and the const input stays as it was.
  std::string editable = texts[0];
  RemoveOption(editable.data(), name);
  return 0;
}
