/*
 * Checks the text forms of Unid and ReplicaId in both directions, and the cutting of text into
 * tokens. The parsers return 1 for text they accept and 0 otherwise, with flags for the special
 * forms a caller allows. NextToken keeps its place in a cursor owned by the caller, which starts
 * as null and is passed again for each further token.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "richtext/records/para/tokens.h"
#include "richtext/records/para/unid_text.h"

namespace vorta {
namespace {

TEST(UnidText, FormatsHalvesHighWordFirstAndParsesBack) {
  const Unid id{{1, 2, 3, 4}};
  char text[kUnidTextSize];
  // The words come out in the order 1, 0, 3, 2: each pair of 32-bit words is a 64-bit half,
  // printed with its high word first.
  EXPECT_STREQ(FormatUnid(&id, text), "00000002000000010000000400000003");
  Unid back;
  ASSERT_EQ(ParseUnid(&back, text, false, false, false), 1u);
  EXPECT_EQ(back, id);
  EXPECT_STREQ(FormatUnid(nullptr, text), "00000000000000000000000000000000");
  EXPECT_EQ(FormatUnid(&id, nullptr), nullptr);
  // Every digit, in capitals.
  const Unid digits{{0x89ABCDEF, 0x01234567, 0xFEDCBA98, 0x76543210}};
  EXPECT_STREQ(FormatUnid(&digits, text), "0123456789ABCDEF76543210FEDCBA98");
  const ReplicaId replica{{0x0A0B0C0D, 0xF0E0D0C0}};
  char replicaText[kReplicaTextSize];
  EXPECT_STREQ(FormatReplicaId(&replica, replicaText), "F0E0D0C00A0B0C0D");
}

TEST(UnidText, ParseRules) {
  // Refused text must leave the target alone, so the failing cases expect to find this value
  // again.
  const Unid marker{{9, 9, 9, 9}};
  struct Case {
    const char* text;
    bool empty, none, json;
    std::uint32_t result;
    Unid expected;
  };
  // The three flags admit empty text, "*none*" and JSON. Whatever follows the 32nd digit is
  // ignored, and small letters are taken as digits. JSON without an "@UNID" member counts as empty
  // text, so the flag for that decides; JSON that does not parse is refused even with the flag
  // set.
  const Case cases[] = {
      {"00000002000000010000000400000003XYZ", false, false, false, 1, Unid{{1, 2, 3, 4}}},
      {"0000000200000001000000040000000", false, false, false, 0, marker},   // 31 digits
      {"0000000200000001000000040000000G", false, false, false, 0, marker},  // not hex
      {"aBcDeF01000000010000000400000003", false, false, false, 1, Unid{{1, 0xABCDEF01, 3, 4}}},
      {"*none*", false, true, false, 1, Unid{}},
      {"*none*", false, false, false, 0, marker},
      {"", true, false, false, 1, Unid{}},
      {"", false, false, false, 0, marker},
      {R"({"@UNID":"00000002000000010000000400000003"})", false, false, true, 1, Unid{{1, 2, 3, 4}}},
      {R"({"other":1})", true, false, true, 1, Unid{}},
      {R"({"other":1})", false, false, true, 0, marker},
      {R"({"@unid":)", true, false, true, 0, marker},  // does not parse
  };
  for (const Case& c : cases) {
    Unid id = marker;
    EXPECT_EQ(ParseUnid(&id, c.text, c.empty, c.none, c.json), c.result) << c.text;
    EXPECT_EQ(id, c.expected) << c.text;
  }
  EXPECT_EQ(ParseUnid(nullptr, "x", true, true, true), 0u);
}

TEST(UnidText, ReplicaIds) {
  ReplicaId r;
  ASSERT_EQ(ParseReplicaId(&r, "85257A2B0047C3D1", false, false), 1u);
  EXPECT_EQ(r.w[1], 0x85257A2Bu);
  EXPECT_EQ(r.w[0], 0x0047C3D1u);
  char text[kReplicaTextSize];
  EXPECT_STREQ(FormatReplicaId(&r, text), "85257A2B0047C3D1");
  // One digit short of 16.
  EXPECT_EQ(ParseReplicaId(&r, "85257A2B0047C3D", false, false), 0u);
  EXPECT_EQ(ParseReplicaId(&r, "*NONE*", false, true), 1u);
  EXPECT_EQ(r, ReplicaId{});
}

TEST(Tokens, WholeStringDelimiter) {
  // Two delimiters stand side by side between "bc" and "d", which gives an empty token and not a
  // skipped one.
  const char* text = "a^;^bc^;^^;^d";
  const char* cursor = nullptr;
  char out[16];
  // The first token has length 1, so 99 could not pass for a length that was really set.
  std::uint16_t length = 99;
  const char* expected[] = {"a", "bc", "", "d"};
  for (const char* e : expected) {
    ASSERT_NE(NextToken(text, &cursor, "^;^", true, out, sizeof out, &length), nullptr);
    EXPECT_STREQ(out, e);
    EXPECT_EQ(length, std::strlen(e));
  }
  EXPECT_EQ(NextToken(text, &cursor, "^;^", true, out, sizeof out, &length), nullptr);
}

TEST(Tokens, CharacterSetMovesPastOneDelimiter) {
  const char* text = "ab,;c";
  const char* cursor = nullptr;
  char out[16];
  std::uint16_t length = 0;
  ASSERT_NE(NextToken(text, &cursor, ",;", false, out, sizeof out, &length), nullptr);
  EXPECT_STREQ(out, "ab");
  // The cursor stops right behind the comma, on the semicolon. The next token is therefore empty
  // and ends at 4, and the third one is "c".
  EXPECT_EQ(cursor, text + 3);
  ASSERT_NE(NextToken(text, &cursor, ",;", false, out, sizeof out, &length), nullptr);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(cursor, text + 4);
  ASSERT_NE(NextToken(text, &cursor, ",;", false, out, sizeof out, &length), nullptr);
  EXPECT_STREQ(out, "c");
  EXPECT_EQ(*cursor, '\0');
}

TEST(Tokens, CutToBufferAndBadArguments) {
  const char* cursor = nullptr;
  char out[4];
  std::uint16_t length = 0;
  ASSERT_NE(NextToken("abcdefghij", &cursor, ",", false, out, sizeof out, &length), nullptr);
  // Three characters and the closing zero fill the buffer. The length is that of the cut text, 3,
  // not the 10 of the whole token.
  EXPECT_STREQ(out, "abc");
  EXPECT_EQ(length, 3);
  // Back to null, so that the next call starts on its own text and not somewhere in the previous
  // one.
  cursor = nullptr;
  EXPECT_EQ(NextToken("abc", &cursor, "", false, out, sizeof out, &length), nullptr);
  EXPECT_EQ(NextToken("abc", &cursor, ",", false, out, 1, &length), nullptr);
  EXPECT_EQ(NextToken("abc", nullptr, ",", false, out, sizeof out, &length), nullptr);
}

}  // namespace
}  // namespace vorta
