// The pictures example through the host: a GIF file is made and imported,
// its size and format are read, and its records are checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

using PicturesExampleTest = HostRunTest;

TEST_F(PicturesExampleTest, ReadsThePictureAndFindsNoDefect) {
  ASSERT_EQ(RunExample("pictures.json"), 0) << err_.str();
  const std::string out = out_.str();
  // The script makes picture.gif itself, from an attachment icon, and
  // reads back the size the file holds.
  EXPECT_NE(out.find("Made: picture.gif"), std::string::npos) << out;
  const std::string gif = ReadFile(std::filesystem::path(options_.dataDir) / "picture.gif");
  ASSERT_GE(gif.size(), 10u);
  const auto word = [&](std::size_t at) {
    return std::to_string(static_cast<unsigned char>(gif[at]) | static_cast<unsigned char>(gif[at + 1]) << 8);
  };
  EXPECT_NE(out.find("Width: " + word(6) + " Height: " + word(8) + " Format: GIF"), std::string::npos) << out;
  EXPECT_NE(out.find("Defects: 0"), std::string::npos) << out;
  EXPECT_NE(out.find("Mended: 0"), std::string::npos) << out;
}

}  // namespace
}  // namespace vorta
