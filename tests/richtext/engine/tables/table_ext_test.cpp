// The table extension group: which records the option string asks for,
// and what they hold.
#include <string>
#include <vector>

#include "tests/richtext/engine/table_fixture.h"

namespace vorta::testing {
namespace {

using Sigs = std::vector<std::uint16_t>;

// Group builds a fresh table of three columns and two rows for one option string and returns the
// signatures of its extension part. The fixture keeps that last build, so tests look into its
// records afterwards with Find or Extension, and fetch their pointers again after each new Group.
class TableExtTest : public TableTest {
 protected:
  // The records between the table's paragraph definition (or its first
  // paragraph) and the table begin.
  Sigs Group(const char* options) {
    TearDown();
    SetUp();
    Columns({1000, 1000, 1000});
    // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_EQ(Build(3, 2, options), 0) << options;
    Sigs group;
    bool started = false;
    for (const RecordNode* n : Out()) {
      if (n->signature == 163) break;
      // A 221 record opens groups of other kinds as well, such as a text colour, so only one that
      // names 0xFFFB at offset 4 counts as the start.
      if (n->signature == 0xFFFB || (n->signature == 221 && GetU16(n->data, 4) == 0xFFFB)) started = true;
      if (started) group.push_back(n->signature);
    }
    return group;
  }
  const RecordNode* Extension() const { return Find(0xFFFB); }
};

// Some options need only the extension record itself, while others wrap it in 221 and 222, even
// with nothing more inside. The inner order is fixed and does not follow the option string:
// TabIndent comes last in the final case, yet its 0xFF5C comes first. BorderStyle=IMAGE writes no
// 0xFF5B until BorderImage names a picture.
TEST_F(TableExtTest, WhichRecordsAreWritten) {
  const Sigs alone = {0xFFFB};
  const Sigs empty = {221, 0xFFFB, 222};
  struct Case {
    const char* options;
    Sigs records;
  };
  const Case cases[] = {
      {"ColumnSpacing=0.1", alone},
      {"RowDisplay=TABBED", alone},
      {"TableHTMLWidth=5", empty},
      {"TableName=abc", {221, 0xFFFB, 0xFF7A, 222}},
      {"TabsEqual=No", {221, 0xFFFB, 0xFF5C, 222}},
      {"BorderStyle=NONE", {221, 0xFFFB, 0xFFFC, 222}},
      {"borderthicknessTop=thin", {221, 0xFFFB, 0xFFFC, 222}},
      {"BorderEffects=NONE", {221, 0xFFFB, 0xFFFC, 222}},
      {"BorderStyle=IMAGE", {221, 0xFFFB, 0xFFFC, 222}},
      {"BorderStyle=IMAGE BorderImage=pic.gif TableHTMLClass=c TabIndent=0.5",
       {221, 0xFFFB, 0xFF5C, 0xFFFC, 0xFF5B, 0xFF7A, 222}},
  };
  for (const Case& c : cases) EXPECT_EQ(Group(c.options), c.records) << c.options;
}

// TabSide alone is enough to make the table tabbed, kind 4. With plain PROGRAMMABLE the side is
// dropped and only 0x008 remains, while TABBED_PROGRAMMABLE keeps it. An unknown Transition turns
// ANIMATED back to kind 0.
TEST_F(TableExtTest, DisplayKindsAndFlags) {
  struct Case {
    const char* options;
    std::uint8_t kind;
    std::uint32_t flags;
  };
  const Case cases[] = {
      {"ColumnSpacing=0", 0, 0},
      {"RowDisplay=TABBED", 4, 0},
      {"TabSide=Left", 4, 0x100},
      {"RowDisplay=PROGRAMMABLE TabSide=Left", 5, 0x008},
      {"RowDisplay=TABBED_PROGRAMMABLE TabSide=Bottom", 5, 0x288},
      {"RowDisplay=ANIMATED", 1, 0},
      {"RowDisplay=ANIMATED Transition=ONCE_ON_CLICK", 6, 0},
      {"RowDisplay=ANIMATED Transition=Sometimes", 0, 0},
      {"RowDisplay=CAPTIONS", 8, 0},
      {"RowDisplay=Other", 0, 0},
      {"TableWidth=FIT_TO_WINDOW TableMarginLeft=2", 0, 0x041},
      {"TableWidth=FIT", 0, 0x001},
      {"BorderEffects=DROP_SHADOW", 0, 0x004},
  };
  for (const Case& c : cases) {
    Group(c.options);
    const RecordNode* ext = Extension();
    ASSERT_NE(ext, nullptr) << c.options;
    EXPECT_EQ(ext->length, 48u) << c.options;
    EXPECT_EQ(ext->data[20], c.kind) << c.options;
    EXPECT_EQ(GetU32(ext->data, 4), c.flags) << c.options;
    // Rows come before columns here, the reverse of the order in which Build takes them.
    EXPECT_EQ(ext->data[8], 2);
    EXPECT_EQ(ext->data[9], 3);
  }
}

// The colours at 28 and 32 are numbers with red in the low byte, so #FF0000 is stored as 0x0000FF.
// A style without colours gets two greys, and TableColor replaces only the one at 32. The cell
// border colour is held as single bytes from offset 38, red first, and sets flag 0x020.
TEST_F(TableExtTest, Colours) {
  Group("TableColorStyle=SOLID");
  EXPECT_EQ(GetU32(Extension()->data, 32), 0xC0C0C0u);
  EXPECT_EQ(GetU32(Extension()->data, 28), 0x808080u);
  EXPECT_EQ(GetU16(Extension()->data, 36), 1);
  Group("TableColorStyle=SOLID TableColor=#FF0000");
  EXPECT_EQ(GetU32(Extension()->data, 32), 0x0000FFu);
  EXPECT_EQ(GetU32(Extension()->data, 28), 0x808080u);
  Group("CellBorderColor=#102030");
  EXPECT_EQ(GetU32(Extension()->data, 4), 0x020u);
  EXPECT_EQ(Extension()->data[38], 0x10);
  EXPECT_EQ(Extension()->data[40], 0x30);
}

// Each fixed column sets the bit of its index: columns 0 and 2 give 1 + 4 = 5. Build is called
// directly because Group would set up a new fixture and lose the marks in the layout.
TEST_F(TableExtTest, FixedWidthColumns) {
  Columns({1000, 1000, 1000});
  layout_->fixedWidth[0] = 1;
  layout_->fixedWidth[2] = 1;
  ASSERT_EQ(Build(3, 1, "ColumnSpacing=0"), 0);
  EXPECT_EQ(GetU32(Extension()->data, 12), 0x5u);
  EXPECT_EQ(GetU32(Extension()->data, 16), 0u);
}

// The extension counts the terminator, so "abc" takes 4 bytes and 48 + 4 = 52. The HTML record
// stores the same name without it: 26 + 3 = 29, padded to 30.
TEST_F(TableExtTest, TableNameAndItsHtmlRecord) {
  Group("TableName=abc");
  const RecordNode* ext = Extension();
  EXPECT_EQ(ext->length, 52u);
  EXPECT_EQ(GetU16(ext->data, 42), 4);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(ext->data) + 48, 4), std::string("abc\0", 4));
  const RecordNode* html = Find(0xFF7A);
  ASSERT_NE(html, nullptr);
  EXPECT_EQ(GetU16(html->data, 14), 3);
  EXPECT_EQ(html->length, 30u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(html->data) + 26, 3), "abc");
}

TEST_F(TableExtTest, LongTableNames) {
  const std::string fits = "TableName=" + std::string(kTableNameMax, 'n');
  Group(fits.c_str());
  EXPECT_EQ(Extension()->length, 48u + kTableNameMax + 1);
  EXPECT_EQ(GetU16(Extension()->data, 42), kTableNameMax + 1);

  TearDown();
  SetUp();
  Columns({1000});
  // Taken once the columns are in place, so that any difference at the end comes from the refused
  // builds.
  const std::uint32_t before = BlocksInUse();
  // Both values must have the same type for the list to be deduced, hence the explicit size_t.
  for (std::size_t length : {kTableNameMax + 1, std::size_t{5000}}) {
    const std::string tooLong = "TableName=" + std::string(length, 'n');
    EXPECT_EQ(Build(1, 1, tooLong.c_str()), lib::kRefused) << length;
    EXPECT_TRUE(Out().empty());
  }
  EXPECT_EQ(BlocksInUse(), before);
}

// The font part follows 48 fixed bytes, and its length of 14 at offset 40 gives 62 in all. Without
// TabFont the size at 51 is 10 and no colour is marked at 56. TabsEqual=No still writes the
// record, with 0 at offset 12.
TEST_F(TableExtTest, TabStyle) {
  Group("TabsEqual=yes TabIndent=0.5");
  const RecordNode* tab = Find(0xFF5C);
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->length, 62u);
  EXPECT_EQ(GetU16(tab->data, 12), 1);
  EXPECT_EQ(GetU16(tab->data, 14), 720);
  EXPECT_EQ(GetU16(tab->data, 40), 14);
  EXPECT_EQ(tab->data[48], 1);
  EXPECT_EQ(tab->data[51], 10);
  EXPECT_EQ(GetU16(tab->data, 56), 0);
  Group("TabsEqual=No");
  EXPECT_EQ(GetU16(Find(0xFF5C)->data, 12), 0);
  Group("TabFont='Bold 12pt #FF0000'");
  tab = Find(0xFF5C);
  EXPECT_EQ(tab->data[49] & 0x01, 0x01);
  EXPECT_EQ(tab->data[51], 12);
  EXPECT_EQ(GetU16(tab->data, 56) & 0x01, 0x01);
  EXPECT_EQ(tab->data[58], 0xFF);
  EXPECT_EQ(tab->data[59], 0x00);
}

// BorderStyle=NONE is stored as 0 in a full record, and the shadow width is 12 unless BorderShadow
// gives another. BorderThickness sets all sides first, then a side's own option replaces it: thick
// makes the left one 6 while the side at offset 10 keeps 3. The drop shadow is marked in the
// extension's flags too.
TEST_F(TableExtTest, Border) {
  Group("BorderStyle=NONE BorderThickness=3");
  const RecordNode* border = Find(0xFFFC);
  ASSERT_EQ(border->length, 60u);
  EXPECT_EQ(GetU16(border->data, 8), 0);
  EXPECT_EQ(GetU16(border->data, 26), 12);
  Group("BorderStyle=SOLID BorderThickness=3 BorderThicknessLeft=thick BorderEffects=DROP_SHADOW BorderShadow=5");
  border = Find(0xFFFC);
  EXPECT_EQ(GetU16(border->data, 8), 1);
  EXPECT_EQ(GetU16(border->data, 10), 3);
  EXPECT_EQ(GetU16(border->data, 12), 6);
  EXPECT_EQ(GetU16(border->data, 24), 1);
  EXPECT_EQ(GetU16(border->data, 26), 5);
  EXPECT_EQ(GetU32(Extension()->data, 4), 0x004u);
}

TEST_F(TableExtTest, BorderImage) {
  Group("BorderStyle=IMAGE BorderImage=abc BorderServer=srv BorderFilePath=db.rzd BorderReplica=0123456789ABCDEF");
  const RecordNode* image = Find(0xFF5B);
  ASSERT_NE(image, nullptr);
  // 28 fixed bytes and 8 for the replica make 36, then come the server, path and image names. The
  // server starts at 28, the replica at 28 + 3 + 6 = 37 and the image name at 45, with no padding
  // between them.
  const std::uint32_t length = 36 + 3 + 6 + 3;
  EXPECT_EQ(image->length, length);
  EXPECT_EQ(GetU16(image->data, 2), length);
  EXPECT_EQ(GetU32(image->data, 4), 0x0Cu);
  EXPECT_EQ(GetU16(image->data, 8), 3);
  EXPECT_EQ(GetU16(image->data, 10), 19);
  EXPECT_EQ(GetU16(image->data, 12), 3);
  EXPECT_EQ(GetU16(image->data, 14), 3);
  EXPECT_EQ(GetU16(image->data, 16), 6);
  const char* p = reinterpret_cast<const char*>(image->data);
  EXPECT_EQ(std::string(p + 28, 9), "srvdb.rzd");
  // The 16 hex digits are stored as two 32-bit halves, the low half first.
  EXPECT_EQ(GetU32(image->data, 37), 0x89ABCDEFu);
  EXPECT_EQ(GetU32(image->data, 41), 0x01234567u);
  EXPECT_EQ(std::string(p + 45, 3), "abc");

  // A replica shorter than 16 digits is not taken: its 8 bytes stay zero and no flag is set, but
  // the space remains, so the length is 36 + 2 = 38.
  Group("BorderStyle=IMAGE BorderImage=ab BorderReplica=0123");
  image = Find(0xFF5B);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->length, 38u);
  EXPECT_EQ(GetU32(image->data, 4), 0u);
  EXPECT_EQ(GetU32(image->data, 28), 0u);
  EXPECT_EQ(GetU32(image->data, 32), 0u);
}

}  // namespace
}  // namespace vorta::testing
