#include "foundation/base/textlist.h"

#include <cstdio>
#include <cstring>

#include "foundation/base/le_bytes.h"
#include "platform/store/content/textlist.h"
#include "platform/text/platform_set.h"

namespace vorta {

namespace {

void SetStatus(Status* out, Status s) {
  if (out != nullptr) *out = s;
}

// Drops the last separator, or empties a text that is no more than one.
std::uint16_t Finish(char* output, std::uint32_t length, std::uint32_t separatorLength) {
  if (length <= separatorLength) {
    output[0] = '\0';
    return 0;
  }
  length -= separatorLength;
  output[length] = '\0';
  return static_cast<std::uint16_t>(length);
}

struct Entry {
  const char* text = nullptr;
  std::uint16_t length = 0;
};

Status ReadEntry(const void* list, std::uint16_t index, Entry* e) {
  return TextListEntry(list, false, index, &e->text, &e->length);
}

}  // namespace

std::uint16_t JoinTextList(const void* list, char* output, const char* separator,
                           std::uint16_t outputSize, Status* status) {
  SetStatus(status, 0);
  if (output == nullptr || outputSize == 0) return 0;
  output[0] = '\0';
  if (list == nullptr) return 0;
  const std::uint16_t count = TextListCount(list, false);
  if (count == 0) return 0;
  if (separator == nullptr) separator = ";";
  // An empty separator still takes one byte: a NUL between entries.
  const std::uint32_t sepLen = *separator == '\0' ? 1 : static_cast<std::uint32_t>(std::strlen(separator));
  std::uint32_t len = 0;
  for (std::uint16_t i = 0; i < count; ++i) {
    Entry e;
    if (Status s = ReadEntry(list, i, &e); s != 0) {
      SetStatus(status, s);
      break;
    }
    // Text and separator both within the output; the final NUL goes where
    // the last separator stood.
    if (static_cast<std::uint64_t>(len) + e.length + sepLen > outputSize) break;
    std::memcpy(output + len, e.text, e.length);
    len += e.length;
    std::memcpy(output + len, separator, sepLen);
    len += sepLen;
  }
  return Finish(output, len, sepLen);
}

std::uint16_t JoinTextListConverted(const void* list, char* output, const char* separator,
                                    std::uint16_t outputSize, const CharsetConverter* converter,
                                    const XlateHandle* measure, std::uint16_t lineBreakMode,
                                    Status* status) {
  if (converter == nullptr || !converter->valid() || measure == nullptr || !measure->valid())
    return JoinTextList(list, output, separator, outputSize, status);
  SetStatus(status, 0);
  if (output == nullptr || outputSize == 0) return 0;
  output[0] = '\0';
  if (list == nullptr) return 0;
  const std::uint16_t count = TextListCount(list, false);
  const std::uint32_t sepLen = separator != nullptr ? static_cast<std::uint32_t>(std::strlen(separator)) : 0;
  // Room for the text before its last separator and the NUL.
  const std::uint32_t limit = outputSize > sepLen ? outputSize - sepLen : 0;
  std::uint32_t len = 0;
  for (std::uint16_t i = 0; i < count; ++i) {
    Entry e;
    if (Status s = ReadEntry(list, i, &e); s != 0) {
      SetStatus(status, s);
      break;
    }
    if (static_cast<std::uint64_t>(len) + e.length >= limit) break;
    std::uint32_t room = limit - 1 - len;  // bytes this entry may take
    std::uint32_t at = len;
    bool fits = true;
    if (lineBreakMode != line_break::kKeep && std::memchr(e.text, '\0', e.length) != nullptr) {
      for (std::uint32_t p = 0; p < e.length && fits;) {
        std::uint32_t n = TextCharLength({e.text + p, static_cast<std::size_t>(e.length - p)});
        if (n == 0 || n >= 6) n = 1;
        char piece[10];
        std::uint32_t pieceLen = 0;
        const char* bytes = piece;
        if (e.text[p] == '\0') {
          bytes = lineBreakMode == line_break::kLf     ? "\n"
                  : lineBreakMode == line_break::kCrLf ? "\r\n"
                  : lineBreakMode == line_break::kSpace ? " "
                                                        : "";
          pieceLen = static_cast<std::uint32_t>(std::strlen(bytes));
        } else {
          pieceLen = sizeof piece;
          const Status s = CharsetConvert(*converter, kConvFromPlatform, e.text + p, n, piece, &pieceLen);
          if (s != 0 || pieceLen >= sizeof piece || pieceLen == 0 || piece[0] == '?') {
            bytes = e.text + p;
            pieceLen = n;
          }
        }
        if (pieceLen > room - (at - len)) fits = false;
        else {
          std::memcpy(output + at, bytes, pieceLen);
          at += pieceLen;
        }
        p += n;
      }
    } else {
      std::uint32_t cap = 2u * e.length;
      const bool cutByRoom = cap > room;
      if (cutByRoom) cap = room;
      const Status s = CharsetConvert(*converter, kConvFromPlatform, e.text, e.length, output + len, &cap);
      if (s == 0 && cap > 0) {
        at = len + cap;
      } else if ((s == st::kBufferTooSmall && cutByRoom) || e.length > room) {
        fits = false;
      } else {
        std::memcpy(output + len, e.text, e.length);
        at = len + e.length;
      }
    }
    if (!fits) break;
    len = at;
    output[len] = '\0';
    if (sepLen > 0) std::memcpy(output + len, separator, sepLen);
    len += sepLen;
  }
  return Finish(output, len, sepLen);
}

std::uint16_t JoinTextListConvertedDefault(const void* list, char* output, const char* separator,
                                           std::uint16_t outputSize,
                                           const CharsetConverter* converter,
                                           const XlateHandle* measure, Status* status) {
  return JoinTextListConverted(list, output, separator, outputSize, converter, measure,
                               line_break::kKeep, status);
}

std::uint32_t JoinUnidList(const void* list, char* output, std::uint32_t outputSize,
                           const char* separator, Status* status) {
  SetStatus(status, 0);
  if (list == nullptr || output == nullptr || outputSize == 0) return 0;
  output[0] = '\0';
  if (separator == nullptr) separator = ",";
  const std::uint32_t sepLen = static_cast<std::uint32_t>(std::strlen(separator));
  const auto* p = static_cast<const std::uint8_t*>(list);
  const std::uint16_t count = GetU16(p, 0);
  std::uint32_t len = 0;
  for (std::uint16_t i = 0; i < count; ++i) {
    if (static_cast<std::uint64_t>(len) + 32 + (sepLen > 0 ? sepLen : 1) > outputSize) {
      SetStatus(status, st::kBufferTooSmall);
      break;
    }
    const std::uint8_t* id = p + 2 + 16u * i;
    char digits[33];
    std::snprintf(digits, sizeof digits, "%08lX%08lX%08lX%08lX",
                  static_cast<unsigned long>(GetU32(id, 4)), static_cast<unsigned long>(GetU32(id, 0)),
                  static_cast<unsigned long>(GetU32(id, 12)), static_cast<unsigned long>(GetU32(id, 8)));
    std::memcpy(output + len, digits, 32);
    len += 32;
    std::memcpy(output + len, separator, sepLen);
    len += sepLen;
  }
  if (len >= sepLen) len -= sepLen;
  output[len] = '\0';
  return len;
}

}  // namespace vorta
