#include "render/base/output_text.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/base/session.h"
#include "platform/text/platform_set.h"
#include "render/base/render_work.h"
#include "script/rendering/render_hooks.h"

namespace vorta {
namespace {

// Input bytes per piece: the room left after the kept text, and never more
// than the scratch buffer each step rewrites the piece through, divided by
// the worst growth of translation (2) times encoding (6, JSON's \u00XX),
// with base64 taken in whole 57-byte lines.
std::uint32_t PieceSize(const RenderContext* c) {
  const std::uint32_t size = OutputBufferSize(c);
  std::uint32_t room = size > c->run.keptLength + 1 ? size - c->run.keptLength - 1 : 0;
  if (room > kWorkBufferSize - 1) room = kWorkBufferSize - 1;
  std::uint32_t piece = room / 12;
  if ((c->dataFlags & render_data::kBase64) != 0) piece -= piece % 57;
  return piece;
}

// A character beyond the BMP is two of the UCS-2 group, a high surrogate
// (14 D8..DB xx) and a low one: translated apart, each would be lost.
bool HighSurrogateAt(std::string_view text, std::size_t n) {
  return text[n] == '\x14' && n + 1 < text.size() && (static_cast<std::uint8_t>(text[n + 1]) & 0xFC) == 0xD8;
}

// Whole characters of platform text within `limit` bytes, at least one; the
// two halves of a character beyond the BMP count as one.
std::uint32_t WholeChars(std::string_view text, std::uint32_t limit) {
  const std::size_t size = text.size();
  if (size <= limit) return static_cast<std::uint32_t>(size);
  std::size_t n = 0;
  for (;;) {
    // Runs of one-byte characters are passed over without a dependent walk.
    while (n < limit && kLeadLengths[static_cast<std::uint8_t>(text[n])] == 1) ++n;
    if (n >= limit) return limit;
    std::size_t lead = kLeadLengths[static_cast<std::uint8_t>(text[n])];
    if (HighSurrogateAt(text, n) && n + 3 < size) lead = 3 + kLeadLengths[static_cast<std::uint8_t>(text[n + 3])];
    const std::size_t len = lead < size - n ? lead : size - n;
    if (n + len > limit) return static_cast<std::uint32_t>(n > 0 ? n : len);
    n += len;
  }
}

// Whole characters within `limit` bytes; 0 when the first does not fit.
std::uint32_t WholeCharsWithin(std::string_view text, std::uint32_t limit) {
  const std::uint32_t n = WholeChars(text, limit);
  return n <= limit ? n : 0;
}

}  // namespace

std::uint32_t OutputBufferSize(const RenderContext* c) {
  return c->run.outputCapacity != 0 ? c->run.outputCapacity : c->run.outputLimit;
}

std::uint32_t PendingLength(const RenderContext* c) {
  if (c->run.outputBuffer == nullptr || c->run.outputPosition == nullptr) return 0;
  return static_cast<std::uint32_t>(c->run.outputPosition - c->run.outputBuffer);
}

namespace {
// Pending text past this many bytes is delivered.
std::uint32_t FlushThreshold(std::uint32_t capacity) { return ((capacity + 4) / 4) * 3; }
}  // namespace

bool FlushDue(const RenderContext* c, std::uint32_t extra) {
  const std::uint32_t cap = c->run.outputCapacity;
  return cap != 0 && PendingLength(c) + extra > FlushThreshold(cap);
}

std::size_t BytesToFlush(const RenderContext* c) {
  const std::uint32_t cap = c->run.outputCapacity;
  if (cap == 0) return SIZE_MAX;
  const std::uint32_t limit = FlushThreshold(cap), pending = PendingLength(c);
  return pending < limit ? limit - pending + 1 : 1;
}

void Emit(RenderContext* c, std::string_view text) {
  RenderRunState& run = c->run;
  if (run.outputBuffer == nullptr) {
    run.overflow = 1;
    return;
  }
  if (run.outputPosition == nullptr) run.outputPosition = run.outputBuffer;
  while (!text.empty()) {
    const std::uint32_t size = OutputBufferSize(c);
    const std::uint32_t used = PendingLength(c);
    std::uint32_t room = size > used + 1 ? size - used - 1 : 0;
    if (room < text.size() && run.outputCapacity != 0 && used > run.keptLength) {
      RunOutputProtocol(c, 0);
      // A full buffer whose new text could not go out (a caller's buffer
      // of fixed size): the write is dropped, not waited on.
      if (PendingLength(c) > run.keptLength) {
        run.overflow = 1;
        return;
      }
      continue;
    }
    // A write cut by the buffer's end ends with a whole character, so that
    // translation never meets half of one. A character that does not fit
    // makes the run's own buffer grow, or is dropped.
    std::size_t n = text.size() <= room ? text.size() : WholeCharsWithin(text, room);
    if (n == 0 && run.growableBuffer != 0 && run.outputCapacity != 0) {
      RunOutputProtocol(c, 0);
      if (OutputBufferSize(c) > size) continue;
    }
    if (n == 0) {
      run.overflow = 1;
      return;
    }
    std::memcpy(run.outputPosition, text.data(), n);
    run.outputPosition += n;
    *run.outputPosition = '\0';
    text.remove_prefix(n);
    if (!text.empty() && (run.outputCapacity == 0 || PendingLength(c) <= run.keptLength)) {
      run.overflow = 1;
      return;
    }
  }
}

void EmitFormat(RenderContext* c, const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (n > 0 && static_cast<std::size_t>(n) < sizeof text) {
    Emit(c, std::string_view(text, static_cast<std::size_t>(n)));
  } else if (n > 0) {
    // A long piece (a URL, a name) goes out whole, never cut mid-attribute.
    std::string whole(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(whole.data(), whole.size(), format, again);
    Emit(c, std::string_view(whole.data(), static_cast<std::size_t>(n)));
  }
  va_end(again);
}

namespace {

Status Deliver(RenderContext* c, std::uint32_t final) {
  RenderRunState& run = c->run;
  if (run.outputBuffer == nullptr) return kRenderFailed;
  if (run.outputPosition == nullptr) run.outputPosition = run.outputBuffer;
  const bool translate = (c->flags1 & rf1::kTranslate) != 0;
  const bool encode = (c->dataFlags & kEncodingModes) != 0;
  if (!translate && !encode) return FlushOutput(c, final);
  if (run.keptLength > PendingLength(c)) run.keptLength = PendingLength(c);
  // The new text leaves the buffer and comes back one piece at a time.
  std::string rest(run.outputBuffer + run.keptLength, PendingLength(c) - run.keptLength);
  Status status = 0;
  std::size_t done = 0;
  do {
    const std::uint32_t piece = PieceSize(c);
    if (piece == 0) {
      status = kRenderNoMemory;
      break;
    }
    const std::uint32_t n = WholeChars(std::string_view(rest).substr(done), piece);
    char* at = run.outputBuffer + run.keptLength;
    std::memcpy(at, rest.data() + done, n);
    at[n] = '\0';
    run.outputPosition = at + n;
    done += n;
    const std::uint32_t last = done >= rest.size() ? final : 0;
    if (translate) status = TranslateOutput(c, last);
    if (encode) status = EncodeOutput(c, last);
    status = FlushOutput(c, last);
    if (status != 0) break;
  } while (done < rest.size());
  if (done < rest.size()) {
    // Keep what could not be delivered as pending text after the kept text
    // (where it stands still when no piece went out), as far as it fits;
    // at the end it would stay untranslated and unencoded, and is dropped.
    if (run.keptLength > PendingLength(c)) run.keptLength = PendingLength(c);
    run.outputPosition = run.outputBuffer + run.keptLength;
    *run.outputPosition = '\0';
    if (final != 0) {
      run.overflow = 1;
      return status;
    }
    const std::uint32_t size = OutputBufferSize(c);
    const std::uint32_t used = PendingLength(c);
    std::size_t n = rest.size() - done;
    if (used + n + 1 > size) {
      n = size > used + 1 ? size - used - 1 : 0;
      run.overflow = 1;
    }
    std::memcpy(run.outputPosition, rest.data() + done, n);
    run.outputPosition += n;
    *run.outputPosition = '\0';
  }
  return status;
}

}  // namespace

Status RunOutputProtocol(RenderContext* c, std::uint32_t final) {
  const Status status = Deliver(c, final);
  RenderWork* w = c->run.work;
  if (status != 0 && w != nullptr && w->outputStatus == 0) w->outputStatus = status;
  return status;
}

}  // namespace vorta
