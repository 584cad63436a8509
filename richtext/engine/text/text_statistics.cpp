// Bytes, characters and words of the text runs of a target.
#include "platform/text/platform_set.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/text/text_cases.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {

namespace {

constexpr std::uint32_t kTextRunHead = 8;
constexpr std::uint32_t kCountBytes = 1;
constexpr std::uint32_t kCountChars = 2;
constexpr std::uint32_t kCountWords = 3;
constexpr std::uint32_t kCountForbidden = 4;

constexpr bool IsWordByte(std::uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Characters of a run's text in the platform set; 0 when it does not read.
std::uint32_t TextChars(const char* text, std::uint32_t length) {
  std::uint32_t chars = 0;
  return TextCharCount(text, length, &chars) == 0 ? chars : 0;
}

}  // namespace

// op::kTextStatistics: the bytes (1), characters (2) or words (3) of every text run, each run
// counted by itself. What counts as forbidden content (4) is not defined,
// so that count is refused rather than answered with 0.
Status CaseTextStatistics(ProcessorFrame& frame, OperationState* state) {
  if (state->arg1 == kCountForbidden) return lib::kNotSupported;
  if (!IsTextRunSignature(frame.signature) || frame.length < kTextRunHead) return 0;
  ChunkSessionState* answers = ChunkSessionOf(state->session);
  if (answers == nullptr) return 0;
  const std::uint32_t length = frame.length - kTextRunHead;
  const auto* text = frame.record + kTextRunHead;
  std::uint32_t& count = answers->foundTarget[0];
  if (state->arg1 == kCountBytes) {
    count += length;
  } else if (state->arg1 == kCountChars) {
    if (length > 0) count += TextChars(reinterpret_cast<const char*>(text), length);
  } else if (state->arg1 == kCountWords) {
    for (std::uint32_t i = 0; i < length; ++i)
      if (IsWordByte(text[i]) && (i == 0 || !IsWordByte(text[i - 1]))) ++count;
  }
  return 0;
}

}  // namespace vorta
