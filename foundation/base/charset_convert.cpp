#include <algorithm>
#include <cstring>

#include "foundation/base/charsets.h"
#include "platform/text/charset_ids.h"
#include "platform/text/converter.h"
#include "platform/text/platform_set.h"

namespace vorta {

namespace {

// The source up to its NUL, at most `destinationSize - 1` bytes and at most
// the source length when one is given.
std::uint16_t CopyUnchanged(const char* source, std::uint16_t sourceLength, char* destination,
                            std::uint16_t destinationSize) {
  std::size_t most = destinationSize - 1u;
  if (sourceLength != kWholeText && most > sourceLength) most = sourceLength;
  const std::size_t n = strnlen(source, most);
  std::memmove(destination, source, n);
  destination[n] = '\0';
  return static_cast<std::uint16_t>(n);
}

// Checks the arguments and makes the converter; false with the result to
// give (0, or the unchanged copy) when there is nothing to convert with.
bool Begin(const char* source, std::uint16_t sourceLength, char* destination,
           std::uint16_t destinationSize, std::uint16_t charsetId, CharsetConverter* conv,
           std::uint16_t* result) {
  *result = 0;
  if (destination == nullptr || destinationSize == 0) return false;
  if (source == nullptr) {
    destination[0] = '\0';
    return false;
  }
  if (CharsetConverterOpen(charsetId, conv) == 0) return true;
  *result = CopyUnchanged(source, sourceLength, destination, destinationSize);
  return false;
}

bool IsLineBreakOrNul(char c) { return c == '\n' || c == '\r' || c == '\0'; }

}  // namespace

std::uint16_t ConvertToCharset(KeldoSession* /*session*/, const char* source,
                               std::uint16_t sourceLength, char* destination,
                               std::uint16_t destinationSize, std::uint16_t charsetId,
                               std::uint16_t mode) {
  std::uint16_t result = 0;
  CharsetConverter conv;
  if (!Begin(source, sourceLength, destination, destinationSize, charsetId, &conv, &result))
    return result;
  // A zero byte inside a stated length is a line break of platform text and
  // counts as a character, so only the whole text needs measuring (the
  // platform set needs no handle for that).
  std::uint32_t bytes = sourceLength;
  if (sourceLength == kWholeText && TextBytesOfChars(source, kAllChars, &bytes) != 0)
    return CopyUnchanged(source, sourceLength, destination, destinationSize);
  const std::uint32_t room = destinationSize - 1u;
  if (bytes > room) bytes = room;
  while (bytes > 0 && source[bytes - 1] == '\0') --bytes;

  if (mode == 0) {
    std::uint32_t len = room;
    const Status s = CharsetConvert(conv, kConvFromPlatform, source, bytes, destination, &len);
    if (s != 0 && s != st::kBufferTooSmall)
      return CopyUnchanged(source, sourceLength, destination, destinationSize);
    destination[len] = '\0';
    return static_cast<std::uint16_t>(len);
  }

  std::uint32_t out = 0;
  for (std::uint32_t p = 0; p < bytes && out < room;) {
    std::uint32_t n = TextCharLength({source + p, static_cast<std::size_t>(bytes - p)});
    if (n == 0) n = 1;
    char piece[16];
    std::uint32_t len = room - out < sizeof piece ? room - out : sizeof piece;
    const Status s = CharsetConvert(conv, kConvFromPlatform, source + p, n, piece, &len);
    if (s == st::kBufferTooSmall) break;  // its converted form does not fit
    if (s == 0 && len > 1) {
      std::memcpy(destination + out, piece, len);
      out += len;
    } else if (!IsLineBreakOrNul(source[p])) {
      destination[out++] = s == 0 && len == 1 ? piece[0] : '?';
    }
    p += n;
  }
  destination[out] = '\0';
  return static_cast<std::uint16_t>(out);
}

std::string PlatformTextToUtf8(KeldoSession* session, std::string_view text) {
  const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b >= 0x20 && b < 0x80) || c == '\t' || c == '\r' || c == '\n';
  });
  if (plain || text.empty()) return std::string(text);
  // A platform character takes at most three bytes in UTF-8 per source byte.
  const std::size_t room = std::min<std::size_t>(text.size() * 3 + 1, kWholeText);
  const std::size_t length = std::min<std::size_t>(text.size(), kWholeText - 1);
  std::string out(room, '\0');
  const std::uint16_t n = ConvertToCharset(session, text.data(), static_cast<std::uint16_t>(length), out.data(),
                                           static_cast<std::uint16_t>(room), kCharsetUtf8, 0);
  out.resize(n);
  return out;
}

std::string ConvertWholeFromCharset(std::string_view source, std::uint16_t charsetId) {
  CharsetConverter conv;
  if (source.empty() || CharsetConverterOpen(charsetId, &conv) != 0) return std::string(source);
  // A platform character takes at most 3 bytes, for 2 to 4 of UTF-8.
  std::string out(source.size() * 2 + 16, '\0');
  for (;;) {
    auto length = static_cast<std::uint32_t>(out.size());
    const Status s = CharsetConvert(conv, kConvToPlatform, source.data(), static_cast<std::uint32_t>(source.size()),
                                    out.data(), &length);
    if (s == 0) {
      out.resize(length);
      return out;
    }
    if (s != st::kBufferTooSmall) return std::string(source);
    out.resize(out.size() * 2);
  }
}

std::uint16_t ConvertFromCharset(KeldoSession* /*session*/, const char* source,
                                 std::uint16_t sourceLength, char* destination,
                                 std::uint16_t destinationSize, std::uint16_t charsetId) {
  std::uint16_t result = 0;
  CharsetConverter conv;
  if (!Begin(source, sourceLength, destination, destinationSize, charsetId, &conv, &result))
    return result;
  // A 16-bit text cannot end at a single zero byte, so a stated length is
  // also the most bytes its measure may read, in whole 16-bit units.
  const std::uint32_t limit =
      charsetId == kCharsetUnicode && sourceLength != kWholeText ? sourceLength & ~1u : kNoByteLimit;
  std::uint32_t bytes = 0;
  if (CharsetBytesOfChars(conv, source, sourceLength, &bytes, limit) != 0 || bytes == 0)
    return CopyUnchanged(source, sourceLength, destination, destinationSize);
  const std::uint32_t room = destinationSize - 1u;
  if (bytes > room) bytes = room;
  std::uint32_t len = room;
  const Status s = CharsetConvert(conv, kConvToPlatform, source, bytes, destination, &len);
  if (s != 0 && s != st::kBufferTooSmall)
    return CopyUnchanged(source, sourceLength, destination, destinationSize);
  // A measured terminator converts to a zero byte; it is not text.
  while (len > 0 && destination[len - 1] == '\0') --len;
  destination[len] = '\0';
  return static_cast<std::uint16_t>(len);
}

}  // namespace vorta
