// Base64 into a named text buffer, gathered in the session's conversion
// buffer and appended in pieces.
#include "files/codecs/base64.h"
#include "foundation/base/named_buffers.h"
#include "foundation/base/session.h"

namespace vorta {

namespace {

constexpr const char* kDigits = kBase64Alphabet;
constexpr std::uint32_t kFlushAbove = 32671;
constexpr std::uint32_t kLine = 76;

struct NamedOut {
  KeldoSession* session;
  const char* name;
  const char* lineEnd;
  std::uint32_t fill = 0;
  std::uint32_t lineLength = 0;
  std::uint32_t total = 0;

  void Flush() {
    if (fill > 0) total += AppendNamedText(session, fill, name, session->ConvertText, 0);
    fill = 0;
    session->ConvertText[0] = '\0';
  }
  void CloseLine() {
    for (const char* e = lineEnd; *e != '\0'; ++e) session->ConvertText[fill++] = *e;
    lineLength = 0;
    if (fill > kFlushAbove) Flush();
  }
  void Put(char c) {
    session->ConvertText[fill++] = c;
    if (++lineLength == kLine) CloseLine();
  }
};

}  // namespace

std::uint32_t Base64EncodeToNamedText(KeldoSession* session, const void* input,
                                      std::uint32_t count, const char* bufferName,
                                      std::uint16_t mode, std::uint32_t lineBreaks) {
  if (session == nullptr || input == nullptr || count == 0) return 0;
  NamedOut out{session, bufferName,
               lineBreaks == 0 ? "" : (mode == base64_mode::kCrLf ? "\r\n" : "\n")};
  session->ConvertText[0] = '\0';
  const auto* in = static_cast<const std::uint8_t*>(input);
  std::uint32_t acc = 0;
  int bits = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    acc = (acc << 8) | in[i];
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out.Put(kDigits[(acc >> bits) & 63u]);
    }
    acc &= (1u << bits) - 1;
  }
  if (bits > 0) {
    out.Put(kDigits[(acc << (6 - bits)) & 63u]);
    out.Put('=');
    if (bits == 2) out.Put('=');
  }
  if (out.lineLength > 0) out.CloseLine();
  out.Flush();
  return out.total;
}

}  // namespace vorta
