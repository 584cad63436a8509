// The line encoder of attachment base64: groups of three bytes to four
// digits, whatever the size of the pieces the content comes in.
#include <cstring>

#include "files/attach/attach_base64.h"
#include "files/codecs/base64.h"
#include "files/codecs/escape.h"
#include "foundation/base/named_buffers.h"
#include "foundation/base/status.h"

namespace vorta {

namespace {

constexpr const char* kDigits = kBase64Alphabet;

std::string_view LineEnd(std::uint16_t mode) {
  switch (mode) {
    case base64_mode::kCrLf: return "\r\n";
    case base64_mode::kJson: return "\\r\\n";
    default: return "\n";
  }
}

Status Deliver(AttachmentBase64State* s, std::uint32_t len) {
  if (s->file != nullptr) {
    if (std::fwrite(s->line, 1, len, s->file) != len) return st::kIoError;
  } else if (s->session != nullptr) {
    if (AppendNamedText(s->session, len, s->bufferName, s->line, 0) != len) return lib::kNoMemory;
  } else if (s->output != nullptr) {
    if (static_cast<std::uint64_t>(s->count) + len + 1 > s->capacity) return st::kBufferTooSmall;
    std::memcpy(s->output + s->count, s->line, len);
    s->output[s->count + len] = '\0';
  }
  s->count += len;
  return st::kOk;
}

void WriteLine(AttachmentBase64State* s) {
  std::uint32_t len = 0;
  if (s->mode == base64_mode::kFolded) s->line[len++] = ' ';
  if (s->mode == base64_mode::kJson) {
    for (std::uint32_t i = 0; i < s->pendingDigits; ++i)
      len += JsonEscapeChar(static_cast<unsigned char>(s->digits[i]), s->line + len);
  } else {
    std::memcpy(s->line + len, s->digits, s->pendingDigits);
    len += s->pendingDigits;
  }
  const std::string_view end = LineEnd(s->mode);
  std::memcpy(s->line + len, end.data(), end.size());
  len += static_cast<std::uint32_t>(end.size());
  s->pendingDigits = 0;
  if (s->failure == st::kOk) s->failure = Deliver(s, len);
}

void PutGroup(AttachmentBase64State* s, std::uint32_t b0, std::uint32_t b1, std::uint32_t b2) {
  char* d = s->digits + s->pendingDigits;
  d[0] = kDigits[b0 >> 2];
  d[1] = kDigits[((b0 & 3u) << 4) | (b1 >> 4)];
  d[2] = kDigits[((b1 & 15u) << 2) | (b2 >> 6)];
  d[3] = kDigits[b2 & 63u];
  s->pendingDigits += 4;
  if (s->pendingDigits == s->lineDigits) WriteLine(s);
}

Status Feed(AttachmentBase64State* s, const std::uint8_t* p, std::uint32_t n) {
  if (s->failure != st::kOk) return s->failure;
  if (s->carried > 0) {
    while (s->carried < 3 && n > 0) {
      s->carry[s->carried++] = *p++;
      --n;
    }
    if (s->carried < 3) return st::kOk;
    PutGroup(s, s->carry[0], s->carry[1], s->carry[2]);
    s->carried = 0;
  }
  for (; n >= 3; p += 3, n -= 3) {
    PutGroup(s, p[0], p[1], p[2]);
    if (s->failure != st::kOk) return s->failure;
  }
  for (; n > 0; --n) s->carry[s->carried++] = *p++;  // fewer than three
  return st::kOk;
}

}  // namespace

void AttachmentBase64Begin(AttachmentBase64State* state, std::uint16_t mode, bool whole) {
  state->mode = mode;
  state->lineDigits = mode == base64_mode::kFolded || (mode == base64_mode::kJson && !whole) ? kAttachFoldedDigits
                                                                                               : kAttachLineDigits;
  state->carried = 0;
  state->pendingDigits = 0;
  state->count = 0;
  state->failure = st::kOk;
  if (state->output != nullptr && state->capacity > 0) state->output[0] = '\0';
}

std::uint32_t AttachmentLineBytes(const AttachmentBase64State* state) { return state->lineDigits / 4 * 3; }

Status EncodeAttachmentLines(const std::uint8_t* bytes, std::uint32_t count, AttachmentBase64State* state) {
  return Feed(state, bytes, count);
}

Status EncodeAttachmentTail(const std::uint8_t* bytes, std::uint32_t count, AttachmentBase64State* state) {
  Feed(state, bytes, count);
  return AttachmentBase64Finish(state);
}

Status AttachmentBase64Callback(const void* bytes, std::uint32_t count, void* state) {
  return Feed(static_cast<AttachmentBase64State*>(state), static_cast<const std::uint8_t*>(bytes), count);
}

Status AttachmentBase64Finish(AttachmentBase64State* s) {
  if (s->failure != st::kOk) return s->failure;
  if (s->carried > 0) {
    const std::uint32_t b0 = s->carry[0];
    const std::uint32_t b1 = s->carried > 1 ? s->carry[1] : 0;
    char* d = s->digits + s->pendingDigits;
    d[0] = kDigits[b0 >> 2];
    d[1] = kDigits[((b0 & 3u) << 4) | (b1 >> 4)];
    d[2] = s->carried > 1 ? kDigits[(b1 & 15u) << 2] : '=';
    d[3] = '=';
    s->pendingDigits += 4;
    s->carried = 0;
  }
  if (s->pendingDigits > 0) WriteLine(s);
  return s->failure;
}

}  // namespace vorta
