#include <gtest/gtest.h>

#include "richtext/records/para/pab_lookup.h"
#include "richtext/records/para/record_passes.h"
#include "tests/richtext/records/chain_builder.h"

namespace vorta {
namespace {

using testing::ChainBuilder;

PabDefinition Pab(std::uint16_t id, std::uint16_t justify) {
  PabDefinition p;
  p.Id = id;
  p.Justify = justify;
  return p;
}

TEST(PabLookup, SearchOrderAndFirstMatch) {
  ChainBuilder chain;
  chain.AddPab(Pab(3, 0));
  chain.AddPab(Pab(1, 0));
  chain.AddPab(Pab(5, 1));
  chain.AddPab(Pab(5, 2));
  PabLookup s;
  s.records = chain.parsed();
  LoadPabDefinition(kPabAnyId, kPabSearchForward, &s);
  EXPECT_EQ(s.current.Id, 5);
  EXPECT_EQ(s.current.Justify, 2);
  LoadPabDefinition(kPabAnyId, kPabSearchForward | kPabFirstMatch, &s);
  EXPECT_EQ(s.current.Id, 3);
  LoadPabDefinition(kPabAnyId, kPabSearchBackward | kPabFirstMatch, &s);
  EXPECT_EQ(s.current.Justify, 2);
  EXPECT_EQ(s.wantedId, kPabAnyId);
}

TEST(PabLookup, DefaultWhenNothingQualifies) {
  ChainBuilder chain;
  chain.AddPab(Pab(3, 1));
  PabLookup s;
  s.records = chain.parsed();
  s.current.Justify = 9;
  LoadPabDefinition(7, kPabSearchForward | kPabSearchBackward, &s);
  EXPECT_EQ(s.current.Id, 0);
  EXPECT_EQ(s.current.Justify, 0);
  EXPECT_EQ(s.current.LeftMargin, 1440);
  EXPECT_EQ(s.current.LeftMarginFirst, 1440);
  EXPECT_EQ(s.current.Tabs[0], 720);
  EXPECT_EQ(s.current.Signature, 0xFF82);
}

TEST(PabLookup, LongNodeCopiesNinetyTwoBytes) {
  ChainBuilder chain;
  std::vector<std::uint8_t> b(120, 0xEE);
  PutU16(b.data(), 0, 0xFF82);
  PutU16(b.data(), 2, 120);
  PutU16(b.data(), 4, 2);
  chain.Add(0xFF82, b);
  PabLookup s;
  s.records = chain.parsed();
  LoadPabDefinition(2, kPabSearchForward, &s);
  EXPECT_EQ(s.current.Id, 2);
  EXPECT_EQ(s.current.Flags3, 0xEEEEEEEEu);
}

TEST(PabLookup, HighestIdKeepsALargerEarlierValue) {
  ChainBuilder chain;
  chain.AddPab(Pab(12, 0));
  chain.AddPab(Pab(4, 0));
  PabLookup s;
  s.records = chain.parsed();
  s.highestId = 40;
  FindHighestPabId(&s);
  EXPECT_EQ(s.highestId, 40);
  s.highestId = 2;
  FindHighestPabId(&s);
  EXPECT_EQ(s.highestId, 12);
}

TEST(RecordPasses, HotspotSignatures) {
  EXPECT_TRUE(IsHotspotRecord(0xFF74));
  EXPECT_TRUE(IsHotspotRecord(127));
  EXPECT_TRUE(IsHotspotBeginRecord(0xFFAD));
  EXPECT_TRUE(IsHotspotEndRecord(174));
  EXPECT_FALSE(IsHotspotRecord(0xFFAB));
}

TEST(RecordPasses, GifAndDefaults) {
  std::uint8_t gif[10] = {'G', 'I', 'F', '8', '9', 'a', 0x2C, 0x01, 0x01, 0x01};
  std::uint16_t w = 0, h = 0;
  EXPECT_EQ(GetGifDimensions(gif, sizeof gif, &w, &h), 0);
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 257);
  std::uint8_t png[10] = {0x89, 'P', 'N', 'G', 0, 0, 0, 0, 0, 0};
  w = 0;
  h = 7;
  GetGifDimensions(png, sizeof png, &w, &h);
  EXPECT_EQ(w, 100);
  EXPECT_EQ(h, 7);
  EXPECT_EQ(GetGifDimensions(gif, sizeof gif, nullptr, &h), 1028);
}

std::vector<std::uint8_t> Segment(const std::vector<std::uint8_t>& image) {
  std::vector<std::uint8_t> b(12);
  PutU16(b.data(), 0, 124);
  PutU16(b.data(), 8, static_cast<std::uint16_t>(image.size()));
  b.insert(b.end(), image.begin(), image.end());
  return b;
}

TEST(RecordPasses, GraphicDimensionsFromRecordsAndData) {
  {
    ChainBuilder chain;
    chain.AddWords(153, 28, {{8, 0}, {24, 0}});
    chain.AddWords(125, 16, {{8, 1}, {10, 640}, {12, 480}});
    std::uint16_t w = 0, h = 0;
    GetGraphicDimensions(chain.parsed()->firstRecord, &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
  }
  {
    ChainBuilder chain;  // JPEG: APP0 then a start of frame
    std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10};
    jpeg.resize(jpeg.size() + 14, 0);
    const std::vector<std::uint8_t> sof = {0xFF, 0xC0, 0x00, 0x11, 0x08, 0x01, 0x2C, 0x02, 0x58, 3};
    jpeg.insert(jpeg.end(), sof.begin(), sof.end());
    jpeg.resize(jpeg.size() + 20, 0);
    chain.Add(124, Segment(jpeg));
    std::uint16_t w = 0, h = 0;
    GetGraphicDimensions(chain.parsed()->firstRecord, &w, &h);
    EXPECT_EQ(h, 300);
    EXPECT_EQ(w, 600);
  }
  {
    ChainBuilder chain;  // BMP: no size from the data
    std::vector<std::uint8_t> bmp = {'B', 'M'};
    bmp.resize(40, 1);
    chain.Add(124, Segment(bmp));
    std::uint16_t w = 0, h = 0;
    GetGraphicDimensions(chain.parsed()->firstRecord, &w, &h);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 100);
  }
}

std::uint16_t ReferenceId(const RecordNode* node) { return GetU16(node->data, 2); }

TEST(RecordPasses, MergeEquivalentDefinitions) {
  ChainBuilder chain;
  PabDefinition a = Pab(1, 0);
  PabDefinition b = Pab(2, 0);
  b.Flags = pab_flag::KeepTogether;  // outside the compared flags
  PabDefinition c = Pab(3, 0);
  c.Flags = pab_flag::HideRead;
  PabDefinition d = Pab(4, 0);
  d.TabCount = 1;
  d.Tabs[0] = 720;
  PabDefinition e = d;
  e.Id = 5;
  e.Tabs[0] = 1440;  // other tab stops: kept apart
  for (const PabDefinition& p : {a, b, c, d, e}) chain.AddPab(p);
  RecordNode* refs[5];
  for (std::uint16_t id = 1; id <= 5; ++id) refs[id - 1] = chain.AddPabReference(id);
  RecordNode* style = chain.AddWords(166, 10, {{8, 2}});
  ASSERT_EQ(MergeEquivalentParagraphDefinitions(chain.parsed()), 0);
  EXPECT_EQ(ReferenceId(refs[0]), 1);
  EXPECT_EQ(ReferenceId(refs[1]), 1);
  EXPECT_EQ(ReferenceId(refs[2]), 3);
  EXPECT_EQ(ReferenceId(refs[3]), 4);
  EXPECT_EQ(ReferenceId(refs[4]), 5);
  EXPECT_EQ(GetU16(style->data, 8), 1);
}

}  // namespace
}  // namespace vorta
