// examples/xpage-dependencies.json through the host, over fixture databases
// made here: an XPage whose source names a custom control and a view.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "platform/ods/ods.h"
#include "platform/store/db.h"
#include "platform/store/design.h"
#include "platform/store/item.h"
#include "platform/store/note.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

constexpr char kSource[] =
    "<?xml version='1.0' encoding='UTF-8'?>"
    "<xp:view xmlns:xp='http://www.ibm.com/xsp/core' xmlns:xc='http://www.ibm.com/xsp/custom'>"
    "<xc:Ctl/><xp:zuzuduView var='orders' viewName='Orders'/></xp:view>";

// The file data of a design element: a file header, then one segment.
std::vector<std::uint8_t> FileData(const std::string& content) {
  const std::uint16_t header = OdsLength(ods::kFileHeader), segment = OdsLength(ods::kFileSegment);
  std::vector<std::uint8_t> value(header + 4);
  PutU16(value.data(), 0, 97);
  PutU32(value.data(), 2, header + 4u);
  PutU16(value.data(), 6, 3);
  PutU32(value.data(), 8, static_cast<std::uint32_t>(content.size()));
  PutU32(value.data(), 12, 1);
  std::memcpy(value.data() + header, "xsp", 4);
  const std::size_t at = value.size();
  value.resize(at + segment);
  PutU16(value.data() + at, 0, 96);
  PutU32(value.data() + at, 2, static_cast<std::uint32_t>(segment + content.size()));
  PutU16(value.data() + at, 6, static_cast<std::uint16_t>(content.size()));
  PutU16(value.data() + at, 8, static_cast<std::uint16_t>((content.size() + 1) & ~1u));
  value.insert(value.end(), content.begin(), content.end());
  if (content.size() % 2 != 0) value.push_back(0);
  return value;
}

NoteId Element(DbHandle db, std::uint16_t noteClass, const char* title, const char* flags, const char* marker,
               const std::string& source = {}) {
  NoteHandle note = 0;
  EXPECT_EQ(NoteCreate(db, &note), 0);
  EXPECT_EQ(NoteSetClass(note, noteClass), 0);
  EXPECT_EQ(ItemSetText(note, "$TITLE", title), 0);
  EXPECT_EQ(ItemSetText(note, "$Flags", flags), 0);
  EXPECT_EQ(ItemSetText(note, "Marker", marker), 0);
  if (!source.empty()) {
    const std::vector<std::uint8_t> value = FileData(source);
    EXPECT_EQ(ItemAppend(note, 0, "$FileData", 9, item_type::kComposite, value.data(),
                         static_cast<std::uint32_t>(value.size())),
              0);
    EXPECT_EQ(ItemSetNumber(note, "$FileSize", static_cast<double>(source.size())), 0);
  }
  EXPECT_EQ(NoteUpdate(note, 0), 0);
  const NoteId id = NoteGetId(note);
  NoteClose(note);
  return id;
}

std::string Marker(DbHandle db, const char* title, std::uint16_t noteClass, const char* pattern) {
  NoteId id = 0;
  if (DesignLookup(db, title, noteClass, pattern, &id) != 0) return "none";
  NoteHandle note = 0;
  if (NoteOpen(db, id, 0, &note) != 0) return "unreadable";
  char text[64] = {};
  ItemGetText(note, "Marker", text, sizeof text);
  NoteClose(note);
  return text;
}

using XPageDependenciesExampleTest = HostRunTest;

TEST_F(XPageDependenciesExampleTest, TheExampleListsAndCopiesTheDependencies) {
  SetDataDirectory(options_.dataDir);
  ASSERT_EQ(DbCreate("xpage-source.nsf", "Source"), 0);
  ASSERT_EQ(DbCreate("xpage-target.nsf", "Target"), 0);
  DbHandle source = 0, target = 0;
  ASSERT_EQ(DbOpen("xpage-source.nsf", &source), 0);
  ASSERT_EQ(DbOpen("xpage-target.nsf", &target), 0);
  Element(source, note_class::kForm, "Main.xsp", "gK", "source", kSource);
  Element(source, note_class::kForm, "Ctl.xsp", "g;", "source", "<xp:view/>");
  Element(source, note_class::kView, "Orders", "", "source");
  Element(target, note_class::kView, "Orders", "", "older");
  // Each database's icon note, where the item looks for a theme.
  Element(source, note_class::kIcon, "Source", "", "icon");
  Element(target, note_class::kIcon, "Target", "", "icon");
  DbClose(source);
  DbClose(target);
  LogClear();

  const int rc = RunExample("xpage-dependencies.json");
  std::string log;
  for (const std::string& line : LogLines()) log += line + "\n";
  ASSERT_EQ(rc, 0) << err_.str() << out_.str() << log;
  EXPECT_NE(out_.str().find("XPage Main connected: -1"), std::string::npos) << out_.str();
  EXPECT_TRUE(LogContains("[host] Ctl.xsp exists"));
  EXPECT_TRUE(LogContains("[host] Orders view exists"));
  EXPECT_TRUE(LogContains("Successfully overwrote view 'Orders'."));
  EXPECT_TRUE(LogContains("Successfully overwrote Custom Control 'Ctl.xsp'."));

  SetDataDirectory(options_.dataDir);
  ASSERT_EQ(DbOpen("xpage-target.nsf", &target), 0);
  EXPECT_EQ(Marker(target, "Orders", note_class::kView, "-G40^"), "source");
  EXPECT_EQ(Marker(target, "Ctl.xsp", note_class::kForm, "*g;"), "source");
  DbClose(target);
}

}  // namespace
}  // namespace vorta
