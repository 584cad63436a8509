// The ActOnField exchange in-process: a field's records in the chunk's
// buffers shown as ten texts, the answers handed to the field builder, and
// the note's items that follow a changed name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "foundation/base/session.h"
#include "platform/store/core/item.h"
#include "richtext/chunk/insert/chunk_fields.h"
#include "richtext/chunk/object/chunk_events.h"
#include "tests/richtext/chunk/chunk_recorder.h"

namespace vorta::testing {
namespace {

// Holds copies of what the builder was given, so a test can look at them after RaiseActOnField has
// returned.
struct Built {
  std::string name, type, editType, choices, options;
  std::uint32_t changes[kFieldChangeCount] = {};
};
std::vector<Built> gBuilt;
Status gBuildAnswer = 0;

// Stands in for the field builder. It is installed as a plain function and so reports through
// globals. The call is recorded before the answer is returned, which means a build told to fail
// still adds an entry. The choices carry an explicit length and are copied by it.
Status RecordBuild(std::uint32_t, KeldoRTItem*, const FieldDefinition& f, const std::uint32_t changes[], KeldoRTChunk*) {
  Built b{f.name, f.type, f.editType, std::string(f.choices, f.choicesLength), f.options, {}};
  std::memcpy(b.changes, changes, sizeof b.changes);
  gBuilt.push_back(b);
  return gBuildAnswer;
}

class ActOnFieldTest : public ChunkRecordingTest {
 protected:
  // The globals outlive a test, so they are reset here. The record blocks are built on chunk_ and
  // therefore come after the base class's SetUp.
  void SetUp() override {
    ChunkRecordingTest::SetUp();
    gBuilt.clear();
    gBuildAnswer = 0;
    InstallFieldRecordsBuilder(&RecordBuild);
    blocks_ = std::make_unique<FieldRecordBlocks>(chunk_);
    ASSERT_EQ(blocks_->status(), 0);
  }
  void TearDown() override {
    // Released while chunk_ still exists, before the base class takes its fixture down.
    blocks_.reset();
    InstallFieldRecordsBuilder(nullptr);
    ChunkRecordingTest::TearDown();
  }
  std::uint8_t* Buffer(int i) { return static_cast<std::uint8_t*>(chunk_->side->fieldRecordBuffers[i]); }
  // An editable dialog list of type 0x0501 with the choices Red and Blue,
  // tab order 3 and the sign flag.
  void DialogList(const char* name) {
    // Writes the field record with the name at offset 40 and the choices value directly behind it.
    // For "Colour", 6 bytes long, the value begins at 46 and the whole record is 40 + 6 + 13 = 59
    // bytes, the length stored at offset 2.
    std::uint8_t* f = Buffer(0);
    PutU16(f, 0, 0xFF8A);
    PutU16(f, 4, 0x0200 | 0x0002 | 0x1000);
    PutU16(f, 6, 0x0501);
    PutU16(f, 28, 3);
    const std::uint16_t nameLength = static_cast<std::uint16_t>(std::strlen(name));
    PutU16(f, 32, nameLength);
    std::memcpy(f + 40, name, nameLength);
    std::uint8_t* value = f + 40 + nameLength;
    // The choices value is a count, one length word per choice, then the texts run together
    // without terminators: 2 + 2 * 2 + 7 = 13 bytes, the size stored at offset 36.
    PutU16(value, 0, 2);
    PutU16(value, 2, 3);
    PutU16(value, 4, 4);
    std::memcpy(value + 6, "RedBlue", 7);
    PutU16(f, 36, 13);
    PutU16(f, 2, static_cast<std::uint16_t>(40 + nameLength + 13));
    // The field is more than its main record: the leading words in buffers 3 and 4 mark their
    // records as present, and clearing the one in buffer 4 makes the exchange fail with kMissing.
    PutU16(Buffer(3), 0, 0xFFF7);
    PutU16(Buffer(4), 0, 0xFF7A);
  }
  void Answer(RsxValue& arg, const char* text) {
    AnswerArg(rt_, arg, text);
  }
  // Follows a by-reference argument to its value. A null string reads as "(none)", which keeps it
  // apart from an empty text.
  static std::string Arg(const RsxValue& arg) {
    const RsxValue* v = RsxIsByRef(arg) ? arg.v.ref : &arg;
    return v->v.string != nullptr ? ChunkRuntime::Read(v->v.string) : "(none)";
  }

  std::unique_ptr<FieldRecordBlocks> blocks_;
};

TEST_F(ActOnFieldTest, ADialogListIsOfferedAsTextsAndRebuiltFromTheAnswers) {
  DialogList("Colour");
  std::vector<std::string> offered;
  rt_.onEvent = [&](void*, std::uint32_t id, std::uint16_t count, RsxValue* args) -> RsxStatus {
    EXPECT_EQ(id, 2454u);
    EXPECT_EQ(count, 11);
    // The arguments are the action followed by ten texts. They are copied before one is answered,
    // so the list holds what was offered and not the reply.
    for (int i = 0; i < count; ++i) offered.push_back(Arg(args[i]));
    Answer(args[2], "Checkbox");
    return 0;
  };
  ASSERT_EQ(RaiseActOnField(chunk_, "Modify"), 0);
  ASSERT_EQ(offered.size(), 11u);
  EXPECT_EQ(offered[0], "Modify");
  EXPECT_EQ(offered[1], "Colour");
  EXPECT_EQ(offered[2], "Dialog list");
  EXPECT_EQ(offered[3], "Editable");
  EXPECT_EQ(offered[4], "(none)") << "no default formula";
  EXPECT_EQ(offered[8], "Red,Blue");
  EXPECT_EQ(offered[9], "(none)");
  EXPECT_EQ(offered[10], "ChoiceStyle=List Multiple=YES TabOrder=3 SignField=Yes ");
  ASSERT_EQ(gBuilt.size(), 1u);
  EXPECT_EQ(gBuilt[0].name, "Colour");
  // Just the answered type differs. Choices and options reach the builder as they were offered.
  EXPECT_EQ(gBuilt[0].type, "Checkbox");
  EXPECT_EQ(gBuilt[0].choices, "Red,Blue");
  EXPECT_EQ(gBuilt[0].options, offered[10]);
  EXPECT_EQ(gBuilt[0].changes[1], 0u);
  EXPECT_EQ(gBuilt[0].changes[2], 0u);
}

TEST_F(ActOnFieldTest, AFieldWithoutItsNameRecordRaisesNothing) {
  DialogList("Colour");
  std::memset(Buffer(4), 0, 4);
  bool raised = false;
  rt_.onEvent = [&](void*, std::uint32_t, std::uint16_t, RsxValue*) -> RsxStatus {
    raised = true;
    return 0;
  };
  // The missing record is noticed before the event, so the handler does not run.
  EXPECT_EQ(RaiseActOnField(chunk_, "Modify"), lib::kMissing);
  EXPECT_FALSE(raised);
}

TEST_F(ActOnFieldTest, ARecordWhosePartsPassItsLengthIsRefused) {
  DialogList("Colour");
  bool raised = false;
  rt_.onEvent = [&](void*, std::uint32_t, std::uint16_t, RsxValue*) -> RsxStatus {
    raised = true;
    return 0;
  };
  // The lengths inside the record are checked against its real size before anything is shown:
  // 60000 cannot fit in a record of 59 bytes.
  PutU16(Buffer(0), 32, 60000);  // a name longer than the record
  EXPECT_EQ(RaiseActOnField(chunk_, "Modify"), lib::kInvalid);
  // Puts the true name length back, so the next refusal can come only from the choice. Offset 46
  // is where the value starts, and the word at 2 within it is the length of "Red".
  PutU16(Buffer(0), 32, 6);
  PutU16(Buffer(0) + 46, 2, 900);  // a choice longer than the text value
  EXPECT_EQ(RaiseActOnField(chunk_, "Modify"), lib::kInvalid);
  EXPECT_FALSE(raised);
  EXPECT_TRUE(gBuilt.empty());
}

TEST_F(ActOnFieldTest, ACopyTakesTheFirstFreeName) {
  DialogList("Colour");
  ASSERT_EQ(ItemSetText(note_, "Shade", "x"), 0);
  ASSERT_EQ(ItemSetText(note_, "Shade1", "x"), 0);
  ASSERT_EQ(ItemSetText(note_, "Tone7", "x"), 0);
  // Captured by reference, so changing it between the two calls changes what the same handler
  // answers.
  const char* answer = "Shade";
  rt_.onEvent = [&](void*, std::uint32_t, std::uint16_t, RsxValue* args) -> RsxStatus {
    Answer(args[1], answer);
    return 0;
  };
  ASSERT_EQ(RaiseActOnField(chunk_, "copy"), 0);
  answer = "Tone7";
  ASSERT_EQ(RaiseActOnField(chunk_, "Copy"), 0);
  ASSERT_EQ(gBuilt.size(), 2u);
  // "Shade" and "Shade1" are taken by items of the note, which makes 2 the first free number.
  // "Tone7" already ends in a digit and gets an underscore before its number, giving "Tone7_1".
  // The action is accepted as "copy" and as "Copy".
  EXPECT_EQ(gBuilt[0].name, "Shade2");
  EXPECT_EQ(gBuilt[1].name, "Tone7_1");
}

TEST_F(ActOnFieldTest, TheNoteChangesOnlyWhenTheFieldIsRebuilt) {
  DialogList("Colour");
  ASSERT_EQ(ItemSetText(note_, "Colour", "Red"), 0);
  ASSERT_EQ(ItemSetText(note_, "$$Colour", "kept"), 0);
  rt_.onEvent = [&](void*, std::uint32_t, std::uint16_t, RsxValue* args) -> RsxStatus {
    Answer(args[1], "Shade");
    // Set by the handler while the event runs, this makes RaiseActOnField return 0 without calling
    // the builder, even though a new name was answered.
    chunk_->eventRetShort2 = 1;
    return 0;
  };
  // Left as it was: no rebuild, and no item of the note changes.
  ASSERT_EQ(RaiseActOnField(chunk_, "Modify"), 0);
  EXPECT_TRUE(gBuilt.empty());
  EXPECT_FALSE(ItemExists(note_, "Shade_StoredForm"));
  EXPECT_FALSE(ItemExists(note_, "$$Shade"));
  // A builder that fails leaves the note alone too, and says so.
  chunk_->eventRetShort2 = 0;
  rt_.onEvent = [&](void*, std::uint32_t, std::uint16_t, RsxValue* args) -> RsxStatus {
    Answer(args[1], "Shade");
    return 0;
  };
  gBuildAnswer = lib::kNotBuilt;
  EXPECT_EQ(RaiseActOnField(chunk_, "Modify"), lib::kNotBuilt);
  EXPECT_FALSE(ItemExists(note_, "Shade_StoredForm"));
  // Rebuilt: the renamed field's items follow.
  gBuildAnswer = 0;
  ASSERT_EQ(RaiseActOnField(chunk_, "Modify"), 0);
  // The failed attempt was recorded as well, so the successful build is the last entry.
  EXPECT_EQ(gBuilt.back().name, "Shade");
  EXPECT_TRUE(ItemExists(note_, "Shade_StoredForm"));
  char text[16] = {};
  ItemGetText(note_, "$$Shade", text, sizeof text);
  // "$$Shade" takes over the text that was stored under "$$Colour".
  EXPECT_STREQ(text, "kept");
}

// A chunk made outside a script (no runtime context) raises nothing and
// keeps its field as it was.
TEST_F(ActOnFieldTest, AChunkWithoutARuntimeKeepsItsField) {
  KeldoSession plain;  // a session with no script runtime
  ASSERT_EQ(SessionInit(&plain), 0);
  {
    // The inner block destroys the record blocks and then the chunk before the session they were
    // made on is torn down.
    KeldoRTChunk bare(&plain, nullptr);
    ASSERT_EQ(bare.context(), nullptr);
    bare.item = chunk_->item;
    FieldRecordBlocks blocks(&bare);
    ASSERT_EQ(blocks.status(), 0);
    DialogList("Colour");
    // DialogList fills the buffers of chunk_, so the swap hands the filled set to the bare chunk.
    // It is undone before the block ends, so that both sets go back to the blocks that made them.
    std::swap(bare.side->fieldRecordBuffers, chunk_->side->fieldRecordBuffers);
    bool raised = false;
    rt_.onEvent = [&](void*, std::uint32_t, std::uint16_t, RsxValue*) -> RsxStatus {
      raised = true;
      return 0;
    };
    // Without a runtime there is nobody to ask, yet the call succeeds and the builder still
    // receives the field under its own name.
    EXPECT_EQ(RaiseActOnField(&bare, "Modify"), 0);
    EXPECT_FALSE(raised);
    ASSERT_EQ(gBuilt.size(), 1u);
    EXPECT_EQ(gBuilt[0].name, "Colour");
    std::swap(bare.side->fieldRecordBuffers, chunk_->side->fieldRecordBuffers);
    // The item was borrowed from chunk_, so the pointer is dropped before this chunk is destroyed.
    bare.item = nullptr;
  }
  SessionTeardown(&plain);
}

}  // namespace
}  // namespace vorta::testing
