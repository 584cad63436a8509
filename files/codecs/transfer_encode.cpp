#include "files/codecs/transfer_encode.h"

namespace vorta {

namespace {

constexpr std::size_t kLineMax = 76;

bool LineEndsAt(std::string_view text, std::size_t at) {
  return at == text.size() || text[at] == '\n' || (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n');
}

}  // namespace

std::string QuotedPrintableBody(std::string_view text, std::string_view lineEnd) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  std::size_t column = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (LineEndsAt(text, at)) {
      if (text[at] == '\r') ++at;
      out += lineEnd;
      column = 0;
      continue;
    }
    const auto b = static_cast<unsigned char>(text[at]);
    const bool blank = b == ' ' || b == '\t';
    const bool plain = (b >= 33 && b <= 126 && b != '=') || (blank && !LineEndsAt(text, at + 1));
    const std::size_t width = plain ? 1 : 3;
    // The last character of a line may take the place of the soft break.
    const std::size_t room = LineEndsAt(text, at + 1) ? kLineMax : kLineMax - 1;
    if (column + width > room) {
      out += '=';
      out += lineEnd;
      column = 0;
    }
    if (plain) {
      out += static_cast<char>(b);
    } else {
      out += '=';
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
    column += width;
  }
  return out;
}

}  // namespace vorta
