#include "files/codecs/escape.h"

#include <cstring>

namespace vorta {

std::uint32_t JsonEscapeChar(unsigned char c, char* out) {
  const char* simple = nullptr;
  switch (c) {
    case '\r': simple = "\\r"; break;
    case '\n': simple = "\\n"; break;
    case '\\': simple = "\\\\"; break;
    case '"': simple = "\\\""; break;
    case '/': simple = "\\/"; break;
    case '\t': simple = "\\t"; break;
    case '\b': simple = "\\b"; break;
    case '\f': simple = "\\f"; break;
    default: break;
  }
  if (simple != nullptr) {
    out[0] = simple[0];
    out[1] = simple[1];
    return 2;
  }
  if (c < 0x20) {
    // A raw control byte would make the JSON text invalid.
    static constexpr char kHex[] = "0123456789abcdef";
    std::memcpy(out, "\\u00", 4);
    out[4] = kHex[c >> 4];
    out[5] = kHex[c & 15];
    return 6;
  }
  out[0] = static_cast<char>(c);
  return 1;
}

std::uint32_t XmlEscapeChar(unsigned char c, char* out) {
  const char* entity = nullptr;
  switch (c) {
    case '"': entity = "&quot;"; break;
    case '&': entity = "&amp;"; break;
    case '\'': entity = "&apos;"; break;
    case '<': entity = "&lt;"; break;
    case '>': entity = "&gt;"; break;
    default: break;
  }
  if (entity == nullptr) {
    // XML carries no control but TAB, LF and CR, not even as a reference:
    // a blank, as markup writes it.
    out[0] = c < 0x20 && c != '\t' && c != '\n' && c != '\r' ? ' ' : static_cast<char>(c);
    return 1;
  }
  const std::size_t n = std::strlen(entity);
  std::memcpy(out, entity, n);
  return static_cast<std::uint32_t>(n);
}

namespace {

std::string Escaped(std::string_view text, std::uint32_t (*rule)(unsigned char, char*)) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  char piece[8];
  for (const char ch : text) out.append(piece, rule(static_cast<unsigned char>(ch), piece));
  return out;
}

}  // namespace

std::string JsonEscaped(std::string_view text) { return Escaped(text, &JsonEscapeChar); }
std::string XmlEscaped(std::string_view text) { return Escaped(text, &XmlEscapeChar); }

namespace {

// Escapes in place. Before each character the rule's reserve is checked:
// escaping stops once position + reserve reaches `stop`, or when the
// character's replacement would pass `limit` characters. The text is
// escaped backwards after a measuring pass, so no work buffer is needed
// and the replacement never overtakes the unread input.
bool EscapeInPlace(char* text, EscapeRule rule, std::uint32_t reserve, std::uint32_t stop,
                   std::uint32_t limit) {
  if (text == nullptr || *text == '\0') return true;
  char rep[8];
  std::uint32_t out = 0;
  std::size_t kept = 0;
  bool whole = true;
  for (; text[kept] != '\0'; ++kept) {
    const std::uint32_t n = rule(static_cast<unsigned char>(text[kept]), rep);
    if (out + reserve >= stop || out + n > limit) {
      whole = false;
      break;
    }
    out += n;
  }
  text[out] = '\0';
  std::uint32_t w = out;
  for (std::size_t i = kept; i-- > 0;) {
    const std::uint32_t n = rule(static_cast<unsigned char>(text[i]), rep);
    w -= n;
    std::memcpy(text + w, rep, n);
  }
  return whole;
}

Status FileWriter(const char* bytes, std::uint32_t count, void* context) {
  auto* f = static_cast<std::FILE*>(context);
  return std::fwrite(bytes, 1, count, f) == count ? Status{0} : st::kIoError;
}

}  // namespace

bool EscapeJsonShort(char* text) { return EscapeInPlace(text, JsonEscapeChar, 1, 160, 160); }

bool EscapeJsonInPlace(char* text, std::uint32_t capacity) {
  if (capacity == 0) return text == nullptr || *text == '\0';
  return EscapeInPlace(text, JsonEscapeChar, 2, capacity, capacity - 1);
}

bool EscapeXmlInPlace(char* text, std::uint32_t capacity) {
  if (capacity == 0) return text == nullptr || *text == '\0';
  return EscapeInPlace(text, XmlEscapeChar, 6, capacity, capacity - 1);
}

Status EscapeStream(const char* text, EscapeRule rule, EscapeWriter write, void* context) {
  if (text == nullptr || *text == '\0') return 0;
  char buffer[512];
  std::uint32_t fill = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    fill += rule(static_cast<unsigned char>(*p), buffer + fill);
    if (fill > 500) {
      if (Status s = write(buffer, fill, context); s != 0) return s;
      fill = 0;
    }
  }
  return fill > 0 ? write(buffer, fill, context) : Status{0};
}

Status WriteJsonEscaped(const char* text, std::FILE* file) {
  if (file == nullptr) return 0;
  return EscapeStream(text, JsonEscapeChar, FileWriter, file);
}

Status WriteXmlEscaped(const char* text, std::FILE* file) {
  if (file == nullptr) return 0;
  return EscapeStream(text, XmlEscapeChar, FileWriter, file);
}

}  // namespace vorta
