// The wrapper convention of the chunk's script methods.
//
// Texts: a String argument becomes a C text of the script runtime in the
// next free argument slot (1 to 12, shared with the item class) and is
// given back after the operation. The slot holds a content parameter's text
// already in the platform set (the member table marks which; see
// ArgCallScope) and any other text in the host set, as the runtime gave it. An optional argument counts
// only when the call reaches its position (and, for a String, when its type
// has the String bit); a missing or empty text goes on as null, a missing
// number as 0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/status.h"
#include "platform/runtime/rsx.h"

namespace vorta {

class KeldoRTChunk;
struct KeldoSession;

// The argument at `index` (by-reference arguments resolved); null past the
// arguments the call holds.
const RsxValue* ChunkArg(const RsxMethodCall* call, int index);
// The type has the String bit (8).
bool IsTextArg(const RsxValue* value);
// A numeric argument (Integer, Long, Single, Double).
bool IsNumberArg(const RsxValue* value);
double NumberArg(const RsxValue* value);
// The 16-bit value the record holds (0 for a missing one).
std::int16_t ShortArg(const RsxValue* value);

// Converts a String argument into `slot`; null (slot empty) when it is
// not a String or has no text. `length` (may be null) gets its whole byte
// length: texts are never cut.
char* ConvertArgText(KeldoRTChunk* chunk, int slot, const RsxValue* value, std::uint32_t* length);
// ConvertArgText for an optional argument: null when absent, not a String
// or empty.
char* OptionalArgText(KeldoRTChunk* chunk, int slot, const RsxValue* value, std::uint32_t* length);
// Gives the slots back through the chunk's item.
void ReleaseChunkArgs(KeldoRTChunk* chunk, int first, int last);

// The text, or the fallback when it is missing or empty.
inline const char* TextOrDefault(const char* text, const char* fallback) {
  return text != nullptr && text[0] != '\0' ? text : fallback;
}

// A String argument converted into `slot`, whole; false (the script error
// 20017 set) when it is not a String or passes 65,535 bytes.
bool WholeTextArg(KeldoRTChunk* chunk, const RsxMethodCall* call, int index, int slot, std::string* out);

// The call's result, in its first record (nothing when the call has
// none): a truth value, a String of the bytes given, a chunk object.
void SetTruthResult(RsxMethodCall* call, bool value);
void SetTextResult(KeldoRTChunk* chunk, RsxMethodCall* call, std::string_view text);
void SetChunkResult(RsxMethodCall* call, KeldoRTChunk* made);

// A host-set text of any length in the platform set, whole, with the
// session's translation handle. 0, or the status that refused it (no
// session, a closed handle): the text is then not to be used as it is.
Status PlatformArgText(const KeldoSession* session, std::string_view host, std::string* platform);

}  // namespace vorta
