/*
 * Turns bytes into base64 lines and back. The encoding entry points pick a Layout from the mode,
 * and EncodeLines cuts the input into lines that EmitLine finishes and sends to a file, a bounded
 * buffer or a counter; WrapBase64Text feeds EmitLine with text that is already encoded. A LineOut
 * carries the position and a failure flag through one call, and once the flag is set no more lines
 * go out. The decoder stands apart and uses a lookup table fixed at compile time, while the
 * encoder's table is built on first use.
 */
#include "files/codecs/base64.h"

#include <array>
#include <cstring>

#include "files/codecs/escape.h"

namespace vorta {

namespace {

constexpr const char* kAlphabet = kBase64Alphabet;

// Two digits for each 12-bit value, so three input bytes take two lookups. The value 1238 gives
// digits 19 and 22, as 19 * 64 + 22 = 1238.
struct PairTable {
  char pairs[4096][2];
  PairTable() {
    for (int v = 0; v < 4096; ++v) {
      pairs[v][0] = kAlphabet[v >> 6];
      pairs[v][1] = kAlphabet[v & 63];
    }
  }
};

const PairTable& Pairs() {
  static const PairTable table;  // built once, before the first use
  return table;
}

struct Layout {
  std::uint32_t digitsPerLine;
  // A multiple of three and three quarters of digitsPerLine, so padding can appear only in the
  // last line.
  std::uint32_t bytesPerLine;
  const char* lineEnd;
  std::uint32_t lineEndLength;
  bool folded;  // a space before every line but the first
  bool json;
};

Layout LayoutFor(std::uint16_t mode, std::uint32_t lineBreaks) {
  // Without line breaks the text is still made in pieces of 76 digits, but no line end or fold
  // space goes between them; JSON escaping stays on.
  if (lineBreaks == 0) return {76, 57, "", 0, false, mode == base64_mode::kJson};
  switch (mode) {
    case base64_mode::kCrLf: return {76, 57, "\r\n", 2, false, false};
    case base64_mode::kFolded: return {72, 54, "\n", 1, true, false};
    case base64_mode::kJson: return {76, 57, "\r\n", 2, false, true};
    default: return {76, 57, "\n", 1, false, false};
  }
}

// Where the lines go: a file, a bounded buffer, or only a count.
struct LineOut {
  char* buffer = nullptr;
  std::uint32_t capacity = 0;
  std::FILE* file = nullptr;
  std::uint32_t count = 0;
  bool counting = false;
  bool failed = false;
  bool first = true;
};

void EmitLine(LineOut& out, const Layout& layout, const char* digits, std::uint32_t n) {
  if (out.failed) return;
  // Room for the worst escape of every character: wrapped text need not be
  // made of base64 digits only.
  char line[2 + 6 * (76 + 2)];
  std::uint32_t len = 0;
  if (layout.folded && !out.first) line[len++] = ' ';
  out.first = false;
  if (layout.json) {
    for (std::uint32_t i = 0; i < n; ++i) len += JsonEscapeChar(static_cast<unsigned char>(digits[i]), line + len);
    for (std::uint32_t i = 0; i < layout.lineEndLength; ++i)
      len += JsonEscapeChar(static_cast<unsigned char>(layout.lineEnd[i]), line + len);
  } else {
    std::memcpy(line + len, digits, n);
    std::memcpy(line + len + n, layout.lineEnd, layout.lineEndLength);
    len += n + layout.lineEndLength;
  }
  if (out.counting) {
    out.count += len;
  } else if (out.file != nullptr) {
    out.failed = std::fwrite(line, 1, len, out.file) != len;
  } else if (static_cast<std::uint64_t>(out.count) + len + 1 > out.capacity) {
    // A line that does not fit together with its NUL is not written even in part; the sum is taken
    // in 64 bits so that it cannot wrap.
    out.failed = true;
  } else {
    std::memcpy(out.buffer + out.count, line, len);
    out.count += len;
    out.buffer[out.count] = '\0';
  }
}

// Digits of `n` input bytes (n <= 57) with padding for a short tail.
std::uint32_t EncodeDigits(const std::uint8_t* in, std::uint32_t n, char* digits) {
  const PairTable& t = Pairs();
  std::uint32_t d = 0;
  std::uint32_t i = 0;
  for (; i + 3 <= n; i += 3) {
    // Bytes 0x4D 0x61 0x6E give 0x4D6 and 0x16E, hence digits 19, 22, 5 and 46.
    const std::uint32_t v1 = (in[i] << 4) | (in[i + 1] >> 4);
    const std::uint32_t v2 = ((in[i + 1] & 15u) << 8) | in[i + 2];
    std::memcpy(digits + d, t.pairs[v1], 2);
    std::memcpy(digits + d + 2, t.pairs[v2], 2);
    d += 4;
  }
  // A lone 0x4D gives digits 19 and 16, its last two bits shifted to the top of the second digit,
  // then two "=".
  if (n - i == 1) {
    digits[d++] = kAlphabet[in[i] >> 2];
    digits[d++] = kAlphabet[(in[i] & 3u) << 4];
    digits[d++] = '=';
    digits[d++] = '=';
  } else if (n - i == 2) {
    digits[d++] = kAlphabet[in[i] >> 2];
    digits[d++] = kAlphabet[((in[i] & 3u) << 4) | (in[i + 1] >> 4)];
    digits[d++] = kAlphabet[(in[i + 1] & 15u) << 2];
    digits[d++] = '=';
  }
  return d;
}

void EncodeLines(LineOut& out, const std::uint8_t* in, std::uint32_t count, const Layout& layout) {
  char digits[80];
  std::uint32_t pos = 0;
  while (count - pos >= layout.bytesPerLine && !out.failed) {
    EmitLine(out, layout, digits, EncodeDigits(in + pos, layout.bytesPerLine, digits));
    pos += layout.bytesPerLine;
  }
  if (pos < count) EmitLine(out, layout, digits, EncodeDigits(in + pos, count - pos, digits));
}

std::uint32_t Finish(LineOut& out, char* output) {
  if (out.file != nullptr) return 0;
  if (out.failed) {
    // The earlier lines that did fit are dropped too: the caller gets an empty string and 0, not
    // cut text.
    if (output != nullptr && out.capacity > 0) output[0] = '\0';
    return 0;
  }
  return out.count;
}

std::uint32_t CeilDiv(std::uint64_t a, std::uint64_t b) {
  return static_cast<std::uint32_t>((a + b - 1) / b);
}

}  // namespace

void BuildBase64PairTable() { Pairs(); }

std::uint32_t Base64EncodedLength(std::uint32_t count, std::uint16_t mode,
                                  std::uint32_t lineBreaks) {
  // 64 bits are needed: four digits for every three bytes pass 32 bits for counts above about 3.2
  // billion.
  const std::uint64_t digits = 4 * static_cast<std::uint64_t>(CeilDiv(count, 3));
  std::uint64_t total = digits;
  if (lineBreaks == 0) {
    // Allows two characters for every digit, as an escape may take; Base64TextLength counts what
    // is really emitted.
    if (mode == base64_mode::kJson) total = 2 * digits;
  } else if (mode == base64_mode::kFolded) {
    const std::uint64_t lines = CeilDiv(digits, 72);
    // A newline for every line and a space for all but the first: 100 bytes give 136 digits on two
    // lines, so 136 + 2 + 1 = 139.
    total = digits + lines + (lines > 0 ? lines - 1 : 0);
  } else if (mode == base64_mode::kJson) {
    total = 2 * digits + 4 * static_cast<std::uint64_t>(CeilDiv(digits, 76));
  } else {
    total = digits + CeilDiv(digits, 76) * (mode == base64_mode::kCrLf ? 2u : 1u);
  }
  return total > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(total);
}

std::uint32_t Base64TextLength(const void* input, std::uint32_t count, std::uint16_t mode,
                               std::uint32_t lineBreaks) {
  if (input == nullptr || count == 0) return 0;
  LineOut out;
  out.counting = true;
  EncodeLines(out, static_cast<const std::uint8_t*>(input), count, LayoutFor(mode, lineBreaks));
  return out.count;
}

std::uint32_t Base64Encode(char* output, std::uint32_t capacity, const void* input,
                           std::uint32_t count, std::FILE* file, std::uint16_t mode,
                           std::uint32_t lineBreaks) {
  // Empty input returns before the output is touched, so not even a NUL is written.
  if ((output == nullptr && file == nullptr) || input == nullptr || count == 0) return 0;
  LineOut out;
  out.file = file;
  out.buffer = output;
  out.capacity = capacity;
  EncodeLines(out, static_cast<const std::uint8_t*>(input), count, LayoutFor(mode, lineBreaks));
  return Finish(out, output);
}

std::uint32_t WrapBase64Text(char* output, std::uint32_t capacity, const char* text,
                             std::uint32_t textLength, std::FILE* file, std::uint16_t mode,
                             std::uint32_t lineBreaks) {
  if ((output == nullptr && file == nullptr) || text == nullptr || textLength == 0) return 0;
  const Layout layout = LayoutFor(mode, lineBreaks);
  LineOut out;
  out.file = file;
  out.buffer = output;
  out.capacity = capacity;
  for (std::uint32_t pos = 0; pos < textLength && !out.failed; pos += layout.digitsPerLine) {
    const std::uint32_t n =
        textLength - pos < layout.digitsPerLine ? textLength - pos : layout.digitsPerLine;
    // Characters are not sorted out here, so line breaks already in the text stay and count
    // towards the 76 or 72.
    EmitLine(out, layout, text + pos, n);
  }
  return Finish(out, output);
}

namespace {

// Each byte's digit value: 0-63, -2 for "=", -1 for anything else.
constexpr std::array<std::int8_t, 256> kDigitValues = [] {
  std::array<std::int8_t, 256> table{};
  table.fill(-1);
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kBase64Alphabet[i])] = static_cast<std::int8_t>(i);
  table['='] = -2;
  return table;
}();

}  // namespace

int Base64DigitValue(char c) { return kDigitValues[static_cast<unsigned char>(c)]; }

// One pass: where four digits stand together they become three bytes at
// once; a character outside the alphabet or a "=" is taken on its own.
std::uint32_t Base64Decode(const char* text, std::uint8_t* output, std::uint32_t textLength,
                           std::uint32_t capacity) {
  if (text == nullptr || output == nullptr) return 0;
  std::uint32_t i = 0;
  while (i < textLength && Base64DigitValue(text[i]) == -1) ++i;
  std::uint32_t acc = 0;
  int bits = 0;
  std::uint32_t written = 0;
  while (i < textLength && written < capacity) {
    // The quick path needs a group boundary, four characters and room for three bytes. After a
    // line break that falls between groups, bits is still 0 and this path takes over again.
    if (bits == 0 && textLength - i >= 4 && capacity - written >= 3) {
      const int a = Base64DigitValue(text[i]), b = Base64DigitValue(text[i + 1]);
      const int c = Base64DigitValue(text[i + 2]), d = Base64DigitValue(text[i + 3]);
      if ((a | b | c | d) >= 0) {  // a negative value of any of the four shows in the sign
        const auto quad = static_cast<std::uint32_t>(a << 18 | b << 12 | c << 6 | d);
        output[written] = static_cast<std::uint8_t>(quad >> 16);
        output[written + 1] = static_cast<std::uint8_t>(quad >> 8);
        output[written + 2] = static_cast<std::uint8_t>(quad);
        written += 3;
        i += 4;
        continue;
      }
    }
    const int v = Base64DigitValue(text[i++]);
    if (v == -2) {
      // Padding closes a group: its left-over bits are not data, and the
      // next group (of concatenated texts) starts afresh.
      acc = 0;
      bits = 0;
      continue;
    }
    if (v < 0) continue;
    acc = (acc << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      // Digits 19 and 22 make 1238 in 12 bits: 1238 >> 4 is 0x4D, and the low four bits, 6, wait
      // for the next digit.
      output[written++] = static_cast<std::uint8_t>(acc >> bits);
      acc &= (1u << bits) - 1;
    }
  }
  // A full output also ends the loop, so a result equal to the capacity may mean that text was
  // left over.
  return written;
}

}  // namespace vorta
