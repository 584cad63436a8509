// The pictures example through the host: a GIF file is imported, its size
// and format are read, and its records are checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/pictures.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

class PicturesExampleTest : public HostRunTest {
 protected:
  void SetUp() override {
    HostRunTest::SetUp();
    // The script imports "picture.gif" from the data directory.
    std::filesystem::create_directories(dir_ / "data");
    const auto gif = test_support::DrawPicture(test_support::PictureKind::Gif89, 48, 32);
    std::ofstream(dir_ / "data" / "picture.gif", std::ios::binary)
        .write(reinterpret_cast<const char*>(gif.bytes.data()), static_cast<std::streamsize>(gif.bytes.size()));
  }
};

TEST_F(PicturesExampleTest, ReadsThePictureAndFindsNoDefect) {
  ASSERT_EQ(RunExample("pictures.json"), 0) << err_.str();
  const std::string out = out_.str();
  EXPECT_NE(out.find("Width: 48 Height: 32 Format: GIF"), std::string::npos) << out;
  EXPECT_NE(out.find("Defects: 0"), std::string::npos) << out;
  EXPECT_NE(out.find("Mended: 0"), std::string::npos) << out;
}

}  // namespace
}  // namespace vorta
