// The session's translation handle: text between the platform set (LMBCS)
// and the host set (UTF-8: script strings, option strings, file names).
//
// Translation is in place. A length of 0 means "up to the NUL"; the NUL is
// then translated too and counted in the new length (callers that want the
// text alone take one less). Platform -> host turns every zero byte inside
// a given length into LF (a zero byte is a line break in platform text);
// host -> platform keeps LF and zero bytes. Texts and results are limited
// to 65,535 bytes. On failure the text and its length stay as they were.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/status.h"

namespace vorta {

// The handle the session keeps. It holds no resources; an unopened or
// closed one is refused by the calls.
class XlateHandle {
 public:
  bool valid() const { return open_; }

 private:
  friend Status XlateOpen(XlateHandle* out);
  friend void XlateClose(XlateHandle* handle);
  bool open_ = false;
};

constexpr std::uint32_t kXlateLimit = 65535;

Status XlateOpen(XlateHandle* out);
void XlateClose(XlateHandle* handle);

// Host (UTF-8) -> platform, in place. `capacity` is the size of the buffer
// at `text`; *outLength receives the new length. A NUL is written after the
// result when there is room. Malformed UTF-8 becomes U+FFFD.
// Failures: st::kBadHandle, st::kBadArgument (null pointer; length 0 with no
// NUL within capacity), st::kTooLarge (over 65,535 bytes either side),
// st::kBufferTooSmall (result over capacity).
Status XlateHostToPlatform(const XlateHandle& handle, char* text, std::uint32_t length,
                           std::uint32_t capacity, std::uint32_t* outLength);

// Platform -> host (UTF-8), in place; as above.
Status XlatePlatformToHost(const XlateHandle& handle, char* text, std::uint32_t length,
                           std::uint32_t capacity, std::uint32_t* outLength);

// Conveniences for code and tests that hold whole texts (no length limit).
// FromPlatform turns zero bytes into LF as the translation does.
std::string ToPlatform(std::string_view utf8);
std::string FromPlatform(std::string_view platform);

}  // namespace vorta
