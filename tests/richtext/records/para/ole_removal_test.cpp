// The objects and attachments that an item's stored records name, removed
// in a range of records, for the whole item, or by the end of their names.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "platform/store/content/attach.h"
#include "richtext/records/para/ole_removal.h"
#include "tests/richtext/records/record_fixture.h"
#include "tests/support/attachment_names.h"

namespace vorta {
namespace {

using testing::Bytes;

class OleRemovalTest : public testing::RecordTest {
 protected:
  void Attach(const char* name) {
    const std::string path = dir_ + "/source.bin";
    std::ofstream(path) << "data";
    ASSERT_EQ(AttachFile(note_, "$FILE", 5, path.c_str(), name, 0), 0);
  }
  std::set<std::string> Names() { return test_support::AttachmentFileNames(note_); }
};

TEST_F(OleRemovalTest, SuffixRemovesLongerNamesInAnyCase) {
  Attach("photo.JPEG");
  Attach("jpeg");
  Attach("a.txt");
  Attach("b.jpeg");
  EXPECT_EQ(DeleteAttachmentsBySuffix(note_, "jpeg"), 0);
  EXPECT_EQ(Names(), (std::set<std::string>{"jpeg", "a.txt"}));
  EXPECT_EQ(DeleteAttachmentsBySuffix(note_, ""), 1028);
}

// A hotspot begin naming an attachment: stored type, flags, then the text.
Bytes Hotspot(const std::string& text) {
  Bytes p(10, 0);  // type, flags, data length, a reserved word
  p.insert(p.end(), text.begin(), text.end());
  p.push_back(0);
  if (p.size() & 1) p.push_back(0);
  return testing::WordRecord(0xFFAD, p);
}

Bytes Value(std::initializer_list<Bytes> records) {
  Bytes v{1, 0};
  for (const Bytes& r : records) v.insert(v.end(), r.begin(), r.end());
  return v;
}

// A hotspot whose text names no attachment (a link, a button) is passed
// over: the objects after it in the same value still go.
TEST_F(OleRemovalTest, HotspotsAfterAMissingNameStillRemoved) {
  Attach("one.txt");
  Attach("two.txt");
  Attach("keep.txt");
  AppendValues({Value({testing::TextRun(std::string(100, 't')), Hotspot("ONE.TXT"), Hotspot("missing.txt"),
                       Hotspot("two.txt")})});
  EXPECT_EQ(ScanItemRecordsForOle(&item_), 0);
  EXPECT_EQ(Names(), (std::set<std::string>{"keep.txt"}));
}

// A first value of 120 bytes or less holds nothing worth a walk.
TEST_F(OleRemovalTest, AShortFirstValueIsNotWalked) {
  Attach("one.txt");
  AppendValues({Value({Hotspot("one.txt")})});
  EXPECT_EQ(ScanItemRecordsForOle(&item_), 0);
  EXPECT_EQ(Names(), (std::set<std::string>{"one.txt"}));
  EXPECT_EQ(ScanItemRecordsForOle(nullptr), 257);
}

TEST_F(OleRemovalTest, RangeLimitsTheRecords) {
  Attach("one.txt");
  Attach("two.txt");
  AppendValues({Value({Hotspot("one.txt"), testing::Paragraph(), Hotspot("two.txt")})});
  ObjectRemoval state;
  state.item = &item_;
  state.firstRecord = 2;
  state.lastRecord = 3;
  EXPECT_EQ(RemoveOleObjectsInRange(&state), 0);
  EXPECT_EQ(Names(), (std::set<std::string>{"one.txt"}));
}

TEST_F(OleRemovalTest, FurtherItemMustBeRichText) {
  AppendValues({Value({testing::Paragraph()}), Bytes{0, 5, 'x', 'y'}});
  ObjectRemoval state;
  state.item = &item_;
  EXPECT_EQ(RemoveOleObjectsInRange(&state), 257);
  EXPECT_EQ(state.errorToRaise, 20026);
}

}  // namespace
}  // namespace vorta
