// Doclink changes through the chunk's ChangeDoclinks method, called as a
// script calls it, over a stored item: links by index and index-holding
// action hotspots rewritten whole, match switches, "*NONE*" texts and the
// link kind of retargeted hotspots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/base/member_ids.h"
#include "foundation/base/session_channels.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/chunk/runner/operation_runner.h"
#include "richtext/engine/install/engine.h"
#include "script/classes/class_ids.h"
#include "script/session/arg_slots.h"
#include "tests/richtext/chunk/chunk_fixture.h"
#include "tests/richtext/engine/textprops_fixture.h"

namespace vorta::testing {
namespace {

// The note id of LinkData as the link property prints it: 16 bytes as 32 hex digits. Tests compare
// with it to show that a link was left alone.
constexpr char kOldNote[] = "22222222111111114444444433333333";
constexpr char kNewNote[] = "AAAAAAAABBBBBBBBCCCCCCCCDDDDDDDD";

// A link hotspot holding link index 0, of link kind `linkKind`.
Bytes IndexHotspot(std::uint16_t linkKind, const std::string& hint, const std::string& popup, const std::string& anchor) {
  // The texts follow the 28-byte header as hint, popup, a two-byte link index of 0 and anchor.
  // Each text has its length word, but the index is counted in none of them. With "srv", "tip" and
  // "anchor" the lengths are 3, 3 and 6, and the record takes 28 + 3 + 3 + 2 + 6 = 42 bytes.
  Bytes b = MemoryRecord(0xFFF6, 28, hint + popup + std::string(2, '\0') + anchor);
  PutU16(b.data(), 8, 2);
  PutU16(b.data(), 10, linkKind);
  PutU16(b.data(), 12, static_cast<std::uint16_t>(anchor.size()));
  PutU16(b.data(), 14, static_cast<std::uint16_t>(hint.size()));
  PutU16(b.data(), 16, static_cast<std::uint16_t>(popup.size()));
  return b;
}
// Makes the begin (221) or end (222) of a group. The word at 4 names the signature of the record
// the group encloses, so it has to change when that record changes its form.
Bytes Group(std::uint16_t sig, std::uint16_t construct) {
  Bytes b = MemoryRecord(sig, 6);
  PutU16(b.data(), 2, 1);
  PutU16(b.data(), 4, construct);
  return b;
}

// The texts after a doclink's ids.
std::vector<std::string> DoclinkTexts(const Bytes& r) {
  // The texts start at 44, after a 4-byte header and 40 bytes of ids, and run to the record's own
  // length word. For "pop", "hint" and "anc" that length is 57; after the third NUL the position
  // is 57 too, so no empty fourth text is reported. A pad byte beyond the counted length is not
  // read.
  std::vector<std::string> out;
  const std::size_t end = GetU16(r.data(), 2);
  std::size_t at = 44;
  while (at < end) {
    std::size_t n = 0;
    while (at + n < end && r[at + n] != 0) ++n;
    out.emplace_back(r.begin() + static_cast<std::ptrdiff_t>(at), r.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n + 1;
  }
  return out;
}

// Two sets of objects work over one note. Change calls the method through a script session, item
// and chunk, while LinkNote and the direct runs use the fixture's own session and chunks. The
// stored records are then checked for the result.
class DoclinkChangesTest : public TextPropsRunTest {
 protected:
  void SetUp() override {
    // The default records go in only if a derived fixture has not filled the list before calling
    // this SetUp.
    if (records_.empty())
      records_ = {PabOf(1),
                  PabRefOf(1),
                  TextRunOf("a"),
                  Doclink(std::string("pop\0hint\0anc\0", 13)),
                  Group(221, 0xFF91),
                  LinkByIndex(0, std::string("p\0h\0", 4)),
                  Group(222, 0xFF91),
                  IndexHotspot(2, "srv", "tip", "anchor"),
                  TextRunOf("z")};
    // The link list gets one entry, so index 0 in the records resolves to LinkData.
    links_.assign(1, LinkData());
    TextPropsRunTest::SetUp();
    InstallOperationEngine();
    InstallChunkClass();
    all_ = Chunk("Everything");
    // A script's session, item and chunk over the same note.
    void* memory = RsxNewWithSession(rt_.context(), sizeof(RSXRsiSession));
    // Placement new would build on this address, so the test stops here if no memory was given.
    ASSERT_NE(memory, nullptr);
    scriptSession_ = new (memory) RSXRsiSession(rt_.context());
    ASSERT_EQ(scriptSession_->constructionStatus(), 0);
    memory = RsxNewWithSession(rt_.context(), sizeof(KeldoRTItem));
    scriptItem_ = new (memory) KeldoRTItem(scriptSession_->data(), nullptr);
    ASSERT_EQ(ConnectItemToNote(scriptItem_, note_, "Body", 0), 0);
    scriptChunk_ = CreateItemChunk(scriptItem_, "Everything");
    ASSERT_NE(scriptChunk_, nullptr);
  }
  void TearDown() override {
    // A failed ASSERT in SetUp may leave the session pointer null, and gtest still calls TearDown.
    // The session is the one script object destroyed by hand; the item and the chunk made under it
    // get no call of their own.
    if (scriptSession_ != nullptr) scriptSession_->Destroy(1);
    InstallOperationRunner(nullptr);
    TextPropsRunTest::TearDown();
  }
  // ChangeDoclinks(ReplicaID, ViewUNID, NoteUNID, PopupText, ServerHint,
  // MatchReplicaID, MatchViewUNID, MatchNoteUNID, MatchPopupText,
  // MatchHintServer): a null text is an argument left out.
  Status Change(const char* note, const char* popup, const char* hint, const char* matchPopup = nullptr,
                const char* matchHint = nullptr, const char* view = nullptr) {
    // Builds the ten arguments in the order of the method's signature. The three id match switches
    // are left out in each call, so a test can match by popup text and hint alone. A cleared value
    // marks an argument as absent, which is different from passing an empty text.
    std::vector<RsxValue> args;
    for (const char* text : {static_cast<const char*>(""), view, note, popup, hint, static_cast<const char*>(nullptr),
                             static_cast<const char*>(nullptr), static_cast<const char*>(nullptr), matchPopup,
                             matchHint}) {
      RsxValue v;
      RsxClear(v);
      if (text != nullptr) RsxSetString(v, rt_.String(text));
      args.push_back(v);
    }
    // The call points into the vector, so it is made only after the last push_back, which could
    // move the elements.
    RsxMethodCall call{args.data(), static_cast<std::uint16_t>(args.size()), chunk_member::kChangeDoclinks};
    // The scope must stay alive through ExecuteMethod, which is why it is a named local and not a
    // temporary.
    const ArgCallScope arguments(class_number::kChunk, &call);
    // The dispatch result and the outcome of the change are separate: the first must be 0, the
    // second is read from the chunk's status and returned to the test.
    EXPECT_EQ(scriptChunk_->ExecuteMethod(&call), 0);
    EXPECT_TRUE(rt_.errors.empty()) << rt_.errorTexts.front();
    return scriptChunk_->status;
  }
  // Links count from 1, so LinkNote(1) asks for "Doclink 1".
  std::string LinkNote(std::size_t which) {
    KeldoRTChunk* chunk = Chunk(("Doclink " + std::to_string(which)).c_str());
    // Emptied first, so that the text of an earlier read cannot pass for this one's answer.
    ResultText3(session_.get())[0] = '\0';
    EXPECT_EQ(Run(chunk, op::kLinkPropertyGet, chunk_member::kLinkNoteUniversalID), 0);
    return ResultText3(session_.get());
  }
  ChunkRuntime rt_;
  RSXRsiSession* scriptSession_ = nullptr;
  KeldoRTItem* scriptItem_ = nullptr;
  KeldoRTChunk* scriptChunk_ = nullptr;
  KeldoRTChunk* all_ = nullptr;
};

// Even with no change asked for, links that hold an index get their full data. The link already
// stored whole keeps its texts, and the two records together make the expected two of signature
// 0xFF92.
TEST_F(DoclinkChangesTest, WithNoSwitchEveryIndexFormLinkIsRewrittenWhole) {
  ASSERT_EQ(Change(nullptr, nullptr, nullptr), 0);
  EXPECT_TRUE(StoredOf(0xFF91).empty());
  const auto links = StoredOf(0xFF92);
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(DoclinkTexts(links[0]), (std::vector<std::string>{"pop", "hint", "anc"}));
  // The length is 44 bytes plus ten characters and three NULs, 57 in all. For the second link it
  // is 44 + 1 + 1 + 2 = 48.
  EXPECT_EQ(GetU16(links[0].data(), 2), 44 + 3 + 4 + 3 + 3);
  EXPECT_EQ(DoclinkTexts(links[1]), (std::vector<std::string>{"p", "h"})) << "no third string for an empty anchor";
  EXPECT_EQ(GetU16(links[1].data(), 2), 44 + 1 + 1 + 2);
  EXPECT_EQ(Bytes(links[1].begin() + 4, links[1].begin() + 44), LinkData()) << "the ids resolved through the list";
  // The groups' construct word must follow the link from 0xFF91 to 0xFF92, or it would name a
  // record that is no longer there.
  for (const Bytes& r : Stored()) {
    if (Signature(r) == 221 || Signature(r) == 222) {
      EXPECT_EQ(GetU16(r.data(), 4), 0xFF92);
    }
  }

  // The two-byte index gives way to 40 bytes of link data between the popup and the anchor. The
  // hint stands at 28, the popup at 31, the data at 34 to 74 and the anchor at 74 to 80.
  const Bytes hotspot = StoredOf(0xFFF6).at(0);
  EXPECT_EQ(GetU32(hotspot.data(), 4) & 0x2u, 0x2u) << "the hotspot holds its link data whole";
  EXPECT_EQ(GetU16(hotspot.data(), 12), 6) << "the data length counts the anchor alone";
  EXPECT_EQ(std::string(hotspot.begin() + 28, hotspot.begin() + 31), "srv");
  EXPECT_EQ(std::string(hotspot.begin() + 31, hotspot.begin() + 34), "tip");
  EXPECT_EQ(Bytes(hotspot.begin() + 34, hotspot.begin() + 74), LinkData());
  EXPECT_EQ(std::string(hotspot.begin() + 74, hotspot.begin() + 80), "anchor");
  EXPECT_EQ(scriptItem_->modified, 1);
}

// The popup becomes a single space and the hint an empty string, so the two are not treated alike.
// The anchor of the first link keeps its place as third text because the empty hint still has its
// NUL.
TEST_F(DoclinkChangesTest, NoneGivesABlankPopupAndAnEmptyHint) {
  ASSERT_EQ(Change(nullptr, "*NONE*", "*NONE*"), 0);
  const auto links = StoredOf(0xFF92);
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(DoclinkTexts(links[0]), (std::vector<std::string>{" ", "", "anc"}));
  EXPECT_EQ(DoclinkTexts(links[1]), (std::vector<std::string>{" ", ""}));
}

// The first call finds no link, because the popup "pop" is compared with case; it still succeeds.
// The second finds the first link, whose hint "hint" matches "HINT" without regard to case.
TEST_F(DoclinkChangesTest, PopupMatchCountsCaseAndHintMatchDoesNot) {
  ASSERT_EQ(Change(kNewNote, nullptr, nullptr, "POP"), 0);
  EXPECT_EQ(LinkNote(1), kOldNote) << "POP is not pop";
  ASSERT_EQ(Change(kNewNote, nullptr, nullptr, "pop", "HINT"), 0);
  EXPECT_EQ(LinkNote(1), kNewNote);
  EXPECT_EQ(LinkNote(2), kOldNote) << "the second link's texts do not match";
}

// A text that is no id is not an error here: the status stays 0 and the note ids stay as they
// were.
TEST_F(DoclinkChangesTest, AnIdThatDoesNotParseTurnsItsChangeOff) {
  ASSERT_EQ(Change("not an id", nullptr, nullptr), 0);
  EXPECT_EQ(LinkNote(1), kOldNote);
  EXPECT_EQ(LinkNote(2), kOldNote);
}

TEST_F(DoclinkChangesTest, TheRepairConvertsOnlyLinksByIndex) {
  const Bytes before = StoredOf(0xFF92).at(0);
  // The direct run gets its request from LinkChange and not from arguments. It is reset because it
  // is not local to this test and could still hold an earlier request.
  LinkChange = LinkChangeRequest{};
  ASSERT_EQ(Run(all_, chunk_member::kChangeDoclinks, chunk_member::kFixup), 0);
  const auto links = StoredOf(0xFF92);
  ASSERT_EQ(links.size(), 2u);
  // The link that was whole must come back byte for byte; the second record is the converted index
  // link.
  EXPECT_EQ(links[0], before);
}

// Holds one hotspot of link kind 2 and one of kind 1, both without texts, so that the kinds can be
// seen changing in either direction.
class HotspotKindTest : public DoclinkChangesTest {
 protected:
  void SetUp() override {
    records_ = {PabOf(1), PabRefOf(1), TextRunOf("a"), IndexHotspot(2, "", "", ""), IndexHotspot(1, "", "", ""),
                TextRunOf("z")};
    DoclinkChangesTest::SetUp();
  }
  std::vector<std::uint16_t> LinkKinds() {
    std::vector<std::uint16_t> kinds;
    for (const Bytes& r : StoredOf(0xFFF6)) kinds.push_back(GetU16(r.data(), 10));
    return kinds;
  }
};

// The kinds start as {2, 1}. A note id turns the first into 1 and leaves the second as it was.
TEST_F(HotspotKindTest, TheLinkKindFollowsTheNewIds) {
  ASSERT_EQ(Change(kNewNote, nullptr, nullptr), 0);
  EXPECT_EQ(LinkKinds(), (std::vector<std::uint16_t>{1, 1})) << "a view link with a note id links a document";
}

TEST_F(HotspotKindTest, AZeroNoteIdMakesADocumentLinkAViewLink) {
  ASSERT_EQ(Change("*NONE*", nullptr, nullptr), 0);
  EXPECT_EQ(LinkKinds(), (std::vector<std::uint16_t>{2, 2}));
  const Bytes first = StoredOf(0xFFF6).at(0);
  // With no hint or popup the link data starts right at 28, and the note id takes its bytes 24 to
  // 40. "*NONE*" must leave these 16 bytes zero.
  EXPECT_EQ(Bytes(first.begin() + 28 + 24, first.begin() + 28 + 40), Bytes(16, 0));
}

}  // namespace
}  // namespace vorta::testing
