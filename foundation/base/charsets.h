// Character-set names and ids, and text conversion between the platform set
// and another character set by id.
//
// Option strings, MIME headers and HTML name character sets by text
// ("UTF-8", "latin1", "windows-1255"); the platform works with 16-bit ids.
// The converters never fail towards their caller: when the platform cannot
// convert, the caller receives the source unchanged, cut to fit. The result
// always ends with a NUL within the destination size.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorta {

struct KeldoSession;

// A source length that stands for the whole source up to its NUL.
constexpr std::uint16_t kWholeText = 65535;

// The id of a name (case-insensitive, first matching alias), else by the
// Windows code-page numbers in it ("1252" 82, "1251" 81, "1250" 80), else
// `defaultId`.
std::uint16_t CharsetIdFromName(const char* name, std::uint16_t defaultId);
// The first alias of the first row with the id, else `defaultName`.
const char* CharsetNameFromId(std::uint16_t id, const char* defaultName);

// Platform set -> the set `charsetId`. Mode 0 converts the text as one
// piece; any other mode converts character by character and drops line
// breaks. Returns the bytes written before the closing NUL.
std::uint16_t ConvertToCharset(KeldoSession* session, const char* source,
                               std::uint16_t sourceLength, char* destination,
                               std::uint16_t destinationSize, std::uint16_t charsetId,
                               std::uint16_t mode);
// Platform text as UTF-8, the form a text takes when it leaves for a file
// or a part: ConvertToCharset into 171 with room for the whole result.
std::string PlatformTextToUtf8(KeldoSession* session, std::string_view text);

// The set `charsetId` -> platform set. The session is not used. The source
// length counts characters; for 16-bit Unicode (160) it is also the most
// bytes read, as such a text has no one-byte terminator.
std::uint16_t ConvertFromCharset(KeldoSession* session, const char* source,
                                 std::uint16_t sourceLength, char* destination,
                                 std::uint16_t destinationSize, std::uint16_t charsetId);

// The whole of `source`, in the set `charsetId`, in the platform set,
// however long; the source unchanged when it cannot be converted.
std::string ConvertWholeFromCharset(std::string_view source, std::uint16_t charsetId);

// Bytes in the set a message or page names, as UTF-8: by the id the table
// gives the name, else by the IANA name or alias the converters know it
// under; a name neither knows, and none at all, reads as
// Utf8OrWindows1252 does.
std::string NamedCharsetToUtf8(std::string_view name, std::string_view bytes);

// Well-formed UTF-8 sequences stand; every other byte reads as the
// windows-1252 character it is (text that declares UTF-8 or ASCII and
// holds bytes of an 8-bit set), one that set leaves undefined as U+FFFD.
std::string Utf8OrWindows1252(std::string_view bytes);

// The five bytes windows-1252 assigns no character.
constexpr bool IsUndefinedWindows1252(std::uint8_t byte) {
  return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

}  // namespace vorta
