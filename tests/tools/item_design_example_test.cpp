// examples/item-design.json through the host: a form body with a header, a
// file resource from a file the script exports first; the stored notes hold what the script wrote.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/store/lookup/design.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;

using ItemDesignExampleTest = HostRunTest;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(ItemDesignExampleTest, TheExampleStoresAFormHeaderAndAFileResource) {
  // The script makes its style sheet in the data directory, from any folder.
  ASSERT_EQ(RunExample("item-design.json"), 0) << err_.str() << out_.str();
  EXPECT_NE(out_.str().find("File resource site.css stored, connected: True"), std::string::npos) << out_.str();
  const fs::path css = fs::path(options_.dataDir) / "item-design.css";
  EXPECT_NE(ReadFile(css).find("body { font-family: sans-serif; color: #203040; }"), std::string::npos);

  SetDataDirectory(options_.dataDir);
  DbHandle db = 0;
  ASSERT_EQ(DbOpen("item-design.rzd", &db), 0);
  NoteId form = 0;
  ASSERT_EQ(DesignLookup(db, "Invoice", note_class::kForm, "-U-W", &form), 0);
  NoteHandle note = 0;
  ASSERT_EQ(NoteOpen(db, form, 0, &note), 0);
  EXPECT_TRUE(ItemExists(note, "$Header"));
  std::uint16_t type = 0;
  EXPECT_EQ(ItemInfo(note, "$WindowTitle", 12, nullptr, &type, nullptr, nullptr), 0);
  EXPECT_EQ(type, item_type::kFormula);
  NoteClose(note);
  NoteId sheet = 0;
  ASSERT_EQ(DesignLookup(db, "site.css", note_class::kForm, "(+g=-/*", &sheet), 0);
  ASSERT_EQ(NoteOpen(db, sheet, 0, &note), 0);
  double size = 0;
  EXPECT_TRUE(ItemGetNumber(note, "$FileSize", &size));
  EXPECT_EQ(size, static_cast<double>(ReadFile(css).size()));
  NoteClose(note);
  DbClose(db);
}

}  // namespace
}  // namespace vorta
