// Fields written from the chunk's field slots: unique names registered in
// the note, script and JavaScript events, and fields of copied bodies.
#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "platform/core/memory.h"
#include "platform/store/core/item.h"
#include "richtext/chunk/insert/chunk_fields.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/engine/builders/build_field.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/walk/body_insert.h"
#include "richtext/records/chain/writer/record_writer.h"
#include "richtext/records/scan/scan_signatures.h"
#include "tests/richtext/engine/body_fixture.h"

namespace vorta::testing {
namespace {

Bytes MemField(const std::string& name, const std::string& description = "") {
  Bytes b(40 + name.size() + description.size(), 0);
  PutU16(b.data(), 0, SigField);
  PutU16(b.data(), 2, static_cast<std::uint16_t>(b.size()));
  PutU16(b.data(), 4, 0x0080);
  PutU16(b.data(), 6, 0x0500);
  PutU16(b.data(), 32, static_cast<std::uint16_t>(name.size()));
  PutU16(b.data(), 34, static_cast<std::uint16_t>(description.size()));
  std::memcpy(b.data() + 40, name.data(), name.size());
  std::memcpy(b.data() + 40 + name.size(), description.data(), description.size());
  return b;
}
std::string FieldName(const Bytes& field) {
  return std::string(field.begin() + 40, field.begin() + 40 + GetU16(field.data(), 32));
}

class FieldTest : public BodyTest {
 protected:
  std::vector<Bytes> Records() override { return {MemPabRef(1), MemRun("Target")}; }
  void TakenNames(std::initializer_list<const char*> names) {
    for (const char* n : names) ASSERT_EQ(ItemSetText(note_, n, "x"), 0);
  }
  std::vector<std::string> Fields() {
    std::vector<std::string> out;
    char entry[128];
    for (std::uint16_t i = 0; i < ItemEntryCount(note_, "$Fields"); ++i) {
      ItemGetEntry(note_, "$Fields", i, entry, sizeof entry);
      out.emplace_back(entry);
    }
    return out;
  }
};

// The emitter on a hand-made run state over the target note.
class EmitterTest : public RunStateTest<FieldTest> {
 protected:
  void Fill(int slot, const Bytes& record) {
    MemHandle handle = 0;
    ASSERT_EQ(MemAlloc(0, kMaxAppendRecord, &handle), 0);
    auto* data = static_cast<std::uint8_t*>(MemLock(handle));
    std::memset(data, 0, kMaxAppendRecord);
    std::memcpy(data, record.data(), record.size());
    chunk_->side->fieldRecordHandles[slot] = handle;
    chunk_->side->fieldRecordBuffers[slot] = data;
  }
  void SetResult(int slot, const char* text) {
    SetResultSlot(chunk_, slot, text, static_cast<std::uint32_t>(std::strlen(text)));
  }
  std::string Emitted(const char* mode, const std::string& name) {
    FreeFieldSlots(chunk_);
    Fill(0, MemField(name, "note"));
    EXPECT_EQ(BuildFieldEvents(nullptr, nullptr, 0, mode, state_), 0);
    const std::vector<Bytes> fields = OutOf(SigField);
    if (fields.empty()) return "";
    const Bytes& f = fields.back();
    EXPECT_EQ(std::string(f.begin() + 40 + GetU16(f.data(), 32), f.begin() + 44 + GetU16(f.data(), 32)), "note");
    return FieldName(f);
  }
};

TEST_F(EmitterTest, TakenNamesGetTheNextFreeCandidate) {
  TakenNames({"Total", "Total1", "Qty2"});
  EXPECT_EQ(Emitted("Copy", "Total"), "Total2");
  EXPECT_EQ(Emitted("Add", "Qty2"), "Qty2_1");
  EXPECT_EQ(Emitted("Copy", "Fresh"), "Fresh");
  EXPECT_EQ(Fields(), (std::vector<std::string>{"Total2", "Qty2_1", "Fresh"}));
  BlockId item;
  std::uint16_t flags = 0;
  ASSERT_EQ(ItemInfo(note_, "Total2", 6, &item, nullptr, nullptr, nullptr), 0);
  char name[16];
  ASSERT_EQ(ItemQuery(note_, item, name, sizeof name, nullptr, &flags, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(flags, 256);
}

TEST_F(EmitterTest, RawKeepsATakenNameAndListsItOnce) {
  TakenNames({"Total"});
  EXPECT_EQ(Emitted("Raw", "Total"), "Total");
  EXPECT_EQ(Emitted("Raw", "Total"), "Total");
  EXPECT_EQ(Fields(), (std::vector<std::string>{"Total"}));
}

// A name whose every candidate is taken is refused: two fields of one name
// would share one item.
TEST_F(EmitterTest, NoFreeCandidateIsRefused) {
  TakenNames({"A"});
  for (int n = 1; n <= 9999; ++n) ASSERT_EQ(ItemAppend(note_, 0, ("A" + std::to_string(n)).c_str(),
                                                       static_cast<std::uint16_t>(1 + std::to_string(n).size()),
                                                       0x0500, "x", 1),
                                            0);
  Fill(0, MemField("A"));
  EXPECT_EQ(BuildFieldEvents(nullptr, nullptr, 0, "Copy", state_), lib::kListFull);
  EXPECT_TRUE(OutOf(SigField).empty());
}

TEST_F(EmitterTest, EventsGoIntoTheScriptItemAndTheField) {
  Fill(0, MemField("Total"));
  SetResult(1, "RazizScript:Exiting:Print 1");
  SetResult(2, "javascript:OnKeyDown alert(1)");
  ASSERT_EQ(BuildFieldEvents(nullptr, nullptr, 1, "Add", state_), 0);
  char script[4096] = {};
  ASSERT_GT(ItemGetText(note_, "$$Total", script, sizeof script), 0);
  const std::string text = script;
  EXPECT_NE(text.find("Declare Sub Entering(Source As Field)"), std::string::npos);
  EXPECT_EQ(text.find("On Event Entering"), std::string::npos);
  EXPECT_NE(text.find("  On Event Exiting From Source Call Exiting\n"), std::string::npos);
  EXPECT_NE(text.find("Sub Exiting(Source As Field)\nPrint 1\nEnd Sub"), std::string::npos);
  EXPECT_EQ(text.back(), 'b');
  const std::vector<Bytes> events = OutOf(SigEvent);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(GetU16(events[0].data(), 8), 9);
  EXPECT_EQ(GetU32(events[0].data(), 12), 9u);
  const std::vector<Bytes> parts = OutOf(SigBlobPart);
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(GetU16(parts[0].data(), 6), 10);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(parts[0].data()) + 18), "alert(1)");
  // Wrapped: BEGIN and END for the field, then an empty run.
  const std::vector<Bytes> out = Out();
  ASSERT_GE(out.size(), 3u);
  EXPECT_EQ(SignatureOf(out.front()), SigBegin);
  EXPECT_EQ(GetU16(out.front().data(), 4), SigField);
  EXPECT_EQ(SignatureOf(out.back()), SigTextRun);
}

TEST_F(EmitterTest, UnknownJavaScriptEventFails) {
  Fill(0, MemField("Total"));
  SetResult(1, "Javascript:OnWobble x");
  EXPECT_EQ(BuildFieldEvents(nullptr, nullptr, 0, "Add", state_), lib::kInvalid);
}

// Fields of a copied body through whole runs.
TEST_F(FieldTest, CopiedFieldWithoutTheEventIsWrittenRaw) {
  TakenNames({"Total"});
  HandOver(
      NewNote({GroupRecord(SigBegin, SigField), MemField("Total"), GroupRecord(SigEnd, SigField), MemRun("After")}));
  KeldoRTChunk* chunk = Chunk("Everything");
  ASSERT_EQ(RunOperationOverItem(chunk, note_, op::kAppendRTItem, 1, 0, 0, 1, "Body", nullptr, nullptr, nullptr), 0);
  const std::vector<Bytes> fields = StoredOf(SigField);
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(FieldName(fields[0]), "Total");
  EXPECT_EQ(Fields(), (std::vector<std::string>{"Total"}));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Target", "After"}));
}

// A field without its control and name records (as AppendField writes an
// ordinary one) is not offered to the script but is copied all the same.
TEST_F(FieldTest, AFieldTheEventCannotOfferIsCopiedAsItStands) {
  HandOver(NewNote({MemField("Total"), MemRun("After")}));
  KeldoRTChunk* chunk = Chunk("Everything");
  ASSERT_EQ(RunOperationOverItem(chunk, note_, op::kAppendRTItem, 1, 0, 0, 0, "Body", nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Target", "After"}));
  EXPECT_EQ(Fields(), (std::vector<std::string>{"Total"}));
}

}  // namespace
}  // namespace vorta::testing
