// examples/xpage-dependencies.json through the host: the script makes its
// databases, an XPage whose source names a custom control and a view.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/store/lookup/design.h"
#include "tests/support/platform_seams.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

// Failures come back as words, so a failed comparison tells a design element that was not found
// from one that would not open. The buffer starts zeroed, which gives an empty string when no text
// is written into it.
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
  // Clears earlier lines, which could otherwise satisfy the checks on the log below.
  LogClear();

  const int rc = RunExample("xpage-dependencies.json");
  std::string log;
  for (const std::string& line : LogLines()) log += line + "\n";
  ASSERT_EQ(rc, 0) << err_.str() << out_.str() << log;
  EXPECT_NE(out_.str().find("XPage Main connected: True"), std::string::npos) << out_.str();
  EXPECT_TRUE(LogContains("[host] Ctl.xsp exists"));
  EXPECT_TRUE(LogContains("[host] Orders view exists"));
  EXPECT_TRUE(LogContains("Successfully overwrote view 'Orders'."));
  EXPECT_TRUE(LogContains("Successfully overwrote Custom Control 'Ctl.xsp'."));

  // The store is called directly from here on, so it needs the host's data directory to find the
  // database by its bare name.
  SetDataDirectory(options_.dataDir);
  DbHandle target = 0;
  ASSERT_EQ(DbOpen("xpage-target.rzd", &target), 0);
  // The log only reports the copying, while the marker shows what the target now holds. These
  // checks do not stop the test, so DbClose is reached even when one fails.
  EXPECT_EQ(Marker(target, "Orders", note_class::kView, "-G40^"), "source");
  EXPECT_EQ(Marker(target, "Ctl.xsp", note_class::kForm, "*g;"), "source");
  DbClose(target);
}

}  // namespace
}  // namespace vorta
