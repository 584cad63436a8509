// CopyCut: what fits, what is cut, and the buffers it leaves alone.
#include "foundation/base/copy_cut.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

namespace vorta {
namespace {

TEST(CopyCutTest, CutsToTheRoomAndEndsWithNul) {
  struct Case {
    std::string_view text;
    std::size_t capacity;
    std::string_view want;
  };
  // Capacity counts the NUL, so 8 holds seven characters: "abcdefg" fits exactly and "abcdefgh"
  // loses its last.
  const Case cases[] = {
      {"abc", 8, "abc"}, {"abcdefgh", 8, "abcdefg"}, {"abcdefg", 8, "abcdefg"},
      {"", 8, ""},       {"abc", 1, ""},
  };
  for (const Case& c : cases) {
    char out[8];
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(CopyCut(out, c.capacity, c.text), c.want.size()) << c.text;
    EXPECT_EQ(std::string_view(out), c.want) << c.text;
  }
}

TEST(CopyCutTest, ReadsACTextNoFurtherThanItsRoom) {
  // There is no NUL here, so measuring the whole text first would read past the array.
  const char unterminated[4] = {'a', 'b', 'c', 'd'};
  char out[3];
  EXPECT_EQ(CopyCut(out, sizeof out, unterminated), 2u);
  EXPECT_STREQ(out, "ab");
  char whole[8];
  // With no size argument, the room comes from the array type.
  EXPECT_EQ(CopyCut(whole, static_cast<const char*>(nullptr)), 0u);
  EXPECT_STREQ(whole, "");
  // In UTF-8 ü and ß take two bytes each, so five letters fill seven bytes and the NUL the eighth.
  EXPECT_EQ(CopyCut(whole, std::string("Grüße")), 7u);
  EXPECT_STREQ(whole, "Grüße");
}

TEST(CopyCutTest, NoRoomWritesNothing) {
  char out[2] = {'x', 'y'};
  EXPECT_EQ(CopyCut(out, 0, "abc"), 0u);
  EXPECT_EQ(out[0], 'x');
  EXPECT_EQ(CopyCut(nullptr, 4, "abc"), 0u);
}

TEST(CopyCutTest, MovesWithinOneBuffer) {
  char text[16] = "hello world";
  // The source view lies inside the destination, so its bytes must be moved before anything
  // overwrites them.
  EXPECT_EQ(CopyCut(text, sizeof text, std::string_view(text + 6, 5)), 5u);
  EXPECT_STREQ(text, "world");
}

}  // namespace
}  // namespace vorta
