// JSON and XML escaping for the exporters: per byte, whole texts, or JSON
// in place.
//
// JSON rule: CR -> \r, LF -> \n, backslash -> \\, double quote -> \",
// slash -> \/, TAB -> \t, BS -> \b, FF -> \f and any other byte below 0x20
// -> \u00XX. XML rule: " & ' < > as &quot; &amp; &apos; &lt; &gt;. Every
// other byte (those above 127 included) passes unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorta {

// Replacement of one byte under each rule, into `out` (room for 6 bytes);
// returns its length (1 when the byte stands for itself).
std::uint32_t JsonEscapeChar(unsigned char c, char* out);
std::uint32_t XmlEscapeChar(unsigned char c, char* out);
// A whole text escaped by one of the two rules.
std::string JsonEscaped(std::string_view text);
std::string XmlEscaped(std::string_view text);

// In place. The short form keeps at most 160 characters (159 of plain
// text), so the text's buffer must hold 161 bytes; the capacity forms never
// produce more than capacity - 1 characters. Characters that no longer fit
// are dropped; the result is false when any were.
bool EscapeJsonShort(char* text);
bool EscapeJsonInPlace(char* text, std::uint32_t capacity);

}  // namespace vorta
