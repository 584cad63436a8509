/*
 * Checks settings read from a file, the log and status texts, and the host's break flag and
 * periodic counter. A lookup sees an override first and the file's value after that. Settings, log
 * and flag are shared by the whole process, so the tests clear or restore what they change.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "tests/support/platform_seams.h"
#include "tests/support/settings_file.h"

namespace vorta {
namespace {

TEST(Settings, FileOverridesAndCase) {
  auto path = std::filesystem::temp_directory_path() / "vorta_settings_test.ini";
  {
    std::ofstream f(path);
    // The comment line has to be skipped and the blanks around name and value trimmed. A setting
    // with an empty value still counts as present.
    f << "; comment\nVortaDebug=3\n$VortaTempDirectory = /tmp/x \nEmpty=\n";
  }
  // Held in an optional so that the scope can be ended before the file is removed.
  std::optional<test_support::SettingsFileScope> file(std::in_place, path.string());
  EXPECT_EQ(EnvInt("vortadebug"), 3);
  EXPECT_EQ(EnvString("$VORTATEMPDIRECTORY"), "/tmp/x");
  EXPECT_TRUE(EnvHas("Empty"));
  EXPECT_FALSE(EnvHas("Missing"));
  EXPECT_EQ(EnvInt("Missing"), 0);
  char buf[4];
  // A cut value still counts as found: four bytes hold three characters and the terminator.
  EXPECT_TRUE(EnvText("$VortaTempDirectory", buf, sizeof buf));
  EXPECT_STREQ(buf, "/tm");  // cut, never overrun
  EnvSetOverride("VortaDebug", "7");
  EXPECT_EQ(EnvInt("VortaDebug"), 7);
  EnvClearOverrides();
  EXPECT_EQ(EnvInt("VortaDebug"), 3);
  file.reset();
  std::filesystem::remove(path);
}

TEST(Log, StatusTextIsAppended) {
  LogClear();
  LogMessage(0, "plain %d", 1);
  LogMessage(st::kItemNotFound, "%s: lookup", "VORTA");
  auto lines = LogLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "plain 1");
  EXPECT_EQ(lines[1], "VORTA: lookup [status 546: Item not found]");
  // The 0x4000 bit is ignored when the text is looked up.
  EXPECT_EQ(StatusTextView(0x4000 | st::kItemNotFound), "Item not found");
  char small[5];
  // The result counts the characters written, without the terminator, and not the full length of
  // the text.
  EXPECT_EQ(StatusText(st::kItemNotFound, small, sizeof small), 4u);
  EXPECT_STREQ(small, "Item");
  EXPECT_EQ(StatusTextView(0x0FFF), "Unknown error (4095)");
}

// A table of texts a module registers may go with the module: the texts
// are still there afterwards, and a code registered again keeps its first.
TEST(Log, StatusTextsOutliveTheTableTheyCameIn) {
  constexpr Status kCode = 0x0FF1;
  {
    // The text is overwritten and then freed at the end of the block, so a registry that kept only
    // the pointer could not return it later.
    auto table = std::make_unique<std::string>("Gelöschter Text Ελληνικά 😀");
    const StatusTextEntry entries[] = {{kCode, table->c_str()}};
    RegisterStatusTexts(entries);
    *table = std::string(table->size(), 'x');
  }
  EXPECT_EQ(StatusTextView(kCode), "Gelöschter Text Ελληνικά 😀");
  const StatusTextEntry again[] = {{kCode, "another"}};
  RegisterStatusTexts(again);
  EXPECT_EQ(StatusTextView(kCode), "Gelöschter Text Ελληνικά 😀");
}

TEST(Log, UserBreakAndPeriodic) {
  EXPECT_FALSE(HostUserBreak());
  HostSetUserBreak(true);
  EXPECT_TRUE(HostUserBreak());
  HostSetUserBreak(false);
  unsigned long n = HostPeriodicCount();
  HostPeriodic();
  EXPECT_EQ(HostPeriodicCount(), n + 1);
}

}  // namespace
}  // namespace vorta
