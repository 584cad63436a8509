#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/base/charsets.h"
#include "platform/text/charset_ids.h"
#include "platform/text/converter.h"

namespace vorta {

namespace {

// A name longer than this is no name of a set.
constexpr std::size_t kCharsetNameMax = 64;

bool ConvertedById(std::string_view bytes, std::uint16_t id, std::string* out) {
  CharsetConverter converter;
  return CharsetConverterOpen(id, &converter) == 0 && CharsetToUtf8(converter, bytes, out);
}

}  // namespace

std::string Utf8OrWindows1252(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  std::size_t strayFrom = std::string_view::npos;
  // A run of stray bytes goes through the converter at once.
  const auto flush = [&](std::size_t to) {
    if (strayFrom == std::string_view::npos) return;
    const std::string_view stray = bytes.substr(strayFrom, to - strayFrom);
    std::string converted;
    if (!ConvertedById(stray, kCharsetWindows1252, &converted)) converted = stray;
    // The converter gives an undefined byte as the control of its number.
    for (std::size_t at = 0; (at = converted.find('\xC2', at)) != std::string::npos; ++at)
      if (at + 1 < converted.size() && IsUndefinedWindows1252(static_cast<std::uint8_t>(converted[at + 1])))
        converted.replace(at, 2, "\xEF\xBF\xBD");
    out += converted;
    strayFrom = std::string_view::npos;
  };
  for (std::size_t at = 0; at < bytes.size();) {
    // Only the first byte of a broken sequence is stray: what follows may
    // start a character of its own.
    const std::size_t length = Utf8CharAt(bytes.substr(at));
    if (length == 0) {
      if (strayFrom == std::string_view::npos) strayFrom = at;
      ++at;
      continue;
    }
    flush(at);
    out.append(bytes.substr(at, length));
    at += length;
  }
  flush(bytes.size());
  return out;
}

std::string NamedCharsetToUtf8(std::string_view name, std::string_view bytes) {
  const std::string text(name.substr(0, kCharsetNameMax));
  const std::uint16_t id = CharsetIdFromName(text.c_str(), 0);
  std::string out;
  if (id == kCharsetUtf8 || id == kCharsetAscii) return Utf8OrWindows1252(bytes);
  if (id != 0 && ConvertedById(bytes, id, &out)) return out;
  if (!text.empty() && name.size() <= kCharsetNameMax && DecodeNamedCharsetToUtf8(text, bytes, &out)) return out;
  return Utf8OrWindows1252(bytes);
}

}  // namespace vorta
