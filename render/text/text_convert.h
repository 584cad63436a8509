// Text to HTML: document text (field values, titles, captions, anchor
// names) written as HTML at the output position or into a caller's buffer,
// and the export converters of the collection writers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/status.h"
#include "script/rendering/render_context.h"

namespace vorta {

struct KeldoSession;

struct TextHtmlOptions {
  bool dropBreaks = false;
  bool allSpacesNonBreaking = false;
  bool formula = false;
  bool raw = false;               // "&" stays, spaces are never made non-breaking
  bool breaksAsElements = false;  // CR/LF become breakForm
  std::uint32_t breakForm = 0;    // 0 "<br />", 1 "&#13;&#10;"
};

// Appends the HTML of platform text to `out`.
void AppendTextAsHtml(RenderContext* c, std::string_view text, const TextHtmlOptions& options,
                      std::string* out);
// Into `dest` of `capacity` bytes (NUL-terminated); false when it did not
// fit (dest then holds what fitted). A formula is not evaluated here: its
// text is converted and the call reports it (false).
bool TextToHtml(RenderContext* c, std::string_view text, const TextHtmlOptions& options, char* dest,
                std::size_t capacity);
// At the output position; long texts are delivered through the output
// protocol while they are written.
Status WriteTextAsHtmlAt(RenderContext* c, const char* text, std::uint16_t length, std::uint32_t dropBreaks,
                         std::uint32_t allSpacesNonBreaking, std::uint32_t formula, std::uint32_t breaksAsElements,
                         std::uint32_t breakForm);

// Appends platform text as HTML for `charset` (numeric references first)
// to the NUL-terminated text at `dest`; refuses (false, dest unchanged)
// when the result would not fit in `capacity`.
bool TextToHtmlEntities(KeldoSession* session, std::uint16_t charset, std::string_view text, char* dest,
                        std::size_t capacity, bool dropBreaks, bool allSpacesNonBreaking, bool raw);

// Zero-byte modes of the export translation.
namespace zero_mode {
constexpr std::uint16_t kKeep = 0, kLf = 1, kCrLf = 2, kDrop = 3, kSpace = 4;
}
// Platform text into the session's export set (its output converter; the
// bytes stay as they are without one), replacing zero bytes by `mode`.
// *length holds the capacity (0: 65,342) and receives the result's length.
void TranslateToOutputCharset(KeldoSession* session, std::string_view text, char* dest, std::uint32_t* length,
                              std::uint16_t mode);
void TranslateToOutputCharsetRaw(KeldoSession* session, std::string_view text, char* dest, std::uint32_t* length);

}  // namespace vorta
