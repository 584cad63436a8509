// The elements example through the host: a section, a link, a button and a
// file attachment go in at the chunk's target; the saved item is read back
// and each element is found again as a chunk of its own kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

// The script makes the note.txt it attaches, in the data directory.
using ElementsExampleTest = HostRunTest;

TEST_F(ElementsExampleTest, EveryElementIsFoundAgainAfterTheSave) {
  ASSERT_EQ(RunExample("elements.json"), 0) << err_.str();
  const std::string text = Printed("Read back: ");
  EXPECT_NE(text.find("Inside the section"), std::string::npos) << text;
  EXPECT_NE(text.find("Home page"), std::string::npos) << text;
  for (const char* label : {"Section: ", "Link: ", "Button: ", "Attachment: "})
    EXPECT_EQ(Printed(label), "True") << label << out_.str();
  // Exists answers for what is there, not for every definition.
  EXPECT_EQ(Printed("Second section: "), "False") << out_.str();
}

}  // namespace
}  // namespace vorta
