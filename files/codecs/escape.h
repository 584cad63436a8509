// files/codecs/:
// The text codecs the exports and imports share: JSON and XML escaping,
// base64 with the exporters' line layouts, MIME encoded words, mail header
// lines beyond ASCII and received header values read as text, the fields of
// a MIME header block, the transfer encodings of a MIME body, addresses
// percent-encoded for a browser, the name of an attachment's icon in a
// package and the image list a message reader hands to the HTML import.
// The named-text forms append to the session's named buffers (foundation).
// Its CMakeLists.txt also defines vorta_files_base, the old name of this
// module.
//
// JSON and XML escaping for the exporters: in place, to an open C file, or
// appended to the session's named text buffer "ActOnText".
//
// JSON rule: CR -> \r, LF -> \n, backslash -> \\, double quote -> \",
// slash -> \/, TAB -> \t, BS -> \b, FF -> \f and any other byte below 0x20
// -> \u00XX. XML rule: " & ' < > as &quot; &amp; &apos; &lt; &gt;, and a
// control byte but TAB, LF and CR as a blank (the text is UTF-8 or another
// set in which such a byte is a character of its own). Every other byte
// (those above 127 included) passes unchanged.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/core/status.h"

namespace vorta {

struct KeldoSession;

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
bool EscapeXmlInPlace(char* text, std::uint32_t capacity);

// Streaming, through a 512-byte buffer written out whenever it holds more
// than 500 bytes. A failed write stops the escaping: st::kIoError, or lib::kNoMemory
// when the named buffer takes nothing. A null or empty text, or a null file
// or session, does nothing.
Status WriteJsonEscaped(const char* text, std::FILE* file);
Status WriteXmlEscaped(const char* text, std::FILE* file);
// The tag text must be non-empty; it is not used otherwise.
Status AppendJsonEscapedToActOnText(KeldoSession* session, const char* text, const char* tag);
Status AppendXmlEscapedToActOnText(KeldoSession* session, const char* text, const char* tag);

// The streaming core: escapes `text` by `rule` and hands the pieces to `write`.
using EscapeRule = std::uint32_t (*)(unsigned char c, char* out);
using EscapeWriter = Status (*)(const char* bytes, std::uint32_t count, void* context);
Status EscapeStream(const char* text, EscapeRule rule, EscapeWriter write, void* context);

}  // namespace vorta
