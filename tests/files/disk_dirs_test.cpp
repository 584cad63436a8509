/*
 * Exercises directory creation and the choice of temporary directory on the real file system,
 * under the fixture's dir_. The whole-path call answers 1 or 0, while the single-level call gives
 * a status that tells a missing parent, a file in the way and an empty name apart. The temporary
 * directory comes from a setting when one is present, otherwise from the default, and both
 * branches fill a buffer of the caller.
 */
#include "files/disk/disk_dirs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/settings.h"
#include "tests/foundation/element_store_fixture.h"

namespace vorta::testing {
namespace {

using DirectoryPaths = ElementStoreTest;

TEST_F(DirectoryPaths, CreatesEveryMissingLevelAtEitherSeparator) {
  namespace fs = std::filesystem;
  struct Case {
    std::string path;
    std::string made;
  };
  // The last row is relative, so it relies on dir_ being the place where relative paths resolve.
  const Case cases[] = {
      {dir_ + "\\a\\b\\c", dir_ + "/a/b/c"},
      {dir_ + "/d/e/f", dir_ + "/d/e/f"},
      {dir_ + "\\g\\h\\", dir_ + "/g/h"},
      {"x\\y/z", dir_ + "/x/y/z"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CreateDirectoryPath(c.path.c_str()), 1) << c.path;
    EXPECT_TRUE(fs::is_directory(c.made)) << c.path;
    // A second call finds every level present and must still answer 1.
    EXPECT_EQ(CreateDirectoryPath(c.path.c_str()), 1) << c.path;
  }
  EXPECT_EQ(CreateDirectoryPath(""), 0);
  // A name of 300 characters passes the 255-byte limit usual for one path component, so that level
  // cannot be made.
  EXPECT_EQ(CreateDirectoryPath((dir_ + "/" + std::string(300, 'l') + "/m").c_str()), 0);
}

// One level at a time: a missing parent is no level to make, a directory
// there already is fine, a file of the name is in the way.
TEST_F(DirectoryPaths, MakesOneDirectory) {
  namespace fs = std::filesystem;
  EXPECT_EQ(MakeDirectory((dir_ + "/Ελληνικά").c_str()), st::kOk);
  EXPECT_TRUE(fs::is_directory(dir_ + "/Ελληνικά"));
  EXPECT_EQ(MakeDirectory((dir_ + "/Ελληνικά").c_str()), st::kOk);
  EXPECT_NE(MakeDirectory((dir_ + "/missing/level").c_str()), st::kOk);
  EXPECT_FALSE(fs::exists(dir_ + "/missing"));
  std::ofstream(dir_ + "/файл") << "x";
  EXPECT_EQ(MakeDirectory((dir_ + "/файл").c_str()), st::kOsNotDirectory);
  EXPECT_EQ(MakeDirectory(""), st::kOsBadName);
}

TEST_F(DirectoryPaths, TemporaryDirectoryFromTheSettingElseTheEnvironment) {
  char out[257];
  EnvSetOverride("$VortaTempDirectory", "/srv/临时");
  TempDirectory(out, sizeof out);
  EXPECT_STREQ(out, "/srv/临时");
  // The override must go first, or the second call would give the setting again.
  EnvClearOverride("$VortaTempDirectory");
  TempDirectory(out, sizeof out);
  char fallback[257];
  DefaultTempDirectory(fallback, sizeof fallback);
  EXPECT_STREQ(out, fallback);
  EXPECT_EQ(out[std::strlen(out) - 1], '/');
}

}  // namespace
}  // namespace vorta::testing
