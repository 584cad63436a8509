// The note's font table: load, lookup and adding, merges with remapping.
#include "tests/richtext/records/record_fixture.h"
#include "richtext/records/chain/fonts/font_list.h"
#include "richtext/records/chain/fonts/note_fonts.h"
#include "richtext/records/chain/writeback/record_session.h"
#include "foundation/base/memory.h"

namespace vorta::testing {
namespace {

// Builds "$Fonts" records by hand, puts them into notes, and checks how loading, lookup and
// merging treat them. Three places have to agree: the note's own "$Fonts" item, read back by
// NoteFaces; the item's table in state_, where the standard faces take the first 8 rows; and the
// session's remap table, which pairs a merged face's old id with its new one. A row number is not
// a font id: the first face added gets id 5 but row 8.
class NoteFontsTest : public RecordTest {
 protected:
  struct Face {
    std::uint8_t id;
    std::string name;
  };
  // The record is a 6-byte header (signature, total length, face count) and 34 bytes for each
  // face: the id, one fixed byte and a zero-filled 32-byte name. Two faces give 6 + 68 = 74. A
  // name must fit its 32 bytes, since the copy takes its full size.
  static Bytes FontsRecord(const std::vector<Face>& faces) {
    Bytes r;
    Add16(r, 0xFF8B);
    Add16(r, static_cast<std::uint16_t>(6 + 34 * faces.size()));
    Add16(r, static_cast<std::uint16_t>(faces.size()));
    for (const Face& f : faces) {
      r.push_back(f.id);
      r.push_back(0x22);
      Bytes name(32, 0);
      std::memcpy(name.data(), f.name.data(), f.name.size());
      r.insert(r.end(), name.begin(), name.end());
    }
    return r;
  }
  // Note 0 stands for the fixture's note_. A failed ASSERT leaves only this helper, and the
  // calling test runs on.
  void PutFonts(const std::vector<Face>& faces, NoteHandle note = 0) {
    const Bytes r = FontsRecord(faces);
    ASSERT_EQ(ItemAppend(note != 0 ? note : note_, 0, "$Fonts", 6, 1, r.data(), static_cast<std::uint32_t>(r.size())), 0);
  }
  // Reads the note itself and not the table in state_, so it shows what was really written, as
  // "id:name".
  std::vector<std::string> NoteFaces(NoteHandle note = 0) {
    FontList list;
    EXPECT_EQ(ReadNoteFonts(note != 0 ? note : note_, &list, nullptr), 0);
    std::vector<std::string> names;
    for (const FontFace& f : list.faces) names.push_back(std::to_string(f.id) + ":" + std::string(FaceName(f)));
    return names;
  }
  std::string TableName(std::size_t i) { return state_->fontTable.faces[i].name.data(); }
  FaceRemapTable& Remap() { return RecordSessionOf(session_.get())->faceRemap; }
};

TEST_F(NoteFontsTest, NoFontsItemGivesTheStandardFacesAndFaceFive) {
  state_->fontTable.count = 0;
  EXPECT_EQ(LoadFontTable(&item_), 0);
  EXPECT_EQ(state_->fontTable.count, 8);
  EXPECT_EQ(TableName(7), "Swiss");
  // One lookup of an unknown face writes it to the note and also adds it to the loaded table, with
  // the family passed in.
  EXPECT_EQ(FontIdForFace(&item_, "Garamond", 0x12), 5u);
  EXPECT_EQ(NoteFaces(), (std::vector<std::string>{"5:Garamond"}));
  EXPECT_EQ(state_->fontTable.count, 9);
  EXPECT_EQ(state_->fontTable.faces[8].family, 0x12);
  // The match ignores case and family: "garamond" with family 0 finds the face added with 0x12.
  EXPECT_EQ(FontIdForFace(&item_, "garamond", 0), 5u);
  EXPECT_EQ(FontIdForFace(&item_, "Palatino", 0), 6u);
  EXPECT_EQ(NoteFaces(), (std::vector<std::string>{"5:Garamond", "6:Palatino"}));
}

// Adding faces, the first one too, keeps no pooled block in use: a long
// session of imports would otherwise grow by a block per item.
TEST_F(NoteFontsTest, AddingFacesKeepsNoBlockInUse) {
  std::uint32_t before = 0;
  KeldoPoolStatistics(session_.get(), nullptr, nullptr, &before, nullptr);
  EXPECT_EQ(FontIdForFace(&item_, "Garamond", 0), 5u);
  EXPECT_EQ(FontIdForFace(&item_, "Palatino", 0), 6u);
  std::uint32_t after = 0;
  KeldoPoolStatistics(session_.get(), nullptr, nullptr, &after, nullptr);
  EXPECT_EQ(after, before);
}

TEST_F(NoteFontsTest, NamesAreNormalisedBeforeTheLookup) {
  // The lower-case generic names map to standard ids and add nothing to the note; spelled with
  // capitals, the name goes through as an ordinary face.
  EXPECT_EQ(FontIdForFace(&item_, "sans-serif", 0), 1u);
  EXPECT_EQ(FontIdForFace(&item_, "monospace", 0), 4u);
  EXPECT_EQ(FontIdForFace(&item_, "serif", 0), 0u);
  EXPECT_EQ(FontIdForFace(&item_, "Sans-Serif", 0), 5u);  // no generic name: the face SansSerif
  // Words get a capital first letter, and in the next line the name ends at the line break.
  EXPECT_EQ(FontIdForFace(&item_, "courier new", 0), 6u);
  EXPECT_EQ(FontIdForFace(&item_, "symbol\nignored", 0), 7u);
  EXPECT_EQ(FontIdForFace(&item_, "Arial ", 0), 8u);
  EXPECT_EQ(FontIdForFace(&item_, "Arial", 0), 9u);  // the trailing blank made another face
  EXPECT_EQ(FontIdForFace(&item_, "#!?", 0), 10u);    // an empty name
  // An empty input gives 0 and adds no face, unlike "#!?", which is emptied on the way and stored
  // under id 10.
  EXPECT_EQ(FontIdForFace(&item_, "", 0), 0u);
  EXPECT_EQ(NoteFaces(), (std::vector<std::string>{"5:SansSerif", "6:Courier New", "7:Symbol", "8:Arial ",
                                                    "9:Arial", "10:"}));
}

TEST_F(NoteFontsTest, LongListsAndFullIds) {
  std::vector<Face> faces;
  // Ids run from 5 to 254 and the last 50 faces share 254, so 300 faces still leave exactly one id
  // free.
  for (int i = 0; i < 300; ++i) faces.push_back({static_cast<std::uint8_t>(i < 250 ? 5 + i : 254), "F" + std::to_string(i)});
  PutFonts(faces);
  EXPECT_EQ(LoadFontTable(&item_), 0);
  // The table stops at 254 rows: 8 standard ones and the first 246 faces, F0 to F245. The load
  // still reports success.
  EXPECT_EQ(state_->fontTable.count, 8 + 246);
  EXPECT_EQ(TableName(8 + 245), "F245");
  // Lookups read "$Fonts" itself and see every face.
  EXPECT_EQ(FontIdForFace(&item_, "F299", 0), 254u);
  // Id 255 is the last one; after it no face can be added.
  EXPECT_EQ(FontIdForFace(&item_, "New One", 0), 255u);
  // With the ids used up the lookup falls back to 0, the same value "serif" gives, so a caller
  // cannot tell the two apart.
  EXPECT_EQ(FontIdForFace(&item_, "Newer One", 0), 0u);
}

TEST_F(NoteFontsTest, AFontsItemOfAnotherType) {
  const Bytes text = {'x', 'y'};
  ASSERT_EQ(ItemAppend(note_, 0, "$Fonts", 6, 0x500, text.data(), 2), 0);
  // Loading and merging report 257 for the wrong item type, while a lookup in between still hands
  // out the first free id.
  EXPECT_EQ(LoadFontTable(&item_), 257);
  EXPECT_EQ(FontIdForFace(&item_, "Arial", 0), 5u);
  EXPECT_EQ(MergeFontTableFromNote(&item_, note_), 257);
}

class MergeTest : public NoteFontsTest {
 protected:
  void SetUp() override {
    // The base fixture comes first because source_ is created in its db_; TearDown closes source_
    // before the base goes, in the reverse order.
    NoteFontsTest::SetUp();
    ASSERT_EQ(NoteCreate(db_, &source_), 0);
  }
  void TearDown() override {
    NoteClose(source_);
    NoteFontsTest::TearDown();
  }
  NoteHandle source_ = 0;
};

TEST_F(MergeTest, SameFacesInSamePlacesChangeNothing) {
  PutFonts({{5, "Arial"}, {6, "Tahoma"}});
  PutFonts({{5, "arial"}, {6, "Tahoma"}}, source_);
  // A leftover count shows that a merge with nothing to remap clears the table instead of leaving
  // the old pairs in force.
  Remap().count = 9;
  EXPECT_EQ(MergeFontTableFromNote(&item_, source_), 0);
  EXPECT_EQ(Remap().count, 0);
  EXPECT_EQ(NoteFaces(), (std::vector<std::string>{"5:Arial", "6:Tahoma"}));
}

TEST_F(MergeTest, SameFacesInAnotherOrderOnlyRemap) {
  PutFonts({{5, "Arial"}, {6, "Tahoma"}});
  PutFonts({{5, "Tahoma"}, {6, "Arial"}}, source_);
  EXPECT_EQ(MergeFontTableFromNote(&item_, source_), 0);
  // Entries follow the source's order: Tahoma goes from 5 to 6 and Arial from 6 to 5, while the
  // note stays as it was.
  EXPECT_EQ(Remap().count, 2);
  EXPECT_EQ(Remap().source[0], 5);
  EXPECT_EQ(Remap().target[0], 6);
  EXPECT_EQ(Remap().target[1], 5);
  EXPECT_EQ(NoteFaces(), (std::vector<std::string>{"5:Arial", "6:Tahoma"}));
}

TEST_F(MergeTest, MissingFacesAreAppendedWithNewIds) {
  PutFonts({{5, "Arial"}, {9, "Tahoma"}});
  PutFonts({{5, "Arial"}, {6, "Verdana"}, {7, "Impact"}}, source_);
  EXPECT_EQ(MergeFontTableFromNote(&item_, source_), 0);
  // New ids go on from the highest in use, 9, and do not fill the gap from 6 to 8. The remap table
  // lists all three source faces, Arial included, although only two were added.
  EXPECT_EQ(NoteFaces(), (std::vector<std::string>{"5:Arial", "9:Tahoma", "10:Verdana", "11:Impact"}));
  EXPECT_EQ(Remap().count, 3);
  EXPECT_EQ(Remap().target[1], 10);
  EXPECT_EQ(Remap().target[2], 11);
  EXPECT_EQ(state_->fontTable.count, 12);
  EXPECT_EQ(TableName(11), "Impact");
}

TEST_F(MergeTest, IntoANoteWithoutFonts) {
  PutFonts({{5, "Georgia"}}, source_);
  EXPECT_EQ(MergeFontTableFromNote(&item_, source_), 0);
  EXPECT_EQ(NoteFaces(), (std::vector<std::string>{"5:Georgia"}));
  EXPECT_EQ(state_->fontTable.count, 9);  // the item's table follows the note
  // Georgia has id 5 in both notes, so no pair is needed.
  EXPECT_EQ(Remap().count, 0);
  NoteHandle empty = 0;
  ASSERT_EQ(NoteCreate(db_, &empty), 0);
  EXPECT_EQ(MergeFontTableFromNote(&item_, empty), 0);
  NoteClose(empty);
}

TEST_F(MergeTest, OneRecord) {
  const Bytes record = FontsRecord({{5, "Verdana"}, {6, "Impact"}});
  EXPECT_EQ(MergeFontTableRecord(&item_, record.data(), 0xFF8B, static_cast<std::uint32_t>(record.size())), 0);
  EXPECT_EQ(NoteFaces(), (std::vector<std::string>{"5:Verdana", "6:Impact"}));
  EXPECT_EQ(state_->fontTable.count, 10);
  const Bytes other = FontsRecord({{5, "Impact"}, {6, "Symbol"}});
  EXPECT_EQ(MergeFontTableRecord(&item_, other.data(), 0xFF8B, static_cast<std::uint32_t>(other.size())), 0);
  EXPECT_EQ(NoteFaces(), (std::vector<std::string>{"5:Verdana", "6:Impact", "7:Symbol"}));
  // The count covers this record alone: Impact was already there as 6, and Symbol is new and gets
  // 7.
  EXPECT_EQ(Remap().count, 2);
  EXPECT_EQ(Remap().target[0], 6);
  EXPECT_EQ(Remap().target[1], 7);
}

}  // namespace
}  // namespace vorta::testing
