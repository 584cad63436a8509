// Option texts read again through the import's kept reads give what a
// fresh read gives, from whatever settings they start.
#include "htmlimport/context/paragraph_option_reads.h"

#include <gtest/gtest.h>

#include <cstring>

#include "htmlimport/context/import_context.h"
#include "richtext/records/para/pab_definition.h"

namespace vorta {
namespace {

bool SameSettings(const ParagraphSettings& a, const ParagraphSettings& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(ParagraphOptionReads, RepeatedTextsGiveWhatFreshReadsGive) {
  // A page's pattern: texts come back after others, from the settings the
  // others left, and one text is read into two different starts.
  const char* texts[] = {
      "-LIST_TYPE Above='double' Justify='left' -RTL LeftMargin='1.00in'",
      "+BULLET LeftMargin='1.25in' Below='0.10in'",
      "-LIST_TYPE Above='double' Justify='left' -RTL LeftMargin='1.00in'",
      "Justify='center' +KEEP_TOGETHER Tabs='L1 R2.5 C3'",
      "",
      "+BULLET LeftMargin='1.25in' Below='0.10in'",
      "NO_FLAGS RightMarginPercent='80%' InterLine='1.5'",
      "-LIST_TYPE Above='double' Justify='left' -RTL LeftMargin='1.00in'",
  };
  ImportHtmlContext context;
  ParagraphSettings kept, fresh;
  for (int round = 0; round < 3; ++round) {
    for (const char* text : texts) {
      const Status keptStatus = ReadParagraphOptions(&context, nullptr, text, &kept);
      const Status freshStatus = ParseParagraphOptions(nullptr, text, nullptr, &fresh);
      EXPECT_EQ(keptStatus, freshStatus) << text;
      EXPECT_TRUE(SameSettings(kept, fresh)) << round << ": " << text;
    }
    // A step between blocks changes the words a read starts from.
    kept.flagsSet = fresh.flagsSet = static_cast<std::uint16_t>(round * 2);
  }
  // No context: a plain read.
  EXPECT_EQ(ReadParagraphOptions(nullptr, nullptr, texts[1], &kept), 0);
  EXPECT_EQ(ReadParagraphOptions(&context, nullptr, nullptr, &kept),
            ParseParagraphOptions(nullptr, nullptr, nullptr, &fresh));
}

}  // namespace
}  // namespace vorta
