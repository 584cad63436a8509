// A view's rows as HTML: golden rows for colours, responses, icons,
// categories and skipped documents; memory output within its capacity; and
// the rows of several views in a page that html5lib parses strictly.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "collection/core/design/view_rows_html.h"
#include "platform/os/os_file.h"
#include "platform/store/base/bytes.h"
#include "platform/text/xlate.h"
#include "platform/time/timedate.h"
#include "richtext/records/para/unid_text.h"
#include "tests/collection/view_fixture.h"
#include "tests/support/run_command.h"

namespace vorta::testing {
namespace {

// Width 10 is 40 in the list, 0.22in; font 9pt; palette colour 0 is black.
constexpr const char* kCell = "style=\"width: 0.22in;font-size:9pt;color:rgb(0,0,0);\"";

class CollectionViewRows : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    collection_ = NewCollection();
  }
  void TearDown() override {
    CloseViewCursor(&cursor_);
    ViewTest::TearDown();
  }
  std::string UnidText(const Unid& u) {
    char text[kUnidTextSize];
    return FormatUnid(&u, text);
  }
  Unid DocWith(const std::vector<std::pair<std::string, std::string>>& texts, double icon = -1,
               const Unid* parent = nullptr) {
    NoteHandle note = 0;
    EXPECT_EQ(NoteCreate(db_, &note), 0);
    for (const auto& [name, value] : texts) ItemSetText(note, name, value);
    if (icon >= 0) ItemSetNumber(note, "Icon", icon);
    if (parent != nullptr) {
      std::uint8_t v[2 + 16] = {1, 0};
      for (int w = 0; w < 4; ++w) store::PutU32(v + 2 + 4 * w, parent->w[w]);
      EXPECT_EQ(ItemAppend(note, item_flag::kSummary, "$REF", 4, item_type::kNoteRefs, v, sizeof v), 0);
    }
    return Saved(note).unid;
  }
  // The rows in memory (`capacity` bytes of room).
  std::string Memory(const char* view, const char* key = nullptr, const char* outDir = nullptr,
                     std::uint32_t capacity = 1 << 20, Status expected = 0) {
    list_ = Read(view);
    EXPECT_NE(list_, nullptr) << view;
    std::vector<char> buffer(capacity + 16, 'x');
    char* at = buffer.data();
    EXPECT_EQ(RenderViewAsHtml(collection_, &cursor_, db_, view, key,
                               {.info = &info_, .columns = list_, .emptyText = "No documents"},
                               {.directory = outDir, .memory = &at, .capacity = capacity}),
              expected);
    EXPECT_LE(at - buffer.data(), static_cast<std::ptrdiff_t>(capacity) - 1);
    EXPECT_EQ(buffer[capacity], 'x');  // nothing past the capacity
    CloseViewCursor(&cursor_);
    return std::string(buffer.data(), at);
  }
  std::string File(const char* view, const char* key = nullptr, const char* outDir = nullptr) {
    list_ = Read(view);
    EXPECT_NE(list_, nullptr) << view;
    const std::string path = dir_ + "/rows.html";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    EXPECT_EQ(RenderViewAsHtml(collection_, &cursor_, db_, view, key,
                               {.info = &info_, .columns = list_, .emptyText = "No documents", .linkExtension = "htm"},
                               {.file = f, .directory = outDir}),
              0);
    std::fclose(f);
    CloseViewCursor(&cursor_);
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static int Count(const std::string& text, const std::string& piece) {
    int n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
  }

  KeldoCollection* collection_ = nullptr;
  ViewCursor cursor_;
  ViewColumn* list_ = nullptr;
};

TEST_F(CollectionViewRows, AlternatingColoursStartWithTheAlternate) {
  const Unid a = DocWith({{"Subject", "a<b"}});
  const Unid b = DocWith({{"Subject", "b"}});
  ViewDesign design = Design("Alt", {{"Subject", "Subject", "", view_column1::kSorted}});
  design.table.tableFlags = kViewAlternateRows;
  design.table2.background = 1;
  design.table2.alternate = 2;  // red in the palette
  Write(design);
  EXPECT_EQ(Memory("Alt"),
            "<tr bgcolor=\"#ff0000\"><td id=\"r1_c1_wc1\" " + std::string(kCell) + "><a href=\"" + UnidText(a) +
                ".html\">a&lt;b</a></td></tr>"
                "<tr bgcolor=\"#ffffff\"><td id=\"r2_c1_wc1\" " + kCell + "><a href=\"" + UnidText(b) +
                ".html\">b</a></td></tr>");
  // An RGB colour of the third format wins over the palette.
  design.title = "Rgb";
  design.table3.alternate = ViewColor{1, 0x12, 0x34, 0x56, 0};
  Write(design);
  EXPECT_EQ(Count(Memory("Rgb"), "<tr bgcolor=\"#123456\">"), 1);
  // Without the flag every row has the background colour.
  design.title = "Plain";
  design.table.tableFlags = 0;
  Write(design);
  EXPECT_EQ(Count(Memory("Plain"), "<tr bgcolor=\"#ffffff\">"), 2);
}

TEST_F(CollectionViewRows, ResponsesSpanTheRestOfTheRow) {
  const Unid parent = DocWith({{"Subject", "top"}, {"Form", "Memo"}});
  const Unid reply = DocWith({{"Subject", "re"}, {"Form", "Reply"}}, -1, &parent);
  ViewDesign thread = Design("Thread", {{"Subject", "Subject", "", view_column1::kSorted}, {"", "$2", "Subject", view_column1::kResponse}, {"Form", "Form", ""}});
  thread.table2.background = 1;  // white
  Write(thread);
  const std::string rows = Memory("Thread");
  const std::string top = "<tr bgcolor=\"#ffffff\"><td id=\"r1_c1_wc1\" " + std::string(kCell) + "><a href=\"" +
                          UnidText(parent) + ".html\">top</a></td><td id=\"r1_c3_wc3\" " + kCell + " colspan=2>Memo</td></tr>";
  const std::string response = "<tr bgcolor=\"#ffffff\"><td id=\"r2_c1_wc1\" " + std::string(kCell) +
                               "></td><td id=\"r2_c2_wc2\" " + kCell + " colspan=2>&nbsp;&nbsp;&nbsp;<a href=\"" +
                               UnidText(reply) + ".html\">re</a></td></tr>";
  EXPECT_EQ(rows, top + response);
}

TEST_F(CollectionViewRows, IconsAndTheirFiles) {
  const Unid nine = DocWith({{"Subject", "a"}}, 9999);
  DocWith({{"Subject", "b"}}, 0);
  Write(Design("Icons", {{"Subject", "Subject", "", view_column1::kSorted}, {"", "Icon", "", view_column1::kIcon}}));
  const std::string rows = Memory("Icons");
  EXPECT_EQ(Count(rows, "<img src=\"icons/vwicn1000.gif\" border=\"0\">"), 1);
  EXPECT_EQ(Count(rows, ">&nbsp;</td>"), 1);
  // To a file, the icon is copied from the server's folder next to the documents.
  const std::string server = dir_ + "/zuzudu/icons";
  const std::string out = dir_ + "/out/";
  ASSERT_EQ(OsMakeDirectory(dir_ + "/zuzudu"), 0);
  ASSERT_EQ(OsMakeDirectory(server), 0);
  ASSERT_EQ(OsMakeDirectory(dir_ + "/out"), 0);
  const std::string gif = "GIF89a";
  ASSERT_EQ(OsWriteFile(server + "/vwicn1000.gif", std::span(reinterpret_cast<const std::uint8_t*>(gif.data()), gif.size())), 0);
  ASSERT_EQ(OsWriteFile(out + UnidText(nine) + ".htm", {}), 0);
  const std::string written = File("Icons", nullptr, out.c_str());
  EXPECT_EQ(Count(written, "<tr"), 1);  // the document without a file is skipped
  EXPECT_EQ(Count(written, "href=\"" + UnidText(nine) + ".htm\""), 1);
  EXPECT_TRUE(OsFileExists(out + "icons/vwicn1000.gif"));
}

TEST_F(CollectionViewRows, DocumentsWithoutAnExportedFileAreSkipped) {
  const Unid kept = DocWith({{"Subject", "kept"}});
  DocWith({{"Subject", "left"}});
  Write(Design("Skip", {{"Subject", "Subject", "", view_column1::kSorted}}));
  const std::string out = dir_ + "/files/";
  ASSERT_EQ(OsMakeDirectory(dir_ + "/files"), 0);
  ASSERT_EQ(OsWriteFile(out + UnidText(kept) + ".html", {}), 0);
  const std::string rows = Memory("Skip", nullptr, out.c_str());
  EXPECT_EQ(Count(rows, "<tr"), 1);
  EXPECT_NE(rows.find(">kept<"), std::string::npos);
  // Nothing exported at all: the empty text.
  EXPECT_EQ(Memory("Skip", nullptr, (dir_ + "/none/").c_str()),
            "<tr><td width='100%'><i>No documents</i></td></tr>");
}

TEST_F(CollectionViewRows, NumbersTimesAndListsByTheirColumnFormats) {
  NoteHandle note = 0;
  ASSERT_EQ(NoteCreate(db_, &note), 0);
  ItemSetText(note, "Subject", "a");
  ItemSetNumber(note, "Total", 1234.5);
  TimeDate when;
  ASSERT_EQ(TimeFromText("03/02/2024", &when), 0);
  ItemSetTime(note, "When", when);
  ItemAppendTextEntry(note, "Tags", "red");
  ItemAppendTextEntry(note, "Tags", "b&w");
  Saved(note);
  ViewDesign design = Design("Kinds", {{"Subject", "Subject", "", view_column1::kSorted}, {"Total", "Total", ""},
                                       {"When", "When", ""}, {"Tags", "Tags", ""}});
  design.columns[1].format.numberFormat[0] = 2;  // two decimals, fixed
  design.columns[1].format.numberFormat[1] = 1;
  design.columns[2].format.timeFormat[0] = 4;  // DD/MM/YYYY, the date alone
  design.columns[2].format.timeFormat[3] = 0;
  Write(design);
  const std::string rows = Memory("Kinds");
  EXPECT_NE(rows.find(">1234.50</td>"), std::string::npos) << rows;
  EXPECT_NE(rows.find(">03/02/2024</td>"), std::string::npos) << rows;
  EXPECT_NE(rows.find(">red;b&amp;w</td>"), std::string::npos) << rows;
}

// A control character has no place in HTML, raw or as a reference: a
// blank stands for it, never a question mark.
TEST_F(CollectionViewRows, ControlCharactersAreBlanks) {
  NoteHandle note = 0;
  ASSERT_EQ(NoteCreate(db_, &note), 0);
  ItemSetText(note, "Subject", ToPlatform("a\x01" "b\x1f" "c Gr\u00fc\u00dfe"));
  Saved(note);
  Write(Design("Controls", {{"Subject", "Subject", "", view_column1::kSorted}}));
  const std::string rows = Memory("Controls");
  EXPECT_NE(rows.find(">a b c Gr&#252;&#223;e</a>"), std::string::npos) << rows;
  EXPECT_EQ(rows.find('?'), std::string::npos) << rows;
}

TEST_F(CollectionViewRows, MemoryOutputStopsAfter32000Bytes) {
  for (int i = 0; i < 300; ++i) DocWith({{"Subject", "document " + std::to_string(1000 + i)}});
  Write(Design("Long", {{"Subject", "Subject", "", view_column1::kSorted}}));
  const std::string rows = Memory("Long");
  const std::string file = File("Long");
  EXPECT_GT(rows.size(), kViewRowsMemoryStop);
  EXPECT_LT(rows.size(), file.size());
  EXPECT_EQ(rows.substr(rows.size() - 5), "</tr>");
  // The row that passed the stop is the last one.
  const std::size_t lastRow = rows.rfind("<tr");
  EXPECT_LE(lastRow, kViewRowsMemoryStop);
  EXPECT_EQ(Count(file, "<tr"), 300);
}

class CollectionViewCategories : public CollectionViewRows {
 protected:
  void SetUp() override {
    CollectionViewRows::SetUp();
    for (const char* cat : {"x", "y", "z"})
      for (int i = 0; i < 3; ++i) DocWith({{"Cat", cat}, {"Subject", std::string(cat) + std::to_string(i)}});
    Write(Design("Cats", {{"", "Cat", "", view_column1::kSorted | view_column1::kCategorized}, {"Subject", "Subject", "", view_column1::kSorted}}));
  }
};

TEST_F(CollectionViewCategories, CategoryRowsAndKeys) {
  const std::string whole = Memory("Cats");
  EXPECT_EQ(Count(whole, "<tr"), 12);
  const std::size_t yRow = whole.find("_c1_wc1\" " + std::string(kCell) + ">y</td><td id=\"r");
  ASSERT_NE(yRow, std::string::npos) << whole;
  EXPECT_EQ(whole.find("_c2_wc2\" " + std::string(kCell) + "></td></tr>", yRow), whole.find("_c2_wc2", yRow)) << whole;
  // A key that matches nothing writes the whole view.
  EXPECT_EQ(Memory("Cats", "nothing"), whole);
  // In memory a key starts at its category and ends at its end.
  const std::string y = Memory("Cats", "y");
  EXPECT_EQ(Count(y, "<tr"), 4);
  const std::size_t from = whole.rfind("<tr", whole.find(">y<"));
  const std::size_t to = whole.rfind("<tr", whole.find(">z<"));
  // The rows are those of the whole view; their ids count their own rows.
  const std::regex rowIds("id=\"r[0-9]+_");
  EXPECT_EQ(std::regex_replace(y, rowIds, "id=\""), std::regex_replace(whole.substr(from, to - from), rowIds, "id=\""));
  // To a file it goes on to the view's end.
  const std::string file = File("Cats", "y");
  EXPECT_EQ(Count(file, "<tr"), 8);
  EXPECT_NE(file.find(">z2<"), std::string::npos);
}

TEST_F(CollectionViewCategories, MemoryOutputStaysInsideItsCapacity) {
  const std::string whole = Memory("Cats");
  for (std::uint32_t capacity : {1u, 2u, 100u, 400u, static_cast<std::uint32_t>(whole.size()),
                                 static_cast<std::uint32_t>(whole.size() + 1)}) {
    const std::string rows = Memory("Cats", nullptr, nullptr, capacity);
    ASSERT_LT(rows.size(), capacity);
    EXPECT_EQ(whole.compare(0, rows.size(), rows), 0) << capacity;  // whole rows, in order
    EXPECT_TRUE(rows.empty() || rows.substr(rows.size() - 5) == "</tr>");
  }
  EXPECT_EQ(Memory("Cats", nullptr, nullptr, static_cast<std::uint32_t>(whole.size() + 1)), whole);
}

TEST_F(CollectionViewCategories, MissingArgumentsAndViews) {
  list_ = Read("Cats");
  char buffer[64];
  char* at = buffer;
  EXPECT_EQ(RenderViewAsHtml(nullptr, &cursor_, db_, "Cats", nullptr,
                             {.info = &info_, .columns = list_, .emptyText = ""},
                             {.memory = &at, .capacity = sizeof buffer}),
            lib::kInvalid);
  EXPECT_EQ(RenderViewAsHtml(collection_, nullptr, db_, "Cats", nullptr,
                             {.info = &info_, .columns = list_, .emptyText = ""},
                             {.memory = &at, .capacity = sizeof buffer}),
            lib::kInvalid);
  EXPECT_EQ(RenderViewAsHtml(collection_, &cursor_, db_, "", nullptr,
                             {.info = &info_, .columns = list_, .emptyText = ""},
                             {.memory = &at, .capacity = sizeof buffer}),
            lib::kInvalid);
  EXPECT_EQ(RenderViewAsHtml(collection_, &cursor_, db_, "Cats", nullptr,
                             {.info = &info_, .columns = list_, .emptyText = ""}, {}),
            lib::kInvalid);
  EXPECT_NE(RenderViewAsHtml(collection_, &cursor_, db_, "Nope", nullptr,
                             {.info = &info_, .columns = list_, .emptyText = ""},
                             {.memory = &at, .capacity = sizeof buffer}),
            0);
  EXPECT_EQ(at, buffer);
}

TEST_F(CollectionViewCategories, RowsParseStrictlyInAPage) {
  const Unid parent = DocWith({{"Cat", "w"}, {"Subject", "top & more"}});
  DocWith({{"Cat", "w"}, {"Subject", "re"}}, -1, &parent);
  Write(Design("Mixed", {{"", "Cat", "", view_column1::kSorted | view_column1::kCategorized},
                         {"", "$2", "Subject", view_column1::kResponse},
                         {"Subject", "Subject", "", view_column1::kSorted, 1, 0, "", 3, 0x03},
                         {"", "Icon", "", view_column1::kIcon, 3}}));
  std::string page = "<!DOCTYPE html><html><head><title>rows</title></head><body>";
  for (const char* view : {"Cats", "Mixed"}) page += "<table>" + Memory(view) + "</table>";
  page += "<table>" + Memory("Cats", nullptr, (dir_ + "/none/").c_str()) + "</table></body></html>";
  const std::string path = dir_ + "/page.html";
  std::ofstream(path) << page;
  std::string out;
  const int rc = test_support::RunCommand(
      "/usr/bin/python3 -c \"import sys, html5lib; "
      "html5lib.HTMLParser(strict=True).parse(open(sys.argv[1], 'rb').read())\" " + path,
      &out);
  EXPECT_EQ(rc, 0) << out << page;
}

}  // namespace
}  // namespace vorta::testing
