#include "htmlparse/streams/utf8_chars.h"

namespace vorta {

namespace {

// Following bytes and payload bits of a lead byte; 0 following for a byte
// that leads no sequence.
struct LeadForm {
  std::uint32_t following;
  std::uint32_t payloadMask;
};

LeadForm LeadOf(std::uint8_t lead) {
  if ((lead & 0xE0) == 0xC0) return {1, 0x1F};
  if ((lead & 0xF0) == 0xE0) return {2, 0x0F};
  if ((lead & 0xF8) == 0xF0) return {3, 0x07};
  if ((lead & 0xFC) == 0xF8) return {4, 0x03};
  if ((lead & 0xFE) == 0xFC) return {5, 0x01};
  return {0, 0xFF};
}

}  // namespace

std::uint32_t GetUtf8Char(const char* bytes, const char* end, std::uint32_t* code) {
  if (bytes >= end) {
    *code = 0;
    return 0;
  }
  const auto lead = static_cast<std::uint8_t>(bytes[0]);
  *code = lead;
  const LeadForm form = LeadOf(lead);
  if (form.following == 0 || end - bytes <= static_cast<long>(form.following)) return 0;
  std::uint32_t value = lead & form.payloadMask;
  for (std::uint32_t i = 1; i <= form.following; ++i) {
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    // A cut or broken sequence: the lead byte stands alone.
    if ((b & 0xC0) != 0x80) return 0;
    value = (value << 6) | (b & 0x3F);
  }
  *code = value;
  return form.following;
}

char* PutUtf8Char(char* position, std::uint32_t code) {
  // No four-byte form reaches further; the replacement is no longer than
  // the five- or six-byte form it stands for.
  if (code > 0x1FFFFF) code = 0xFFFD;
  auto put = [&position](std::uint32_t byte) { *position++ = static_cast<char>(byte); };
  if (code < 0x80) {
    put(code);
  } else if (code < 0x800) {
    put(0xC0 | (code >> 6));
    put(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    put(0xE0 | (code >> 12));
    put(0x80 | ((code >> 6) & 0x3F));
    put(0x80 | (code & 0x3F));
  } else {
    put(0xF0 | (code >> 18));
    put(0x80 | ((code >> 12) & 0x3F));
    put(0x80 | ((code >> 6) & 0x3F));
    put(0x80 | (code & 0x3F));
  }
  return position;
}

}  // namespace vorta
