// Rendering-feature counts over a collection's documents.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collection/core/coll_add.h"
#include "collection/docexport/feature_counts.h"
#include "tests/collection/collection_fixture.h"
#include "tests/support/platform_seams.h"

namespace vorta::testing {
namespace {

constexpr std::size_t kDoclinks = 0;
constexpr std::size_t kHorizontalRules = 3;

class CollectionFeatureCounts : public CollectionTest {
 protected:
  // A stored document whose "Body" holds `doclinks` doclinks and `rules`
  // horizontal rules.
  void AddDocument(KeldoCollection* c, int doclinks, int rules) {
    NoteHandle note = 0;
    ASSERT_EQ(NoteCreate(db_, &note), 0);
    std::vector<std::uint8_t> body;
    auto record = [&body](std::uint16_t sig) {
      const std::uint8_t r[16] = {static_cast<std::uint8_t>(sig & 0xFF), static_cast<std::uint8_t>(sig >> 8), 16, 0};
      body.insert(body.end(), r, r + sizeof r);
    };
    const std::uint8_t run[] = {0x85, 0xFF, 12, 0, 1, 0, 0, 10, 'a', 'b', 'c', 'd'};
    body.insert(body.end(), run, run + sizeof run);
    for (int i = 0; i < doclinks; ++i) record(0xFF92);
    for (int i = 0; i < rules; ++i) record(0xFFC9);
    ASSERT_EQ(ItemAppend(note, 0, "Body", 4, 1, body.data(), static_cast<std::uint32_t>(body.size())), 0);
    ASSERT_EQ(NoteUpdate(note, 0), 0);
    EXPECT_EQ(CollectionAddDocument(c, note), 1);
    NoteClose(note);
  }
};

TEST_F(CollectionFeatureCounts, Walk) {
  const std::string all(kRenderingFeatureCount, 'Y');
  struct Case {
    const char* title;
    std::vector<std::pair<int, int>> documents;  // doclinks, rules
    std::string filter;
    std::uint32_t perDocument;
    std::uint32_t result;
    std::uint32_t doclinks;
    std::uint32_t rules;
    std::uint32_t improved;
    std::uint32_t examined;
  };
  const Case cases[] = {
      {"empty collection", {}, all, 0, 0, 7, 7, 0, 0},
      {"counts", {{3, 0}, {0, 1}, {0, 0}}, all, 0, 1, 10, 8, 2, 3},
      {"documents only", {{3, 0}, {1, 2}}, all, 1, 1, 9, 8, 2, 2},
      {"filtered doclinks", {{3, 1}}, "N", 0, 1, 7, 8, 1, 1},
      {"nothing to improve", {{0, 0}, {0, 0}}, all, 0, 0, 7, 7, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    KeldoCollection* collection = NewCollection();
    for (const auto& [doclinks, rules] : c.documents) AddDocument(collection, doclinks, rules);
    RenderingFeatureCounts counters{};
    counters[kDoclinks] = 7;
    counters[kHorizontalRules] = 7;
    std::uint32_t improved = 0;
    std::uint32_t examined = 0;
    EXPECT_EQ(CountRenderingFeatures(collection, c.filter.c_str(), counters, c.perDocument, &improved, &examined),
              c.result);
    EXPECT_EQ(counters[kDoclinks], c.doclinks);
    EXPECT_EQ(counters[kHorizontalRules], c.rules);
    EXPECT_EQ(improved, c.improved);
    EXPECT_EQ(examined, c.examined);
  }
  RenderingFeatureCounts untouched{};
  EXPECT_EQ(CountRenderingFeatures(nullptr, nullptr, untouched, 0, nullptr, nullptr), 0u);
}

}  // namespace
}  // namespace vorta::testing
