// A table of awkward values (quotes, commas, semicolons, CR LF, LF and CR,
// tabs and control characters, markup, number lists, a very long value,
// 1e300, -0 and a stored infinity, an item named "a,b", a rich-text field,
// text beyond ASCII) exported through the host to CSV, JSON, XML and RSS;
// data_readers_check.py reads each file with the format's own reader and
// compares every value, as put in or as the format's escaping has it. A
// number out of range is refused where it comes in.
#include <gtest/gtest.h>
#include <cjson/cJSON.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "tests/support/run_command.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

struct Row {
  std::string subject;
  double num;
  std::vector<std::string> tags;
  bool plain;  // no markup, line end or control character: a feed title as it is
};

std::string LongValue() {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "long, \"value\" ";
  return text;
}

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {"quotes \"q\", commas, and; semicolons", 2.5, {"one", "two; three", "fo,ur"}, true},
      {"crlf\r\nlf\ncr\rend", -0.0, {"x"}, false},
      {"tab\there ctl\x01 and\x0b vt", 1e300, {"a", "b"}, false},
      {"<b>markup</b> & <i>it</i>", 0.125, {"<x>", "&"}, false},
      {"Gr\u00fc\u00dfe \u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac \u0420\u0443\u0441\u0441\u043a\u0438\u0439 "
       "\u4e2d\u6587 \u0627\u0644\u0639\u0631\u0628\u064a\u0629 \U0001F600",
       -3, {"\u4e2d\u6587", "\U0001F600"}, true},
      {LongValue(), 7, {"long"}, false},
      // Line ends inside the entries of a list.
      {"list line ends", 3, {"one\r\ntwo", "cr\rthree", "lf\nfour"}, true},
  };
  return rows;
}

constexpr char kBody[] = "Rich \"text\" Gr\u00fc\u00dfe";
constexpr char kAb[] = "ab, value";
const std::vector<double> kNums = {1.5, -2, 1e300};

std::string Quoted(const std::string& text) {
  cJSON* s = cJSON_CreateString(text.c_str());
  char* printed = cJSON_PrintUnformatted(s);
  std::string out = printed;
  cJSON_free(printed);
  cJSON_Delete(s);
  return out;
}

std::string Steps(const std::vector<std::string>& steps) {
  std::string text = "[";
  for (const std::string& s : steps) text += (text.size() > 1 ? ",\n" : "") + s;
  return text + "]";
}

// The documents, each with its rich-text Body; their note ids are printed.
std::string MakeDocuments() {
  std::vector<std::string> steps;
  for (std::size_t i = 0; i < Rows().size(); ++i) {
    const Row& r = Rows()[i];
    const std::string d = "d" + std::to_string(i);
    std::string tags;
    for (const std::string& t : r.tags) tags += (tags.empty() ? "" : ",") + Quoted(t);
    char num[64];
    std::snprintf(num, sizeof num, "%.17g", r.num);
    steps.push_back("{\"document\": {\"db\": \"readers.rzd\", \"create\": true, \"items\": {\"Form\": \"Row\", \"Subject\": " +
                    Quoted(r.subject) + ", \"Num\": " + num + ", \"Tags\": [" + tags + "], \"a,b\": " + Quoted(kAb) +
                    "}}, \"as\": \"" + d + "\"}");
    steps.push_back("{\"create\": \"KeldoRTItem\", \"as\": \"i" + d + "\"}");
    steps.push_back("{\"call\": \"i" + d + ".ConnectBackend\", \"args\": [\"$" + d + "\", \"Body\", true]}");
    steps.push_back("{\"call\": \"i" + d + ".DefineChunk\", \"args\": [\"Everything\"], \"as\": \"c" + d + "\"}");
    steps.push_back("{\"call\": \"c" + d + ".AppendText\", \"args\": [" + Quoted(kBody) + "]}");
    steps.push_back("{\"call\": \"i" + d + ".Save\"}");
    steps.push_back("{\"save\": \"" + d + "\", \"as\": \"id" + d + "\"}");
    steps.push_back("{\"print\": [\"ID\", \"$id" + d + "\"]}");
  }
  return Steps(steps);
}

std::string Export() {
  return Steps({
      "{\"create\": \"KeldoCollection\", \"as\": \"c\"}",
      "{\"call\": \"c.AddByFormula\", \"args\": [\"\", \"readers.rzd\", \"SELECT Form = \\\"Row\\\"\"], \"as\": \"n\"}",
      "{\"print\": [\"Added:\", \"$n\"]}",
      "{\"call\": \"c.ExportToCSV\", \"args\": [\"r.csv\", \"Subject,Num,Tags,Nums,Body{H}\", \"Charset=UTF-8 FieldTitles=Yes\"]}",
      "{\"call\": \"c.ExportToCSV\", \"args\": [\"all.csv\", \"*\", \"Charset=UTF-8 FieldTitles=Yes RichTextFields=No\"]}",
      "{\"call\": \"c.ExportToJSON\", \"args\": [\"r.json\", \"Subject,Num,Tags,Nums,Inf,Body\", \"\"]}",
      "{\"call\": \"c.ExportToXML\", \"args\": [\"r.xml\", \"Subject,Num,Tags\", \"\"]}",
      "{\"call\": \"c.ExportToXML\", \"args\": [\"rss.xml\", \"Subject=title,@Created=pubDate,Tags=category\", "
      "\"XMLFormat=RSS\"]}",
  });
}

// What the checker compares with: the table as JSON.
std::string Values() {
  std::string docs;
  for (std::size_t i = 0; i < Rows().size(); ++i) {
    const Row& r = Rows()[i];
    std::string tags;
    for (const std::string& t : r.tags) tags += (tags.empty() ? "" : ",") + Quoted(t);
    char num[64];
    // "-0" would read back as the integer 0.
    std::snprintf(num, sizeof num, std::signbit(r.num) && r.num == 0 ? "-0.0" : "%.17g", r.num);
    docs += (docs.empty() ? "" : ",") + std::string("{\"Subject\": ") + Quoted(r.subject) + ", \"Num\": " + num +
            ", \"Tags\": [" + tags + "], \"plain\": " + (r.plain ? "true" : "false");
    if (i == 0) docs += ", \"Nums\": [1.5, -2, 1e300], \"Inf\": true";
    docs += "}";
  }
  return "{\"docs\": [" + docs + "], \"body\": " + Quoted(kBody) + ", \"ab\": " + Quoted(kAb) + "}";
}

// A number list and an infinity stored as earlier data may hold them; the
// host's documents take texts, numbers and text lists only.
void StoreNumbers(const std::string& idText) {
  DbHandle db = 0;
  ASSERT_EQ(DbOpen("readers.rzd", &db), 0);
  NoteHandle note = 0;
  ASSERT_EQ(NoteOpen(db, static_cast<NoteId>(std::stoul(idText)), 0, &note), 0);
  std::vector<unsigned char> list(4 + 8 * kNums.size(), 0);
  list[0] = static_cast<unsigned char>(kNums.size());
  for (std::size_t i = 0; i < kNums.size(); ++i) std::memcpy(list.data() + 4 + 8 * i, &kNums[i], 8);
  EXPECT_EQ(ItemAppend(note, item_flag::kSummary, "Nums", 4, item_type::kNumberRange, list.data(),
                       static_cast<std::uint32_t>(list.size())),
            0);
  EXPECT_EQ(ItemSetNumber(note, "Inf", std::numeric_limits<double>::infinity()), 0);
  EXPECT_EQ(NoteUpdate(note, 0), 0);
  NoteClose(note);
  DbClose(db);
}

using DataReadersTest = HostRunTest;

TEST_F(DataReadersTest, EveryValueComesBackThroughEachFormatsReader) {
  ASSERT_EQ(Run("documents.json", MakeDocuments()), 0) << err_.str() << out_.str();
  StoreNumbers(Printed("ID "));
  ASSERT_EQ(Run("export.json", Export()), 0) << err_.str() << out_.str();
  EXPECT_EQ(Printed("Added: "), std::to_string(Rows().size())) << out_.str();
  const std::filesystem::path values = dir_ / "values.json";
  std::ofstream(values) << Values();
  std::string out;
  EXPECT_EQ(test_support::RunCommand(std::string("/usr/bin/python3 ") + VORTA_READERS_CHECK + " '" +
                                         (dir_ / "data").string() + "' '" + values.string() + "'",
                                     &out),
            0)
      << out;
}

// Control characters in a view's name and in its values reach its HTML
// table as blanks: html5lib's strict parse and the Nu checker take the
// page, and each text reads back with its blanks.
constexpr char kViewCheck[] = R"PY(
import re, sys, json, html5lib
data = open(sys.argv[1], 'rb').read()
faults = ['control byte %#x' % b for b in sorted(set(data)) if (b < 0x20 and b not in (9, 10, 13)) or b == 0x7f]
# The legacy document type read as HTML5's, for html5lib and for Nu (the copy).
data = re.sub(rb'^<!DOCTYPE html PUBLIC "-//W3C//DTD HTML 4\.01 Transitional//EN">', b'<!DOCTYPE html>', data)
open(sys.argv[3], 'wb').write(data)
text = ''.join(html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(data).itertext())
faults += ['missing %r in %r' % (w, text) for w in json.loads(sys.argv[2]) if w not in text]
print('\n'.join(faults), end='')
sys.exit(1 if faults else 0)
)PY";

// The page `name` of the data folder read by html5lib strictly, holding
// each of `wanted` (a JSON list); answers the copy that the Nu checker
// reads.
std::string ReadViewPage(const std::filesystem::path& dir, const std::string& name, const std::string& wanted) {
  const std::string page = (dir / "data" / name).string();
  const std::string script = (dir / "view_check.py").string();
  std::ofstream(script, std::ios::binary) << kViewCheck;
  std::string out;
  const std::string copy = (dir / ("html5-" + name)).string();
  EXPECT_EQ(test_support::RunCommand("/usr/bin/python3 '" + script + "' '" + page + "' '" + wanted + "' '" + copy + "'",
                                     &out),
            0)
      << out;
  return copy;
}

TEST_F(DataReadersTest, AViewTableHoldsNoControlCharacter) {
  const std::string view = "View\x07 one", subject = "bell\x07 Ελλάδα esc\x1b", note = "ff\x0c us\x1f 中文";
  ASSERT_EQ(Run("view.json", Steps({
                    "{\"document\": {\"db\": \"v.rzd\", \"create\": true, \"items\": {\"Form\": \"Memo\", \"Subject\": " +
                        Quoted(subject) + ", \"Note\": " + Quoted(note) + "}}, \"as\": \"d\"}",
                    "{\"save\": \"d\"}",
                    "{\"create\": \"KeldoCollection\", \"as\": \"c\"}",
                    "{\"call\": \"c.AddByFormula\", \"args\": [\"\", \"v.rzd\", \"SELECT @All\"]}",
                    "{\"create\": \"KeldoSession\", \"as\": \"s\"}",
                    "{\"call\": \"s.AddViewWithJSON\", \"args\": [\"\", \"v.rzd\", " + Quoted(view) + ", \"INLINE\", " +
                        Quoted("{\"Subject\": \"\", \"Note\": \"\"}") + ", \"Form='Memo' Key=Subject\"]}",
                    "{\"call\": \"c.ExportAsView\", \"args\": [\"view.html\", \"HTML\", " + Quoted(view) +
                        ", \"\", \"FieldTitles=Yes\"]}",
                })),
            0)
      << err_.str() << out_.str();
  const std::string copy =
      ReadViewPage(dir_, "view.html", "[\"View  one\", \"bell  Ελλάδα esc \", \"ff  us  中文\"]");
  std::string out;
  EXPECT_EQ(test_support::RunCommand(test_support::NuCheckCommand(VORTA_VNU_JAR, {copy}), &out), 0) << out;
}

// A view table's rich-text cells hold each body as a fragment of the page,
// as the other data exports write it, with or without a view: a whole
// document in a cell (a second DOCTYPE, html and head) is no HTML page.
TEST_F(DataReadersTest, AViewTablesRichTextCellsAreFragmentsOfThePage) {
  const std::vector<std::pair<std::string, std::string>> docs = {
      {"Ελληνικά Русский", "Καλημέρα κόσμε, Привет мир"},
      {"中文 العربية", "你好世界 مرحبا بالعالم \U0001F600"},
  };
  std::vector<std::string> steps;
  std::string subjects, bodies;
  for (std::size_t i = 0; i < docs.size(); ++i) {
    const std::string d = "d" + std::to_string(i);
    steps.push_back("{\"document\": {\"db\": \"rt.rzd\", \"create\": true, \"items\": {\"Form\": \"Memo\", "
                    "\"Subject\": " + Quoted(docs[i].first) + "}}, \"as\": \"" + d + "\"}");
    steps.push_back("{\"create\": \"KeldoRTItem\", \"as\": \"i" + d + "\"}");
    steps.push_back("{\"call\": \"i" + d + ".ConnectBackend\", \"args\": [\"$" + d + "\", \"Body\", true]}");
    steps.push_back("{\"call\": \"i" + d + ".DefineChunk\", \"args\": [\"Everything\"], \"as\": \"c" + d + "\"}");
    steps.push_back("{\"call\": \"c" + d + ".AppendText\", \"args\": [" + Quoted(docs[i].second) + "]}");
    steps.push_back("{\"call\": \"i" + d + ".Save\"}");
    steps.push_back("{\"save\": \"" + d + "\"}");
    subjects += (subjects.empty() ? "" : ", ") + Quoted(docs[i].first);
    bodies += ", " + Quoted(docs[i].second);
  }
  steps.push_back("{\"create\": \"KeldoCollection\", \"as\": \"c\"}");
  steps.push_back("{\"call\": \"c.AddByFormula\", \"args\": [\"\", \"rt.rzd\", \"SELECT @All\"]}");
  steps.push_back("{\"create\": \"KeldoSession\", \"as\": \"s\"}");
  steps.push_back("{\"call\": \"s.AddViewWithJSON\", \"args\": [\"\", \"rt.rzd\", \"Βιβλία\", \"INLINE\", " +
                  Quoted("{\"Subject\": \"\", \"Body\": \"\"}") + ", \"Form='Memo' Key=Subject\"]}");
  struct Case {
    const char* page;
    const char* view;
    const char* items;
    const char* options;
    bool bodies;  // the rows come from the items (a view renders its summary values only)
  };
  const std::vector<Case> cases = {
      {"noview.html", "", "Subject,Body", "FieldTitles=Yes", true},
      {"items.html", "Βιβλία", "", "FieldTitles=Yes ExportViewAsItems=Yes", true},
      {"view.html", "Βιβλία", "", "FieldTitles=Yes", false},
  };
  for (const Case& c : cases)
    steps.push_back("{\"call\": \"c.ExportAsView\", \"args\": [" + Quoted(c.page) + ", \"HTML\", " + Quoted(c.view) +
                    ", " + Quoted(c.items) + ", " + Quoted(c.options) + "]}");
  ASSERT_EQ(Run("richview.json", Steps(steps)), 0) << err_.str() << out_.str();
  std::vector<std::string> copies;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    copies.push_back(ReadViewPage(dir_, c.page, "[" + subjects + (c.bodies ? bodies : "") + "]"));
  }
  std::string out;
  EXPECT_EQ(test_support::RunCommand(test_support::NuCheckCommand(VORTA_VNU_JAR, copies), &out), 0) << out;
}

TEST_F(DataReadersTest, NumbersOutOfRangeAreRefusedWhereTheyComeIn) {
  ASSERT_EQ(Run("numbers.json", Steps({
                    "{\"document\": {\"db\": \"n.rzd\", \"create\": true, \"items\": {\"Subject\": \"s\"}}, \"as\": \"d\"}",
                    "{\"save\": \"d\", \"as\": \"id\"}",
                    "{\"create\": \"KeldoSession\", \"as\": \"s\"}",
                    "{\"call\": \"s.AddDocsWithJSON\", \"args\": [\"\", \"n.rzd\", \"INLINE\", "
                    "\"[{\\\"Subject\\\": \\\"big\\\", \\\"Deep\\\": {\\\"Num\\\": [1, -1e400]}}]\", \"\"], "
                    "\"as\": \"added\", \"error\": 20017}",
                    "{\"call\": \"s.JSONScript\", \"args\": [\"\", \"n.rzd\", \"$id\", "
                    "\"{\\\"jsonrpc\\\":\\\"2.0\\\",\\\"id\\\":1,\\\"method\\\":\\\"rtc.AppendTabs\\\",\\\"params\\\":[1e400]}\", "
                    "true], \"as\": \"reply\"}",
                    "{\"print\": [\"Reply:\", \"$reply\"]}",
                    "{\"create\": \"KeldoCollection\", \"as\": \"c\"}",
                    "{\"call\": \"c.AddByFormula\", \"args\": [\"\", \"n.rzd\", \"SELECT @All\"], \"as\": \"n\"}",
                    "{\"print\": [\"Documents:\", \"$n\"]}",
                })),
            0)
      << err_.str() << out_.str();
  // The error names the member; nothing of the text was stored.
  EXPECT_NE(out_.str().find("expected error 20017: VORTA: Argument invalid in method: 'Num': Number out of range"),
            std::string::npos)
      << out_.str();
  EXPECT_EQ(Printed("Documents: "), "1");
  EXPECT_NE(Printed("Reply: ").find("\"code\": -32602"), std::string::npos) << out_.str();
}

}  // namespace
}  // namespace vorta
