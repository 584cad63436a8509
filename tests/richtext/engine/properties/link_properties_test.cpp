// Button labels, section titles, anchor names and link parts, read and
// written as whole operation runs over a stored item.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/base/member_ids.h"
#include "foundation/base/session_channels.h"
#include "platform/core/memory.h"
#include "platform/formula/formula.h"
#include "tests/richtext/engine/textprops_fixture.h"
#include "richtext/chunk/runner/chunk_opcodes.h"

namespace vorta::testing {
namespace {

// When this bit is set in the dword at 4, the title of a section starts two bytes later, at 14 and
// not at 12.
constexpr std::uint32_t kSectionColourFlag = 0x04000000;

// The label starts at 16 and has no length word of its own; its end follows from the record's
// length.
Bytes Button(const std::string& label) { return MemoryRecord(0xFFAB, 16, label); }
Bytes Section(const std::string& title, bool colourWord = false) {
  Bytes b = MemoryRecord(0xFFAC, colourWord ? 14 : 12, title);
  if (colourWord) PutU32(b.data(), 4, kSectionColourFlag);
  return b;
}
// Unlike a button, an anchor carries the length of its name, in the word at 4. A rename has to
// update it.
Bytes Anchor(const std::string& name) {
  Bytes b = MemoryRecord(0xFFCB, 12, name);
  PutU16(b.data(), 4, static_cast<std::uint16_t>(name.size()));
  return b;
}
Bytes HotspotEnd() { return MemoryRecord(174, 2); }
// An action hotspot: kind 1 (URL) or 2 (link), two texts, a link's data or
// index, then the data part that the data length word counts.
Bytes Action(std::uint16_t kind, std::uint32_t flags, const std::string& first, const std::string& second,
             const std::string& data, const std::string& link = "") {
  // The link's data or index stands between the second text and the data part and is not counted
  // by any of the three length words. For "srv", "tip", 40 bytes of link data and "anc", the
  // anchor is found at 28 + 3 + 3 + 40 = 74.
  Bytes b = MemoryRecord(0xFFF6, 28, first + second + link + data);
  PutU32(b.data(), 4, flags);
  PutU16(b.data(), 8, kind);
  PutU16(b.data(), 12, static_cast<std::uint16_t>(data.size()));
  PutU16(b.data(), 14, static_cast<std::uint16_t>(first.size()));
  PutU16(b.data(), 16, static_cast<std::uint16_t>(second.size()));
  return b;
}

// Tests store a list of records, read parts with Read and change them with Run, all over the chunk
// "Everything". The default list holds two buttons, two sections and two anchors, so that a test
// can tell a change of the first from a change of both.
class LinkPropertiesTest : public TextPropsRunTest {
 protected:
  void SetUp() override {
    // A derived fixture that has filled the list first keeps its own records.
    if (records_.empty())
      records_ = {PabOf(1), PabRefOf(1), TextRunOf("a"), Button("Go!"), Button("Stop"), Section(std::string("Intro\0", 6)),
                  Section("Second"), Anchor("top"), Anchor("other"), Doclink(std::string("pop\0", 4)),
                  UrlHotspot("http://a.example/"), TextRunOf("site"), HotspotEnd(), TextRunOf("z")};
    TextPropsRunTest::SetUp();
    all_ = Chunk("Everything");
  }
  std::string Third() { return ResultText3(session_.get()); }
  // The answer stands in a different place depending on the operation: opcode 7 uses the first
  // result text, opcode 15 the third, and the others the conversion bytes. All three are emptied
  // before the run, so an old answer cannot pass.
  std::string Read(std::uint16_t op, std::uint32_t arg1 = 0) {
    ClearConversionBytes(session_.get());
    ResultText1(session_.get())[0] = ResultText3(session_.get())[0] = '\0';
    EXPECT_EQ(Run(all_, op, arg1), 0) << op;
    return op == 7 ? std::string(ResultText1(session_.get())) : op == 15 ? Third() : Converted();
  }
  KeldoRTChunk* all_ = nullptr;
};

// The link properties come from two different records: the URL from the hotspot, the texts and ids
// from the doclink. An absent part reads as empty with success.
TEST_F(LinkPropertiesTest, ReadsTakeTheFirstElement) {
  EXPECT_EQ(Read(op::kButtonTextGet), "Go!");
  EXPECT_EQ(Read(op::kSectionTitleGet), "Intro");
  EXPECT_EQ(Read(op::kAnchorTextGet), "top");
  EXPECT_EQ(Read(op::kLinkPropertyGet, chunk_member::kLinkURL), "http://a.example/");
  EXPECT_EQ(Read(op::kLinkPropertyGet, chunk_member::kLinkPopupText), "pop");
  EXPECT_EQ(Read(op::kLinkPropertyGet, chunk_member::kLinkHintServer), "") << "a doclink with one text has no hint";
  EXPECT_EQ(Read(op::kLinkPropertyGet, chunk_member::kLinkNoteUniversalID), "22222222111111114444444433333333");
  EXPECT_EQ(Read(op::kLinkPropertyGet, chunk_member::kLinkReplicaID), "BBBBBBBBAAAAAAAA");
}

// A set on the whole target changes both elements, although a read answers from the first. The
// argument before the text is its length, 3 for "Run" and 4 for "Part".
TEST_F(LinkPropertiesTest, ButtonsAndSectionsAllChangeWithTheirPadding) {
  ASSERT_EQ(Run(all_, op::kButtonTextSet, chunk_member::kButtonText, 3, "Run"), 0);
  ASSERT_EQ(Run(all_, op::kSectionTitleSet, chunk_member::kSectionTitle, 4, "Part"), 0);
  const auto buttons = StoredOf(0xFFAB);
  ASSERT_EQ(buttons.size(), 2u);
  for (const Bytes& b : buttons) {
    // The two kinds count their padding differently. A button is 16 + 3 = 19 and leaves its pad
    // byte out, while a section is 12 + 4 + 1 = 17 and counts the pad, giving 18.
    EXPECT_EQ(GetU16(b.data(), 2), 19) << "the pad byte is not counted";
    EXPECT_EQ(std::string(b.begin() + 16, b.begin() + 19), "Run");
  }
  const auto sections = StoredOf(0xFFAC);
  ASSERT_EQ(sections.size(), 2u);
  for (const Bytes& s : sections) {
    EXPECT_EQ(GetU16(s.data(), 2), 18) << "title, NUL and a counted pad byte";
    // Read up to the NUL, which also shows that the new title is terminated inside the record.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.data()) + 12), "Part");
  }
  EXPECT_EQ(item_->modified, 1);
  EXPECT_EQ(Read(op::kButtonTextGet), "Run");
  EXPECT_EQ(Read(op::kSectionTitleGet), "Part");
}

// Unlike buttons and sections, these stop at the first match: the second anchor keeps "other". The
// length word of the first goes from 3 to 4 with its new name.
TEST_F(LinkPropertiesTest, AnchorAndUrlChangeOnlyTheFirst) {
  ASSERT_EQ(Run(all_, op::kAnchorTextSet, chunk_member::kAnchorText, 0, "here"), 0);
  ASSERT_EQ(Run(all_, op::kLinkUrlSet, chunk_member::kLinkURL, 0, "http://b.example/x"), 0);
  const auto anchors = StoredOf(0xFFCB);
  ASSERT_EQ(anchors.size(), 2u);
  EXPECT_EQ(GetU16(anchors[0].data(), 4), 4);
  EXPECT_EQ(std::string(anchors[0].begin() + 12, anchors[0].begin() + 16), "here");
  EXPECT_EQ(std::string(anchors[1].begin() + 12, anchors[1].begin() + 17), "other");
  EXPECT_EQ(Read(op::kLinkPropertyGet, chunk_member::kLinkURL), "http://b.example/x");
}

// A record with 5000 characters is refused before anything is changed, as the three reads at the
// end show.
TEST_F(LinkPropertiesTest, RebuiltRecordsBeyondTheScratchAreRefused) {
  const std::string longName(5000, 'n');
  EXPECT_EQ(Run(all_, op::kAnchorTextSet, chunk_member::kAnchorText, 0, longName.c_str()), lib::kRefused);
  EXPECT_EQ(Run(all_, op::kLinkUrlSet, chunk_member::kLinkURL, 0, longName.c_str()), lib::kRefused);
  EXPECT_EQ(Run(all_, op::kSectionTitleSet, chunk_member::kSectionTitle, static_cast<std::uint32_t>(longName.size()),
                longName.c_str()),
            lib::kRefused);
  EXPECT_EQ(Read(op::kAnchorTextGet), "top");
  EXPECT_EQ(Read(op::kLinkPropertyGet, chunk_member::kLinkURL), "http://a.example/");
  EXPECT_EQ(Read(op::kSectionTitleGet), "Intro");
}

class ShortButtonTest : public LinkPropertiesTest {
 protected:
  void SetUp() override {
    // The empty button is a bare 16-byte header, the shortest label there can be. The section has
    // the colour flag set and its title at 14.
    records_ = {PabOf(1), PabRefOf(1), TextRunOf("a"), Button(""), Section("T", true), TextRunOf("z")};
    LinkPropertiesTest::SetUp();
  }
};

TEST_F(ShortButtonTest, EmptyLabelAndTitleAfterTheColourWord) {
  EXPECT_EQ(Read(op::kButtonTextGet), "");
  EXPECT_EQ(session_->resultLength, 0);
  EXPECT_EQ(Read(op::kSectionTitleGet), "T");
}

// Holds a link hotspot followed by a URL hotspot of the same signature, so a read has to look at
// the kind word to choose between them.
class ActionLinkTest : public LinkPropertiesTest {
 protected:
  void SetUp() override {
    const Bytes whole = LinkData();
    // Built from iterators and not from a C string, because the link data is binary and may
    // contain zero bytes.
    const std::string data(whole.begin(), whole.end());
    records_ = {PabOf(1), PabRefOf(1), TextRunOf("a"), Action(2, 0x2, "srv", "tip", "anc", data),
                Action(1, 0, "", "", "http://c.example/"), TextRunOf("z")};
    LinkPropertiesTest::SetUp();
  }
};

// The hint, popup and anchor come from the first hotspot by its length words. The URL read must
// pass over that one, although its data part holds "anc".
TEST_F(ActionLinkTest, EachActionKindAnswersItsOwnParts) {
  EXPECT_EQ(Read(op::kLinkPropertyGet, chunk_member::kLinkHintServer), "srv");
  EXPECT_EQ(Read(op::kLinkPropertyGet, chunk_member::kLinkPopupText), "tip");
  EXPECT_EQ(Read(op::kLinkPropertyGet, chunk_member::kLinkAnchorText), "anc");
  EXPECT_EQ(Read(op::kLinkPropertyGet, chunk_member::kLinkViewUniversalID), "02020202010101010404040403030303");
  EXPECT_EQ(Read(op::kLinkPropertyGet, chunk_member::kLinkURL), "http://c.example/")
      << "only a kind-1 hotspot answers the URL";
}

class UnresolvedLinkTest : public LinkPropertiesTest {
 protected:
  void SetUp() override {
    records_ = {PabOf(1), PabRefOf(1), TextRunOf("a"), LinkByIndex(5, std::string("p\0h\0", 4)), TextRunOf("z")};
    // One entry in the list, so index 5 points past its end.
    links_.assign(1, LinkData());
    LinkPropertiesTest::SetUp();
  }
};

// The ids need the list and are empty here, but the run succeeds. The hint needs only the record.
TEST_F(UnresolvedLinkTest, AnIndexOutsideTheListGivesNothingWithSuccess) {
  EXPECT_EQ(Read(op::kLinkPropertyGet, chunk_member::kLinkNoteUniversalID), "");
  EXPECT_EQ(Read(op::kLinkPropertyGet, chunk_member::kLinkHintServer), "h") << "the texts stand in the record itself";
}

class IndexedLinkTest : public LinkPropertiesTest {
 protected:
  void SetUp() override {
    records_ = {PabOf(1), PabRefOf(1), TextRunOf("a"), LinkByIndex(0, std::string("p\0", 2)), TextRunOf("z")};
    links_.assign(1, LinkData());
    LinkPropertiesTest::SetUp();
  }
};

// The same ids come out as from a doclink that holds them itself, so a caller cannot tell the two
// forms apart.
TEST_F(IndexedLinkTest, IndexResolvesThroughTheLinkList) {
  EXPECT_EQ(Read(op::kLinkPropertyGet, chunk_member::kLinkNoteUniversalID), "22222222111111114444444433333333");
  EXPECT_EQ(Read(op::kLinkPropertyGet, chunk_member::kLinkReplicaID), "BBBBBBBBAAAAAAAA");
}

// Stores a URL hotspot whose data is a compiled formula, marked by the flag 0x1.
class FormulaUrlTest : public LinkPropertiesTest {
 protected:
  void SetUp() override {
    const std::string text = "\"http://\" + Host";
    MemOwner compiled;
    std::uint16_t length = 0;
    ASSERT_EQ(FormulaCompile(text.data(), static_cast<std::uint16_t>(text.size()), nullptr, compiled.out(), &length,
                             nullptr),
              0);
    // Declared after the owner, so the memory is unlocked before it is freed. The bytes are copied
    // into the record list while the lock is held, by length because compiled code may contain
    // zeros.
    MemLockGuard lock(compiled.get());
    records_ = {PabOf(1), PabRefOf(1), TextRunOf("a"),
                Action(1, 0x1, "", "", std::string(lock.as<const char>(), length)), TextRunOf("z")};
    LinkPropertiesTest::SetUp();
  }
};

// Reading gives the formula's source text, not its result. Setting a plain URL has to end the
// formula marking too, or the new text would be taken for compiled code.
TEST_F(FormulaUrlTest, FormulaUrlReadsAsItsTextAndAPlainOneReplacesIt) {
  EXPECT_EQ(Read(op::kLinkPropertyGet, chunk_member::kLinkURL), "\"http://\" + Host");
  ASSERT_EQ(Run(all_, op::kLinkUrlSet, chunk_member::kLinkURL, 0, "http://d.example/"), 0);
  EXPECT_EQ(Read(op::kLinkPropertyGet, chunk_member::kLinkURL), "http://d.example/")
      << "the new URL is not read as a formula";
}

}  // namespace
}  // namespace vorta::testing

namespace vorta::testing {
namespace {

class TitleFontTest : public LinkPropertiesTest {
 protected:
  void SetUp() override {
    records_ = {PabOf(1), PabRefOf(1), TextRunOf("a"), Section("T"), Button("B"), TextRunOf("z")};
    LinkPropertiesTest::SetUp();
  }
  // The signatures in stored order, from which the test reads what stands next to the section.
  std::vector<std::uint16_t> Kinds() {
    std::vector<std::uint16_t> kinds;
    for (const Bytes& r : Stored()) kinds.push_back(Signature(r));
    return kinds;
  }
};

// The argument after the opcode is the switch: 0 for the first run, 1 for the second. With it on,
// the section must stand as 221, 0xFFAC, 210, 222.
TEST_F(TitleFontTest, ColouredTitlesAreWrappedOnlyWithTheSwitch) {
  ASSERT_EQ(Run(all_, chunk_member::kChangeFont, 0, 0, "Red"), 0);
  const std::vector<std::uint16_t> before = Kinds();
  const auto plain = std::find(before.begin(), before.end(), 0xFFAC);
  ASSERT_NE(plain, before.end());
  EXPECT_NE(*(plain - 1), 221) << "the switch off leaves titles and labels alone";
  ASSERT_EQ(Run(all_, chunk_member::kChangeFont, 1, 0, "Red"), 0);
  const std::vector<std::uint16_t> after = Kinds();
  const auto section = std::find(after.begin(), after.end(), 0xFFAC);
  ASSERT_NE(section, after.end());
  // Makes sure there is a record before the section, since the next check steps back by one.
  ASSERT_GT(section - after.begin(), 0);
  EXPECT_EQ(*(section - 1), 221) << "BEGIN before the bar";
  EXPECT_EQ(*(section + 1), 210) << "its colour after it";
  EXPECT_EQ(*(section + 2), 222);
  EXPECT_EQ(item_->modified, 1);
}

}  // namespace
}  // namespace vorta::testing
