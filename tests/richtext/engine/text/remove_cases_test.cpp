// The six removals as whole operation runs over a stored item.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/base/member_ids.h"
#include "platform/core/log.h"
#include "script/session/rsxapplx.h"
#include "richtext/records/chain/core/item_state.h"
#include "tests/richtext/engine/text/stored_records_fixture.h"
#include "tests/support/platform_seams.h"

namespace vorta::testing {
namespace {

// An action record of that kind word (memory form).
Bytes Action(std::uint16_t kind) {
  Bytes b = Word(0xFFF6, 28);
  PutU16(b.data(), 8, kind);
  return b;
}
Bytes Section(const std::string& title) { return Word(0xFFAC, 12, title); }

// Each test loads memory-form records, runs one removal through RunOver, and judges the result by
// what is stored afterwards: counts per signature and the texts in order.
class RemoveCasesTest : public StoredRecordsTest {
 protected:
  std::uint32_t Count(std::uint16_t signature) {
    // Kept in a local because begin and end must come from the same vector; each call to
    // StoredSignatures builds a new one.
    const auto sigs = StoredSignatures();
    return static_cast<std::uint32_t>(std::count(sigs.begin(), sigs.end(), signature));
  }
  // No node of the item's chain keeps a removal mark after a run.
  void ExpectNoMarks() {
    const ParsedItem* chain = item_->state->records;
    // Marks are bit 0 of the flags on the in-memory nodes, so the chain is walked rather than the
    // stored records. An item without a chain passes with nothing checked.
    for (const RecordNode* n = chain != nullptr ? chain->firstRecord : nullptr; n != nullptr; n = n->next)
      EXPECT_EQ(n->flags & 1, 0) << "record " << n->recordNumber;
  }
};

TEST_F(RemoveCasesTest, LinkGoesAndItsTextStaysInItsFont) {
  // The first link is bare. The second sits in a begin/end group with an attribute record, and
  // that whole frame has to go with it.
  Load({Text("see "), Hotspot(11), Text("here", 1, 1), HotspotEnd(), Text(" now"),
        Begin(0xFFAD), Hotspot(11), Word(0xFF7A, 26), Text("there"), HotspotEnd(), End(174)});
  ASSERT_EQ(RunOver("Everything", chunk_member::kRemoveLinks), 0);
  EXPECT_EQ(StoredTexts(), (std::vector<std::string>{"see ", "here", " now", "there"}));
  for (std::uint16_t gone : {0xFFAD, 174, 221, 222, 0xFF7A}) EXPECT_EQ(Count(gone), 0u) << gone;
  for (const StoredRecord& r : Stored())
    if (r.signature == SigTextRun && r.Text() == "here") {
      // Byte 5 holds the attributes, given as 1 in Text("here", 1, 1).
      EXPECT_EQ(r.data[5], 1) << "bold kept";
    }
  ExpectNoMarks();
}

TEST_F(RemoveCasesTest, LinksWithTheFlagKeepUrls) {
  Load({Hotspot(11, 0x1000), Text("url"), HotspotEnd(),         // a URL hotspot
        Hotspot(11), Action(1), Text("action url"), HotspotEnd(),  // a URL action
        Hotspot(11), Action(2), Text("doc"), HotspotEnd(),         // a note link
        Hotspot(4), Text("file"), HotspotEnd()});                  // no link at all
  ASSERT_EQ(RunOver("Everything", chunk_member::kRemoveLinks, 1), 0);
  // Four hotspots go in and three stay: the one flagged 0x1000, the one with action kind 1, and
  // the type 4 one, which is not a link. Only the frame around "doc" goes, while its text stays.
  EXPECT_EQ(Count(0xFFAD), 3u);
  EXPECT_EQ(Count(174), 3u);
  EXPECT_EQ(Count(0xFFF6), 1u) << "only the URL action stays";
  EXPECT_EQ(StoredTexts(), (std::vector<std::string>{"url", "action url", "doc", "file"}));
}

TEST_F(RemoveCasesTest, LinksWithoutTheFlagGoWithDoclinks) {
  // The explicit length 4 keeps the embedded zero bytes; without it the string would end after
  // "a".
  Load({Hotspot(11, 0x1000), Text("url"), HotspotEnd(), Word(0xFF92, 44, std::string("a\0b\0", 4)),
        Begin(0xFF91), Word(0xFF91, 6), End(0xFF91), Text("end")});
  ASSERT_EQ(RunOver("Everything", chunk_member::kRemoveLinks), 0);
  EXPECT_EQ(StoredTexts(), (std::vector<std::string>{"url", "end"}));
  for (std::uint16_t gone : {0xFFAD, 174, 0xFF92, 0xFF91, 221, 222}) EXPECT_EQ(Count(gone), 0u) << gone;
}

TEST_F(RemoveCasesTest, HotspotsGoWithButtonsSectionsAndActions) {
  Load({Begin(0xFFAD), Hotspot(2), Action(1), Word(0xFFF2, 12), Text("go"), HotspotEnd(), End(174),
        Word(0xFFAB, 16, "Click"), Begin(0xFFAC), Section("Title"), Text("in title"), End(0xFFAC),
        Word(0xFF7A, 26), Text("kept")});
  ASSERT_EQ(RunOver("Everything", chunk_member::kRemoveHotspots), 0);
  // "go" survives because only the hotspot around it is taken away, but "in title" goes with its
  // 0xFFAC group.
  EXPECT_EQ(StoredTexts(), (std::vector<std::string>{"go", "kept"}));
  for (std::uint16_t gone : {0xFFAD, 0xFFF6, 0xFFF2, 174, 221, 222, 0xFFAB, 0xFFAC}) EXPECT_EQ(Count(gone), 0u) << gone;
  EXPECT_EQ(Count(0xFF7A), 1u) << "attributes outside a hotspot stay";
}

TEST_F(RemoveCasesTest, NestedSectionsLoseFramesAndKeepContentInOrder) {
  // The inner section's end and group end come before the outer's. Pairing the outer begin with
  // the first end it meets would leave the outer frame's own end behind.
  Load({Begin(0xFFAD), Hotspot(12), Section("Outer"), Text("outer text"),
        Begin(0xFFAD), Hotspot(13), Section("Inner"), Text("inner text"), HotspotEnd(), End(174),
        Text("after inner"), HotspotEnd(), End(174), Text("tail"),
        Hotspot(11), Text("link"), HotspotEnd()});
  ASSERT_EQ(RunOver("Everything", chunk_member::kRemoveSections), 0);
  EXPECT_EQ(StoredTexts(), (std::vector<std::string>{"outer text", "inner text", "after inner", "tail", "link"}));
  EXPECT_EQ(Count(0xFFAC), 0u);
  EXPECT_EQ(Count(221), 0u);
  EXPECT_EQ(Count(0xFFAD), 1u) << "the link stays";
  // Three hotspot ends go in. The one left belongs to the type 11 link, which has no group, hence
  // no 221 record remains either.
  EXPECT_EQ(Count(174), 1u);
  ExpectNoMarks();
}

TEST_F(RemoveCasesTest, SectionWithoutGroupEndsAtItsOwnEnd) {
  // Two type 12 begins are nested, and only the first has a title record. The first end closes the
  // inner one, so the outer runs past "three" to the second end.
  Load({Hotspot(12), Section("S"), Text("one"), Hotspot(12), Text("two"), HotspotEnd(), Text("three"), HotspotEnd(),
        Text("four")});
  ASSERT_EQ(RunOver("Everything", chunk_member::kRemoveSections), 0);
  EXPECT_EQ(StoredTexts(), (std::vector<std::string>{"one", "two", "three", "four"}));
  EXPECT_EQ(Count(0xFFAD) + Count(174) + Count(0xFFAC), 0u);
}

TEST_F(RemoveCasesTest, FieldsByWholeNamePattern) {
  Load({Begin(0xFF8A), Word(0xFFB0, 20), Field("Customer"), End(0xFF8A), Text("x"),
        Begin(0xFF8A), Field("Account"), End(0xFF8A), Text("y"),
        Field("Cust2"), Text("after"), Field("Customer X")});
  // Matches "Customer", "Cust2" and "Customer X". "Account" stays together with its group, which
  // accounts for the single 221 and 222 counted below.
  ASSERT_EQ(RunOver("Everything", chunk_member::kRemoveFields, 0, 0, 0, "Cust*"), 0);
  std::vector<std::string> names;
  // The name starts at byte 40 and its length is at byte 32, so "Account" is read from 40 to 47
  // and a pad byte would not be taken into the name.
  for (const StoredRecord& r : Stored())
    if (r.signature == 0xFF8A) names.emplace_back(r.data.begin() + 40, r.data.begin() + 40 + GetU16(r.data.data(), 32));
  EXPECT_EQ(names, (std::vector<std::string>{"Account"})) << "the whole name must match";
  EXPECT_EQ(Count(0xFFB0), 0u);
  EXPECT_EQ(Count(221), 1u);
  EXPECT_EQ(Count(222), 1u);
  // A field record without a group takes nothing after it.
  EXPECT_EQ(StoredTexts(), (std::vector<std::string>{"x", "y", "after"}));
}

TEST_F(RemoveCasesTest, EveryFieldWithoutPattern) {
  Load({Field("A"), Text("x"), Word(0xFFB0, 20), Field("B"), Text("y")});
  ASSERT_EQ(RunOver("Everything", chunk_member::kRemoveFields), 0);
  // Both counts are unsigned, so a sum of 0 proves each is 0. The 0xFFB0 record goes even though
  // no group ties it to a field.
  EXPECT_EQ(Count(0xFF8A) + Count(0xFFB0), 0u);
  EXPECT_EQ(StoredTexts(), (std::vector<std::string>{"x", "y"}));
}

TEST_F(RemoveCasesTest, NonTextWithTheFlagGivesPlainText) {
  Load({Paragraph(), Begin(0xFF85), Text("bold red", 4, 1, 2, 14), Color(255, 0, 0), End(0xFF85),
        Byte(163, 14), Byte(164, 18), Text("cell"), Byte(165, 8),
        Word(0xFFA7, 20), Hotspot(4), Text("hot"), HotspotEnd(), Paragraph(), Text("end")});
  ASSERT_EQ(RunOver("Everything", chunk_member::kRemoveNonText, 1), 0);
  EXPECT_EQ(StoredTexts(), (std::vector<std::string>{"bold red", "cell", "hot", "end"}));
  for (const StoredRecord& r : Stored())
    if (r.signature == SigTextRun) {
      // Bytes 4 to 7 are face, attributes, color and size. "bold red" goes in as 4, 1, 2, 14 and
      // must come out with the values Text uses by default.
      EXPECT_EQ(Bytes(r.data.begin() + 4, r.data.begin() + 8), (Bytes{1, 0, 0, 10}));
    }
  for (std::uint16_t gone : {221, 222, 210, 163, 164, 165, 0xFFA7, 0xFFAD, 174}) EXPECT_EQ(Count(gone), 0u) << gone;
  EXPECT_EQ(Count(129), 2u);
  EXPECT_EQ(item_->modified, 1);
}

TEST_F(RemoveCasesTest, NonTextWithoutTheFlagKeepsTextGroups) {
  Load({Begin(0xFF85), Text("red", 4, 1, 2, 14), Color(255, 0, 0), End(0xFF85), Hotspot(4), Text("hot"), HotspotEnd()});
  ASSERT_EQ(RunOver("Everything", chunk_member::kRemoveNonText), 0);
  // Same group as in the test above, but without the flag the begin record and the color record
  // stay, and only the hotspot frame goes.
  EXPECT_EQ(Count(221), 1u);
  EXPECT_EQ(Count(210), 1u);
  EXPECT_EQ(Count(0xFFAD) + Count(174), 0u);
  for (const StoredRecord& r : Stored())
    if (r.signature == SigTextRun && r.Text() == "red") {
      EXPECT_EQ(r.data[7], 14) << "font unchanged";
    }
}

TEST_F(RemoveCasesTest, RemoveInsideTableKeepsAnEmptyTable) {
  Bytes second = Byte(164, 18);
  second[3] = 1;
  Load({Text("before"), Byte(163, 14), Byte(164, 18), Text("a"), second, Text("b"), Byte(165, 8), Text("after")});
  ASSERT_EQ(RunOver("Inside Table 1", chunk_member::kRemove), 0);
  EXPECT_EQ(StoredTexts(), (std::vector<std::string>{"before", "after"}));
  EXPECT_EQ(Count(163), 1u);
  // Both cell records outlive the texts "a" and "b": Inside limits the removal to the content and
  // keeps the table's structure.
  EXPECT_EQ(Count(164), 2u);
  EXPECT_EQ(Count(165), 1u);
}

TEST_F(RemoveCasesTest, RemoveTakesTheWholeTarget) {
  // Unlike the removal of links, which keeps the text, this drops "link" along with its frame.
  Load({Text("before"), Hotspot(11), Text("link"), HotspotEnd(), Text("after")});
  ASSERT_EQ(RunOver("Hotspot 1", chunk_member::kRemove), 0);
  EXPECT_EQ(StoredTexts(), (std::vector<std::string>{"before", "after"}));
  EXPECT_EQ(Count(0xFFAD) + Count(174), 0u);
}

TEST_F(RemoveCasesTest, DefinitionsBeyondTheSavedOnesAreLogged) {
  std::vector<Bytes> records;
  // Each definition gets its own id at byte 4, so none of the 1001 repeats another.
  for (std::uint16_t id = 1; id <= 1001; ++id) {
    Bytes pab = Word(0xFF82, 72);
    PutU16(pab.data(), 4, id);
    records.push_back(pab);
  }
  records.push_back(Text("text"));
  Load(records);
  // Running out of room for definitions is only logged; the removal itself still succeeds.
  ASSERT_EQ(RunOver("Everything", chunk_member::kRemove), 0);
  EXPECT_TRUE(LogContains("VORTA: Unable to save additional deleted PAB definitions."));
  EXPECT_LE(Count(0xFF82), 1u) << "at most the writer's own first definition";
}

// UserBreakCheck is a plain function pointer and cannot carry captured state, so the count lives
// here and must be reset before each use.
int gBreakPolls = 0;
// True on the second poll only, so the run gets past its first check before it is stopped.
bool BreakAtSecondPoll() { return ++gBreakPolls == 2; }

// An interrupted removal leaves the item's records as they were, marks
// included; the marks must not make a later removal drop records that are
// not its own.
TEST_F(RemoveCasesTest, MarksDoNotOutliveTheirRun) {
  std::vector<Bytes> records = {Text("a"), Hotspot(11)};
  // Gives 114 records in all, with the hotspot's begin at 2 and its end at 113.
  for (int i = 0; i < 110; ++i) records.push_back(Text("x"));
  records.push_back(HotspotEnd());
  records.push_back(Text("b"));
  Load(records);
  bool (*saved)() = UserBreakCheck;
  gBreakPolls = 0;
  UserBreakCheck = &BreakAtSecondPoll;
  const Status interrupted = RunOver("Everything", chunk_member::kRemoveLinks);
  // Restored before the assertion, because a failing ASSERT leaves the test at once and would pass
  // the hook on to later tests.
  UserBreakCheck = saved;
  ASSERT_EQ(interrupted, 257);
  ExpectNoMarks();
  // No field exists to match, so this run has nothing of its own to remove. A mark left by the
  // interrupted run would show up as a lost 0xFFAD or 174 record.
  ASSERT_EQ(RunOver("Everything", chunk_member::kRemoveFields, 0, 0, 0, "Nothing*"), 0);
  EXPECT_EQ(Count(0xFFAD), 1u);
  EXPECT_EQ(Count(174), 1u);
}

}  // namespace
}  // namespace vorta::testing
