// The base64 codec (RFC 4648 alphabet, "=" padding) with the line layouts
// the exporters need.
//
// Every encoder takes a mode and a line-break flag:
//   flag off          one unbroken run (mode 3 still escapes for JSON)
//   flag on, mode 0   lines of 76 digits ending in CR LF
//   flag on, mode 1   lines of 76 ending in LF (also any mode but 0, 2, 3)
//   flag on, mode 2   lines of 72 ending in LF, a space before each next line
//   flag on, mode 3   lines of 76 ending in CR LF, escaped as JSON string
//                     content ("/" -> "\/", CR LF -> "\r\n")
// With the flag on the text always ends with its line end.
#pragma once

#include <cstdint>
#include <cstdio>

namespace vorta {

struct KeldoSession;

constexpr char kBase64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

namespace base64_mode {
constexpr std::uint16_t kCrLf = 0;
constexpr std::uint16_t kLf = 1;
constexpr std::uint16_t kFolded = 2;
constexpr std::uint16_t kJson = 3;
}  // namespace base64_mode

// Length of the encoded text without its NUL: exact for modes 0, 1 and 2;
// for mode 3 a bound that assumes every digit is a slash.
std::uint32_t Base64EncodedLength(std::uint32_t count, std::uint16_t mode,
                                  std::uint32_t lineBreaks);
// Exact length of what Base64Encode writes for these bytes; 0 for none.
std::uint32_t Base64TextLength(const void* input, std::uint32_t count, std::uint16_t mode,
                               std::uint32_t lineBreaks);

// Encodes to the file when one is given (result 0), else into `output`,
// NUL-terminated; returns the characters written. When the text does not
// fit in `capacity` bytes (NUL included) nothing is written and the result
// is 0. A failed file write stops the encoding (the stream's error flag
// tells the caller).
std::uint32_t Base64Encode(char* output, std::uint32_t capacity, const void* input,
                           std::uint32_t count, std::FILE* file, std::uint16_t mode,
                           std::uint32_t lineBreaks);

// Encodes and appends to a named text buffer, in pieces of about 32 KB
// gathered in the session's conversion buffer (which is left cleared).
// Lines of 76; CR LF in mode 0 and LF otherwise when the flag is on.
// Returns the characters appended.
std::uint32_t Base64EncodeToNamedText(KeldoSession* session, const void* input,
                                      std::uint32_t count, const char* bufferName,
                                      std::uint16_t mode, std::uint32_t lineBreaks);

// Breaks already encoded text into the lines of the mode, as Base64Encode.
std::uint32_t WrapBase64Text(char* output, std::uint32_t capacity, const char* text,
                             std::uint32_t textLength, std::FILE* file, std::uint16_t mode,
                             std::uint32_t lineBreaks);

// Decodes leniently: characters outside the alphabet are skipped, and each
// "=" ends a group, dropping its left-over bits. Writes at most `capacity`
// bytes; returns the bytes written.
std::uint32_t Base64Decode(const char* text, std::uint8_t* output, std::uint32_t textLength,
                           std::uint32_t capacity);

// 0-63 for a digit, -2 for "=", -1 for anything else.
int Base64DigitValue(char c);

// Fills the 4,096-entry pair table (two digits per 12-bit value) once per
// process; the encoders call it themselves.
void BuildBase64PairTable();

}  // namespace vorta
