// The field record builder on the chunk's five field buffers, and a field
// added through the chunk ending up in the item.
#include <cstring>
#include <string>
#include <vector>

#include "richtext/chunk/insert/chunk_fields.h"
#include "richtext/chunk/runner/operation_runner.h"
#include "richtext/engine/install/engine.h"
#include "richtext/engine/records/field_records.h"
#include "tests/richtext/engine/builder_fixture.h"

namespace vorta::testing {
namespace {

class FieldRecordsTest : public BuilderRunTest {
 protected:
  void SetUp() override {
    BuilderRunTest::SetUp();
    chunk_ = Chunk("Everything");
    blocks_ = std::make_unique<FieldRecordBlocks>(chunk_);
    ASSERT_EQ(blocks_->status(), 0);
  }
  void TearDown() override {
    blocks_.reset();
    BuilderRunTest::TearDown();
  }
  Status Build(const FieldDefinition& f, std::uint32_t isNew = 1) {
    const std::uint32_t changes[kFieldChangeCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    return MakeFieldRecords(isNew, item_, f, changes, chunk_);
  }
  Rec Slot(int i) {
    const auto* b = static_cast<const std::uint8_t*>(chunk_->side->fieldRecordBuffers[i]);
    const std::uint16_t length = GetU16(b, 2);
    return Rec{GetU16(b, 0), Bytes(b, b + (length < 40 ? 40 : length))};
  }
  // The field record's variable part from the name on.
  std::string AfterFormulas(const Rec& f) {
    const std::size_t at = 40 + f.U16(24) + f.U16(26) + f.U16(30);
    return f.Text(at, f.U16(32) + f.U16(34) + f.U16(36));
  }

  KeldoRTChunk* chunk_ = nullptr;
  std::unique_ptr<FieldRecordBlocks> blocks_;
};

TEST_F(FieldRecordsTest, NewEditableTextField) {
  FieldDefinition f;
  f.name = "Subject";
  ASSERT_EQ(Build(f), 0);
  const Rec field = Slot(0);
  EXPECT_EQ(field.sig, 0xFF8A);
  EXPECT_EQ(field.U16(2), 40 + 7);
  EXPECT_EQ(field.U16(4), 0x008A);
  EXPECT_EQ(field.U16(6), 0x0500);
  EXPECT_EQ(field.U16(8), 0);
  EXPECT_EQ(field.Text(40, 7), "Subject");
  const Rec ext = Slot(1);
  EXPECT_EQ(ext.sig, 0xFFB0);
  EXPECT_EQ(ext.U16(2), 20);
  const Rec ext2 = Slot(2);
  EXPECT_EQ(ext2.sig, 0xFFFE);
  EXPECT_EQ(ext2.U16(2), 88);
  EXPECT_EQ(ext2.U32(40), 840u);
  EXPECT_EQ(Slot(3).sig, 0);
  EXPECT_EQ(Slot(4).sig, 0);
}

TEST_F(FieldRecordsTest, KindsAndEditKinds) {
  struct Case {
    const char* type;
    const char* edit;
    std::uint16_t dataType, flags;
    std::uint32_t ext1, passwordBit, control;
  };
  const Case cases[] = {
      {"Names", "Editable", 0x0500, 0x008E, 0, 0, 0x80000000},
      {"Authors", "Editable", 0x0500, 0x008F, 0x80040000, 0, 0x80000000},
      {"Readers", "Editable", 0x0500, 0x009E, 0x80040000, 0, 0x80000000},
      {"Listbox", "Editable", 0x0500, 0x028A, 0x80040000, 0, 0x80000002},
      {"Combobox", "Editable", 0x0500, 0xC28A, 0x40040000, 0, 0x80000001},
      {"Password", "Editable", 0x0500, 0x208A, 0x80040000, 0x20, 0x80000004},
      {"Dialog list", "Editable", 0x0500, 0x028A, 0, 0, 0x80000000},
      {"RichText", "Editable", 0x0001, 0x008A, 0, 0, 0x80000000},
      {"Formula", "Editable", 0x0600, 0x008A, 0, 0, 0x80000000},
      {"Text", "Computed when composed", 0x0500, 0x0080, 0, 0, 0x80000000},
      {"Text", "Computed for display", 0x0500, 0x0180, 0, 0, 0x80000000},
      {"Text", "Computed", 0x0500, 0x0188, 0, 0, 0x80000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + "/" + c.edit);
    FieldDefinition f;
    f.type = c.type;
    f.editType = c.edit;
    f.options = "OSStyle=Native";
    ASSERT_EQ(Build(f), 0);
    EXPECT_EQ(Slot(0).U16(6), c.dataType);
    EXPECT_EQ(Slot(0).U16(4), c.flags);
    EXPECT_EQ(Slot(1).U32(4) & 0xF0070000u, c.ext1);
    EXPECT_EQ(Slot(1).U32(8) & 0x20, c.passwordBit);
    EXPECT_EQ(Slot(3).U32(4), c.control);
  }
}

TEST_F(FieldRecordsTest, ListModeAndDelimiters) {
  FieldDefinition f;
  f.name = "Tags";
  f.options = "Multiple=Yes";
  ASSERT_EQ(Build(f), 0);
  EXPECT_EQ(Slot(0).U16(6), 0x0501);
  EXPECT_EQ(Slot(0).U16(8), 0x3006);
  f.options = "Multiple=Yes InputDelimiters=SPACE";
  ASSERT_EQ(Build(f), 0);
  EXPECT_EQ(Slot(0).U16(8), 0x3005);
  // A semicolon input with the semicolon shown stays semicolon, not a sum.
  f.options = "Multiple=Yes InputDelimiters=SEMICOLON";
  ASSERT_EQ(Build(f), 0);
  EXPECT_EQ(Slot(0).U16(8), 0x3004);
}

TEST_F(FieldRecordsTest, KeywordChoicesAndColumns) {
  struct Case {
    const char* type;
    const char* choices;
    std::vector<std::string> entries;
    std::uint32_t columnsBits;
  };
  const Case cases[] = {
      {"Radio", "Red,Green,Blue", {"Red", "Green", "Blue"}, 2},
      {"Keyword", "Red,Green,", {"Red", "Green"}, 1},
      {"Dialog", "Red,,Blue", {"Red", "Blue"}, 1},  // the empty entry is skipped, the list goes on
      {"Check", "a,b,c,d,e,f,g,h,i,j,k,l", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choices);
    FieldDefinition f;
    f.name = "Colour";
    f.type = c.type;
    f.choices = c.choices;
    f.choicesLength = static_cast<std::uint16_t>(std::strlen(c.choices));
    ASSERT_EQ(Build(f), 0);
    const Rec field = Slot(0);
    EXPECT_NE(field.U16(4) & 0x0200, 0);
    const std::size_t at = 40 + field.U16(32) + field.U16(34);
    ASSERT_EQ(field.U16(at), c.entries.size());
    std::size_t text = at + 2 + 2 * c.entries.size();
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
      EXPECT_EQ(field.U16(at + 2 + 2 * i), c.entries[i].size());
      EXPECT_EQ(field.Text(text, c.entries[i].size()), c.entries[i]);
      text += c.entries[i].size();
    }
    EXPECT_EQ(field.U16(36), text - at);
    EXPECT_EQ(field.U16(2), text);
    EXPECT_EQ((Slot(1).U32(4) >> 25) & 7, c.columnsBits);
  }
}

TEST_F(FieldRecordsTest, FormulasAreCompiledInPlaceBeforeTheName) {
  FieldDefinition f;
  f.name = "Total";
  f.type = "Number";
  f.editType = "Computed";
  f.defaultFormula = "1+2";
  f.defaultLength = 3;
  f.validation = "@Success";
  f.validationLength = 8;
  f.description = "Sum";
  f.options = "NumberFormat=Fixed NumberDigits=2 NumberAttribs='Paren Percent'";
  ASSERT_EQ(Build(f), 0);
  const Rec field = Slot(0);
  EXPECT_EQ(field.U16(6), 0x0300);
  EXPECT_EQ(field.U16(4) & 0x010A, 0x0108);
  EXPECT_GT(field.U16(24), 0);
  EXPECT_EQ(field.U16(26), 0);
  EXPECT_GT(field.U16(30), 0);
  EXPECT_EQ(AfterFormulas(field), "TotalSum");
  EXPECT_EQ(field.U16(2), 40 + field.U16(24) + field.U16(30) + 8);
  EXPECT_EQ(field.data[10], 2);
  EXPECT_EQ(field.data[11], 1);
  EXPECT_EQ(field.data[12], 0x02 | 0x04) << "every attribute named counts";

  // A formula field with a formula choice list.
  FieldDefinition g;
  g.name = "Pick";
  g.type = "Keyword";
  g.choices = "\"a\":\"b\"";
  g.choicesLength = 7;
  g.options = "ChoiceStyle=Formula";
  ASSERT_EQ(Build(g), 0);
  const Rec pick = Slot(0);
  const std::size_t at = 40 + 4;
  EXPECT_EQ(pick.U16(at), 0) << "a formula list has no count";
  EXPECT_GT(pick.U16(36), 2);
  EXPECT_EQ((Slot(1).U32(4) >> 25) & 7, 0u);
}

TEST_F(FieldRecordsTest, FailuresLeaveTheBuffersAsTheyWere) {
  FieldDefinition good;
  good.name = "Kept";
  ASSERT_EQ(Build(good), 0);
  const Rec before[3] = {Slot(0), Slot(1), Slot(2)};
  const std::string longList = [] {
    std::string s;
    for (int i = 0; i < 21000; ++i) s += "ab,";  // 63,000 bytes: a list of 84,002
    return s;
  }();
  FieldDefinition bad[3];
  bad[0].name = "Broken";
  bad[0].defaultFormula = "1+";
  bad[0].defaultLength = 2;
  bad[1].name = "Broken";
  bad[1].type = "Keyword";
  bad[1].defaultFormula = "1";
  bad[1].defaultLength = 1;
  bad[1].choices = "@If(";
  bad[1].choicesLength = 4;
  bad[1].options = "ChoiceStyle=FORMULA";
  bad[2].name = "Broken";
  bad[2].type = "Keyword";
  bad[2].choices = longList.c_str();
  bad[2].choicesLength = static_cast<std::uint16_t>(longList.size());
  for (const FieldDefinition& f : bad) {
    SCOPED_TRACE(f.type);
    EXPECT_NE(Build(f), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Slot(i).data, before[i].data);
  }
  // A list the record cannot hold is refused as such.
  EXPECT_EQ(Build(bad[2]), lib::kRefused);
}

TEST_F(FieldRecordsTest, ControlSizeAndHtmlAttributes) {
  struct Case {
    const char* options;
    std::uint16_t width, height, percent, sizeFlags;
  };
  const Case cases[] = {
      {"OSStyle=Native Width=2in", 2880, 288, 100, 0},
      {"OSStyle=Native Width=50%", 1440, 288, 50, 0x20},
      {"OSStyle=Native Width=20", 1440, 288, 20, 0x20},
      {"OSStyle=Native Width=20 Unit=INCH Height=0.5", 28800, 720, 100, 0},
      {"OSStyle=Native Width=1 Height=0", 1440, 288, 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    FieldDefinition f;
    f.options = c.options;
    ASSERT_EQ(Build(f), 0);
    const Rec control = Slot(3);
    EXPECT_EQ(control.sig, 0xFFF7);
    EXPECT_EQ(control.U16(10), c.width);
    EXPECT_EQ(control.U16(12), c.height);
    EXPECT_EQ(control.U16(22), c.percent);
    EXPECT_EQ(control.U16(8) & 0x20, c.sizeFlags);
    EXPECT_NE(Slot(1).U32(8) & 0x80, 0u);
  }
  // An existing field keeps the HTML texts that are not given again.
  FieldDefinition f;
  f.options = "FieldHTMLID=i FieldHTMLTitle=t";
  ASSERT_EQ(Build(f), 0);
  f.options = "FieldHTMLClass=box";
  ASSERT_EQ(Build(f, 0), 0);
  const Rec html = Slot(4);
  EXPECT_EQ(html.sig, 0xFF7A);
  EXPECT_EQ(html.U16(2), 26 + 1 + 3 + 1);
  EXPECT_EQ(html.Text(26, 5), "iboxt");
}

TEST_F(FieldRecordsTest, DateFieldMarksItsSecondExtension) {
  FieldDefinition f;
  f.type = "Date/Time";
  f.options = "DTYearFormat=YYYY DateFormat=YYYYMMDD";
  ASSERT_EQ(Build(f), 0);
  EXPECT_EQ(Slot(0).U16(6), 0x0400);
  EXPECT_EQ(Slot(0).data[14], 4);
  const Rec ext2 = Slot(2);
  EXPECT_EQ(ext2.sig, 0xFFFE);
  EXPECT_EQ(ext2.data[52], 1);
  EXPECT_EQ(ext2.data[65], 2);
}

// A field changed in place: the new name and description move the stored
// choices along, the kind stays without the type switch, and the font
// text is merged into the field's font.
TEST_F(FieldRecordsTest, ExistingFieldIsChangedInPlace) {
  FieldDefinition f;
  f.name = "Pick";
  f.type = "Keyword";
  f.choices = "Red,Blue";
  f.choicesLength = 8;
  f.description = "One";
  f.options = "Multiple=Yes TabOrder=3";
  ASSERT_EQ(Build(f), 0);
  const Rec first = Slot(0);
  ASSERT_EQ(first.U16(6), 0x0501);
  const std::string choices = first.Text(40 + 4 + 3, first.U16(36));

  FieldDefinition g;
  g.name = "LongerName";
  g.type = "Text";
  g.editType = "Editable";
  g.description = "Another one";
  g.fontSpec = "Bold";
  const std::uint32_t changes[kFieldChangeCount] = {0, 0, 1};
  ASSERT_EQ(MakeFieldRecords(0, item_, g, changes, chunk_), 0);
  const Rec field = Slot(0);
  EXPECT_EQ(field.U16(6), 0x0501) << "the kind is left without the type switch";
  EXPECT_EQ(field.U16(28), 3);
  EXPECT_EQ(AfterFormulas(field), "LongerNameAnother one" + choices);
  EXPECT_EQ(field.U16(2), 40 + 10 + 11 + choices.size());
  EXPECT_NE(field.U32(20), first.U32(20)) << "the font specification is applied";
}

// Through the chunk: the engine's builder is installed with the engine, so
// AppendField writes the field's records into the item.
TEST_F(FieldRecordsTest, AppendFieldThroughTheChunkWritesTheField) {
  blocks_.reset();
  InstallOperationEngine();
  KeldoRTChunk* chunk = Chunk("Everything");
  const Status status = KeldoRTChunk::AppendField(chunk, "Qty", "Number", "Editable", "0", 1, nullptr, 0, nullptr, 0,
                                                  nullptr, nullptr, 0, "How many", nullptr);
  InstallOperationRunner(nullptr);
  InstallFieldRecordsBuilder(nullptr);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(chunk->status, 0);
  const std::vector<Rec> fields = From(0xFF8A);
  ASSERT_FALSE(fields.empty());
  const Rec& field = fields.front();
  EXPECT_EQ(field.U16(6), 0x0300);
  EXPECT_EQ(AfterFormulas(field), "QtyHow many");
  EXPECT_GT(field.U16(24), 0) << "the default formula is compiled";
  char entry[16] = {};
  ASSERT_EQ(ItemEntryCount(note_, "$Fields"), 1);
  ItemGetEntry(note_, "$Fields", 0, entry, sizeof entry);
  EXPECT_STREQ(entry, "Qty");
}

}  // namespace
}  // namespace vorta::testing
