// Inserting the body of another document, chunk or design element: ids,
// faces, links and attachments as the target needs them, the record
// window, and failures that leave the item as it was.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/data/database.h"
#include "foundation/data/link_refs.h"
#include "platform/core/log.h"
#include "platform/store/content/attach.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/records/chain/fonts/note_fonts.h"
#include "richtext/records/para/pab_definition.h"
#include "richtext/records/scan/scan_signatures.h"
#include "tests/richtext/engine/body_fixture.h"
#include "tests/support/platform_seams.h"

namespace vorta::testing {
namespace {

constexpr std::uint16_t kHighest = 50;

class BodyInsertTest : public BodyTest {
 protected:
  std::vector<Bytes> Records() override { return {MemPab(kHighest, 2000), MemPabRef(kHighest), MemRun("Target")}; }
  Status Insert(std::uint16_t code, const char* text = "Body", void* extra = nullptr, std::uint32_t arg2 = 0,
                const char* definition = "Everything", std::uint32_t highest = kHighest) {
    KeldoRTChunk* chunk = Chunk(definition);
    chunk_ = chunk;
    return RunOperationOverItem(chunk, note_, code, highest, arg2, 0, 0, text, nullptr, nullptr, extra);
  }
  std::vector<std::uint16_t> Ids(std::uint16_t signature) {
    std::vector<std::uint16_t> ids;
    for (const Bytes& r : StoredOf(signature)) ids.push_back(GetU16(r.data(), signature == SigPabDefinition ? 4 : 2));
    return ids;
  }
  KeldoRTChunk* chunk_ = nullptr;
};

TEST_F(BodyInsertTest, DocumentBodyTakesIdsAboveTheTargetsAndStartsAParagraph) {
  // Definition 3 has no equal in the target: with offset 51 it becomes 54,
  // and so does every reference to it.
  HandOver(NewNote({MemPab(3, 3000), MemPabRef(3), MemRun("Source"), MemParagraph(), MemPabRef(3),
                    MemRun("Again")}));
  ASSERT_EQ(Insert(op::kAppendRTItem), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Target", "Source", "Again"}));
  EXPECT_EQ(Ids(SigPabDefinition), (std::vector<std::uint16_t>{50, 54}));
  EXPECT_EQ(Ids(SigPabReference), (std::vector<std::uint16_t>{50, 54, 54}));
  const std::vector<std::uint16_t> sigs = Signatures();
  const auto source = std::find(sigs.begin(), sigs.end(), SigPabDefinition) + 3;  // past the target's three
  ASSERT_LT(source, sigs.end());
  EXPECT_EQ(*source, SigParagraph);
}

TEST_F(BodyInsertTest, DefinitionEqualToATargetOneTakesItsId) {
  // Equal apart from its id and tab stops.
  Bytes equal = MemPab(7, 2000);
  PutU16(equal.data(), 22, 1000);
  HandOver(NewNote({equal, MemPabRef(7), MemRun("Source")}));
  ASSERT_EQ(Insert(op::kAppendRTItem), 0);
  EXPECT_EQ(Ids(SigPabReference), (std::vector<std::uint16_t>{50, 50}));
  const std::vector<std::uint16_t> definitions = Ids(SigPabDefinition);
  EXPECT_EQ(std::count(definitions.begin(), definitions.end(), 58), 0);
}

TEST_F(BodyInsertTest, ReferenceWithoutDefinitionGetsTheSourceDefinitionCopied) {
  // The reference comes before any definition in the copied range: its
  // definition is found back in the source and written once, renumbered.
  HandOver(NewNote({MemPab(4, 3600), MemRun("Lead"), MemParagraph(), MemPabRef(4), MemRun("Tail")}));
  ASSERT_EQ(Insert(op::kAppendRTItem), 0);
  EXPECT_EQ(Ids(SigPabDefinition), (std::vector<std::uint16_t>{50, 55}));
  EXPECT_EQ(Ids(SigPabReference).back(), 55);
}

// Every distinct definition gets its own id, however many there are: an id
// kept from the source could name a different definition of the target.
TEST_F(BodyInsertTest, ManyDistinctDefinitionsAreAllRenumbered) {
  std::vector<Bytes> body;
  for (std::uint16_t id = 1; id <= 101; ++id) {
    body.push_back(MemPab(id, static_cast<std::uint16_t>(3000 + id)));
    body.push_back(MemPabRef(id));
    body.push_back(MemRun("p" + std::to_string(id)));
    body.push_back(MemParagraph());
  }
  HandOver(NewNote(body));
  ASSERT_EQ(Insert(op::kAppendRTItem), 0);
  const std::vector<std::uint16_t> refs = Ids(SigPabReference);
  ASSERT_EQ(refs.size(), 102u);
  EXPECT_EQ(refs[1], 52);
  EXPECT_EQ(refs.back(), 152);
}

TEST_F(BodyInsertTest, NamedItemAndSavedDefinitionOfTheSession) {
  NoteHandle note = NewNote({MemRun("Wrong")});
  AppendBody(note, "Notes", {MemPabRef(2), MemRun("Right")});
  HandOver(note, "Notes");
  ASSERT_EQ(Insert(op::kAppendRTItem, "Body"), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Target", "Right"}));
}

TEST_F(BodyInsertTest, ChunkOfTheSameItemCopiesOnlyItsRecords) {
  ChunkSessionOf(session_.get())->foundTarget[0] = 3;  // the run "Target"
  ChunkSessionOf(session_.get())->foundTarget[1] = 3;
  KeldoRTChunk* source = Chunk("Everything");
  ASSERT_EQ(Insert(op::kAppendRTChunk, "", source), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Target", "Target"}));
}

TEST_F(BodyInsertTest, ChunkArgumentIsNeeded) {
  EXPECT_EQ(Insert(op::kAppendRTChunk, "", nullptr), lib::kMissing);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Target"}));
}

TEST_F(BodyInsertTest, FacesOfTheSourceAreTranslated) {
  // The target knows face 5 as one name, the source as another: the merge
  // gives the source's face a new id in the target.
  auto fonts = [](const char* name) {
    Bytes record(kFontsHeaderSize + kFontsFaceSize, 0);
    PutU16(record.data(), 0, SigFontTable);
    PutU16(record.data(), 2, static_cast<std::uint16_t>(record.size()));
    PutU16(record.data(), 4, 1);
    record[kFontsHeaderSize] = 5;
    std::memcpy(record.data() + kFontsHeaderSize + 2, name, std::strlen(name));
    return record;
  };
  const Bytes targetFonts = fonts("Arial Narrow");
  ASSERT_EQ(ItemAppend(note_, 0, kFontsItem, 6, 1, targetFonts.data(), static_cast<std::uint32_t>(targetFonts.size())),
            0);
  ASSERT_EQ(LoadFontTable(item_), 0);
  Bytes run = MemRun("Styled");
  run[4] = 5;
  NoteHandle source = NewNote({run});
  const Bytes sourceFonts = fonts("Garamond");
  ASSERT_EQ(ItemAppend(source, 0, kFontsItem, 6, 1, sourceFonts.data(), static_cast<std::uint32_t>(sourceFonts.size())),
            0);
  HandOver(source);
  ASSERT_EQ(Insert(op::kAppendRTItem), 0);
  const std::vector<Bytes> runs = StoredOf(SigTextRun);
  const auto styled = std::find_if(runs.begin(), runs.end(), [](const Bytes& r) {
    return std::string(r.begin() + 8, r.end()) == "Styled";
  });
  ASSERT_NE(styled, runs.end());
  EXPECT_NE((*styled)[4], 5);
  EXPECT_GE((*styled)[4], 5);
}

// A link by index into the source's "$Links" becomes a self-contained link.
TEST_F(BodyInsertTest, DoclinkByIndexBecomesSelfContained) {
  Bytes byIndex = MemWordRecord(SigDoclink2, 10);
  PutU16(byIndex.data(), 4, 1);
  std::memcpy(byIndex.data() + 6, "hint", 4);
  NoteHandle source = NewNote({byIndex, MemRun("After")});
  Bytes links(2 + 2 * kLinkTargetSize, 0);
  PutU16(links.data(), 0, 2);
  for (std::size_t i = 0; i < kLinkTargetSize; ++i) links[2 + kLinkTargetSize + i] = static_cast<std::uint8_t>(i + 1);
  ASSERT_EQ(ItemAppend(source, 0, "$Links", 6, 0x0100, links.data(), static_cast<std::uint32_t>(links.size())), 0);
  HandOver(source);
  ASSERT_EQ(Insert(op::kAppendRTItem), 0);
  EXPECT_TRUE(StoredOf(SigDoclink2).empty());
  const std::vector<Bytes> doclinks = StoredOf(SigDoclink);
  ASSERT_EQ(doclinks.size(), 1u);
  const Bytes& link = doclinks[0];
  ASSERT_GE(link.size(), 4 + kLinkTargetSize + 4);
  EXPECT_EQ(link[4], 1);
  EXPECT_EQ(link[4 + kLinkTargetSize - 1], kLinkTargetSize);
  EXPECT_EQ(std::string(link.begin() + 4 + kLinkTargetSize, link.begin() + 4 + kLinkTargetSize + 4), "hint");
}

TEST_F(BodyInsertTest, UnresolvedLinkStopsTheInsertionAndTheItemKeepsItsRecords) {
  Bytes byIndex = MemWordRecord(SigDoclink2, 6);
  PutU16(byIndex.data(), 4, 9);
  HandOver(NewNote({MemRun("Before"), byIndex, MemRun("After")}));
  MessageSuppression = 1;
  const Status status = Insert(op::kAppendRTItem);
  MessageSuppression = 0;
  EXPECT_NE(status, 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Target"}));
  EXPECT_EQ(item_->modified, 0);
}

TEST_F(BodyInsertTest, AttachmentOfTheSourceIsCopiedWithItsHotspot) {
  const std::string path = dir_ + "/notes.txt";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("attached text", f);
  std::fclose(f);
  NoteHandle source = NewNote({});
  ASSERT_EQ(AttachFile(source, "$FILE", 5, path.c_str(), "notes.txt", 0), 0);
  Bytes hotspot = MemWordRecord(SigHotspotBegin, 16 + 10);
  PutU16(hotspot.data(), 4, 4);
  PutU16(hotspot.data(), 12, 10);
  std::memcpy(hotspot.data() + 16, "notes.txt", 9);
  AppendBody(source, "Body", {hotspot, MemRun("icon"), Bytes{static_cast<std::uint8_t>(SigHotspotEnd3), 2}});
  HandOver(source);
  ASSERT_EQ(Insert(op::kAppendRTItem), 0);
  BlockId item;
  ASSERT_EQ(ItemInfo(note_, "$FILE", 5, &item, nullptr, nullptr, nullptr), 0);
  FileObject desc;
  char name[64] = {};
  ASSERT_EQ(AttachInfo(note_, item, &desc, name, sizeof name), 0);
  EXPECT_STREQ(name, "notes.txt");
}

TEST_F(BodyInsertTest, FormBodyOfTheDatabase) {
  NewDesign("Invoice", "", {MemPab(2, 2880), MemPabRef(2), MemRun("Form text")});
  ASSERT_EQ(Insert(op::kAppendFormBody, "Invoice"), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Target", "Form text"}));
  EXPECT_EQ(chunk_->status, 0);
  EXPECT_EQ(Ids(SigPabReference).back(), 53);
}

TEST_F(BodyInsertTest, SubformIsNotTakenForAForm) {
  NewDesign("Header", "U", {MemRun("Subform text")});
  LogClear();
  MessageSuppression = 0;
  const Status status = Insert(op::kAppendFormBody, "Header");
  EXPECT_NE(status, 0);
  EXPECT_EQ(chunk_->status, status);
  EXPECT_TRUE(LogContains("Unable to find design element 'Header'."));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Target"}));
  ASSERT_EQ(Insert(op::kAppendSubformBody, "Header"), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Target", "Subform text"}));
}

TEST_F(BodyInsertTest, InlineImageResourceTakesTheImageOptions) {
  // Both have a 32-bit length at byte 4 in memory form.
  Bytes picture(32, 0);
  PutU16(picture.data(), 0, SigPicture);
  PutU32(picture.data(), 4, 32);
  Bytes header(32, 0);
  PutU16(header.data(), 0, SigImageHeader);
  PutU32(header.data(), 4, 32);
  PutU16(header.data(), 10, 16);
  PutU16(header.data(), 12, 16);
  NewDesign("logo.gif", "i", {picture, header}, "$ImageData");
  for (const char* options : {"MakeInLine=Yes WrapText='wrapped' ImageWidth=40 ImageHeight='30'",
                              "MakeInLine=Yes WrapText='no'"}) {
    SCOPED_TRACE(options);
    chunk_ = Chunk("Everything");
    ASSERT_EQ(RunOperationOverItem(chunk_, note_, op::kAppendResource, 3, 19, 0, 0, "logo.gif", options, nullptr,
                                   nullptr),
              0);
  }
  const std::vector<Bytes> pictures = StoredOf(SigPicture);
  ASSERT_EQ(pictures.size(), 2u);
  EXPECT_EQ(pictures[0][26], 1);
  EXPECT_NE(pictures[0][27] & 0x02, 0);  // floats
  EXPECT_EQ(pictures[1][27] & 0x02, 0);
  const std::vector<Bytes> headers = StoredOf(SigImageHeader);
  ASSERT_EQ(headers.size(), 2u);
  EXPECT_EQ(GetU16(headers[0].data(), 10), 40);
  EXPECT_EQ(GetU16(headers[0].data(), 12), 30);
  EXPECT_EQ(GetU16(headers[1].data(), 10), 16);
}

TEST_F(BodyInsertTest, MissingImageResourceInsertsNothing) {
  chunk_ = Chunk("Everything");
  LogClear();
  MessageSuppression = 0;
  EXPECT_NE(RunOperationOverItem(chunk_, note_, op::kAppendResource, 3, 19, 0, 0, "none.gif", "MakeInLine=Yes", nullptr,
                                 nullptr),
            0);
  EXPECT_TRUE(LogContains("Unable to find design element 'none.gif'."));
  EXPECT_TRUE(StoredOf(SigPicture).empty());
}

// A target whose chunk is the second cell of a table.
class CellInsertTest : public BodyInsertTest {
 protected:
  std::vector<Bytes> Records() override {
    return {MemPab(kHighest, 2000), MemPabRef(kHighest), TableBegin(),  TableCell(0, 0, 0, 1440),
            MemRun("c0"),           TableCell(0, 1, 1440, 2880),       MemRun("c1"), TableEnd(), MemRun("After")};
  }
};

TEST_F(CellInsertTest, DefinitionsInACellTakeItsMarginsAndListsAreIndented) {
  Bytes list = MemPab(3, 3000);
  PutU16(list.data(), 62, pab_flag::BulletFamily);
  HandOver(NewNote({list, MemPabRef(3), MemRun("Bullet"), MemParagraph(), MemPab(4, 3000), MemPabRef(4),
                    MemRun("Plain")}));
  ASSERT_EQ(Insert(op::kAppendRTItem, "Body", nullptr, 0, "Table 1; Row 1; Column 2"), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"c0", "c1", "Bullet", "Plain", "After"}));
  // The cell runs from 1440 to 2880; the bullets sit 480 further in.
  struct Margins {
    std::uint16_t id, left, first, right;
  };
  const Margins wanted[] = {{kHighest, 2000, 2000, 0}, {54, 1920, 1920, 2880}, {55, 1440, 1440, 2880}};
  const std::vector<Bytes> pabs = StoredOf(SigPabDefinition);
  ASSERT_EQ(pabs.size(), std::size(wanted));
  for (std::size_t i = 0; i < pabs.size(); ++i) {
    SCOPED_TRACE(wanted[i].id);
    const PabDefinition pab = PabFromBytes(pabs[i].data(), pabs[i].size());
    EXPECT_EQ(pab.Id, wanted[i].id);
    EXPECT_EQ(pab.LeftMargin, wanted[i].left);
    EXPECT_EQ(pab.LeftMarginFirst, wanted[i].first);
    EXPECT_EQ(pab.RightMargin, wanted[i].right);
  }
}

}  // namespace
}  // namespace vorta::testing
