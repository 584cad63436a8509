// Mail header lines beyond ASCII: encoded words where RFC 2047 allows them.
#include "files/codecs/mail_header_text.h"

#include <gtest/gtest.h>

#include <string>

#include "files/codecs/base64.h"

namespace vorta {
namespace {

TEST(MailHeaderText, LinesAsEncodedWords) {
  struct Case {
    const char* line;
    const char* encoded;
  } cases[] = {
      {"Subject: Plain words", "Subject: Plain words"},
      {"Subject: Gr\u00fc\u00dfe", "Subject: =?UTF-8?B?R3LDvMOfZQ==?="},
      {"From: J\u00fcrgen <j@example.com>", "From: =?UTF-8?B?SsO8cmdlbg==?= <j@example.com>"},
      {"To: \"Gro\u00df, Ann\" <a@example.com>, bob@example.com",
       "To: =?UTF-8?B?R3Jvw58sIEFubg==?= <a@example.com>, bob@example.com"},
      {"Cc: Ann <a@example.com>, \u00c9mile <e@example.com>",
       "Cc: Ann <a@example.com>, =?UTF-8?B?w4ltaWxl?= <e@example.com>"},
      // A name in a comment after the address, also after one no mailbox
      // reads (as list archives write them).
      {"From: ann@example.com (Ann L\u00e9e)", "From: ann@example.com (=?UTF-8?B?QW5uIEzDqWU=?=)"},
      {"From: vondruch at redhat.com (V\u00edt Ondruch)", "From: vondruch at redhat.com (=?UTF-8?B?VsOtdCBPbmRydWNo?=)"},
      {"To: ann@example.com (Ann), b@example.com (Bj\u00f6rn)",
       "To: ann@example.com (Ann), b@example.com (=?UTF-8?B?QmrDtnJu?=)"},
      // An address beyond ASCII and a group have no encoded form.
      {"To: m\u00fcller@example.com", "To: m\u00fcller@example.com"},
      {"To: \"Gr\u00fc\u00dfe\": ;", "To: \"Gr\u00fc\u00dfe\": ;"},
  };
  for (const Case& c : cases) EXPECT_EQ(EncodeHeaderLine(c.line), c.encoded) << c.line;
}

// A long value gives words of at most 75 characters, each holding whole
// characters, the later ones on folds; together they give the value.
TEST(MailHeaderText, LongValuesSplitBetweenCharacters) {
  std::string subject;
  for (int i = 0; i < 40; ++i) subject += "\u4f60\U0001F389";
  const std::string line = EncodeHeaderLine("Subject: " + subject);
  std::string decoded;
  std::size_t words = 0;
  for (std::size_t at = line.find("=?UTF-8?B?"); at != std::string::npos; at = line.find("=?UTF-8?B?", at + 1)) {
    const std::size_t end = line.find("?=", at + 10);
    ASSERT_NE(end, std::string::npos);
    EXPECT_LE(end + 2 - at, 75u);
    if (words++ > 0) {
      EXPECT_EQ(line.substr(at - 2, 2), "\n ");
    }
    std::uint8_t bytes[64] = {};
    const std::uint32_t n = Base64Decode(line.data() + at + 10, bytes, static_cast<std::uint32_t>(end - at - 10), sizeof bytes);
    ASSERT_GT(n, 0u);
    EXPECT_NE(bytes[0] & 0xC0, 0x80) << "a word starts inside a character";
    decoded.append(reinterpret_cast<const char*>(bytes), n);
  }
  EXPECT_GT(words, 1u);
  EXPECT_EQ(decoded, subject);
}

}  // namespace
}  // namespace vorta
