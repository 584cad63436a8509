// The item's conversions from MIME and HTML in-process: the arguments
// each refuses, the items it attaches to, and that a conversion the
// library cannot make yet fails visibly and leaves the item as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/base/member_ids.h"
#include "platform/core/log.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/core/item_state.h"
#include "tests/richtext/item/item_runtime_fixture.h"
#include "tests/support/platform_seams.h"

namespace vorta::testing {
namespace {

class ItemConvertTest : public ItemRuntimeTest {
 protected:
  Status Call(KeldoRTItem* item, std::uint32_t id, std::vector<RsxValue> args) {
    // The call refers to the argument values instead of owning them, so they are kept in a member
    // that outlives it.
    args_ = std::move(args);
    // The helper's own name hides the base class's Call, so the base version must be named in
    // full.
    RsxMethodCall call = ChunkTest::Call(id, args_);
    return item->ExecuteMethod(&call);
  }
  static RsxValue Long(std::int32_t n) {
    RsxValue v;
    RsxSetLong(v, n);
    return v;
  }
  std::vector<RsxValue> args_;
};

TEST_F(ItemConvertTest, FromMimeBackendAttachesRichTextAndMimeOnly) {
  // The item gets type 25, which the method attaches as a MIME container, as the containerType
  // check below shows.
  ASSERT_EQ(ItemAppend(note_, 0, "Mail", 4, 25, "x", 1), 0);
  ASSERT_EQ(ItemSetText(note_, "Plain", "text"), 0);
  KeldoRTItem* item = Bare();
  EXPECT_EQ(Call(item, item_member::kConvertFromMimeBackend, {Long(static_cast<std::int32_t>(note_)), Text("Mail")}),
            0);
  EXPECT_EQ(item->isConnected, 1);
  EXPECT_EQ(item->state->containerType, kContainerMime);
  EXPECT_TRUE(rt_.errors.empty());
  EXPECT_EQ(Call(item, item_member::kConvertFromMimeBackend, {Long(static_cast<std::int32_t>(note_)), Text("Plain")}),
            0);
  // The item was connected to "Mail" a moment ago. A refused field ends that connection too and
  // does not leave the item on the old one.
  EXPECT_EQ(item->isConnected, 0);
  // The status is 0 for success and refusal alike, so the verdict lies in the error list.
  // Comparing the whole list also proves that nothing else was raised.
  EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{20026});
  // A missing field without the create flag: disconnected, nothing raised.
  rt_.errors.clear();
  EXPECT_EQ(Call(item, item_member::kConvertFromMimeBackend, {Long(static_cast<std::int32_t>(note_)), Text("None")}),
            0);
  EXPECT_EQ(item->isConnected, 0);
  EXPECT_TRUE(rt_.errors.empty());
  EXPECT_EQ(Call(item, item_member::kConvertFromMimeBackend, {Long(0), Text("Body")}), 0);
  // A zero note handle has its own error, 20024, apart from the 20026 for a field of the wrong
  // kind.
  EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{20024});
}

TEST_F(ItemConvertTest, FromMimeNeedsAConnectionAndItsArguments) {
  KeldoRTItem* bare = Bare();
  EXPECT_EQ(Call(bare, item_member::kConvertFromMime, {Text(""), Text("test.rzd"), Text("NT00000001"), Text("Body")}),
            0);
  // The arguments are well formed here, so the missing connection alone causes this error.
  EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{20027});
  KeldoRTItem* item = Item(note_);
  rt_.errors.clear();
  EXPECT_EQ(Call(item, item_member::kConvertFromMime, {Text(""), Text(""), Text("NT00000001"), Text("Body")}), 0);
  EXPECT_EQ(Call(item, item_member::kConvertFromMime,
                 {Text(""), Text("test.rzd"), Text("not an id at all, far too long"), Text("Body")}),
            0);
  EXPECT_EQ(Call(item, item_member::kConvertFromMime, {Text(""), Text("test.rzd"), Text("NT00000001"), Text("")}), 0);
  // Errors pile up in the list, so one comparison covers the three calls: no database, an overlong
  // id and no field name.
  EXPECT_EQ(rt_.errors, (std::vector<RsxStatus>{20012, 20012, 20012}));
}

TEST_F(ItemConvertTest, FromMimeLeavesTheItemWhenThePartCannotBeRead) {
  // A stored source note whose field is looked up by its first 32 characters.
  NoteHandle source = NewNote();
  const std::string longName = "AVeryLongFieldNameOfThirtyTwoChrs";  // 33 characters
  // The field is stored under 32 characters while the call below passes 33, so the name has to be
  // cut before the lookup can match.
  ASSERT_EQ(ItemAppend(source, 0, longName.substr(0, 32).c_str(), 32, 25, "x", 1), 0);
  // The source must be saved first, because the method gets a database name and a note id and
  // cannot see this open handle.
  ASSERT_EQ(NoteUpdate(source, 0), 0);
  char id[16];
  std::snprintf(id, sizeof id, "%X", NoteGetId(source));
  KeldoRTItem* item = Item(note_);
  // Emptied first, so that the message found afterwards must come from this call.
  LogClear();
  EXPECT_EQ(Call(item, item_member::kConvertFromMime, {Text(""), Text("test.rzd"), Text(id), Text(longName.c_str())}),
            0);
  EXPECT_TRUE(LogContains("Vorta: Unable to convert from named MIME field"));
  // A source that cannot be read is reported in the log only. A script sees neither an error nor a
  // lost connection, and "Body" is still there.
  EXPECT_TRUE(rt_.errors.empty());
  EXPECT_EQ(item->isConnected, 1);
  EXPECT_TRUE(ItemExists(note_, "Body"));
}

TEST_F(ItemConvertTest, FromHtmlReportsThatTheImportIsMissing) {
  KeldoRTItem* item = Item(note_);
  EXPECT_EQ(Call(item, item_member::kConvertFromHTML, {Text(""), Text("UseStyleSheet=No")}), 0);
  EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{20030});
}

}  // namespace
}  // namespace vorta::testing
