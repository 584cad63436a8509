/*
 * Checks the conversion of structures between their memory layout, with alignment gaps, and the
 * packed little-endian stored layout. The table of memory sizes drives the size and round-trip
 * tests over its type codes, while smaller tables fix single stored sizes and field offsets.
 * OdsRead and OdsWrite move the caller's cursor past what they converted; the bounded forms do the
 * same with a span and must leave it alone when it is too short. The last test compares the
 * published layout document with the type table, so a new or changed type has to be entered in the
 * code, here and in the document.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ods/ods.h"
#include "platform/ods/ods_table.h"

namespace vorta {
namespace {

// Memory sizes of every type code. Record structures carry the host sizes the
// record conversion relies on; the rest are the sizes their callers build.
const std::map<std::uint16_t, std::uint16_t> kMemSizes = {
    {0, 2},     {1, 4},     {2, 8},     {14, 4},    {15, 8},    {29, 10},   {30, 32},
    {33, 40},   {42, 2},    {43, 40},   {58, 40},   {59, 6},    {60, 8},    {68, 12},
    {72, 6},    {97, 44},   {109, 2},   {110, 72},  {111, 4},   {112, 36},  {113, 8},
    {114, 24},  {115, 8},   {116, 8},   {117, 48},  {118, 40},  {119, 6},   {120, 34},
    {162, 40},  {163, 20},  {164, 8},   {165, 8},   {166, 32},  {167, 28},  {168, 28},
    {169, 20},  {170, 20},  {171, 12},  {172, 12},  {173, 12},  {174, 288}, {175, 8},
    {176, 14},  {177, 18},  {178, 8},   {188, 48},  {218, 20},  {219, 8},   {230, 16},
    {231, 2},   {237, 16},  {308, 12},  {340, 24},  {342, 20},  {343, 28},  {344, 44},
    {345, 18},  {346, 44},  {350, 52},  {358, 14},  {359, 6},   {360, 28},  {379, 48},
    {407, 44},  {428, 16},  {466, 44},  {482, 12},  {492, 6},   {493, 6},   {508, 8},
    {515, 24},  {541, 12},  {554, 20},  {555, 8},   {556, 8},   {559, 12},  {560, 16},
    {561, 12},  {564, 8},   {565, 8},   {566, 12},  {577, 6},   {578, 6},   {579, 4},
    {580, 4},   {581, 16},  {582, 4},   {583, 140}, {610, 14},  {611, 64},  {615, 32},
    {620, 272}, {621, 46},  {622, 42},  {623, 12},  {626, 24},  {627, 52},  {628, 40},
    {629, 12},  {631, 28},  {632, 36},  {633, 32},  {636, 36},  {637, 32},  {639, 24},
    {640, 48},  {645, 8},   {646, 60},  {672, 88},  {674, 116}, {675, 16},  {695, 18},
    {705, 32},  {706, 12},  {707, 48},  {708, 26},  {719, 120}, {722, 44},  {728, 32},
    {742, 16},  {756, 28},  {765, 6},   {766, 8},   {767, 28},  {808, 20},  {809, 120},
    {810, 168}, {816, 64},  {818, 160}, {822, 72},  {833, 156}, {834, 12},  {835, 28},
    {836, 20},  {847, 16},  {848, 28},  {849, 64},  {857, 48},  {909, 16},  {912, 32},
};

TEST(OdsSizes, EveryTypeHasItsMemorySizeAndNoOtherTypeExists) {
  for (const auto& [code, size] : kMemSizes) {
    EXPECT_EQ(OdsMemSize(code), size) << "type " << code;
    EXPECT_GT(OdsLength(code), 0) << "type " << code;
    // Storing drops alignment gaps and adds nothing, so the stored length may equal the memory
    // size but not exceed it. Type 230 takes 16 bytes in memory and 14 stored.
    EXPECT_LE(OdsLength(code), size) << "type " << code;
  }
  // The counter is 32 bits wide because a 16-bit one would wrap from 0xFFFF to 0 and the loop
  // would not end.
  for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
    if (kMemSizes.count(static_cast<std::uint16_t>(code))) continue;
    // Zero is the answer for a code that does not exist. The assert stops at the first wrong one,
    // as a broken lookup could otherwise report tens of thousands.
    ASSERT_EQ(OdsMemSize(static_cast<std::uint16_t>(code)), 0) << "unlisted type " << code;
    ASSERT_EQ(OdsLength(static_cast<std::uint16_t>(code)), 0) << "unlisted type " << code;
  }
}

// Stored sizes that stored data and callers fix.
TEST(OdsSizes, FixedStoredSizes) {
  const std::pair<std::uint16_t, std::uint16_t> cases[] = {
      {ods::kWord, 2},        {ods::kDword, 4},         {ods::kNumber, 8},
      {ods::kRangeHeader, 4}, {ods::kPabDefinition, 70}, {ods::kPabReference, 4},
      {ods::kTextRun, 8},     {ods::kDocument, 24},      {ods::kFontTable, 6},
      {ods::kFontFace, 34},   {ods::kFileHeader, 24},    {ods::kFileSegment, 18},
      {ods::kRfc822Text, 16}, {ods::kHeaderFooter, 46},  {230, 14},
      {640, 46},              {646, 58},                 {ods::kLinkByIndex, 6},
      {ods::kInlineLink, 44}, {ods::kColor, 8},
  };
  for (const auto& [type, stored] : cases) EXPECT_EQ(OdsLength(type), stored) << "type " << type;
}

// A field at a memory offset lands at its stored offset.
struct OffsetCase {
  std::uint16_t type;
  // Counted from the start of the host structure, gaps included.
  std::uint16_t memOffset;
  // Counted in the packed form. The difference from the memory offset is the number of gap bytes
  // ahead of the field.
  std::uint16_t storedOffset;
  std::uint16_t width;
  const char* what;
};

TEST(OdsLayout, NamedOffsetsAreKept) {
  // Type 835 shows the rule. Its signature fills bytes 0 and 1, two gap bytes follow, so the
  // length at 4 is stored at 2 and the next word at 8 is stored at 6. Another two-byte gap moves
  // the file size from 12 to 8.
  const OffsetCase cases[] = {
      {835, 0, 0, 2, "long header signature"},
      {835, 4, 2, 4, "long header length"},
      {835, 8, 6, 2, "file header type-text length"},
      {835, 12, 8, 4, "file header file size"},
      {836, 4, 2, 4, "file segment length"},
      {836, 8, 6, 2, "file segment data size"},
      {836, 16, 14, 4, "file segment reserved"},
      {110, 62, 62, 2, "paragraph flags"},
      {110, 64, 64, 4, "paragraph tab types"},
      {110, 68, 68, 2, "paragraph flags2"},
      {230, 4, 4, 2, "hotspot type"},
      {230, 8, 6, 4, "hotspot flags"},
      {230, 12, 10, 2, "hotspot data length"},
      {640, 4, 4, 4, "table extension flags"},
      {640, 20, 18, 1, "table extension row display kind"},
      {640, 22, 20, 2, "table extension minimum row height"},
      {646, 8, 8, 2, "border style"},
      {646, 10, 10, 8, "border widths"},
      {646, 28, 26, 8, "border inner widths"},
      {646, 36, 34, 8, "border outer widths"},
      {114, 0, 0, 24, "document record"},
      {119, 0, 0, 6, "font table header"},
      {120, 0, 0, 34, "font face entry"},
      {117, 4, 4, 1, "header pitch and family"},
      {117, 5, 5, 32, "header face name"},
      {117, 40, 40, 4, "header font id"},
      {117, 44, 44, 2, "header text length"},
      {675, 0, 0, 2, "RFC 822 version"},
      {675, 4, 4, 4, "RFC 822 flags"},
      {675, 8, 8, 2, "RFC 822 native text length"},
      {675, 14, 14, 2, "RFC 822 body length"},
      {639, 4, 2, 4, "MIME part flags"},
      {639, 10, 8, 2, "MIME part byte count"},
      {639, 12, 10, 2, "MIME part boundary length"},
      {639, 14, 12, 2, "MIME part header length"},
      {58, 4, 2, 4, "file object id"},
      {58, 8, 6, 2, "file object name length"},
      {58, 20, 16, 4, "file object file size"},
      {58, 24, 20, 16, "file object times"},
      {631, 8, 8, 2, "resource type"},
      {631, 12, 12, 6, "resource lengths"},
      {97, 4, 4, 40, "inline link note link"},
      {43, 8, 6, 4, "second table format value"},
      {43, 22, 20, 1, "second table format alternate index"},
  };
  for (const auto& c : cases) {
    const std::uint16_t memSize = OdsMemSize(c.type);
    const std::uint16_t storedSize = OdsLength(c.type);
    // These two checks must be fatal: the loops below index both buffers with the same offsets and
    // would run past them if a size were wrong.
    ASSERT_LE(c.memOffset + c.width, memSize) << c.what;
    ASSERT_LE(c.storedOffset + c.width, storedSize) << c.what;
    std::vector<std::uint8_t> mem(memSize, 0), stored(storedSize, 0);
    // Only the field under test is filled, with rising values, so both a wrong place and a wrong
    // byte order show. The widest field here has 40 bytes and ends at 0xC7, which still fits a
    // byte.
    for (std::uint16_t i = 0; i < c.width; ++i) mem[c.memOffset + i] = static_cast<std::uint8_t>(0xA0 + i);
    // OdsWrite moves the pointer it is given, so it gets a copy and stored keeps its start.
    std::uint8_t* out = stored.data();
    ASSERT_EQ(OdsWrite(c.type, &out, mem.data(), 1), st::kOk) << c.what;
    for (std::uint16_t i = 0; i < c.width; ++i)
      EXPECT_EQ(stored[c.storedOffset + i], 0xA0 + i) << c.what << " byte " << i;
  }
}

TEST(OdsLayout, ScalarsAreLittleEndian) {
  // A word, a dword and a double packed into 14 bytes. The dword starts at offset 2 and the double
  // at 6, neither a multiple of its own size, so the reader cannot count on alignment. The
  // double's last two bytes, F0 3F, are the top of 0x3FF0000000000000, which is 1.0.
  const std::uint8_t bytes[] = {0x81, 0x13, 0x78, 0x56, 0x34, 0x12,
                                0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
  const std::uint8_t* p = bytes;
  std::uint16_t word = 0;
  std::uint32_t dword = 0;
  double number = 0;
  ASSERT_EQ(OdsRead(&p, ods::kWord, &word, 1), st::kOk);
  ASSERT_EQ(OdsRead(&p, ods::kDword, &dword, 1), st::kOk);
  ASSERT_EQ(OdsRead(&p, ods::kNumber, &number, 1), st::kOk);
  EXPECT_EQ(word, 0x1381);
  EXPECT_EQ(dword, 0x12345678u);
  EXPECT_EQ(number, 1.0);
  // The three reads share one cursor, which must have moved 2 + 4 + 8 bytes.
  EXPECT_EQ(p, bytes + sizeof bytes);
}

// Memory -> stored -> memory keeps every field; only alignment gaps come back
// as zero, and writing the result again gives the same stored bytes.
TEST(OdsRoundTrip, EveryTypeThreeStructuresAtATime) {
  // More than one structure, so that the step between neighbours is tested too: the memory size on
  // one side, the stored length on the other.
  constexpr std::uint16_t kCount = 3;
  for (const auto& [type, size] : kMemSizes) {
    const std::uint16_t len = OdsLength(type);
    std::vector<std::uint8_t> mem(size * kCount), back(size * kCount, 0xEE);
    // The values run from 1 to 251 and are never 0, so a zero coming back can only be a cleared
    // gap and not a kept field.
    for (std::size_t i = 0; i < mem.size(); ++i) mem[i] = static_cast<std::uint8_t>(1 + i % 251);
    // One byte more than needed; it must still be 0xCC after the write.
    std::vector<std::uint8_t> stored(len * kCount + 1, 0xCC), again(len * kCount + 1, 0xCC);

    std::uint8_t* out = stored.data();
    ASSERT_EQ(OdsWrite(type, &out, mem.data(), kCount), st::kOk) << "type " << type;
    EXPECT_EQ(out, stored.data() + len * kCount) << "type " << type;
    EXPECT_EQ(stored.back(), 0xCC) << "type " << type << " wrote past its length";

    const std::uint8_t* in = stored.data();
    ASSERT_EQ(OdsRead(&in, type, back.data(), kCount), st::kOk) << "type " << type;
    EXPECT_EQ(in, stored.data() + len * kCount) << "type " << type;

    // Bytes that differ after the round trip must be zero, and the number that agree must be
    // exactly the stored length times three. For type 230 that is 42 of 48 bytes, with 6 gap bytes
    // cleared. Counting also catches a field that was dropped and came back as zero.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < mem.size(); ++i) {
      if (back[i] == mem[i]) {
        ++kept;
      } else {
        EXPECT_EQ(back[i], 0) << "type " << type << " memory byte " << i;
      }
    }
    EXPECT_EQ(kept, static_cast<std::size_t>(len) * kCount) << "type " << type;

    out = again.data();
    // The gaps now hold zeros where the first write had pattern bytes. Equal output shows that gap
    // contents do not reach the stored form.
    ASSERT_EQ(OdsWrite(type, &out, back.data(), kCount), st::kOk);
    EXPECT_EQ(again, stored) << "type " << type;
  }
}

TEST(OdsRead, GapsComeBackZero) {
  const std::vector<std::uint8_t> stored(OdsLength(230), 0xFF);
  // Preset to a value that is neither 0 nor the stored 0xFF, so the zeros at 6 and 7 must have
  // been written by the read.
  std::vector<std::uint8_t> mem(OdsMemSize(230), 0xAA);
  const std::uint8_t* in = stored.data();
  ASSERT_EQ(OdsRead(&in, 230, mem.data(), 1), st::kOk);
  EXPECT_EQ(mem[6], 0);
  EXPECT_EQ(mem[7], 0);
  // Memory byte 8 comes from stored byte 6, the first one after the gap.
  EXPECT_EQ(mem[8], 0xFF);
  EXPECT_EQ(mem[15], 0xFF);
}

TEST(OdsBounded, CutInputGivesStatusAndMovesNothing) {
  const std::uint16_t len = OdsLength(ods::kFileSegment);
  const std::uint16_t size = OdsMemSize(ods::kFileSegment);
  // One byte short of two structures: 2 x 18 - 1 = 35.
  std::vector<std::uint8_t> stored(2 * len - 1, 0x11);
  std::vector<std::uint8_t> mem(2 * size, 0x77);

  std::span<const std::uint8_t> rest(stored);
  // The first structure would fit, but the request is for two and is refused as a whole: the span
  // and the memory both stay as they were.
  EXPECT_EQ(OdsReadBounded(rest, ods::kFileSegment, mem.data(), 2), st::kOdsCutShort);
  EXPECT_EQ(rest.data(), stored.data());
  EXPECT_EQ(rest.size(), stored.size());
  EXPECT_EQ(mem, std::vector<std::uint8_t>(2 * size, 0x77));

  // The same span still serves a request that fits. It leaves 17 bytes, one too few for the next
  // structure.
  ASSERT_EQ(OdsReadBounded(rest, ods::kFileSegment, mem.data(), 1), st::kOk);
  EXPECT_EQ(rest.size(), static_cast<std::size_t>(len - 1));
  EXPECT_EQ(OdsReadBounded(rest, ods::kFileSegment, mem.data(), 1), st::kOdsCutShort);

  std::span<const std::uint8_t> none;
  EXPECT_EQ(OdsReadBounded(none, ods::kWord, mem.data(), 1), st::kOdsCutShort);
  // A count of 0 needs no bytes, so even an empty span is enough.
  EXPECT_EQ(OdsReadBounded(none, ods::kWord, mem.data(), 0), st::kOk);
}

TEST(OdsBounded, ShortOutputGivesStatusAndWritesNothing) {
  const std::uint16_t len = OdsLength(ods::kTextRun);
  std::vector<std::uint8_t> mem(OdsMemSize(ods::kTextRun) * 2, 0x5A);
  // Room for 15 bytes where two text runs of 8 need 16.
  std::vector<std::uint8_t> stored(2 * len - 1, 0);

  std::span<std::uint8_t> room(stored);
  EXPECT_EQ(OdsWriteBounded(ods::kTextRun, room, mem.data(), 2), st::kOdsNoRoom);
  EXPECT_EQ(room.size(), stored.size());
  EXPECT_EQ(stored, std::vector<std::uint8_t>(2 * len - 1, 0));

  ASSERT_EQ(OdsWriteBounded(ods::kTextRun, room, mem.data(), 1), st::kOk);
  // The span's start has moved by one stored length, ready for the next write.
  EXPECT_EQ(room.data(), stored.data() + len);
  EXPECT_EQ(stored[0], 0x5A);
}

TEST(OdsErrors, UnknownTypeAndBadArguments) {
  std::uint8_t buf[64] = {};
  std::uint8_t mem[64] = {};
  const std::uint8_t* in = buf;
  std::uint8_t* out = buf;
  // Code 3 is not in the size table above. With an unknown type the length is unknown as well, so
  // both cursors must stay where they are.
  EXPECT_EQ(OdsRead(&in, 3, mem, 1), st::kOdsUnknownType);
  EXPECT_EQ(OdsWrite(0xFFFF, &out, mem, 1), st::kOdsUnknownType);
  EXPECT_EQ(in, buf);
  EXPECT_EQ(out, buf);

  // Three different nulls are told apart from an unknown type: no cursor at all, a cursor that
  // points nowhere, and no memory side.
  EXPECT_EQ(OdsRead(nullptr, ods::kWord, mem, 1), st::kBadArgument);
  const std::uint8_t* nullCursor = nullptr;
  EXPECT_EQ(OdsRead(&nullCursor, ods::kWord, mem, 1), st::kBadArgument);
  EXPECT_EQ(OdsWrite(ods::kWord, &out, nullptr, 1), st::kBadArgument);

  // Converting nothing succeeds and does not move the cursor.
  EXPECT_EQ(OdsRead(&in, ods::kTextRun, mem, 0), st::kOk);
  EXPECT_EQ(in, buf);

  EXPECT_EQ(StatusTextView(st::kOdsUnknownType), "Unknown structure type");
  EXPECT_EQ(StatusTextView(st::kOdsCutShort), "Stored structure is cut short");
}

// LAYOUT.md is the published stored layout: it must say what the table does.
TEST(OdsLayoutDocument, ListsEveryTypeAsTheTableHasIt) {
  std::ifstream file(VORTA_ODS_LAYOUT_MD);
  ASSERT_TRUE(file) << VORTA_ODS_LAYOUT_MD;
  std::map<std::uint16_t, std::vector<std::string>> rows;
  std::string line;
  while (std::getline(file, line)) {
    // Takes only table rows that begin with a bar, one space and a digit. The heading row, the
    // rule under it and ordinary text are passed over.
    if (line.size() < 3 || line[0] != '|' || line[2] < '0' || line[2] > '9') continue;
    std::vector<std::string> cells;
    // Dropping the leading bar makes the code the first cell. The closing bar adds no cell as long
    // as nothing follows it, which gives the five expected below; a trailing space would make a
    // sixth.
    std::stringstream ss(line.substr(1));
    std::string cell;
    while (std::getline(ss, cell, '|')) {
      // Strips spaces and backquotes from both ends. A cell with nothing else in it becomes an
      // empty string, since substr would throw if given npos as its start.
      const auto b = cell.find_first_not_of(" `");
      const auto e = cell.find_last_not_of(" `");
      cells.push_back(b == std::string::npos ? "" : cell.substr(b, e - b + 1));
    }
    ASSERT_EQ(cells.size(), 5u) << line;
    rows[static_cast<std::uint16_t>(std::stoi(cells[0]))] = cells;
  }
  // Together with the lookup of each table code below, equal counts mean that the document lists
  // no type the table lacks.
  EXPECT_EQ(rows.size(), std::size(kOdsTypeDefs));
  for (const auto& t : kOdsTypeDefs) {
    const auto it = rows.find(t.code);
    // Fatal, because the next line would otherwise go through the end iterator.
    ASSERT_NE(it, rows.end()) << "type " << t.code << " missing from LAYOUT.md";
    const auto& cells = it->second;
    EXPECT_EQ(cells[1], t.name) << "type " << t.code;
    // Numbers are compared as text, so the document must write them plainly, without leading zeros
    // or separators.
    EXPECT_EQ(cells[2], std::to_string(OdsMemSize(t.code))) << "type " << t.code;
    EXPECT_EQ(cells[3], std::to_string(OdsLength(t.code))) << "type " << t.code;
    EXPECT_EQ(cells[4], t.fields) << "type " << t.code;
  }
}

}  // namespace
}  // namespace vorta
