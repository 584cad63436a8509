#include "files/codecs/mimeword.h"

#include <cstring>

#include "files/codecs/base64.h"
#include "files/codecs/escape.h"

namespace vorta {

char* EncodeMimeHeaderWord(KeldoSession* /*session*/, const char* value, char* output,
                           std::uint32_t outputSize, std::uint16_t charsetCode,
                           std::uint32_t encode, std::uint32_t escapeJson) {
  if (output == nullptr || outputSize == 0) return nullptr;
  output[0] = '\0';
  if (value == nullptr) return output;
  const std::size_t n = std::strlen(value);
  static constexpr char kOpen[] = "=?UTF-8?B?";
  static constexpr std::size_t kOpenLen = sizeof kOpen - 1;
  bool fits = true;
  if (charsetCode != kMimeNoEncoding && encode != 0 && n > 0) {
    if (outputSize < kOpenLen + 3) {
      fits = false;
    } else {
      std::memcpy(output, kOpen, kOpenLen + 1);
      const std::uint32_t digits = Base64Encode(output + kOpenLen, outputSize - kOpenLen - 2, value,
                                                static_cast<std::uint32_t>(n), nullptr, 0, 0);
      fits = digits > 0;
      if (fits) std::memcpy(output + kOpenLen + digits, "?=", 3);
    }
  } else if (charsetCode != kMimeNoEncoding && encode != 0) {
    fits = outputSize >= kOpenLen + 3;
    if (fits) std::memcpy(output, "=?UTF-8?B?" "?=", 13);
  } else if (n + 1 <= outputSize) {
    std::memcpy(output, value, n + 1);
  } else {
    fits = false;
  }
  // A cut header word would be corrupt: give nothing rather than part of it.
  if (fits && escapeJson != 0) fits = EscapeJsonInPlace(output, outputSize);
  if (!fits) {
    output[0] = '\0';
    return nullptr;
  }
  return output;
}

}  // namespace vorta
