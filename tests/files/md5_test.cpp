#include "files/md5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/files/attach_fixture.h"

namespace vorta::testing {
namespace {

std::string Digest(const std::string& bytes) {
  char out[kMd5TextSize] = {};
  EXPECT_EQ(Md5Digest(bytes.data(), static_cast<std::uint32_t>(bytes.size()), out), st::kOk);
  return out;
}

TEST(Md5, PassesTheRfc1321Suite) {
  struct Case {
    const char* input;
    const char* digest;
  };
  const Case cases[] = {
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Case& c : cases) EXPECT_EQ(Digest(c.input), c.digest) << c.input;
  char out[kMd5TextSize] = "untouched";
  EXPECT_EQ(Md5Digest("x", 0, out), 257);
  EXPECT_STREQ(out, "untouched");
  EXPECT_EQ(Md5Init(nullptr), 257);
  Md5Context fresh{};
  ASSERT_EQ(Md5Final(&fresh, out), st::kOk);
  EXPECT_STREQ(out, "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(Md5, IncrementalDigestInAnyPiecesEqualsTheOneShot) {
  std::string bytes;
  for (int i = 0; i < 100000; ++i) bytes += static_cast<char>(i * 31 + (i >> 7));
  for (std::uint32_t piece : {1u, 63u, 64u, 65u, 4096u, 99999u}) {
    Md5Context c{};
    ASSERT_EQ(Md5Init(&c), st::kOk);
    for (std::size_t at = 0; at < bytes.size(); at += piece)
      Md5Update(&c, bytes.data() + at, static_cast<std::uint32_t>(std::min<std::size_t>(piece, bytes.size() - at)));
    char out[kMd5TextSize];
    ASSERT_EQ(Md5Final(&c, out), st::kOk);
    EXPECT_EQ(out, Digest(bytes)) << piece;
  }
}

using Md5Attachments = AttachmentTest;

TEST_F(Md5Attachments, DigestOfAnAttachmentEqualsMd5sumOfItsBytes) {
  const std::string bytes = Pattern(300000);
  Attach("plain.bin", bytes);
  AttachCompressed("packed.bin", bytes);
  const std::string path = dir_ + "/bytes.bin";
  std::ofstream(path, std::ios::binary) << bytes;
  std::string md5sum(32, '\0');
  if (std::FILE* p = popen(("md5sum '" + path + "'").c_str(), "r")) {
    ASSERT_EQ(std::fread(md5sum.data(), 1, 32, p), 32u);
    pclose(p);
  }
  EXPECT_EQ(Digest(bytes), md5sum);
  for (const char* name : {"plain.bin", "PACKED.BIN"}) {
    char out[kMd5TextSize] = {};
    ASSERT_EQ(Md5OfAttachment(note_, out, name, nullptr), st::kOk) << name;
    EXPECT_EQ(out, md5sum) << name;
  }
  char out[kMd5TextSize] = "untouched";
  EXPECT_EQ(Md5OfAttachment(note_, out, "none.bin", nullptr), 1028);
  EXPECT_STREQ(out, "untouched");
  EXPECT_EQ(Md5OfAttachment(note_, out, nullptr, nullptr), 257);
}

}  // namespace
}  // namespace vorta::testing
