/*
 * Translates character set names to numeric ids and back through one constant table scanned from
 * the top. A name is compared with the aliases, ASCII case ignored, and the first match gives the
 * id; failing that, a code page number inside the name may decide. An id gives the first alias of
 * its first row. Row order therefore matters wherever an id or a name repeats, and a compile-time
 * check guards the name direction.
 */
#include "foundation/base/charsets.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

struct CharsetRow {
  std::uint16_t id;
  // A row with all eight places filled, such as id 32, has no null, so loops must also stop at the
  // array's end.
  const char* aliases[8];  // ends at the first null
};

// The table joining names and ids, in lookup order. Ids 38, 160, 256, 3299 and 3338 stand in two rows each; row 38 repeats
// row 5, so a lookup by name never reaches it.
constexpr CharsetRow kRows[] = {
    {171, {"UTF-8", "UTF8"}},
    {32, {"ISO-8859-1", "ISO88591", "latin1", "iso-ir-100", "ISO_8859-1", "l1", "IBM819", "ISOLatin1"}},
    {31, {"US-ASCII", "ASCII", "US", "iso-ir-6", "ISO646", "ISO646-US", "IBM367"}},
    {170, {"UTF-7", "UTF7"}},
    {3299, {"BASE64"}},
    {3303, {"EUC-KR", "ISO-2022-KR", "EUCK", "ISOKR", "KS_C_5601-1987", "KS_C_5601"}},
    {23, {"EUC"}},
    {25, {"TCA"}},
    {26, {"BIG5"}},
    {27, {"GBK", "GB", "GB2312", "GB18030"}},
    {28, {"NECESJIS"}},
    {33, {"ISO88592"}},
    {34, {"ISO88593"}},
    {35, {"ISO88594"}},
    {36, {"ISO88595"}},
    {37, {"ISO88596"}},
    {38, {"ISO88597"}},
    {38, {"IBMCP813"}},
    {39, {"ISO88598"}},
    {40, {"iso-8859-9", "ISO88599"}},
    {64, {"IBMCP37"}},
    {82, {"ANSI"}},
    {144, {"THAI"}},
    {160, {"UNICODE"}},
    {160, {"ISO10646"}},
    {256, {"LMBCS10"}},
    {257, {"LMBCS11"}},
    {258, {"LMBCS12"}},
    {256, {"LMBCS"}},
    {2816, {"T61"}},
    {2817, {"T50"}},
    {2832, {"ASN1"}},
    {3072, {"IBMCP856"}},
    {3275, {"EACC"}},
    {3276, {"ISO-2022-JP", "ISO2022JP"}},
    {3277, {"JIS"}},
    {3278, {"CCCII"}},
    {3299, {"BASE64"}},
    {3300, {"JIS2"}},
    {3301, {"EUCJ"}},
    {3302, {"EUCT"}},
    {3304, {"EUCC"}},
    {3305, {"IA5JIS"}},
    {3306, {"IBMCP921"}},
    {3307, {"IBMCP922"}},
    {3308, {"KOI8"}},
    {85, {"windows-1255"}},
    {3309, {"IBMCP720"}},
    {3310, {"IBMCP1258"}},
    {3311, {"ISO885910"}},
    {3312, {"JP1TEXT"}},
    {3313, {"VIQRI"}},
    {3314, {"VISCII"}},
    {3315, {"VISCII1"}},
    {3316, {"VISCII2"}},
    {3338, {"VISCII3"}},
    {3338, {"TCVN3"}},
    {3356, {"ISO88598i"}},
    {3357, {"ISO88598e"}},
    {3358, {"ISCII"}},
};

// Every alias leads back to its own row's id: no earlier row shadows it
// (BASE64 stands in two rows of one id).
constexpr bool EveryAliasFindsItsRow() {
  for (const CharsetRow& row : kRows) {
    for (const char* alias : row.aliases) {
      if (alias == nullptr) break;
      // Scans from the top as CharsetIdFromName does and meets the row itself at the latest.
      // Adding "latin1" to a later row with an id other than 32 would stop the build.
      for (const CharsetRow& earlier : kRows) {
        const auto named = [&](const char* a) { return a != nullptr && AsciiEqualNoCase(a, alias); };
        if (std::none_of(std::begin(earlier.aliases), std::end(earlier.aliases), named)) continue;
        if (earlier.id != row.id) return false;
        break;
      }
    }
  }
  return true;
}
static_assert(EveryAliasFindsItsRow());

}  // namespace

std::uint16_t CharsetIdFromName(const char* name, std::uint16_t defaultId) {
  if (name == nullptr || *name == '\0') return defaultId;
  for (const CharsetRow& row : kRows) {
    for (const char* alias : row.aliases) {
      if (alias == nullptr) break;
      if (AsciiEqualNoCase(alias, name)) return row.id;
    }
  }
  // Reached only when no alias matched in full: "windows-1251" gives 81 through its digits. Ids 80
  // and 81 have no row, so CharsetNameFromId answers them with its default.
  if (std::strlen(name) >= 4) {
    if (std::strstr(name, "1252") != nullptr) return 82;
    if (std::strstr(name, "1251") != nullptr) return 81;
    if (std::strstr(name, "1250") != nullptr) return 80;
  }
  return defaultId;
}

const char* CharsetNameFromId(std::uint16_t id, const char* defaultName) {
  if (id == 0) return defaultName;
  for (const CharsetRow& row : kRows) {
    // Id 256 stands in two rows and answers "LMBCS10", the earlier one. The result is a string
    // literal or the caller's own default, so it is not to be freed.
    if (row.id == id) return row.aliases[0];
  }
  return defaultName;
}

}  // namespace vorta
