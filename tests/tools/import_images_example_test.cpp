// The image import example through the host: a data: picture and a picture
// of the session's zip package (pictures.zip, an input of the example), appended as HTML and saved as two graphics
// (the converter's walk hands both img elements to the image handler).
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using ImportImagesExampleTest = HostRunTest;

TEST_F(ImportImagesExampleTest, WritesBothPictures) {
  ASSERT_EQ(RunExample("import-images.json"), 0) << err_.str() << out_.str();
  EXPECT_EQ(Printed("Graphics: "), "2") << out_.str();
}

}  // namespace
}  // namespace vorta
