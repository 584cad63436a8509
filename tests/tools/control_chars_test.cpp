// A script's text with every C0 control but NUL, DEL and a C1 control, in
// an appointment's Subject, Location and Body (text, a link's text, a table
// cell with an emoji whose platform form holds the byte of "="), exported
// through the document's HTML, XHTML, EPUB, mail and iCalendar exports and
// the collection's HTML, EPUB and XML exports: each file is read back by
// its own reader (html5lib strict, xmllint --nonet, epubcheck,
// python3-icalendar, Python's email), which refuses a control that markup
// cannot carry, and the letters around the controls come back.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/run_command.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

constexpr char kWords[] = "Ελληνικά Русский 中文 العربية 🎉";

// Every control as a JSON escape: U+0001-U+001F, DEL and NEL.
std::string Controls() {
  std::string text;
  char escape[8];
  for (int c = 1; c < 0x20; ++c) {
    std::snprintf(escape, sizeof escape, "\\u%04x", c);
    text += escape;
  }
  return text + "\\u007f\\u0085";
}

using ControlCharsTest = HostRunTest;

TEST_F(ControlCharsTest, EveryOutputKeepsItsReaderAndTheLetters) {
  const std::string words = kWords, controls = Controls();
  const std::string text = "«" + controls + "» " + words;
  std::string steps = R"({"steps": [
    {"document": {"db": "c0.rzd", "create": true, "items": {"Form": "Appointment", "Subject": "Θέμα )" + controls +
                      R"( 🎉", "Location": "Αίθουσα )" + controls + R"("}}, "as": "doc"},
    {"create": "KeldoRTItem", "as": "item"},
    {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
    {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
    {"call": "all.AppendText", "args": [")" + text + R"("]},
    {"call": "all.AppendParagraph", "args": [""]},
    {"call": "all.AppendLink", "args": ["Σύνδεσμος )" + controls + R"(", "https://example.org/πύλη"]},
    {"call": "all.AppendTable", "args": [1, 2, "", "Ячейка", "表格 )" + controls + R"( 😀"]},
    {"call": "item.Save"},
    {"save": "doc"},)";
  const char* const exports[][2] = {
      {"ExportToHTML", R"("c0.html", "HTML", "")"}, {"ExportToHTML", R"("c0.xhtml", "XHTML", "")"},
      {"ExportToEPub", R"("c0.epub", "", "", "")"}, {"ExportToMime", R"("c0.eml", "", "", "")"},
      {"ExportToICS", R"("c0.ics", "", "", "")"},
  };
  for (const auto& e : exports)
    steps += R"({"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
      {"call": "item.)" + std::string(e[0]) + R"(", "args": [)" + e[1] + "]},";
  steps += R"({"create": "KeldoCollection", "as": "coll"},
    {"call": "coll.AddByFormula", "args": ["", "c0.rzd", "SELECT @All"]},
    {"call": "coll.ExportToHTML", "args": ["coll.html", "HTML", ""]},
    {"call": "coll.ExportToEPub", "args": ["coll.epub", "RenderWithForm='No'"]},
    {"call": "coll.ExportToXML", "args": ["coll.xml", "Subject,Location,Body", ""]},
    {"print": ["exported"]}]})";
  ASSERT_EQ(Run("c0.json", steps), 0) << err_.str() << out_.str();
  const std::filesystem::path data = dir_ / "data";
  std::string out;
  EXPECT_EQ(test_support::RunCommand("/usr/bin/python3 " VORTA_TESTS_DIR "/control_chars_check.py " + data.string(), &out),
            0)
      << out;
  for (const char* epub : {"c0.epub", "coll.epub"})
    EXPECT_EQ(test_support::RunCommand(test_support::EpubCheckCommand((data / epub).string()), &out), 0)
        << epub << "\n" << out;
}

}  // namespace
}  // namespace vorta
