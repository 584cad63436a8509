// Property access by member id with plain values: the same answers as the
// script's reads and writes, without raising anything.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "foundation/base/member_ids.h"
#include "foundation/base/memory.h"
#include "foundation/base/session.h"
#include "script/classes/error_table.h"
#include "tests/richtext/chunk/chunk_fixture.h"

namespace vorta::testing {
namespace {

class PlainPropsTest : public ChunkTest {
 protected:
  void SetUp() override {
    ChunkTest::SetUp();
    item_ = NewItem(note_);
    chunk_ = Define(item_, "Text 1");
    ASSERT_NE(chunk_, nullptr);
  }
  // The script's read of the property.
  RsxValue ScriptRead(std::uint32_t id) {
    RsxValue v;
    RsxClear(v);
    RsxPropertyAccess access{&v, id};
    chunk_->GetProp(nullptr, &access);
    return v;
  }
  std::uint16_t ScriptWrite(std::uint32_t id, RsxValue v) {
    RsxPropertyAccess access{&v, id};
    const std::size_t before = rt_.errors.size();
    chunk_->SetProp(nullptr, &access);
    return rt_.errors.size() > before ? static_cast<std::uint16_t>(rt_.errors.back()) : 0;
  }
  char* Tracked(const char* text) { return KeldoStrDup(session(), __LINE__, "test", text, 0); }

  KeldoRTItem* item_ = nullptr;
  KeldoRTChunk* chunk_ = nullptr;
};

TEST_F(PlainPropsTest, ReadsGiveTheScriptsValues) {
  const std::uint32_t ids[] = {
      chunk_member::kDefinition,     chunk_member::kTargetType,   chunk_member::kCaseSensitive,
      chunk_member::kEventRetShort1, chunk_member::kExists,       chunk_member::kAccentSensitive,
      chunk_member::kTargetNth,      chunk_member::kGraphicRatio, chunk_member::kText};
  for (const std::uint32_t id : ids) {
    const RsxValue script = ScriptRead(id);
    std::uint32_t number = 77;
    double real = -1;
    ASSERT_EQ(KeldoRTChunk::JsonGetProp(chunk_, id, &number, &real), 0u) << id;
    EXPECT_EQ(chunk_->errorCode, 0) << id;
    switch (script.type) {
      case rsx_type::kString:
        EXPECT_EQ(std::string(session()->ConvertText), ChunkRuntime::Read(script.v.string)) << id;
        break;
      case rsx_type::kInteger: EXPECT_EQ(static_cast<std::int32_t>(number), script.v.integer) << id; break;
      case rsx_type::kLong: EXPECT_EQ(static_cast<std::int32_t>(number), script.v.longValue) << id; break;
      case rsx_type::kSingle: EXPECT_FLOAT_EQ(static_cast<float>(real), script.v.single) << id; break;
      default: ADD_FAILURE() << id << " type " << script.type;
    }
  }
  std::uint32_t number = 0;
  KeldoRTChunk::JsonGetProp(chunk_, chunk_member::kDefinition, &number, nullptr);
  EXPECT_STREQ(session()->ConvertText, "Text 1");
  EXPECT_EQ(session()->resultLength, 6);
}

TEST_F(PlainPropsTest, ReadsOutsideThePropertiesAndOfTheItemGiveZero) {
  for (const std::uint32_t id : std::initializer_list<std::uint32_t>{2300, 2660, chunk_member::kRTItem}) {
    std::uint32_t number = 5;
    EXPECT_EQ(KeldoRTChunk::JsonGetProp(chunk_, id, &number, nullptr), 0u);
    EXPECT_EQ(number, 0u) << id;
  }
}

TEST_F(PlainPropsTest, WritesTakePlainValuesAndTheText) {
  char* text = Tracked("Text 2");
  EXPECT_EQ(KeldoRTChunk::JsonSetProp(chunk_, chunk_member::kCaseSensitive, 1, 0, nullptr), 0u);
  EXPECT_EQ(chunk_->caseSensitive, 1);
  EXPECT_EQ(KeldoRTChunk::JsonSetProp(chunk_, chunk_member::kEventRetString1, 0, 0, &text), 0u);
  EXPECT_EQ(text, nullptr);
  ASSERT_NE(chunk_->eventRetStrings[0], nullptr);
  EXPECT_STREQ(chunk_->eventRetStrings[0], "Text 2");
}

// Read-only properties are refused as the script refuses them, the three
// last ones too.
TEST_F(PlainPropsTest, ReadOnlyWritesAreRefusedAlike) {
  for (const std::uint32_t id : {chunk_member::kDefinition, chunk_member::kTargetType, chunk_member::kResourceName,
                                 chunk_member::kSubformName, chunk_member::kParagraphType, chunk_member::kListType}) {
    RsxValue v;
    RsxSetInteger(v, 1);
    EXPECT_EQ(ScriptWrite(id, v), script_error::kReadOnlyProperty) << id;
    char* text = Tracked("x");
    EXPECT_EQ(KeldoRTChunk::JsonSetProp(chunk_, id, 1, 1, &text), 0u);
    EXPECT_EQ(chunk_->errorCode, script_error::kReadOnlyProperty) << id;
    EXPECT_EQ(text, nullptr);
  }
}

TEST_F(PlainPropsTest, InsideAnEventOnlyEventAnswersAreWritten) {
  chunk_->side->inEvent = 1;
  std::uint32_t number = 0;
  EXPECT_EQ(KeldoRTChunk::JsonGetProp(chunk_, chunk_member::kDefinition, &number, nullptr), 0u);
  EXPECT_STREQ(session()->ConvertText, "Text 1");
  EXPECT_EQ(KeldoRTChunk::JsonSetProp(chunk_, chunk_member::kCaseSensitive, 1, 0, nullptr), 0u);
  EXPECT_EQ(chunk_->errorCode, script_error::kInsideEvent);
  EXPECT_EQ(chunk_->caseSensitive, 0);
  EXPECT_EQ(KeldoRTChunk::JsonSetProp(chunk_, chunk_member::kEventRetShort1, 9, 0, nullptr), 0u);
  EXPECT_EQ(chunk_->errorCode, 0);
  EXPECT_EQ(chunk_->eventRetShort1, 9);
  chunk_->side->inEvent = 0;
}

TEST_F(PlainPropsTest, ChunkWithoutItemAnswersOne) {
  KeldoRTChunk* loose = Define(item_, "Everything");
  KeldoRTItem* owner = loose->item;
  loose->item = nullptr;
  std::uint32_t number = 0;
  char* text = Tracked("kept");
  EXPECT_EQ(KeldoRTChunk::JsonGetProp(loose, chunk_member::kDefinition, &number, nullptr), 1u);
  EXPECT_EQ(KeldoRTChunk::JsonSetProp(loose, chunk_member::kDefinition, 0, 0, &text), 1u);
  EXPECT_EQ(loose->errorCode, script_error::kChunkNotDefined);
  ASSERT_NE(text, nullptr);  // not taken over
  KeldoFree(session(), __LINE__, "test", text);
  loose->item = owner;
}

}  // namespace
}  // namespace vorta::testing
