#include "foundation/base/short_copy.h"

#include <gtest/gtest.h>

#include <string>

namespace vorta {
namespace {

// Every length class (a byte, the two-move sizes on both sides of each
// bound, a call) copies exactly its bytes and leaves the ones around them.
TEST(CopyShortTest, CopiesExactlyItsBytes) {
  std::string source(100, '\0');
  for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<char>('A' + i % 50);
  for (std::size_t n : {0u, 1u, 2u, 3u, 4u, 5u, 7u, 8u, 9u, 15u, 16u, 17u, 31u, 32u, 33u, 63u, 64u, 65u, 100u}) {
    SCOPED_TRACE(n);
    std::string out(110, '#');
    CopyShort(out.data() + 3, source.data(), n);
    EXPECT_EQ(out.substr(0, 3), "###");
    EXPECT_EQ(out.substr(3, n), source.substr(0, n));
    EXPECT_EQ(out.substr(3 + n), std::string(107 - n, '#'));
  }
}

}  // namespace
}  // namespace vorta
