#include "platform/text/charset_ids.h"

namespace vorta {
namespace {

struct CharsetEntry {
  std::uint16_t id;
  CharsetKind kind;
  std::string_view icuName;
};

constexpr CharsetKind P = CharsetKind::Platform;
constexpr CharsetKind I = CharsetKind::Icu;
constexpr CharsetKind U = CharsetKind::Unsupported;

// Every id the library may pass. Ambiguous names (EUC, JIS) and sets ICU
// does not carry are listed as unsupported so that the choice is visible.
constexpr CharsetEntry kCharsets[] = {
    {171, I, "UTF-8"},
    {32, I, "ISO-8859-1"},
    {31, I, "US-ASCII"},
    {170, I, "UTF-7"},
    {3299, U, {}},  // BASE64 is a transfer encoding
    {3303, I, "EUC-KR"},
    {23, U, {}},    // EUC of no stated language
    {25, U, {}},    // TCA
    {26, I, "Big5"},
    {27, I, "GBK"},
    {28, I, "windows-31j"},  // Shift-JIS with the NEC extensions
    {33, I, "ISO-8859-2"},
    {34, I, "ISO-8859-3"},
    {35, I, "ISO-8859-4"},
    {36, I, "ISO-8859-5"},
    {37, I, "ISO-8859-6"},
    {38, I, "ISO-8859-7"},
    {39, I, "ISO-8859-8"},
    {40, I, "ISO-8859-9"},
    {64, I, "ibm-37"},
    {80, I, "windows-1250"},
    {81, I, "windows-1251"},
    {82, I, "windows-1252"},
    {85, I, "windows-1255"},
    {144, I, "TIS-620"},
    {160, I, "UTF-16LE"},
    {256, P, {}},
    {257, P, {}},
    {258, P, {}},
    {2816, U, {}},  // T.61
    {2817, U, {}},  // T.50
    {2832, U, {}},  // ASN.1
    {3072, I, "ibm-856"},
    {3275, U, {}},  // EACC
    {3276, I, "ISO-2022-JP"},
    {3277, U, {}},  // JIS: raw JIS X 0208 or ISO-2022-JP, not stated
    {3278, U, {}},  // CCCII
    {3300, U, {}},  // JIS2
    {3301, I, "EUC-JP"},
    {3302, I, "EUC-TW"},
    {3304, I, "EUC-CN"},
    {3305, U, {}},  // IA5JIS
    {3306, I, "ibm-921"},
    {3307, I, "ibm-922"},
    {3308, I, "KOI8-R"},
    {3309, I, "ibm-720"},
    {3310, I, "ibm-1258"},
    {3311, I, "ISO-8859-10"},
    {3312, U, {}},  // JP1TEXT
    {3313, U, {}},  // VIQR
    {3314, U, {}},  // VISCII
    {3315, U, {}},
    {3316, U, {}},
    {3338, U, {}},  // VISCII3 / TCVN3
    {3356, I, "ISO-8859-8"},  // logical order: same bytes
    {3357, I, "ISO-8859-8"},  // visual order: same bytes
    {3358, I, "ISCII,version=0"},
    {65535, I, "UTF-8"},
};

}  // namespace

CharsetSet CharsetLookup(std::uint16_t id) {
  for (const CharsetEntry& e : kCharsets) {
    if (e.id == id) return {e.kind, e.icuName};
  }
  return {CharsetKind::Unsupported, {}};
}

}  // namespace vorta
