// Platform names mapped into the sandbox's roots, and refused outside them.
#include "platform/os/os_path.h"

#include <filesystem>

#include "platform/os/os_file.h"
#include "tests/platform/os/os_fixture.h"

namespace vorta::testing {
namespace {

class OsPathTest : public OsSandbox {};

TEST_F(OsPathTest, MapsBothSeparatorsDrivesAndRelativeNames) {
  struct Case {
    std::string in;
    std::string want;  // host path, when the mapping succeeds
  };
  const Case cases[] = {
      {"a\\b/c.txt", Data() + "/a/b/c.txt"},
      {"a\\.\\x\\..\\b", Data() + "/a/b"},
      {"c:\\temp\\x.cd", Drive() + "/temp/x.cd"},
      {"C:/temp/", Drive() + "/temp"},
      {"c:x.cd", Drive() + "/x.cd"},
      {Data() + "/sub/f", Data() + "/sub/f"},
      {Temp() + "\\PM1.tmp", Temp() + "/PM1.tmp"},
      {std::string(kOsMaxNamePart - 2, 'n') + ".x", Data() + "/" + std::string(kOsMaxNamePart - 2, 'n') + ".x"},
      {"a/" + std::string(kOsMaxPath - 2, 'n'), Data() + "/a/" + std::string(kOsMaxPath - 2, 'n')},
  };
  for (const Case& c : cases) {
    std::string host;
    EXPECT_EQ(OsMapPath(c.in, &host), st::kOk) << c.in;
    EXPECT_EQ(host, c.want) << c.in;
  }
}

TEST_F(OsPathTest, RefusesNamesThatLeaveTheirRoot) {
  struct Case {
    std::string in;
    Status want;
  };
  const Case cases[] = {
      {"..\\outside\\x", st::kOsOutsideRoot},
      {"a\\..\\..\\x", st::kOsOutsideRoot},
      {"c:\\..\\outside\\x", st::kOsOutsideRoot},
      {Data() + "/../outside/x", st::kOsOutsideRoot},
      {Outside() + "/x", st::kOsOutsideRoot},
      {"/etc/passwd", st::kOsOutsideRoot},
      {"d:\\x", st::kOsUnknownDrive},
      {std::string("a\0b", 3), st::kOsBadName},
      {"", st::kOsBadName},
      {std::string(kOsMaxPath + 1, 'n'), st::kOsPathTooLong},
      {std::string(kOsMaxNamePart + 1, 'n'), st::kOsPathTooLong},
  };
  for (const Case& c : cases) {
    std::string host = "unchanged";
    EXPECT_EQ(OsMapPath(c.in, &host), c.want) << c.in;
    EXPECT_EQ(host, "unchanged") << c.in;
  }
}

TEST_F(OsPathTest, NoServiceWritesOrDeletesOutsideTheRoots) {
  const std::string victim = Outside() + "/victim";
  WriteRaw(victim, "keep");
  for (const std::string& name :
       {std::string("..\\outside\\victim"), victim, std::string("c:\\..\\outside\\victim")}) {
    std::FILE* f = nullptr;
    EXPECT_EQ(OsOpenFile(name, "wb", &f), st::kOsOutsideRoot);
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(OsOpenFile(name, "rb", &f), st::kOsOutsideRoot);
    EXPECT_EQ(OsDeleteFile(name), st::kOsOutsideRoot);
    EXPECT_FALSE(OsFileExists(name));
  }
  EXPECT_EQ(OsMakeDirectory("..\\outside\\made"), st::kOsOutsideRoot);
  // A link inside a root that leads out of it is no way out.
  std::filesystem::create_directory_symlink(Outside(), Data() + "/door");
  std::filesystem::create_symlink(victim, Drive() + "/victim-link");
  std::FILE* f = nullptr;
  EXPECT_EQ(OsOpenFile("door\\victim", "wb", &f), st::kOsOutsideRoot);
  EXPECT_EQ(OsOpenFile("door\\new", "wb", &f), st::kOsOutsideRoot);
  EXPECT_EQ(OsOpenFile("c:\\victim-link", "wb", &f), st::kOsOutsideRoot);
  EXPECT_EQ(OsDeleteFile(Data() + "/door/victim"), st::kOsOutsideRoot);
  char name[300];
  EXPECT_EQ(OsTempFileName("..\\outside", "PM", name, sizeof name), st::kOsOutsideRoot);
  EXPECT_EQ(ReadRaw(victim), "keep");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Outside()), {}), 1);  // only the victim
}

// A link whose target is not there yet is followed by the open that
// creates the file, so it is judged by where it points, at any depth and
// through a chain of links; a loop opens nothing, and a link that stays
// inside its root is fine.
TEST_F(OsPathTest, DanglingLinksAreJudgedByWhereTheyPoint) {
  namespace fs = std::filesystem;
  fs::create_symlink("../outside/new.csv", Data() + "/new.csv");
  fs::create_symlink(Outside() + "/abs.csv", Data() + "/abs.csv");
  fs::create_symlink("new.csv", Data() + "/chain.csv");
  fs::create_directory_symlink("../outside/made", Data() + "/dir");
  fs::create_symlink("inner.csv", Data() + "/inside.csv");
  fs::create_symlink("loop-b", Data() + "/loop-a");
  fs::create_symlink("loop-a", Data() + "/loop-b");
  for (const char* name : {"new.csv", "abs.csv", "chain.csv", "dir\\x.csv"}) {
    std::FILE* f = nullptr;
    std::string host;
    EXPECT_EQ(OsMapPath(name, &host), st::kOsOutsideRoot) << name;
    EXPECT_EQ(OsOpenFile(name, "wb", &f), st::kOsOutsideRoot) << name;
    EXPECT_EQ(OsWriteFile(name, {}), st::kOsOutsideRoot) << name;
    EXPECT_EQ(OsMakeDirectory(name), st::kOsOutsideRoot) << name;
    EXPECT_EQ(OsMapPath(Data() + "/" + name, &host), st::kOsOutsideRoot) << name;
  }
  EXPECT_NE(OsWriteFile("loop-a", {}), st::kOk);
  EXPECT_EQ(OsWriteFile("inside.csv", {}), st::kOk);
  EXPECT_TRUE(fs::exists(Data() + "/inner.csv"));
  EXPECT_TRUE(fs::is_empty(Outside()));
}

// Folders on the way are opened one by one from the root: a link among
// them is walked when what it names stays in the root (relative, absolute,
// in a chain), and refused when it climbs out, however it climbs.
TEST_F(OsPathTest, LinksOnTheWayAreWalkedInsideTheirRoot) {
  namespace fs = std::filesystem;
  fs::create_directories(Data() + "/real/deep");
  fs::create_directories(Data() + "/sub");
  fs::create_directory_symlink("real", Data() + "/alias");
  fs::create_directory_symlink(Data() + "/real", Data() + "/absolute");
  fs::create_directory_symlink("alias/deep", Data() + "/chain");
  fs::create_directory_symlink("../real", Data() + "/sub/back");
  fs::create_directory_symlink("../../outside", Data() + "/sub/out");
  fs::create_directory_symlink("real/../..", Data() + "/climb");
  struct Case {
    const char* name;
    Status want;
    const char* lands;  // under the data directory
  };
  const Case cases[] = {
      {"alias\\a.txt", st::kOk, "real/a.txt"},
      {"absolute\\b.txt", st::kOk, "real/b.txt"},
      {"chain\\c.txt", st::kOk, "real/deep/c.txt"},
      {"sub\\back\\Ελλάδα.txt", st::kOk, "real/Ελλάδα.txt"},
      {"sub\\out\\x.txt", st::kOsOutsideRoot, nullptr},
      {"climb\\outside\\x.txt", st::kOsOutsideRoot, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OsWriteFile(c.name, {}), c.want) << c.name;
    std::FILE* f = nullptr;
    EXPECT_EQ(OsOpenFile(c.name, "a", &f), c.want) << c.name;
    if (f != nullptr) std::fclose(f);
    if (c.lands != nullptr) {
      EXPECT_TRUE(fs::is_regular_file(Data() + "/" + c.lands)) << c.name;
    }
  }
  EXPECT_TRUE(fs::is_empty(Outside()));
}

}  // namespace
}  // namespace vorta::testing
