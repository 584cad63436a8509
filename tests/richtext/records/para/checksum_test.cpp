/*
 * Checks the digit string FormatItemChecksum makes of an item: total length, sum of the bytes, and
 * sum of each byte times its position. The last two arguments set the digits of the first field
 * and of each sum.
 */
#include <gtest/gtest.h>

#include "richtext/records/para/item_checksum.h"
#include "tests/richtext/records/record_fixture.h"

namespace vorta {
namespace {

using testing::Bytes;

class ChecksumTest : public testing::RecordTest {};

TEST_F(ChecksumTest, FieldsOfOneValue) {
  AppendValues({Bytes(10, 1)}, "Sum");
  char out[16];
  ASSERT_EQ(FormatItemChecksum(note_, "Sum", out, 4, 3), 0);
  // Ten bytes of 1: length 0010, sum 010, and 0+1+...+9 = 045.
  EXPECT_STREQ(out, "0010010045");
  ASSERT_EQ(FormatItemChecksum(note_, "Sum", out, 0, 5), 0);
  EXPECT_STREQ(out, "0001000045");
  ASSERT_EQ(FormatItemChecksum(note_, "Sum", out, 0, 0), 0);
  EXPECT_STREQ(out, "");
}

TEST_F(ChecksumTest, SecondValueCountsInLengthAndSumOnly) {
  AppendValues({Bytes(10, 1), Bytes(6, 2)}, "Sum");
  char out[16];
  ASSERT_EQ(FormatItemChecksum(note_, "Sum", out, 3, 3), 0);
  // Length 10+6 = 16 and sum 10+12 = 22, while 45 comes from the first value alone.
  EXPECT_STREQ(out, "016022045");
}

TEST_F(ChecksumTest, LastDigitsKeptAndUnknownItem) {
  Bytes big(123456, 0);
  big[1] = 5;  // a text value
  AppendValues({big}, "Big");
  char out[16];
  ASSERT_EQ(FormatItemChecksum(note_, "Big", out, 4, 1), 0);
  EXPECT_EQ(std::string(out).substr(0, 4), "3456");
  EXPECT_NE(FormatItemChecksum(note_, "None", out, 2, 2), 0);
  EXPECT_STREQ(out, "000000");
}

}  // namespace
}  // namespace vorta
