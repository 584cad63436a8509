// Writing at the output position and handing the pending text to the back
// end. Every writer of the renderer appends through Emit, which keeps a zero
// byte after the text and never writes past the buffer: with a flushable
// buffer it delivers the pending text first, otherwise the write is dropped
// and `overflow` set (the record loop then stops with 263).
#pragma once

#include <array>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/base/status.h"
#include "platform/text/platform_set.h"
#include "script/rendering/render_context.h"

namespace vorta {

// The platform set's character length by lead byte, for the loops that
// walk every byte of the output.
inline constexpr std::array<std::uint8_t, 256> kLeadLengths = [] {
  std::array<std::uint8_t, 256> t{};
  for (int b = 0; b < 256; ++b) t[b] = static_cast<std::uint8_t>(TextLeadLength(static_cast<std::uint8_t>(b)));
  return t;
}();

constexpr Status kRenderNoMemory = lib::kNoMemory;
constexpr Status kRenderFailed = lib::kInvalid;

// Size of the buffer at outputBuffer: the capacity, or the single buffer's limit.
std::uint32_t OutputBufferSize(const RenderContext* c);
std::uint32_t PendingLength(const RenderContext* c);
// Pending text past three quarters of a flushable buffer.
bool FlushDue(const RenderContext* c, std::uint32_t extra = 0);
// How many more bytes written make FlushDue true (at least 1); SIZE_MAX
// when the output is never delivered in pieces.
std::size_t BytesToFlush(const RenderContext* c);

void Emit(RenderContext* c, std::string_view text);
void EmitFormat(RenderContext* c, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The encoding bits that make the protocol call EncodeOutput.
constexpr std::uint32_t kEncodingModes = 0x1239;

// Translate (with Translation=), encode (with an encoding mode) and deliver
// the pending text, in pieces whose encoded form fits the buffers. Returns
// the status of the last step; the run's first failure is also kept in its
// work state (outputStatus), for the callers that go on writing.
Status RunOutputProtocol(RenderContext* c, std::uint32_t final);

}  // namespace vorta
