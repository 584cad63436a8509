// Rich-text copy into another note: links by index become inline links,
// attachments and embedded objects go along; within one note nothing is
// carried.
#include <string>
#include <vector>

#include "export/item/item_copy.h"
#include "foundation/data/link_refs.h"
#include "richtext/records/chain/fonts/font_list.h"
#include "richtext/records/chain/fonts/note_fonts.h"
#include "richtext/item/convert/rtitem_copy.h"
#include "richtext/item/object/rtitemi.h"
#include "script/classes/error_table.h"
#include "tests/export/note_fixture.h"
#include "tests/richtext/engine/textprops_fixture.h"

namespace vorta {
namespace {

using testing::Bytes;

// Builds rich-text records byte by byte, stores them in a source note, copies them, and reads back
// the records, attachments and fonts of the note that received them. Links, files and fonts go
// onto the source note first, then Body replaces its field, then CopyOut runs the whole copy into
// target_. Tests of replacing, of the plain mode and of errors call the lower copy functions
// directly, since CopyOut passes on no status.
constexpr std::uint16_t kLinkListType = 0x0010;

// A link table of one target per tag byte.
void AddLinks(NoteHandle note, std::vector<std::uint8_t> tags) {
  // The table begins with its count as a 16-bit word, low byte first, followed by the targets.
  // Tags 0x11 and 0x22 give 2, 0, then 40 bytes of 0x11 and 40 of 0x22, so a test can tell from
  // the bytes which target was taken.
  std::vector<std::uint8_t> value{static_cast<std::uint8_t>(tags.size()), 0};
  for (std::uint8_t tag : tags) value.insert(value.end(), kLinkTargetSize, tag);
  ASSERT_EQ(ItemAppend(note, 0, "$Links", 6, kLinkListType, value.data(), static_cast<std::uint32_t>(value.size())),
            0);
}

// A link record of the 28-byte kind by index: two texts, the index, the anchor.
Bytes IndexedLinkRecord(std::uint16_t signature, std::uint16_t index, const std::string& anchor) {
  const std::string first = "ab", second = "c";
  // After the 28 fixed bytes come the texts "abc" at 28, two bytes kept free for the index at 31,
  // and the anchor at 33. With the anchor "anchor" the record is 39 bytes long.
  Bytes b = testing::Word(signature, 28, first + second + std::string(2, '\0') + anchor);
  PutU16(b.data(), 8, 2);
  // The lengths of the anchor and of the two texts have to match what follows the fixed part,
  // because the place of the index and of the anchor is worked out from them.
  PutU16(b.data(), 12, static_cast<std::uint16_t>(anchor.size()));
  PutU16(b.data(), 14, 2);
  PutU16(b.data(), 16, 1);
  PutU16(b.data(), 28 + 3, index);
  return b;
}

Bytes OleObjectRecord(const std::string& name) {
  Bytes b = testing::Word(0xFFA7, 20, name);
  // The name follows the 20 fixed bytes without a terminator, so its length has to be given here.
  PutU16(b.data(), 14, static_cast<std::uint16_t>(name.size()));
  return b;
}

Bytes FileHotspot(const std::string& name) {
  // The file name stands twice, each time with its own NUL, and the length at offset 12 counts
  // both: 22 bytes for "report.txt".
  Bytes b = testing::Word(0xFFAD, 16, name + std::string(1, '\0') + name + std::string(1, '\0'));
  PutU16(b.data(), 4, 4);
  PutU16(b.data(), 12, static_cast<std::uint16_t>(2 * name.size() + 2));
  return b;
}

Bytes HotspotEnd() { return testing::Byte(170, 2); }

class ItemCopyTest : public NoteFixture {
 protected:
  void SetUp() override {
    NoteFixture::SetUp();
    target_ = NewNote();
  }
  // Replaces the source field. The cached records of item_ have to go afterwards, or a copy could
  // still work from the content stored before.
  void Body(const std::vector<Bytes>& records) {
    ItemDelete(note_, "Body", 4);
    Store(note_, "Body", records);
    DropCachedRecords(item_);
  }
  void CopyOut() { CopyBackend(item_, target_, "Body"); }
  NoteHandle target_ = 0;
};

// The native copy: the content goes into the other note's field; an
// existing field is replaced only when asked.
TEST_F(ItemCopyTest, NativeCopyReplacesOnlyWhenAsked) {
  Body({testing::TextRunOf("Grüße")});
  ASSERT_EQ(CopyItemToNote(item_, target_, "Body", 1), 0);
  EXPECT_EQ(Texts(target_, "Body"), (std::vector<std::string>{"Grüße"}));
  Body({testing::TextRunOf("Ἀθῆναι")});
  // Without replace, a field that is already there is no error: the call returns 0 and leaves the
  // old text.
  EXPECT_EQ(CopyItemToNote(item_, target_, "Body", 0), 0);
  EXPECT_EQ(Texts(target_, "Body"), (std::vector<std::string>{"Grüße"})) << "kept without replace";
  ASSERT_EQ(CopyItemToNote(item_, target_, "Body", 1), 0);
  EXPECT_EQ(Texts(target_, "Body"), (std::vector<std::string>{"Ἀθῆναι"}));
  // An empty field name, a zero note and a null item are all refused with the same status.
  EXPECT_EQ(CopyItemToNote(item_, target_, "", 1), lib::kMissing);
  EXPECT_EQ(CopyItemToNote(item_, 0, "Body", 1), lib::kMissing);
  EXPECT_EQ(CopyItemToNote(nullptr, target_, "Body", 1), lib::kMissing);
}

TEST_F(ItemCopyTest, LinkByIndexBecomesAnInlineLinkThatNeedsNoSourceNote) {
  AddLinks(note_, {0x11, 0x22});
  // Indexes count from 0, so 1 picks the second target, the one filled with 0x22, and 7 lies
  // outside a table of two.
  Body({testing::PabOf(1), testing::PabRefOf(1), testing::LinkByIndex(1, std::string("Title\0", 6)),
        testing::TextRunOf("see"), testing::LinkByIndex(7, std::string("Lost\0", 5))});
  CopyOut();
  EXPECT_TRUE(RecordsOf(target_, "Body", 0xFF91).empty());
  const std::vector<Bytes> links = RecordsOf(target_, "Body", 0xFF92);
  // The index the table lacks is dropped rather than copied broken.
  ASSERT_EQ(links.size(), 1u);
  // An inline link holds the 40-byte target right after its 4-byte header, and the title from
  // offset 44. As the target travels in the record, the receiving note needs no $Links item.
  EXPECT_EQ(Bytes(links[0].begin() + 4, links[0].begin() + 44), Bytes(kLinkTargetSize, 0x22));
  EXPECT_EQ(std::string(links[0].begin() + 44, links[0].begin() + 49), "Title");
  EXPECT_FALSE(ItemExists(target_, "$Links"));
  EXPECT_EQ(Texts(target_, "Body"), (std::vector<std::string>{"see"}));
}

TEST_F(ItemCopyTest, LinkRecordsByIndexTakeTheLinkBeforeTheirAnchor) {
  AddLinks(note_, {0x33});
  for (std::uint16_t signature : {0xFFF6, 0xFF71, 0xFF78, 0xFF5A}) {
    Body({IndexedLinkRecord(signature, 0, "anchor")});
    CopyOut();
    const std::vector<Bytes> out = RecordsOf(target_, "Body", signature);
    ASSERT_EQ(out.size(), 1u) << signature;
    const Bytes& r = out[0];
    // The two-byte index gives way to the 40-byte target, so the record grows from 39 to 77 bytes.
    // The texts stay in front of the target and the anchor moves behind it, while bit 4 of the
    // flags at offset 4 is set.
    ASSERT_EQ(r.size(), 28u + 3 + 40 + 6);
    EXPECT_EQ(GetU32(r.data(), 4) & 4u, 4u);
    EXPECT_EQ(std::string(r.begin() + 28, r.begin() + 31), "abc");
    EXPECT_EQ(Bytes(r.begin() + 31, r.begin() + 71), Bytes(kLinkTargetSize, 0x33));
    EXPECT_EQ(std::string(r.begin() + 71, r.end()), "anchor");
  }
}

TEST_F(ItemCopyTest, RecordsShorterThanTheirFixedPartAreCopiedAsTheyAre) {
  AddLinks(note_, {0x44});
  const Bytes cut = IndexedLinkRecord(0xFFF6, 0, "anchor-that-runs-past");
  Bytes claimed = cut;
  // The anchor has 21 bytes but claims 400. Such a record must come through byte for byte, with
  // its index left in place, and the text after it must still be found.
  PutU16(claimed.data(), 12, 400);  // the anchor would run past the record
  Body({claimed, testing::TextRunOf("after")});
  CopyOut();
  const std::vector<Bytes> out = RecordsOf(target_, "Body", 0xFFF6);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], claimed);
  EXPECT_EQ(Texts(target_, "Body"), (std::vector<std::string>{"after"}));
}

TEST_F(ItemCopyTest, AttachmentOfAHotspotIsCarriedAndAMissingOneLeavesTheHotspot) {
  Attach(note_, "report.txt", "quarterly");
  // Only the first hotspot has a file behind it. Both records are expected in the target, with one
  // attachment, and the source keeps its own file because the copy does not move it.
  Body({FileHotspot("report.txt"), testing::TextRunOf("icon"), HotspotEnd(), FileHotspot("gone.txt"),
        testing::TextRunOf("icon2"), HotspotEnd()});
  CopyOut();
  EXPECT_EQ(Attachments(target_), (std::vector<std::string>{"report.txt=quarterly"}));
  EXPECT_EQ(RecordsOf(target_, "Body", 0xFFAD).size(), 2u);
  EXPECT_EQ(Attachments(note_), (std::vector<std::string>{"report.txt=quarterly"}));
}

TEST_F(ItemCopyTest, NamesThatLookLikePathsStayNames) {
  for (const std::string& name : std::vector<std::string>{"../../escape.txt", "dir/inner.txt", std::string(300, 'n')}) {
    // Clears the files of both notes, so each round compares only the name it is testing.
    ItemDelete(note_, "$FILE", 5);
    ItemDelete(target_, "$FILE", 5);
    Attach(note_, name, "data");
    Body({FileHotspot(name), testing::TextRunOf("icon"), HotspotEnd()});
    CopyOut();
    EXPECT_EQ(Attachments(target_), (std::vector<std::string>{Attachments(note_)})) << name;
    // The name with parent directories must be used as a plain attachment name; a file here would
    // mean that it had been followed as a path.
    EXPECT_FALSE(OsFileExists(HostFile("escape.txt")));
  }
}

TEST_F(ItemCopyTest, OleObjectIsCarriedWithItsDescription) {
  Attach(note_, "Sheet1", "cells");
  // The second and third words are the lengths of the two texts behind them, 6 for "Sheet1" and 5
  // for "Excel".
  const std::vector<std::uint8_t> description{2, 0, 6, 0, 5, 0, 'S', 'h', 'e', 'e', 't', '1', 'E', 'x', 'c', 'e', 'l'};
  ASSERT_EQ(ItemAppend(note_, 0, "$OLEOBJINFO", 11, 0x0501, description.data(),
                       static_cast<std::uint32_t>(description.size())),
            0);
  Body({OleObjectRecord("Sheet1"), testing::TextRunOf("object")});
  CopyOut();
  EXPECT_EQ(Attachments(target_), (std::vector<std::string>{"Sheet1=cells"}));
  BlockId item, value;
  std::uint32_t length = 0;
  ASSERT_EQ(ItemInfo(target_, "$OLEOBJINFO", 11, &item, nullptr, &value, &length), 0);
  const auto* bytes = static_cast<const std::uint8_t*>(ValueLock(value));
  // The stored value starts with its two-byte type, which length includes, so the description
  // begins at offset 2. The bytes are compared before the value is unlocked, while the pointer
  // still holds.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes + 2, bytes + length), description);
  ValueUnlock(value);
  EXPECT_EQ(RecordsOf(target_, "Body", 0xFFA7).size(), 1u);
}

TEST_F(ItemCopyTest, CopyWithinOneNoteCarriesNothingAndKeepsTheSharedObjects) {
  Attach(note_, "shared.txt", "kept");
  Body({FileHotspot("shared.txt"), testing::TextRunOf("icon"), HotspotEnd()});
  // Twice: the second copy replaces a field that names the same file.
  CopyBackend(item_, note_, "Copy");
  CopyBackend(item_, note_, "Copy");
  // The file is there exactly once: the copies did not add it again, and replacing the first Copy
  // field did not remove a file that Body still names.
  EXPECT_EQ(Attachments(note_), (std::vector<std::string>{"shared.txt=kept"}));
  EXPECT_EQ(RecordsOf(note_, "Copy", 0xFFAD).size(), 1u);
  EXPECT_EQ(Texts(note_, "Copy"), (std::vector<std::string>{"icon"}));
}

TEST_F(ItemCopyTest, CopyWithinOneNoteStillMakesLinksInline) {
  AddLinks(note_, {0x55});
  Body({testing::TextRunOf("a"), testing::LinkByIndex(0, std::string("T\0", 2)), testing::TextRunOf("b")});
  CopyBackend(item_, note_, "Copy");
  // Links are converted even though the note has its own $Links table, so the form of a copied
  // link does not depend on where it goes.
  EXPECT_EQ(RecordsOf(note_, "Copy", 0xFF92).size(), 1u);
  EXPECT_TRUE(RecordsOf(note_, "Copy", 0xFF91).empty());
  EXPECT_EQ(Texts(note_, "Copy"), (std::vector<std::string>{"a", "b"}));
}

TEST_F(ItemCopyTest, PlainCopyMergesNoFontsAndMovesNoFiles) {
  Attach(note_, "report.txt", "quarterly");
  // Gives the source note a face of its own, so that there is something to merge in the second
  // copy.
  ASSERT_NE(FontIdForFace(item_, "Garamond", 0), 0u);
  Body({FileHotspot("report.txt"), testing::TextRunOf("icon", 5), HotspotEnd()});
  // The third argument asks for the plain copy: the records arrive, but neither the font table nor
  // the file behind the hotspot does.
  ASSERT_EQ(CopyRichTextItemRecords(item_, ItemOn(target_, "Body"), 1, 0), 0);
  EXPECT_FALSE(ItemExists(target_, "$Fonts"));
  EXPECT_TRUE(Attachments(target_).empty());
  EXPECT_EQ(Texts(target_, "Body"), (std::vector<std::string>{"icon"}));
  // The same copy merges the source's faces when it is not plain.
  ASSERT_EQ(CopyRichTextItemRecords(item_, ItemOn(target_, "Body"), 0, 0), 0);
  EXPECT_TRUE(ItemExists(target_, "$Fonts"));
  EXPECT_EQ(Attachments(target_), (std::vector<std::string>{"report.txt=quarterly"}));
}

// The merged font table gives a source face the target already numbers
// otherwise a new id: the copied runs take it, so their text keeps its face.
TEST_F(ItemCopyTest, TextRunsKeepTheirFacesUnderTheTargetsNumbers) {
  KeldoRTItem* target = ItemOn(target_, "Body");
  // Each note numbers its faces by itself, so the same id means Courier New in the target and
  // Garamond in the source. A run copied with its number unchanged would turn into Courier New.
  const std::uint32_t courier = FontIdForFace(target, "Courier New", 0);
  const std::uint32_t garamond = FontIdForFace(item_, "Garamond", 0);
  ASSERT_EQ(courier, garamond) << "both notes give their first own face the same id";
  Body({testing::TextRunOf("Grüße", static_cast<std::uint8_t>(garamond))});
  CopyOut();
  const std::vector<Bytes> runs = RecordsOf(target_, "Body", 0xFF85);
  ASSERT_EQ(runs.size(), 1u);
  FontList fonts;
  ASSERT_EQ(ReadNoteFonts(target_, &fonts, nullptr), 0);
  const int at = FindFace(fonts, "Garamond");
  ASSERT_GE(at, 0);
  EXPECT_NE(fonts.faces[static_cast<std::size_t>(at)].id, courier);
  // The face id of a text run is its byte 4 and the text starts at byte 8. The run must carry the
  // id that the merged table gives Garamond.
  EXPECT_EQ(runs[0][4], fonts.faces[static_cast<std::size_t>(at)].id);
  EXPECT_EQ(std::string(runs[0].begin() + 8, runs[0].end()), "Grüße");
}

TEST_F(ItemCopyTest, OldTargetObjectsNotNamedByTheCopyGo) {
  Attach(target_, "old.txt", "stale");
  // The old field is what names old.txt. Once the copy has replaced it with text that names no
  // file, the attachment has to go as well.
  Store(target_, "Body", {FileHotspot("old.txt"), testing::TextRunOf("old"), HotspotEnd()});
  Body({testing::TextRunOf("new")});
  CopyOut();
  EXPECT_TRUE(Attachments(target_).empty());
  EXPECT_EQ(Texts(target_, "Body"), (std::vector<std::string>{"new"}));
}

TEST_F(ItemCopyTest, FurtherItemThatIsNotRichTextStopsTheCopy) {
  Body({testing::TextRunOf("first")});
  // A field may consist of several items, and this second one has another type. The copy reports
  // it by its status and also leaves the script error on the item for the caller to raise.
  ASSERT_EQ(ItemAppend(note_, 0, "Body", 4, 0x0500, "x", 1), 0);
  DropCachedRecords(item_);
  EXPECT_EQ(CopyRichTextItemRecords(item_, ItemOn(target_, "Body"), 0, 0), lib::kInvalid);
  EXPECT_EQ(item_->errorToRaise, script_error::kItemNotRichText);
}

}  // namespace
}  // namespace vorta
