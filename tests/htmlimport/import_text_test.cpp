// Pages of the parser's corpus that hold only text, blocks, inline markup,
// lists and tables, imported with AppendHTML: the item's text is the text
// html5lib reads from the page (white space and control characters left
// out, as the parser's own comparison does).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/base/memory.h"
#include "htmlimport/entries/import_entries.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/tree/cleaner_tables.h"
#include "htmlparse/tree/tag_dictionary.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/install/engine.h"
#include "richtext/records/chain/fonts/font_list.h"
#include "tests/htmlparse/corpus_support.h"
#include "tests/richtext/chunk/chunk_fixture.h"
#include "tests/support/cleaner_seams.h"
#include "tests/support/run_command.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Markup whose elements the import converts through handlers of their own
// (links, images, fields, frames), or leaves out.
bool OnlyTextAndBlocks(const std::string& page) {
  for (const char* tag : {"<a ", "<img", "imagedata", "<input", "<select", "<textarea", "<option", "<frameset",
                          "<object", "<applet", "<hr", "<form", "<title", "<script", "<style"})
    if (page.find(tag) != std::string::npos) return false;
  return true;
}

class ImportTextTest : public testing::ChunkTest {
 protected:
  void SetUp() override {
    ChunkTest::SetUp();
    InstallOperationEngine();
    InstallHtmlImport();
  }
  // The item's text after the page is appended to its "abcd".
  std::string Imported(const std::string& page, Status* status) {
    KeldoRTItem* item = NewItem(NewNote());
    KeldoRTChunk* all = Define(item, "Everything");
    *status = KeldoRTChunk::AppendHTML(all, "Inline", page.c_str(), "");
    std::vector<char> buffer(1 << 16);
    KeldoRTChunk::GetTextIntoBuffer(all, nullptr, buffer.data(), static_cast<std::uint32_t>(buffer.size()), 1,
                                    nullptr);
    const std::string text = buffer.data();
    return text.starts_with("abcd") ? text.substr(4) : text;
  }
};

TEST_F(ImportTextTest, CorpusTextMatchesHtml5lib) {
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(VORTA_HTMLPARSE_CORPUS)) {
    const std::string page = ReadFile(entry.path());
    if (!test_support::IsUtf8(page) || !test_support::KnownEntitiesOnly(page) || !OnlyTextAndBlocks(page)) continue;
    Status status = 0;
    const std::string ours = Imported(page, &status);
    ASSERT_EQ(status, 0) << entry.path();
    const std::string file = dir_ + "/ours.txt";
    std::ofstream(file, std::ios::binary) << ours;
    std::string out;
    EXPECT_EQ(test_support::RunCommand("/usr/bin/python3 " VORTA_HTMLPARSE_TESTS "/html5lib_text.py " +
                                           entry.path().string() + " " + file,
                                       &out),
              0)
        << entry.path() << "\n" << out;
    ++compared;
  }
  EXPECT_GE(compared, 3);
}

// The cleaner's tables are built once and kept for the next import; the
// tags an import declares (today's elements) go with it, refused or not,
// and the next import declares them again.
TEST_F(ImportTextTest, NoImportLeavesItsDeclaredTagsBehind) {
  std::string deep = "deep";
  for (int i = 0; i < 10; ++i) deep = "<table><tr><td>" + deep + "</td></tr></table>";
  const struct {
    std::string page;
    Status status;
  } cases[] = {{deep, 14409},
               {"<p>Grüße, Κόσμε, 世界 😀</p>", 0},
               {"<my-widget>x</my-widget>", 0},
               {"<section><p>Ελληνικά</p></section><mark>Русский</mark>", 0}};
  std::string first;
  for (const auto& c : cases) {
    Status status = 0;
    first = Imported(c.page, &status);
    if (c.status != 0) {
      EXPECT_EQ(status, c.status) << c.page;
    }
    EXPECT_TRUE(CleanerTablesBuilt()) << c.page;
    for (const char* declared : {"section", "mark", "o:p", "svg"})
      EXPECT_EQ(FindTagDef(declared), nullptr) << declared << " after " << c.page;
  }
  Status status = 0;
  EXPECT_EQ(first.size(), 30u);  // 15 letters of two bytes each in the platform's set
  EXPECT_EQ(Imported(cases[3].page, &status), first);
}

// Each import below adds faces to a new note's "$Fonts"; once its item is
// gone, nothing of it is left in use in the session's pool (the first
// import also fills the session's caches, which stay).
TEST_F(ImportTextTest, AnItemGoneKeepsNoPooledBlockOfItsImport) {
  const char* page = "<p><font face=\"Garamond\">Grüße</font> <span style=\"font-family: Georgia\">Αθήνα 🎉</span>"
                     " <font face=\"Palatino\">Москва 北京 مرحبا</font></p>";
  auto importOnce = [&] {
    const NoteHandle note = NewNote();
    KeldoRTItem* item = NewItem(note);
    ASSERT_EQ(KeldoRTChunk::AppendHTML(Define(item, "Everything"), "Inline", page, ""), 0);
    item->Destroy(1);
    FontList faces;
    ASSERT_EQ(ReadNoteFonts(note, &faces, nullptr), 0);
    EXPECT_GE(FindFace(faces, "Garamond"), 0);
    EXPECT_GE(FindFace(faces, "Palatino"), 0);
  };
  importOnce();
  std::uint32_t before = 0;
  KeldoPoolStatistics(session(), nullptr, nullptr, &before, nullptr);
  for (int i = 0; i < 3; ++i) importOnce();
  std::uint32_t after = 0;
  KeldoPoolStatistics(session(), nullptr, nullptr, &after, nullptr);
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace vorta
