// The smaller method bodies: links by data, user actions and field
// changes over the chunk's target, the text value, the codes of the
// encoded value, and the methods the chunk does not offer.
#include <string>

#include "foundation/base/member_ids.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "foundation/base/text.h"
#include "platform/text/ascii_case.h"
#include "platform/text/xlate.h"
#include "richtext/chunk/changes/chunk_method_bodies.h"
#include "richtext/chunk/insert/chunk_elements.h"
#include "richtext/chunk/object/chunk_args.h"
#include "richtext/chunk/object/chunk_executor.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

using chunk_member::kLinkByData;
using chunk_member::kMakeLinkByData;
// The largest length 16 bits can hold. RemoveChunkFields narrows its length to 16 bits, so a text
// of 65536 bytes let through here would arrive there as length 0.
constexpr std::uint16_t kMaxMatchTextLength = 65535;

// A copy of the text (content, in the platform set already); false (20017
// set) when it does not fit a 16-bit length.
bool CopyOfText(KeldoRTChunk* chunk, std::string_view given, std::string* out) {
  // A text of exactly 65535 bytes still passes. A refusal leaves chunk->status as it was, so a
  // caller returning the status afterwards reports the refusal through errorCode alone.
  if (given.size() <= kMaxMatchTextLength) {
    out->assign(given);
    return true;
  }
  chunk->errorCode = script_error::kArgumentInvalid;
  return false;
}

// For such a specification the callers leave their copy empty, and an empty copy goes on as a null
// text with length 0.
bool EveryField(std::string_view spec) { return spec.empty() || spec == "*"; }

}  // namespace

// The wildcard is copied because a string_view need not end in a zero byte, while the operation
// takes a plain char pointer. The status is cleared only once the copy has succeeded.
Status LinkChunkByData(KeldoRTChunk* chunk, std::string_view wildcard) {
  std::string text;
  if (!CopyOfText(chunk, wildcard, &text)) return chunk->status;
  chunk->status = 0;
  ExecuteChunkOperation(chunk, kLinkByData, 0, static_cast<std::uint32_t>(text.size()), 0, 0, nullptr, text.c_str(),
                        nullptr, nullptr);
  ReleaseResultSlots(chunk);
  return chunk->status;
}

Status MakeChunkLinkByData(KeldoRTChunk* chunk, std::string_view wildcard) {
  if (wildcard.size() > kMaxMatchTextLength) {
    chunk->errorCode = script_error::kArgumentInvalid;
    return chunk->status;
  }
  const std::string text(wildcard);
  chunk->status = 0;
  ExecuteChunkOperation(chunk, kMakeLinkByData, 0, static_cast<std::uint32_t>(text.size()), 0, 0, text.c_str(),
                        nullptr, nullptr, nullptr);
  return chunk->status;
}

Status UserActOnChunkText(KeldoRTChunk* chunk, std::string_view match) {
  std::string text;
  if (!CopyOfText(chunk, match, &text)) return chunk->status;
  chunk->status = 0;
  ExecuteChunkOperation(chunk, op::kUserActOnText, 0, static_cast<std::uint32_t>(text.size()), 0, 0, nullptr,
                        text.c_str(), nullptr, nullptr);
  return chunk->status;
}

Status UserModifyChunkField(KeldoRTChunk* chunk, std::string_view fieldSpec) {
  std::string text;
  if (!EveryField(fieldSpec) && !CopyOfText(chunk, fieldSpec, &text)) return chunk->status;
  // Results of an earlier call are dropped before the run, so they cannot be taken for this one's.
  // A refused specification has returned above and keeps them.
  ReleaseResultSlots(chunk);
  chunk->eventRetShort1 = 0;
  chunk->status = 0;
  ExecuteChunkOperation(chunk, op::kUserModifyField, static_cast<std::uint32_t>(text.size()), 0, 0, 0,
                        text.empty() ? nullptr : text.c_str(), nullptr, nullptr, nullptr);
  return chunk->status;
}

Status RemoveChunkFields(KeldoRTChunk* chunk, std::string_view fieldSpec) {
  std::string text;
  if (!EveryField(fieldSpec) && !CopyOfText(chunk, fieldSpec, &text)) return chunk->status;
  // RemoveFields measures a text that comes with length 0, so every field is asked for with a null
  // pointer, which leaves the length at 0.
  return KeldoRTChunk::RemoveFields(chunk, text.empty() ? nullptr : text.c_str(),
                                    static_cast<std::uint16_t>(text.size()));
}

std::string ChunkTextValue(KeldoRTChunk* chunk, const char* subDefinition, bool unformatted) {
  std::string text(kConvertTextSize + 1, '\0');
  const std::uint32_t length = KeldoRTChunk::GetTextIntoBuffer(chunk, subDefinition, text.data(),
                                                               static_cast<std::uint32_t>(text.size()),
                                                               unformatted ? 1 : 0, nullptr);
  // The buffer was filled with zero bytes; the returned length cuts it to the text itself, or the
  // conversion would take the padding along.
  text.resize(length);
  return FromPlatform(text);
}

std::uint16_t EncodedObjectCode(const char* object) {
  if (object == nullptr) return 0;
  return AsciiStartsWithNoCase(object, "File") || AsciiStartsWithNoCase(object, "Att") ? 1 : 0;
}

std::uint16_t EncodedEncodingCode(const char* encoding) {
  if (encoding == nullptr) return 0;
  // CRLF is looked for first, so a text naming both, such as "binary,crlf", gives 1. The search
  // for binary heeds case: "Binary" gives 0.
  if (StrFindNoCase(encoding, "CRLF") != nullptr) return 1;
  return std::string_view(encoding).find("binary") != std::string_view::npos ? 2 : 0;
}

std::uint16_t EncodedValueBound(double requested) {
  constexpr std::uint16_t kDefaultBound = 4096;
  constexpr std::uint16_t kLargestBound = 65341;
  if (requested == 0) return kDefaultBound;
  // Negative requests get the largest bound too. Testing against 65342 lets 65341.5 through to be
  // cut to 65341, and keeps larger values from the 16-bit cast.
  if (requested < 0 || requested >= kLargestBound + 1) return kLargestBound;
  return static_cast<std::uint16_t>(requested);
}

bool AppendOrInsertXML(KeldoRTChunk* chunk) {
  chunk->status = lib::kNotSupported;
  return false;
}

bool ZoomOnProperty(KeldoRTChunk* chunk) {
  chunk->status = lib::kNotSupported;
  return false;
}

}  // namespace vorta
