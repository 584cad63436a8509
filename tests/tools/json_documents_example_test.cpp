// The JSON documents example through the host: two documents added from
// inline JSON, a saved document updated by its "@unid", and its items read
// back.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using JsonDocumentsExampleTest = HostRunTest;

TEST_F(JsonDocumentsExampleTest, AddsUpdatesAndReadsBack) {
  ASSERT_EQ(RunExample("json-documents.json"), 0) << err_.str();
  EXPECT_EQ(Printed("Documents added: "), "2") << out_.str();
  EXPECT_EQ(Printed("Read back: "), "Subject: Room booking; Status: Approved; Seats: 12") << out_.str();
}

}  // namespace
}  // namespace vorta
