// Character-set ids of the platform and the sets behind them.
//
// Ids are the platform's 16-bit numbers (171 UTF-8, 32 ISO-8859-1, ...). The
// library's own name table turns names into these ids; this table says what
// the platform can convert. Ids without a set here (BASE64, T.61, VISCII,
// ...) are unsupported: making a converter for them fails.
#pragma once

#include <cstdint>
#include <string_view>

namespace vorta {

constexpr std::uint16_t kCharsetUtf8 = 171;
constexpr std::uint16_t kCharsetLatin1 = 32;
constexpr std::uint16_t kCharsetAscii = 31;
constexpr std::uint16_t kCharsetUtf7 = 170;
constexpr std::uint16_t kCharsetWindows1250 = 80;
constexpr std::uint16_t kCharsetWindows1251 = 81;
constexpr std::uint16_t kCharsetWindows1252 = 82;  // "ANSI"
constexpr std::uint16_t kCharsetWindows1255 = 85;
constexpr std::uint16_t kCharsetUnicode = 160;     // 16-bit Unicode, little-endian
constexpr std::uint16_t kCharsetPlatform = 256;    // LMBCS; 257 and 258 too
constexpr std::uint16_t kCharsetHost = 65535;      // the host set (UTF-8)

enum class CharsetKind : std::uint8_t {
  Unsupported,
  Platform,  // the platform set itself
  Icu,       // an ICU converter by name
};

struct CharsetSet {
  CharsetKind kind;
  std::string_view icuName;  // for CharsetKind::Icu
};

// What the id stands for. Unknown ids are Unsupported.
CharsetSet CharsetLookup(std::uint16_t id);

}  // namespace vorta
