// Bytes, characters and words of the text runs of a target.
#include <gtest/gtest.h>

#include <string>

#include "platform/text/xlate.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "tests/richtext/engine/picture_fixture.h"

namespace vorta::testing {
namespace {

class TextStatisticsTest : public PictureRunTest {
 protected:
  std::uint32_t Count(std::uint32_t selector, Status* status = nullptr) {
    ChunkSessionOf(session_.get())->foundTarget[0] = 0;
    const Status s = Run(Chunk("Everything"), op::kTextStatistics, selector);
    if (status != nullptr) *status = s;
    return ChunkSessionOf(session_.get())->foundTarget[0];
  }
};

TEST_F(TextStatisticsTest, WordsAreCountedPerRun) {
  struct Row {
    std::vector<std::string> runs;
    std::uint32_t words;
  };
  const Row rows[] = {
      {{"one two"}, 2}, {{"one", "two"}, 2}, {{"on", "e"}, 2}, {{"  a-b, c9 "}, 3}, {{""}, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.runs.front());
    std::vector<Bytes> records;
    for (const std::string& t : r.runs) records.push_back(TextRunOf(t));
    Use(records);
    EXPECT_EQ(Count(3), r.words);
    TearDown();
  }
  Use({});
}

TEST_F(TextStatisticsTest, BytesAndCharactersOfMixedScriptText) {
  // Latin, Greek and Japanese text in the platform set.
  const std::string mixed = ToPlatform("Grüße αβγ 日本");
  Use({TextRunOf(mixed), TextRunOf(""), BitmapSegment(4), TextRunOf("ab")});
  EXPECT_EQ(Count(1), mixed.size() + 2);
  EXPECT_EQ(Count(2), 12u + 2u);
  // Words are runs of ASCII letters and digits: "Gr", "e" and "ab".
  EXPECT_EQ(Count(3), 3u);
}

TEST_F(TextStatisticsTest, ForbiddenContentIsRefused) {
  Use({TextRunOf("text")});
  Status status = 0;
  EXPECT_EQ(Count(4, &status), 0u);
  EXPECT_EQ(status, lib::kNotSupported);
}

}  // namespace
}  // namespace vorta::testing
