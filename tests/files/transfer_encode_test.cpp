/*
 * Checks the quoted-printable encoder, first against exact output for short texts, then by the
 * rules a long text must keep and by decoding it back.
 */
#include "files/codecs/transfer_encode.h"

#include <gtest/gtest.h>

#include <string>

#include "files/codecs/transfer_decode.h"

namespace vorta {
namespace {

// A blank or tab is escaped just before a line break or at the end. 76 characters fit on a line;
// of 77, the first line takes 75 and a closing "=". The literal with \x9f is split because the "e"
// after it would count as a hex digit.
TEST(QuotedPrintableBody, EncodesAsTheStandardAsks) {
  struct Case {
    std::string text;
    std::string encoded;
  } cases[] = {
      {"plain words", "plain words"},
      {"a=b", "a=3Db"},
      {"Gr\xc3\xbc\xc3\x9f" "e", "Gr=C3=BC=C3=9Fe"},
      {"end \r\nnext\t\nlast ", "end=20\r\nnext=09\r\nlast=20"},
      {"lone\rcr", "lone=0Dcr"},
      {std::string(76, 'x'), std::string(76, 'x')},
      {std::string(77, 'x'), std::string(75, 'x') + "=\r\nxx"},
      // An escape that would pass the 76th column moves to the next line whole.
      {std::string(74, 'x') + "\xc3\xbc", std::string(74, 'x') + "=\r\n=C3=BC"},
  };
  for (const Case& c : cases) EXPECT_EQ(QuotedPrintableBody(c.text, "\r\n"), c.encoded) << c.text;
  // The second argument is the line break written out, whatever the text used.
  EXPECT_EQ(QuotedPrintableBody("one\r\ntwo", "\n"), "one\ntwo");
}

TEST(QuotedPrintableBody, LongLinesBeyondAsciiComeBackWhole) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "\xce\x95\xce\xbb \xe4\xb8\xad=\xf0\x9f\x98\x80 ";
  text += "\r\nBEGIN:VCALENDAR\r\n";
  const std::string encoded = QuotedPrintableBody(text, "\r\n");
  std::size_t from = 0;
  for (std::size_t end; (end = encoded.find("\r\n", from)) != std::string::npos; from = end + 2) {
    // The closing "=" of a broken line counts towards the 76.
    EXPECT_LE(end - from, 76u) << encoded.substr(from, end - from);
    EXPECT_NE(encoded[end - 1], ' ');
  }
  for (const char c : encoded) EXPECT_TRUE(c == '\r' || c == '\n' || (c >= 0x20 && c <= 0x7E)) << encoded;
  EXPECT_EQ(DecodeTransferBody(encoded, TransferEncoding::kQuotedPrintable), text);
}

}  // namespace
}  // namespace vorta
