/*
 * Checks the entity lookups in both directions: from a written reference to its code, and from a
 * code, platform characters or a symbol font's byte back to a name or number.
 */
#include <gtest/gtest.h>

#include <string>

#include "htmlparse/streams/entities.h"
#include "platform/text/platform_set.h"
#include "platform/text/xlate.h"

namespace vorta {
namespace {

TEST(Entities, CodesOfReferences) {
  // The references stand without their closing semicolon. Hex digits count by 16, so "&#x41" is 4
  // * 16 + 1 = 65; 0 is the result for an unknown name and for "&#" with no digits.
  struct Case {
    const char* text;
    std::uint32_t code;
  } cases[] = {{"&#x41", 65},   {"&#65", 65},     {"&#X41", 65},     {"&copy", 169},   {"&nbsp", 32},
               {"&bogus", 0},   {"&#", 0},        {"&euro", 8364},   {"&Alpha", 913},  {"&alpha", 945},
               // Windows-1252 codes written as numbers read as HTML reads them;
               // the five it leaves undefined stay as they are.
               {"&#150", 0x2013}, {"&#146", 0x2019}, {"&#128", 0x20AC}, {"&#x9F", 0x178}, {"&#129", 129}};
  for (const Case& c : cases) EXPECT_EQ(EntityCode(c.text), c.code) << c.text;
}

TEST(Entities, NamesOfCodes) {
  // "&nbsp" reads as 32 in the test above, and 160 accordingly has no name.
  EXPECT_EQ(EntityName(160), nullptr);
  EXPECT_STREQ(EntityName(38), "amp");
  EXPECT_STREQ(EntityName(8482), "trade");
  EXPECT_EQ(kEntityTable.size(), 252u);
  // Compares addresses, so two entries sharing a name would fail: the lookup can return only one
  // of them.
  for (const EntityDef& e : kEntityTable) EXPECT_EQ(LookupEntity(e.name), &e) << e.name;
}

TEST(Entities, PlatformCharactersFindTheirEntity) {
  struct Case {
    const char* utf8;
    const char* name;
    const char* numeric;
  } cases[] = {{"\xC2\xA9", "copy", "#169"}, {"\xE2\x82\xAC", "euro", "#8364"}, {"\xE2\x84\xA2", "trade", "#8482"},
               {"\xC3\xA9", "eacute", "#233"}, {"\xCE\xB1", "alpha", "#945"}, {"\xE2\x80\xA6", "hellip", "#8230"}};
  for (const Case& c : cases) {
    char numeric[16] = "x";
    const std::string native = ToPlatform(c.utf8);
    EXPECT_STREQ(FindEntityForChars(native, numeric, sizeof numeric), c.name) << c.name;
    EXPECT_STREQ(numeric, c.numeric);
  }
  // Starts as "x" so that the empty string below shows the call clears the buffer when it finds no
  // entity.
  char numeric[16] = "x";
  EXPECT_EQ(FindEntityForChars("a", numeric, sizeof numeric), nullptr);
  EXPECT_STREQ(numeric, "");
  EXPECT_EQ(FindEntityForChars(ToPlatform("\xE4\xB8\xAD"), nullptr, 0), nullptr);  // no entity for CJK
}

TEST(Entities, SymbolFaceReferences) {
  struct Case {
    std::uint8_t byte;
    std::uint16_t table;
    bool named;
    const char* ref;
  } cases[] = {{0x41, 5, true, "Alpha"}, {0x41, 5, false, "#913"}, {0x61, 5, true, "alpha"},
               {0xA5, 5, true, "infin"}, {0xD3, 5, false, "#169"}, {0x20, 5, true, "nbsp"},
               {0x20, 5, false, nullptr}, {0x41, 6, true, nullptr}, {0x41, 0, true, nullptr}};
  for (const Case& c : cases) {
    const char* got = SymbolFontEntity(c.byte, c.table, c.named);
    // int() prints the byte as a number; a std::uint8_t would be streamed as a character.
    if (c.ref == nullptr) EXPECT_EQ(got, nullptr) << int(c.byte);
    else EXPECT_STREQ(got, c.ref) << int(c.byte);
  }
}

}  // namespace
}  // namespace vorta
