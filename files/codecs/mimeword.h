// The encoded-word form of a MIME header value.
#pragma once

#include <cstdint>

namespace vorta {

struct KeldoSession;

// Character-set code that keeps header values unencoded.
constexpr std::uint16_t kMimeNoEncoding = 99;

// Writes "=?UTF-8?B?" + the base64 of the value's bytes + "?=" when `encode`
// is set and the code is not 99, else a copy of the value; with `escapeJson`
// the result is then escaped for a JSON string. The value is expected in
// UTF-8 already (callers convert it to character set 171 first). Returns
// the output, or null (the output left empty) when the output is null or
// the result does not fit in `outputSize` bytes.
char* EncodeMimeHeaderWord(KeldoSession* session, const char* value, char* output,
                           std::uint32_t outputSize, std::uint16_t charsetCode,
                           std::uint32_t encode, std::uint32_t escapeJson);

}  // namespace vorta
