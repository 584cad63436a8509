/*
 * Checks how a text file is read line by line into a pair of callbacks. Both callbacks append to
 * one list, with "|" standing for a break, so the list shows content and order together. The table
 * covers line ends, long lines and character sets; the calls after it cover a sink that stops and
 * a file that is not there.
 */
#include "files/disk/text_import.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "files/disk/files_status.h"
#include "platform/text/xlate.h"
#include "tests/files/attach_fixture.h"

namespace vorta::testing {
namespace {

using TextImportTest = AttachmentTest;

struct Seen {
  std::vector<std::string> events;
  // No event count equals -1, so by default the reading runs to the end of the file.
  int stopAfter = -1;
};
// The count is taken after the event is added, and breaks count too: stopAfter 1 fails on the
// first line.
Status Line(const char* text, std::uint32_t length, void* context) {
  auto* seen = static_cast<Seen*>(context);
  seen->events.emplace_back(text, length);
  return static_cast<int>(seen->events.size()) == seen->stopAfter ? lib::kInvalid : st::kOk;
}
Status Break(void* context) {
  static_cast<Seen*>(context)->events.emplace_back("|");
  return st::kOk;
}

// A break stands between lines or pieces, not after the last, so "a\nb\n" ends with "b". A leading
// byte order mark is dropped.
TEST_F(TextImportTest, LinesPiecesAndBreaks) {
  const struct {
    const char* content;
    std::uint32_t lineLength;
    std::vector<std::string> events;
  } cases[] = {
      {"a\r\nb\nc", 80, {"a", "|", "b", "|", "c"}},
      {"a\nb\n", 80, {"a", "|", "b"}},
      {"\n\nx", 80, {"", "|", "", "|", "x"}},
      {"abcdefg\nh", 4, {"abc", "|", "def", "|", "g", "|", "h"}},  // pieces of lineLength - 1
      // UTF-8 comes in the platform's set, a long line cut between
      // characters; a character longer than a piece comes whole.
      {"Grüßen\nΚαλη", 4, {"Gr", "|", ToPlatform("ü"), "|", ToPlatform("ße"), "|", "n", "|", ToPlatform("Κ"), "|",
                            ToPlatform("α"), "|", ToPlatform("λ"), "|", ToPlatform("η")}},
      {"中😀", 2, {ToPlatform("中"), "|", ToPlatform("😀")}},
      {"\xEF\xBB\xBF中😀\r\nx", 80, {ToPlatform("中😀"), "|", "x"}},
      {"\xEF\xBB\xBFplain", 80, {"plain"}},
      // Bytes that are not UTF-8 are platform text already.
      {"caf\xE9\n", 80, {"caf\xE9"}},
      {"", 80, {}},
  };
  for (const auto& c : cases) {
    const std::string path = dir_ + "/in.txt";
    // The unnamed stream closes at the end of the statement, so the file is complete before it is
    // read.
    std::ofstream(path, std::ios::binary) << c.content;
    Seen seen;
    EXPECT_EQ(ReadTextFileLines(session_.get(), path.c_str(), c.lineLength, TextLineSink{Line, Break, &seen}),
              st::kOk);
    EXPECT_EQ(seen.events, c.events) << c.content;
  }
  Seen stop;
  stop.stopAfter = 1;
  EXPECT_EQ(ReadTextFileLines(session_.get(), (dir_ + "/in.txt").c_str(), 80, TextLineSink{Line, Break, &stop}),
            st::kOk);  // the empty file: nothing to stop
  std::ofstream(dir_ + "/two.txt") << "a\nb\n";
  EXPECT_EQ(ReadTextFileLines(session_.get(), (dir_ + "/two.txt").c_str(), 80, TextLineSink{Line, Break, &stop}),
            lib::kInvalid);
  // The sink's own status came back, and no break followed the refused line.
  EXPECT_EQ(stop.events, (std::vector<std::string>{"a"}));
  Seen none;
  EXPECT_EQ(ReadTextFileLines(session_.get(), (dir_ + "/none.txt").c_str(), 80, TextLineSink{Line, Break, &none}),
            files_status::kCannotOpen);
}

}  // namespace
}  // namespace vorta::testing
