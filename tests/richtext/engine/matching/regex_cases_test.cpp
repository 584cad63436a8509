// Regular-expression matching over a stored item: replacement from the
// template, matches that are not acted on, keywords, links and pop-ups,
// options computed per match, and patterns that are refused or too costly.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/base/member_ids.h"
#include "foundation/base/session_channels.h"
#include "platform/core/memory.h"
#include "platform/formula/formula.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/records/scan/regex_pattern.h"
#include "tests/richtext/engine/matching/matching_fixture.h"

namespace vorta::testing {
namespace {

class RegexRunTest : public MatchRunTest {
 protected:
  std::vector<std::string> Texts() const override { return {"a12b3", std::string(300, 'a') + " aa"}; }
  void TearDown() override {
    FreeMatchPattern(chunk_->side->compiledRegex);
    chunk_->side->compiledRegex = nullptr;
    if (computation_ != 0) FormulaEnd(computation_);
    MatchRunTest::TearDown();
  }
  void Pattern(const char* pattern, const char* dataTemplate) {
    char message[256];
    chunk_->side->compiledRegex = CompileMatchPattern(pattern, message, sizeof message);
    ASSERT_NE(chunk_->side->compiledRegex, nullptr) << message;
    std::strcpy(ResultText3(session_.get()), dataTemplate);
  }
  Status Run(std::uint32_t method, const char* keywords = nullptr) {
    return RunOperationOverItem(chunk_, note_, chunk_member::kRegexLink, method, 0, 0, 0, nullptr, keywords, nullptr,
                                nullptr);
  }
  void OptionsFormula(const char* formula) {
    MemHandle compiled = 0;
    std::uint16_t length = 0;
    ASSERT_EQ(FormulaCompile(formula, static_cast<std::uint16_t>(std::strlen(formula)), nullptr, &compiled, &length,
                             nullptr),
              0);
    {
      MemLockGuard lock(compiled);
      ASSERT_EQ(FormulaStart(lock.get(), length, &computation_), 0);
    }
    MemFree(compiled);
    ChunkSessionOf(session_.get())->optionsComputation = computation_;
  }
  std::uint32_t computation_ = 0;
};

TEST_F(RegexRunTest, ReplaceEveryMatchFromTheTemplate) {
  Pattern("\\d+", "[$0]");
  ASSERT_EQ(Run(chunk_member::kRegexReplace), 0);
  EXPECT_EQ(Stored(), "a[12]b[3]" + std::string(300, 'a') + " aa");
  EXPECT_EQ(item_->modified, 1);
}

TEST_F(RegexRunTest, EmptyAndLongMatchesAreNotActedOn) {
  // "a*" matches empty before "1", "2", "b", "3"; the 300 a's are too
  // long, and the search goes on one character past them.
  Pattern("a*", "<$0>");
  ASSERT_EQ(Run(chunk_member::kRegexReplace), 0);
  EXPECT_EQ(Stored(), "<a>12b3" + std::string(300, 'a') + " <aa>");
}

TEST_F(RegexRunTest, KeywordsAreCollectedAndTheItemIsUnchanged) {
  Pattern("\\d+", "");
  std::vector<char> list(65406, '\0');
  ASSERT_EQ(Run(chunk_member::kRegexKeywords, list.data()), 0);
  EXPECT_STREQ(list.data(), "12,3");
  Options("Separator=;");
  list.assign(list.size(), '\0');
  ASSERT_EQ(Run(chunk_member::kRegexKeywords, list.data()), 0);
  EXPECT_STREQ(list.data(), "12;3");
  EXPECT_EQ(Stored(), "a12b3" + std::string(300, 'a') + " aa");
  EXPECT_EQ(item_->modified, 0);
}

TEST_F(RegexRunTest, LinkAroundEachMatch) {
  Pattern("\\d+", "http://vorta.example/$0");
  ASSERT_EQ(Run(chunk_member::kRegexLink), 0);
  EXPECT_EQ(Stored(), "a<11:http://vorta.example/12>12</>b<11:http://vorta.example/3>3</>" +
                          std::string(300, 'a') + " aa");
}

// RegexLink of "b" under the options: a URL link (kind 11) unless they
// name another hotspot kind, then a pop-up (kind 1) with the same data.
class RegexLinkKindTest : public RegexRunTest {
 protected:
  std::string LinkOfB(const char* options) {
    Pattern("b", "http://vorta.example/$0");
    Options(options);
    EXPECT_EQ(Run(chunk_member::kRegexLink), 0);
    return Stored();
  }
  const std::string rest_ = "3" + std::string(300, 'a') + " aa";
};

TEST_F(RegexLinkKindTest, UrlLinkWhenTheOptionsNameUrlInAnyCase) {
  EXPECT_EQ(LinkOfB("Hotspot=url Target=_top"), "a12<11:http://vorta.example/b>b</>" + rest_);
}

TEST_F(RegexLinkKindTest, PopupWhenTheOptionsNameAnotherKind) {
  EXPECT_EQ(LinkOfB("Hotspot=Popup"), "a12<1:http://vorta.example/b>b</>" + rest_);
}

TEST_F(RegexRunTest, ScriptingUrlsAreNotLinked) {
  for (const char* url : {"javascript:alert($0)", " JavaScript:x", "java\tscript:x", "vbscript:x", "data:text/html,x"}) {
    SCOPED_TRACE(url);
    Pattern("\\d+", url);
    ASSERT_EQ(Run(chunk_member::kRegexLink), 0);
    EXPECT_EQ(Stored(), "a12b3" + std::string(300, 'a') + " aa");
    FreeMatchPattern(chunk_->side->compiledRegex);
    chunk_->side->compiledRegex = nullptr;
  }
  EXPECT_EQ(item_->modified, 0);
}

TEST_F(RegexRunTest, PopupWhateverTheHotspotOption) {
  Pattern("b", "pop");
  Options("Hotspot=URL");
  ASSERT_EQ(Run(chunk_member::kRegexPopup), 0);
  const std::string stored = Stored();
  EXPECT_EQ(stored.find("<11:"), std::string::npos) << stored;
  EXPECT_NE(stored.find("pop"), std::string::npos) << stored;
  EXPECT_NE(stored.find("b</>"), std::string::npos) << stored;
}

TEST_F(RegexRunTest, OptionsFormulaIsEvaluatedPerMatch) {
  // The formula makes RegexLink write pop-ups: it was evaluated.
  Pattern("b", "pop");
  OptionsFormula("\"Hotspot=POPUP\"");
  ASSERT_EQ(Run(chunk_member::kRegexLink), 0);
  const std::string stored = Stored();
  EXPECT_EQ(stored.find("<11:"), std::string::npos) << stored;
  EXPECT_NE(stored.find("pop"), std::string::npos) << stored;
}

TEST_F(RegexRunTest, HighlightKeepsTheTextAndChangesTheFont) {
  Pattern("\\d+", "");
  // The item's highlight font: RED +BOLD.
  ASSERT_EQ(Run(chunk_member::kRegexHighlight), 0);
  EXPECT_EQ(Stored(), "a12b3" + std::string(300, 'a') + " aa");
  std::string bold;
  ForEachStoredRecord([&bold](const RecordNode& n) {
    if (n.signature == SigTextRun && (n.data[5] & 0x01) != 0)
      bold += std::string(reinterpret_cast<const char*>(n.data) + 8, n.length - 8) + "|";
  });
  EXPECT_EQ(bold, "12|3|");
}

// The links of one text run share what they take from the run's options;
// options and templates changed for the next run show in its links.
TEST_F(RegexRunTest, EachRunTakesItsOwnOptionsAndTemplate) {
  auto targets = [this] {
    std::string names;
    ForEachStoredRecord([&names](const RecordNode& n) {
      if (n.signature == 0xFFF2 && n.length >= 12)
        names += std::string(reinterpret_cast<const char*>(n.data) + 12, GetU16(n.data, 4)) + "|";
    });
    return names;
  };
  Pattern("\\d+", "http://vorta.example/$0");
  Options("Target=one");
  ASSERT_EQ(Run(chunk_member::kRegexLink), 0);
  EXPECT_EQ(targets(), "one|one|");
  FreeMatchPattern(chunk_->side->compiledRegex);
  Pattern(" (a)a", "http://vorta.example/other/$1");
  Options("Target=two");
  ASSERT_EQ(Run(chunk_member::kRegexLink), 0);
  EXPECT_EQ(targets(), "one|one|two|");
  EXPECT_EQ(Stored(), "a<11:http://vorta.example/12>12</>b<11:http://vorta.example/3>3</>" +
                          std::string(300, 'a') + "<11:http://vorta.example/other/a> aa</>");
}

TEST_F(RegexRunTest, CatastrophicPatternFailsAndLeavesTheItem) {
  Pattern("^(a+)+$", "x");
  EXPECT_EQ(Run(chunk_member::kRegexReplace), lib::kPatternTooCostly);
  EXPECT_EQ(Stored(), "a12b3" + std::string(300, 'a') + " aa");
}

// The records of RegexLink over runs with several matches and a text before
// a link longer than the pieces made in place: the texts around the links
// keep the run's font, each link text is in the URL font.
class RegexLinkRecordsTest : public RegexRunTest {
 protected:
  std::vector<std::string> Texts() const override { return {std::string(505, 'x') + "7y", "a12b3", "c4"}; }
  // "[" BEGIN, "]" END, "h" hotspot begin 3, "a" link action, "b" hotspot
  // begin, "c" colour, "e" hotspot end, a text run as its text in quotes
  // with "*" when its font is not the run's (the item ends in an empty
  // run); other records left out.
  std::string Shape() {
    std::string out;
    ForEachStoredRecord([&](const RecordNode& n) {
      switch (n.signature) {
        case SigBegin: out += "["; break;
        case SigEnd: out += "]"; break;
        case 0xFF7E: out += "h"; break;
        case 0xFFF6: out += "a"; break;
        case 0xFFAD: out += "b"; break;
        case 210: out += "c"; break;
        case 174: out += "e"; break;
        case SigTextRun: {
          const std::string text(reinterpret_cast<const char*>(n.data) + 8, n.length - 8);
          const bool own = std::memcmp(n.data + 4, kRunFont, 4) == 0;
          out += "'" + (text.size() > 8 ? text.substr(0, 2) + "~" + std::to_string(text.size()) : text) + "'" +
                 (own ? "" : "*");
          break;
        }
        default: break;
      }
    });
    return out;
  }
  static constexpr std::uint8_t kRunFont[4] = {1, 0, 0, 10};
};

TEST_F(RegexLinkRecordsTest, LinksInAColouredUrlFont) {
  Pattern("\\d+", "http://vorta.example/$0");
  ASSERT_EQ(Run(chunk_member::kRegexLink), 0);
  EXPECT_EQ(Shape(),
            "'xx~505'[hab['7'*c]e]'y'"
            "'a'[hab['12'*c]e]'b'[hab['3'*c]e]"
            "'c'[hab['4'*c]e]''");
}

TEST_F(RegexLinkRecordsTest, LinksInAUrlFontWithoutColour) {
  item_->urlFont = strdup("Bold");
  Pattern("\\d+", "http://vorta.example/$0");
  ASSERT_EQ(Run(chunk_member::kRegexLink), 0);
  EXPECT_EQ(Shape(),
            "'xx~505'[hab'7'*e]'y'"
            "'a'[hab'12'*e]'b'[hab'3'*e]"
            "'c'[hab'4'*e]''");
}

// What the links take from the item is kept from run to run of one
// operation only: the next operation reads the URL font again.
TEST_F(RegexLinkRecordsTest, TheNextOperationReadsTheUrlFontAgain) {
  Pattern("\\d+", "http://vorta.example/$0");
  ASSERT_EQ(Run(chunk_member::kRegexLink), 0);
  FreeMatchPattern(chunk_->side->compiledRegex);
  item_->urlFont = strdup("Bold");
  Pattern("y", "http://vorta.example/$0");
  ASSERT_EQ(Run(chunk_member::kRegexLink), 0);
  EXPECT_EQ(Shape(),
            "'xx~505'[hab['7'*c]e][hab'y'*e]"
            "'a'[hab['12'*c]e]'b'[hab['3'*c]e]"
            "'c'[hab['4'*c]e]''");
}

// A match that takes exactly the text left after the one before is still
// made; a tail one character shorter than any match is not searched.
class RegexTailTest : public RegexRunTest {
 protected:
  std::vector<std::string> Texts() const override { return {"order 1order 2", "order 3order ", "xorder 45"}; }
};

TEST_F(RegexTailTest, MatchesUpToTheLastCharacter) {
  Pattern("order (\\d+)", "<$1>");
  ASSERT_EQ(Run(chunk_member::kRegexReplace), 0);
  EXPECT_EQ(Stored(), "<1><2><3>order x<45>");
}

TEST(RegexPatternTest, CompileErrorGivesTheMessage) {
  char message[256];
  EXPECT_EQ(CompileMatchPattern("a(b", message, sizeof message), nullptr);
  EXPECT_STREQ(message, "Error in regex at offset 3: missing closing parenthesis\n");
}

TEST(RegexPatternTest, ShortestMatchOfThePattern) {
  struct Case {
    const char* pattern;
    std::uint32_t shortest;
  };
  const Case cases[] = {{"order (\\d+)", 7}, {"\\d*", 0}, {"(*UTF)abc", 0}, {"(*NO_START_OPT)abc", 0}};
  for (const Case& c : cases) {
    char message[256];
    MatchPattern* p = CompileMatchPattern(c.pattern, message, sizeof message);
    ASSERT_NE(p, nullptr) << c.pattern;
    EXPECT_EQ(ShortestPatternMatch(p), c.shortest) << c.pattern;
    FreeMatchPattern(p);
  }
  EXPECT_EQ(ShortestPatternMatch(nullptr), 0u);
}

TEST(RegexPatternTest, GroupsBeyondTenPairsAreCut) {
  char message[256];
  MatchPattern* p = CompileMatchPattern("(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)", message, sizeof message);
  ASSERT_NE(p, nullptr);
  std::int32_t offsets[kPatternOffsets];
  int pairs = 0;
  ASSERT_EQ(MatchPatternAt(p, "abcdefghijkl", 12, 0, offsets, &pairs), 0);
  EXPECT_EQ(pairs, kPatternPairs);
  EXPECT_EQ(offsets[2 * 10], 9);
  ASSERT_EQ(MatchPatternAt(p, "xyz", 3, 0, offsets, &pairs), 0);
  EXPECT_EQ(pairs, 0);
  FreeMatchPattern(p);
}

// A text left shorter than any match is answered without the matcher; the
// answers must stay the matcher's own at that edge, and where the pattern
// turns the shortcut off.
TEST(RegexPatternTest, TextsShorterThanAnyMatchGiveTheMatchersAnswers) {
  struct Case {
    const char* pattern;
    std::string_view text;
    std::uint32_t start;
    Status status;
    std::int32_t begin;  // -1: no match
  };
  const Case cases[] = {
      {"order (\\d+)", "an order 7", 3, 0, 3},   // exactly as long as the shortest match
      {"order (\\d+)", "an order 7", 4, 0, -1},  // one short
      {"order (\\d+)", "an order 7", 10, 0, -1},  // at the end
      {"(?<=ab)c", "abc", 2, 0, 2},               // looks back before the start
      {"(*NO_START_OPT)abc", "xab", 1, 0, -1},
      {"(*UTF)abc", "\xff", 0, lib::kInvalid, -1},  // the matcher still checks the text
  };
  for (const Case& c : cases) {
    char message[256];
    MatchPattern* p = CompileMatchPattern(c.pattern, message, sizeof message);
    ASSERT_NE(p, nullptr) << c.pattern;
    std::int32_t offsets[kPatternOffsets];
    int pairs = 0;
    EXPECT_EQ(MatchPatternAt(p, c.text.data(), static_cast<std::uint32_t>(c.text.size()), c.start, offsets, &pairs),
              c.status)
        << c.pattern << " from " << c.start;
    EXPECT_EQ(pairs != 0 ? offsets[0] : -1, c.begin) << c.pattern << " from " << c.start;
    FreeMatchPattern(p);
  }
}

}  // namespace
}  // namespace vorta::testing
