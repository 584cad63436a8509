// A script that builds a body of 10,000 mixed elements through the host
// (styled paragraphs, texts, links, tables whose rows are appended through
// ordinal "Table n" chunks), renders it and saves it; a second run reads it
// back. Every element's text comes back in order in the text read back, and
// the tables rendered through their ordinal chunks hold their rows. (The
// page of the whole body passes the 64 KB that GenerateHTML answers as a
// String: its run only has to finish.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using MixedElementsHostTest = HostRunTest;

constexpr int kElements = 10000;
constexpr int kTableEvery = 25;
const char* const kStyles[] = {"", "CENTER", "LEFTMARGIN=2", "KEEP_WITH_NEXT", "RIGHT;Above=1"};

// The element's steps; `marks` receives the texts it leaves, in order.
std::string ElementSteps(int i, int* tables, std::vector<std::string>* marks) {
  const std::string n = std::to_string(i);
  if (i % kTableEvery == kTableEvery - 1) {
    marks->push_back("a" + n + ";");
    marks->push_back("r" + n + ";");
    return "\n    {\"call\": \"all.AppendTable\", \"args\": [2, 3, \"\", \"a" + n + ";\", \"b" + n +
           ";\", \"c" + n + ";\"]},\n    {\"call\": \"item.DefineChunk\", \"args\": [\"Table " +
           std::to_string(++*tables) + "\"], \"as\": \"table\"},\n    {\"call\": \"table.AppendRow\", \"args\": [false, 1, \"r" +
           n + ";\", \"s" + n + ";\", \"u" + n + ";\"]},";
  }
  switch (i % 5) {
    case 0:
      return "\n    {\"call\": \"all.AppendParagraph\", \"args\": [\"" + std::string(kStyles[(i / 5) % 5]) + "\"]},";
    case 2:
      marks->push_back("l" + n + ";");
      return "\n    {\"call\": \"all.AppendLink\", \"args\": [\"l" + n + ";\", \"https://example.com/" + n + "\"]},";
    default:
      marks->push_back("t" + n + ";");
      return "\n    {\"call\": \"all.AppendText\", \"args\": [\"t" + n + ";\"" +
             (i % 3 == 0 ? ", \"Bold\"" : "") + "]},";
  }
}

// The first mark not found in `text` after the ones before it; empty when
// every mark is there in order.
std::string FirstMissing(const std::string& text, const std::vector<std::string>& marks) {
  std::size_t at = 0;
  for (const std::string& mark : marks) {
    const std::size_t found = text.find(mark, at);
    if (found == std::string::npos) return mark;
    at = found + mark.size();
  }
  return "";
}

TEST_F(MixedElementsHostTest, TenThousandMixedElementsRenderAndReadBackInOrder) {
  std::string script = R"js({"steps": [
    {"document": {"db": "mixed.rzd", "create": true, "items": {"Subject": "Mixed"}}, "as": "doc"},
    {"create": "KeldoRTItem", "as": "item"},
    {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
    {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},)js";
  std::vector<std::string> marks;
  int tables = 0;
  for (int i = 0; i < kElements; ++i) script += ElementSteps(i, &tables, &marks);
  script += R"js(
    {"call": "all.GenerateHTML", "args": ["", "HTML", ""], "as": "page"},)js";
  std::vector<std::string> tableMarks;
  for (int t = 1; t <= tables; t += 10) {
    const std::string n = std::to_string(t * kTableEvery - 1);
    tableMarks.push_back("a" + n + ";");
    tableMarks.push_back("r" + n + ";");
    script += "\n    {\"call\": \"item.DefineChunk\", \"args\": [\"Table " + std::to_string(t) +
              "\"], \"as\": \"table\"},\n    {\"call\": \"table.GenerateHTML\", \"args\": [\"\", \"HTML\", \"\"], "
              "\"as\": \"html\"},\n    {\"print\": [\"$html\"]},";
  }
  script += R"js(
    {"print": ["END HTML"]},
    {"call": "item.Save"},
    {"save": "doc", "as": "id"},
    {"print": ["Saved note", "$id"]}
  ]})js";
  ASSERT_EQ(Run("mixed.json", script), 0) << err_.str();
  const std::string out = out_.str();
  const std::size_t end = out.find("\nEND HTML");
  ASSERT_NE(end, std::string::npos);
  EXPECT_EQ(FirstMissing(out.substr(0, end), tableMarks), "");
  const std::string id = Printed("Saved note ");
  ASSERT_FALSE(id.empty()) << out;

  const std::string read = R"js({"steps": [
    {"document": {"db": "mixed.rzd", "note": )js" + id + R"js(}, "as": "doc"},
    {"create": "KeldoRTItem", "as": "item"},
    {"call": "item.ConnectBackend", "args": ["$doc", "Body", false]},
    {"call": "item.GetAsText", "args": [""], "as": "text"},
    {"print": ["$text"]}
  ]})js";
  ASSERT_EQ(Run("read.json", read), 0) << err_.str();
  EXPECT_EQ(FirstMissing(out_.str(), marks), "");
}

}  // namespace
}  // namespace vorta
