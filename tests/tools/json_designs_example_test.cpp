// The JSON designs example through the host: a letter's placeholders
// filled from JSON, the record as a table of labels and values, orders
// added, a view made from one order record and
// the documents it lists under its first key.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using JsonDesignsExampleTest = HostRunTest;

TEST_F(JsonDesignsExampleTest, FillsTheLetterAndMakesTheView) {
  ASSERT_EQ(RunExample("json-designs.json"), 0) << err_.str();
  EXPECT_EQ(Printed("Letter: "), "Dear Ms. Smith, your 3 items ship on Monday. Gift wrapped: yes.") << out_.str();
  EXPECT_EQ(Printed("Table: "), "Customer Name:Ms. SmithItem Count:3Gift Wrap?True") << out_.str();
  EXPECT_EQ(Printed("Orders added: "), "3") << out_.str();
  EXPECT_EQ(Printed("View made: "), "-1") << out_.str();
  EXPECT_EQ(Printed("First row (Acme) documents: "), "2") << out_.str();
}

}  // namespace
}  // namespace vorta
