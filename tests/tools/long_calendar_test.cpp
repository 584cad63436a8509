// Appointments whose bodies are past what one output buffer holds (one long
// paragraph of 1 MB, 250 links, 90 tables) exported through the host as an
// iCalendar file and as a mail with its calendar part: each export ends,
// python3-icalendar (and Python's email for the mail) reads the calendar
// with the whole body in its descriptions, and no part file is left.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/run_command.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using LongCalendarTest = HostRunTest;

constexpr char kLine[] = "Καλημέρα κόσμε, Привет мир; 你好 مرحبا 🎉 line\n";
constexpr char kLinkText[] = "Σύνδεσμος 链接 🔗";
constexpr char kCell[] = "Ячейка 表格 خلية";

struct BodyCase {
  const char* name;
  std::string steps;        // appends to the chunk "all"
  std::string description;  // the plain description whole, or empty
  const char* contains;     // else a text it holds `count` times
  const char* html;         // markup the HTML description holds `count` times
  int count;
  std::size_t longer;       // the HTML description's least length
};

std::string Paragraph(std::size_t bytes) {
  std::string text;
  while (text.size() + sizeof kLine - 1 <= bytes) text += kLine;
  return text;
}

// A JSON text literal, line breaks escaped.
std::string JsonText(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '\n') out += "\\n";
    else if (c == '"' || c == '\\') out += std::string("\\") + c;
    else out += c;
  }
  return out + "\"";
}

std::string Repeated(int n, const std::string& step) {
  std::string steps;
  for (int i = 0; i < n; ++i) steps += step;
  return steps;
}

TEST_F(LongCalendarTest, EveryExportEndsWithTheWholeBody) {
  const std::string paragraph = Paragraph(1 << 20);
  const BodyCase cases[] = {
      {"paragraph", R"({"call": "all.AppendText", "args": [)" + JsonText(paragraph) + "]},", paragraph, nullptr,
       "</html>", 1, 1 << 20},
      {"links",
       Repeated(250, R"({"call": "all.AppendLink", "args": [")" + std::string(kLinkText) +
                         R"(", "https://example.org/πύλη"]}, {"call": "all.AppendText", "args": [" "]},)"),
       "", kLinkText, "<a ", 250, 65536},
      {"tables", Repeated(90, R"({"call": "all.AppendTable", "args": [1, 2, "", ")" + std::string(kCell) + R"(", "🎉"]},)"),
       "", kCell, "<table", 90, 65536},
  };
  std::string steps, expected = "[";
  for (const BodyCase& c : cases) {
    const std::string db = std::string(c.name) + ".rzd";
    steps += R"({"document": {"db": ")" + db + R"(", "create": true, "items": {"Form": "Appointment", "Subject": "Ημερίδα )" +
             c.name + R"("}}, "as": "doc"},
      {"create": "KeldoRTItem", "as": "item"},
      {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
      {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},)" +
             c.steps + R"({"call": "item.Save"},
      {"call": "item.ExportToICS", "args": [")" + c.name + R"(.ics", "", "", ""]},
      {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
      {"call": "item.ExportToMime", "args": [")" + c.name + R"(.eml", "", "", ""]},)";
    for (const char* kind : {".ics", ".eml"}) {
      if (expected.size() > 1) expected += ",";
      expected += R"({"file": ")" + std::string(c.name) + kind + R"(", "description": )" +
                  (c.description.empty() ? std::string("null") : JsonText(c.description)) + R"(, "contains": [)" +
                  (c.contains != nullptr ? JsonText(c.contains) : std::string()) + R"(], "html": )" + JsonText(c.html) +
                  R"(, "count": )" + std::to_string(c.count) + R"(, "longer": )" + std::to_string(c.longer) + "}";
    }
  }
  ASSERT_EQ(Run("long-calendar.json", R"({"steps": [)" + steps + R"({"print": ["exported"]}]})"), 0)
      << err_.str() << out_.str();
  const std::string casesPath = (dir_ / "cases.json").string();
  std::ofstream(casesPath, std::ios::binary) << expected << "]";
  std::string out;
  EXPECT_EQ(test_support::RunCommand("/usr/bin/python3 " VORTA_TESTS_DIR "/long_calendar_check.py " + casesPath + " " +
                                         (dir_ / "data").string(),
                                     &out),
            0)
      << out;
}

}  // namespace
}  // namespace vorta
