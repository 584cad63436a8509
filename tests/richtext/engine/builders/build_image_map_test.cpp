// Image-map regions: coordinate blocks of each shape, a new map after a
// picture, a region added to a map, and the records written again.
#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/session_channels.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/builders/build_image_map.h"
#include "richtext/engine/records/record_kinds.h"
#include "tests/richtext/engine/builder_fixture.h"

namespace vorta::testing {
namespace {

using Sigs = std::vector<std::uint16_t>;

std::vector<std::int32_t> Block(const char* shape, const char* list) {
  std::uint8_t out[kMapCoordinateRoom] = {};
  const std::uint32_t n = ParseMapRegionCoords(nullptr, shape, list, out);
  std::vector<std::int32_t> words;
  if (n == 16) {
    for (int i = 0; i < 4; ++i) words.push_back(static_cast<std::int32_t>(GetU32(out, 4 * i)));
  } else if (n != 0) {
    words.push_back(GetU16(out, 0));
    for (std::uint32_t at = 2; at < n; at += 4) words.push_back(static_cast<std::int32_t>(GetU32(out, at)));
  }
  return words;
}

TEST(MapRegionCoords, EachShapeAndItsEdges) {
  struct Case {
    const char* shape;
    const char* list;
    std::vector<std::int32_t> block;
  };
  const Case cases[] = {
      {"rect left=10 top=5 width=30", nullptr, {10, 5, 40, 20}},
      {"rect top=50", nullptr, {0, 50, 20, 70}},
      {"rect left=10 right=4", nullptr, {-16, 0, 4, 20}},
      {"rect", "1,2,3,4", {1, 2, 3, 4}},
      {"rect", "1,2,3", {0, 0, 20, 20}},
      {"circle", "100,100,20", {80, 120, 120, 80}},
      {"circle", "100,100", {0, 0, 20, 20}},
      {"poly", "10,10,50,10,30,40,10,10", {3, 10, 10, 50, 10, 30, 40}},
      {"poly", "1,2,3", {1, 1, 2}},
      {"poly", "", {}},
      {"poly NumPoints=2 x1=4 y2=7", nullptr, {2, 4, 0, 0, 7}},
      {"poly NumPoints=101", nullptr, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Block(c.shape, c.list), c.block) << c.shape << " / " << (c.list != nullptr ? c.list : "null");
  }
  EXPECT_EQ(Block("poly", "70000,1,2,3"), (std::vector<std::int32_t>{2, 4464, 1, 2, 3})) << "16-bit numbers";
}

// A chain of input nodes the builder is called at.
class MapNodes {
 public:
  explicit MapNodes(const std::vector<Bytes>& records) : data_(records), nodes_(records.size()) {
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
      RecordNode& n = nodes_[i];
      n.data = data_[i].data();
      n.length = static_cast<std::uint32_t>(data_[i].size());
      n.signature = data_[i][1] == 0xFF ? GetU16(n.data, 0) : data_[i][0];
      n.next = i + 1 < nodes_.size() ? &nodes_[i + 1] : nullptr;
      n.previous = i > 0 ? &nodes_[i - 1] : nullptr;
    }
  }
  RecordNode* at(std::size_t i) { return &nodes_[i]; }

 private:
  std::vector<Bytes> data_;
  std::vector<RecordNode> nodes_;
};

Bytes Word(std::uint16_t sig, std::size_t length) {
  Bytes b(length, 0);
  PutU16(b.data(), 0, sig);
  PutU16(b.data(), 2, static_cast<std::uint16_t>(length));
  return b;
}
Bytes Group(std::uint8_t sig, std::uint16_t construct) {
  Bytes b{sig, 6, 1, 0, 0, 0};
  PutU16(b.data(), 4, construct);
  return b;
}
Bytes Header(std::uint16_t d, std::uint16_t r, std::uint16_t c, std::uint16_t p) {
  Bytes b = Word(0xFFF4, 36);
  PutU16(b.data(), 10, d);
  PutU16(b.data(), 12, r);
  PutU16(b.data(), 14, c);
  PutU16(b.data(), 16, p);
  return b;
}

class ImageMapTest : public BuilderStateTest {
 protected:
  void TearDown() override {
    HotspotFlag = 0;
    BuilderStateTest::TearDown();
  }
};

TEST_F(ImageMapTest, AFirstCircleStartsAMapNumberedForIt) {
  MapNodes nodes({Word(0xFF85, 8)});
  state_->current = nodes.at(0);
  ASSERT_EQ(BuildImageMapRecords("circle", "100,100,20", "http://a.example/", "area1", "_top", 1, 1, "", state_), 0);
  const std::vector<Rec> out = Out();
  ASSERT_EQ(SigsOf(out), (Sigs{221, 0xFFF4, 221, 0xFFF5, 0xFF7A, 0xFFF6, 0xFFF2, 222, 222}));
  EXPECT_EQ(out[0].Construct(), 0xFFF4);
  EXPECT_EQ(out[1].U16(10), 1);
  EXPECT_EQ(out[1].U16(12), 1);
  EXPECT_EQ(out[1].U16(14), 2);
  EXPECT_EQ(out[1].U16(16), 1);
  EXPECT_EQ(out[3].U16(8), 2);
  EXPECT_EQ(out[3].U32(32), 80u);
  EXPECT_EQ(out[3].U32(36), 120u);
  EXPECT_EQ(out[4].U16(4), 5);
  EXPECT_EQ(out[4].Text(26, 5), "area1");
  EXPECT_EQ(out[5].U16(8), 1) << "a URL link action";
  EXPECT_EQ(out[5].Text(28, 17), "http://a.example/");
  EXPECT_EQ(out[8].Construct(), 0xFFF4);
}

TEST_F(ImageMapTest, AScriptRegionWithItsClientCopyAndNoUrlWins) {
  MapNodes nodes({Word(0xFF85, 8)});
  state_->current = nodes.at(0);
  const std::string script = "go()";
  ASSERT_TRUE(SetConversionBytes(session_.get(), script.data(), script.size()));
  HotspotFlag = 1;
  ASSERT_EQ(BuildImageMapRecords("default", nullptr, nullptr, nullptr, nullptr, 1, 0,
                                 "TabIndex=3 CommonJavaScript=yes HotspotHTMLClass=c", state_),
            0);
  const std::vector<Rec> out = Out();
  ASSERT_EQ(SigsOf(out), (Sigs{221, 0xFFF4, 221, 0xFFF5, 0xFF7A, 0xFFF9, 0xFF66, 222}));
  EXPECT_EQ(out[3].U16(8), 4);
  EXPECT_EQ(out[3].U16(10), 3);
  EXPECT_EQ(out[3].data.size(), 32u) << "a default region has no coordinates";
  EXPECT_EQ(out[5].U32(12), 4u);
  EXPECT_EQ(out[5].Text(32, 4), "go()");
  ASSERT_EQ(BuildImageMapRecords("rect", "1,2,3,4", "http://b.example/", nullptr, nullptr, 1, 1, "", state_), 0);
  const std::vector<Rec> again = Out();
  const Sigs all = SigsOf(again);
  const Sigs added(all.begin() + static_cast<std::ptrdiff_t>(out.size()), all.end());
  EXPECT_EQ(added, (Sigs{221, 0xFFF4, 221, 0xFFF5, 0xFFF6, 222, 222})) << "with a URL the script is left out";
}

TEST_F(ImageMapTest, ARegionBeforeAnExistingMapRewritesItOnce) {
  MapNodes nodes({Word(0xFF85, 8), Group(221, 0xFFF4), Header(1, 1, 2, 1), Group(221, 0xFFF5),
                  Word(0xFFF5, 48), Group(222, 0xFFF5), Group(222, 0xFFF4), Word(0xFF85, 8)});
  state_->current = nodes.at(0);
  ASSERT_EQ(BuildImageMapRecords("circle", "5,5,1", nullptr, nullptr, nullptr, 1, 1, "", state_), 0);
  const std::vector<Rec> out = Out();
  ASSERT_EQ(SigsOf(out), (Sigs{221, 0xFFF4, 221, 0xFFF5, 222, 221, 0xFFF5, 222})) << "the old END stays in place";
  EXPECT_EQ(out[1].U16(14), 3) << "a second circle raises its number";
  for (std::size_t i = 1; i <= 5; ++i) EXPECT_NE(nodes.at(i)->flags & kNodeConsumedMark, 0) << i;
  EXPECT_EQ(nodes.at(6)->flags & kNodeConsumedMark, 0);
  EXPECT_EQ(state_->consumedMarks, 5u);
}

TEST_F(ImageMapTest, AtTheEndOfAMapTheRegionJoinsIt) {
  MapNodes nodes({Group(222, 0xFFF4)});
  state_->current = nodes.at(0);
  ASSERT_EQ(BuildImageMapRecords("poly", "1,1,5,1,3,3", nullptr, nullptr, nullptr, 1, 1, "", state_), 0);
  const std::vector<Rec> out = Out();
  ASSERT_EQ(SigsOf(out), (Sigs{221, 0xFFF5, 222}));
  EXPECT_EQ(out[1].U16(2), 32 + 2 + 24);
}

TEST_F(ImageMapTest, OverlongPartsPointlessPolygonsAndAMissingPictureWriteNothing) {
  MapNodes nodes({Word(0xFF85, 8)});
  state_->current = nodes.at(0);
  const std::string longText(5000, 'x');
  EXPECT_EQ(BuildImageMapRecords("rect", nullptr, longText.c_str(), nullptr, nullptr, 1, 1, "", state_), lib::kRefused);
  EXPECT_EQ(BuildImageMapRecords("rect", nullptr, nullptr, longText.c_str(), nullptr, 1, 1, "", state_), lib::kRefused);
  EXPECT_EQ(BuildImageMapRecords("rect", nullptr, nullptr, nullptr, longText.c_str(), 1, 1, "", state_), lib::kRefused);
  EXPECT_EQ(BuildImageMapRecords("poly NumPoints=101", nullptr, nullptr, nullptr, nullptr, 1, 1, "", state_), lib::kRefused);
  EXPECT_EQ(BuildImageMapRecords("poly", "7", "http://a.example/", nullptr, nullptr, 1, 1, "", state_), lib::kRefused);
  EXPECT_TRUE(Out().empty());
  state_->current = nullptr;
  EXPECT_EQ(BuildImageMapRecords("rect", nullptr, nullptr, nullptr, nullptr, 1, 1, "", state_), lib::kMissing);
  EXPECT_TRUE(Out().empty());
}

}  // namespace
}  // namespace vorta::testing
