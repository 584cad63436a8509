#include "files/disk/disk_dirs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
  const Case cases[] = {
      {dir_ + "\\a\\b\\c", dir_ + "/a/b/c"},
      {dir_ + "/d/e/f", dir_ + "/d/e/f"},
      {dir_ + "\\g\\h\\", dir_ + "/g/h"},
      {"x\\y/z", dir_ + "/x/y/z"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CreateDirectoryPath(c.path.c_str()), 1) << c.path;
    EXPECT_TRUE(fs::is_directory(c.made)) << c.path;
    EXPECT_EQ(CreateDirectoryPath(c.path.c_str()), 1) << c.path;
  }
  EXPECT_EQ(CreateDirectoryPath(""), 0);
  EXPECT_EQ(CreateDirectoryPath((dir_ + "/" + std::string(300, 'l') + "/m").c_str()), 0);
}

}  // namespace
}  // namespace vorta::testing
