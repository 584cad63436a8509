#include "platform/text/platform_set.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "platform/text/icu_util.h"

namespace vorta {
namespace {

struct Override {
  std::string_view icuForm;
  std::string_view ours;
};

// Forms the library's fallbacks and entity tables rely on; ICU reads them
// but writes other, equally valid, forms (group 3 = code page 1255).
constexpr Override kOverrides[] = {
    {std::string_view("\x03\x80", 2), std::string_view("\x14\x20\xAC", 3)},  // U+20AC
    {std::string_view("\x03\x99", 2), std::string_view("\x01\x76", 2)},      // U+2122
    {std::string_view("\x03\x85", 2), std::string_view("\x01\x28", 2)},      // U+2026
};

// Bytes that mean the same in the platform set and in ASCII, both ways.
constexpr bool IsPlainByte(unsigned b) {
  return (b >= 0x20 && b < 0x80) || b == 0x00 || b == 0x09 || b == 0x0A || b == 0x0D;
}

UConverter* PlatformIcu() {
  thread_local IcuConverter conv = OpenIcuConverter("LMBCS-1");
  return conv.get();
}

// Replaces ICU's forms of the override characters, character by character.
std::string ApplyOverrides(std::string icu) {
  if (icu.find('\x03') == std::string::npos) return icu;
  std::string out;
  out.reserve(icu.size() + 8);
  for (std::size_t pos = 0; pos < icu.size();) {
    const std::size_t len = TextLeadLength(static_cast<std::uint8_t>(icu[pos]));
    const std::string_view ch = std::string_view(icu).substr(pos, len);
    std::string_view put = ch;
    for (const Override& o : kOverrides) {
      if (ch == o.icuForm) put = o.ours;
    }
    out.append(put);
    pos += len;
  }
  return out;
}

// One character (one unit, or a surrogate pair) in the form it takes alone.
// ICU's encoder tries the group of the character before first, so that a
// character in the middle of a text could come out in another form than
// alone (北 after 题 in group 0x13 rather than 0x10, € after a Cyrillic
// letter in group 0x05): equal texts would then differ in their bytes, and
// neither a comparison nor a search could find one in the other. Each
// character's form is made once per thread.
const std::string* CharAlone(std::u16string_view units) {
  thread_local std::unordered_map<char32_t, std::string> forms;
  const char32_t key = units.size() == 2 ? 0x10000 + ((units[0] - 0xD800) << 10) + (units[1] - 0xDC00) : units[0];
  if (const auto found = forms.find(key); found != forms.end()) return &found->second;
  UConverter* conv = PlatformIcu();
  std::string bytes;
  if (conv == nullptr || !IcuEncode(conv, units, &bytes)) return nullptr;
  return &forms.emplace(key, ApplyOverrides(std::move(bytes))).first->second;
}

}  // namespace

std::uint32_t TextCharLength(std::string_view text) {
  if (text.empty()) return 0;
  const std::uint32_t len = TextLeadLength(static_cast<std::uint8_t>(text[0]));
  return std::min<std::uint32_t>(len, static_cast<std::uint32_t>(text.size()));
}

Status TextCharCount(const char* text, std::uint32_t bytes, std::uint32_t* outChars) {
  if (outChars == nullptr || (text == nullptr && bytes != 0)) return st::kBadArgument;
  std::uint32_t chars = 0;
  for (std::uint32_t pos = 0; pos < bytes; ++chars) {
    pos += TextLeadLength(static_cast<std::uint8_t>(text[pos]));
  }
  *outChars = chars;
  return st::kOk;
}

Status TextBytesOfChars(const char* text, std::uint16_t chars, std::uint32_t* outBytes,
                        std::uint32_t limit) {
  if (text == nullptr || outBytes == nullptr) return st::kBadArgument;
  std::uint32_t pos = 0;
  for (std::uint32_t n = 0; pos < limit && (chars == kAllChars || n < chars); ++n) {
    const auto lead = static_cast<std::uint8_t>(text[pos]);
    if (lead == 0) {
      if (chars == kAllChars) ++pos;
      break;
    }
    const std::uint32_t len = TextLeadLength(lead);
    std::uint32_t k = 1;
    while (k < len && pos + k < limit && text[pos + k] != 0) ++k;
    pos += k;
  }
  *outBytes = pos;
  return st::kOk;
}

char32_t TextCodePoint(std::string_view text, std::uint32_t* outLen) {
  std::uint32_t len = TextCharLength(text);
  char32_t cp = 0;
  if (len == 1 && IsPlainByte(static_cast<unsigned char>(text[0]))) {
    cp = static_cast<unsigned char>(text[0]);
  } else if (len != 0) {
    const std::u16string units = PlatformToUtf16(text.substr(0, len));
    cp = units.empty() ? U'\uFFFD' : units[0];
    if (units.size() == 1 && cp >= 0xD800 && cp <= 0xDBFF) {
      const std::string_view rest = text.substr(len);
      const std::uint32_t len2 = TextCharLength(rest);
      const std::u16string low = PlatformToUtf16(rest.substr(0, len2));
      if (low.size() == 1 && low[0] >= 0xDC00 && low[0] <= 0xDFFF) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low[0] - 0xDC00);
        len += len2;
      }
    }
  }
  if (outLen != nullptr) *outLen = len;
  return cp;
}

std::u16string PlatformToUtf16(std::string_view text) {
  std::u16string out;
  if (std::all_of(text.begin(), text.end(),
                  [](char c) { return IsPlainByte(static_cast<unsigned char>(c)); })) {
    out.assign(text.begin(), text.end());
    return out;
  }
  UConverter* conv = PlatformIcu();
  if (conv != nullptr) IcuDecode(conv, text, &out);
  return out;
}

std::size_t PlainPrefixLength(std::string_view text) {
  std::size_t n = 0;
  while (n < text.size() && IsPlainByte(static_cast<unsigned char>(text[n]))) ++n;
  return n;
}

void AppendPlatformAsUtf8(std::string_view text, std::string* out, char32_t loneSurrogate) {
  if (out == nullptr) return;
  std::size_t pos = 0;
  std::u16string units;
  while (pos < text.size()) {
    std::size_t run = pos;
    while (run < text.size() && IsPlainByte(static_cast<unsigned char>(text[run]))) ++run;
    if (run > pos) {
      const std::size_t start = out->size();
      out->append(text.data() + pos, run - pos);
      for (std::size_t i = start; i < out->size(); ++i)
        if ((*out)[i] == '\0') (*out)[i] = '\n';
      pos = run;
      if (pos == text.size()) break;
    }
    // Whole characters up to the next plain single byte: a trail byte may
    // look plain, so the characters are stepped by their lead bytes.
    std::size_t end = pos;
    while (end < text.size()) {
      const auto lead = static_cast<unsigned char>(text[end]);
      if (IsPlainByte(lead)) break;
      end += TextLeadLength(lead);
    }
    if (end > text.size()) end = text.size();
    units.clear();
    if (UConverter* conv = PlatformIcu(); conv != nullptr) IcuDecode(conv, text.substr(pos, end - pos), &units);
    std::string piece;
    IcuUtf16ToUtf8(units, &piece, static_cast<UChar32>(loneSurrogate));
    out->append(piece);
    pos = end;
  }
}

std::string Utf16ToPlatform(std::u16string_view text) {
  std::string out;
  if (std::all_of(text.begin(), text.end(), [](char16_t u) { return IsPlainByte(u); })) {
    out.assign(text.begin(), text.end());
    return out;
  }
  out.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size();) {
    const char16_t u = text[i];
    if (IsPlainByte(u)) {
      out.push_back(static_cast<char>(u));
      ++i;
      continue;
    }
    const bool pair = u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    const std::string* alone = CharAlone(text.substr(i, pair ? 2 : 1));
    if (alone == nullptr) return {};
    out.append(*alone);
    i += pair ? 2 : 1;
  }
  return out;
}

std::string CodePointToPlatform(char32_t code) {
  std::u16string units;
  if (code < 0x10000) {
    units.push_back(static_cast<char16_t>(code));
  } else {
    units.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
    units.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
  }
  return Utf16ToPlatform(units);
}

}  // namespace vorta
