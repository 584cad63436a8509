/*
 * Translates text between UTF-8 and the platform set, either in the caller's buffer or as whole
 * strings. Both ways share the same two translators; TranslateInPlace adds the handle check, the
 * length rules and the copy back. The handle is only an open flag and carries no conversion state.
 */
#include "platform/text/xlate.h"

#include <cstring>

#include "platform/text/icu_util.h"
#include "platform/text/platform_set.h"
#include "platform/text/text_status.h"

namespace vorta {
namespace {

// Only zero bytes that start a character are line breaks; the encoder
// never puts one inside a character, but stored text may be damaged.
std::string PlatformLinesToHost(std::string_view platform) {
  std::string out;
  out.reserve(platform.size());
  AppendPlatformAsUtf8(platform, &out);
  return out;
}

std::string HostToPlatformText(std::string_view utf8) {
  // UTF-16 is the middle step because Utf16ToPlatform gives each character the one form it takes
  // alone.
  std::u16string units;
  IcuUtf8ToUtf16(utf8, &units);
  return Utf16ToPlatform(units);
}

using Translator = std::string (*)(std::string_view);

Status TranslateInPlace(const XlateHandle& handle, Translator translate, char* text,
                        std::uint32_t length, std::uint32_t capacity, std::uint32_t* outLength) {
  if (!handle.valid()) return st::kBadHandle;
  if (text == nullptr || outLength == nullptr || length > capacity) return st::kBadArgument;
  std::uint32_t n = length;
  // Length 0 selects NUL mode: "abc" plus its NUL has n = 3 and reports 4.
  const bool countNul = length == 0;
  if (countNul) {
    const void* nul = std::memchr(text, 0, capacity);
    if (nul == nullptr) return st::kBadArgument;
    n = static_cast<std::uint32_t>(static_cast<const char*>(nul) - text);
  }
  if (n > kXlateLimit) return st::kTooLarge;
  const std::string out = translate(std::string_view(text, n));
  const std::size_t total = out.size() + (countNul ? 1 : 0);
  // The NUL counts here but not in `n`, so in NUL mode the translated text itself may have at most
  // 65,534 bytes.
  if (total > kXlateLimit) return st::kTooLarge;
  if (total > capacity) return st::kBufferTooSmall;
  // The result was built in a separate string and every check is done, so a refused call has not
  // touched the caller's text.
  std::memcpy(text, out.data(), out.size());
  // In NUL mode there is always room, since `total` already includes this byte.
  if (out.size() < capacity) text[out.size()] = '\0';
  *outLength = static_cast<std::uint32_t>(total);
  return st::kOk;
}

}  // namespace

Status XlateOpen(XlateHandle* out) {
  if (out == nullptr) return st::kBadArgument;
  out->open_ = true;
  return st::kOk;
}

void XlateClose(XlateHandle* handle) {
  if (handle != nullptr) handle->open_ = false;
}

Status XlateHostToPlatform(const XlateHandle& handle, char* text, std::uint32_t length,
                           std::uint32_t capacity, std::uint32_t* outLength) {
  return TranslateInPlace(handle, HostToPlatformText, text, length, capacity, outLength);
}

Status XlatePlatformToHost(const XlateHandle& handle, char* text, std::uint32_t length,
                           std::uint32_t capacity, std::uint32_t* outLength) {
  return TranslateInPlace(handle, PlatformLinesToHost, text, length, capacity, outLength);
}

std::string ToPlatform(std::string_view utf8) { return HostToPlatformText(utf8); }

std::string FromPlatform(std::string_view platform) { return PlatformLinesToHost(platform); }

}  // namespace vorta
