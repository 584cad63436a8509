// Line breaks, numeric character references and the HTML form of one
// character of platform text, shared by every text writer of the renderer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "script/rendering/render_context.h"

namespace vorta {

// "<br>" in HTML, "<br />" otherwise; tight adds a one-pixel line height; a
// pending float is cleared when clearing is allowed.
void WriteLineBreak(RenderContext* c, bool clearAllowed, bool tight);

// The code point of the UTF-8 sequence at `bytes`; 0 when it does not fit
// in `length` (or announces five or six bytes).
std::uint32_t DecodeUtf8Sequence(const std::uint8_t* bytes, std::int32_t length);
// "&#N;" for the sequence, "?" below 32; returns the bytes written
// (NUL-terminated, cut to `capacity`).
std::size_t WriteUtf8CharRef(const std::uint8_t* bytes, std::int32_t length, char* dest, std::size_t capacity);

struct CharHtmlOptions {
  std::uint16_t charset = 0;      // output set; 171 UTF-8
  std::uint16_t symbolTable = 0;  // 1-5 while a symbol face is current
  bool xmlEntities = false;       // numeric instead of named references
  bool preferNumeric = false;     // numeric whenever known
  bool translated = false;        // the back end translates: keep platform bytes
  bool trademarkFallback = true;
};
CharHtmlOptions CharOptionsOf(const RenderContext* c, std::uint16_t symbolTable);

// Appends the HTML of one character that needs more than ASCII escaping: a
// symbol-face byte, a byte of 0x80 or more, or a character of several bytes.
// False when a one-byte ASCII character has no symbol reference (the caller
// writes it by its own rules).
bool AppendSpecialChar(const CharHtmlOptions& options, std::string_view ch, std::string* out);

// A character markup cannot carry, raw or as a reference: every C0 control
// but TAB, LF and CR, DEL and the C1 controls. Text writers put a blank in
// its place, as the data exports do. A one-byte character below 0x80 is
// its own code point.
constexpr bool IsMarkupControl(char32_t cp) {
  return (cp < 0x20 && cp != '\t' && cp != '\n' && cp != '\r') || (cp >= 0x7F && cp <= 0x9F);
}

// Length of the character at `text` in the platform set, at least 1.
std::uint32_t PlatformCharLength(std::string_view text);

}  // namespace vorta
