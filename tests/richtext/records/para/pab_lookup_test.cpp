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

}  // namespace
}  // namespace vorta
