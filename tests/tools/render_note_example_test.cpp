// examples/render-note.json through the host: a document rendered through
// the form it names, its field showing the document's value.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using RenderNoteExampleTest = HostRunTest;

TEST_F(RenderNoteExampleTest, TheRenderingShowsTheFieldValue) {
  ASSERT_EQ(RunExample("render-note.json"), 0) << err_.str() << out_.str();
  EXPECT_NE(out_.str().find("Rendered: Subject: Quarterly figures"), std::string::npos) << out_.str();
}

}  // namespace
}  // namespace vorta
