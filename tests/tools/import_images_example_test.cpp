// The image import example through the host: a data: picture and a picture
// of the session's zip package, appended as HTML and saved as two graphics
// (the converter's walk hands both img elements to the image handler).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/pictures.h"
#include "tests/support/run_command.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using ImportImagesExampleTest = HostRunTest;

TEST_F(ImportImagesExampleTest, WritesBothPictures) {
  const std::filesystem::path data = dir_ / "data";
  std::filesystem::create_directories(data / "pics");
  const auto gif = test_support::DrawPicture(test_support::PictureKind::Gif89, 16, 8).bytes;
  std::ofstream(data / "pics" / "logo.gif", std::ios::binary)
      .write(reinterpret_cast<const char*>(gif.data()), static_cast<std::streamsize>(gif.size()));
  std::string out;
  ASSERT_EQ(test_support::RunCommand("cd '" + data.string() + "' && /usr/bin/python3 -c \"import zipfile; "
                       "zipfile.ZipFile('pictures.zip', 'w').write('pics/logo.gif')\" 2>&1",
                       &out),
            0)
      << out;
  ASSERT_EQ(RunExample("import-images.json"), 0) << err_.str() << out_.str();
  EXPECT_EQ(Printed("Graphics: "), "2") << out_.str();
}

}  // namespace
}  // namespace vorta
