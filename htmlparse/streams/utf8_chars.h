// UTF-8 characters of the cleaner's texts, read within the text's end and
// written in place: the printer, the reporter and the cleaning passes use
// them on token buffer bytes, which may hold raw (non-UTF-8) values.
#pragma once

#include <cstdint>

namespace vorta {

// Decodes the character at `bytes` (up to five following bytes, never at or
// past `end`) into `code` and returns the number of following bytes used.
// A byte that leads no complete sequence stands for itself, with result 0.
std::uint32_t GetUtf8Char(const char* bytes, const char* end, std::uint32_t* code);

// Writes the code point as UTF-8 (at most four bytes; code points above
// 0x1FFFFF as U+FFFD) and returns the position after the last byte.
char* PutUtf8Char(char* position, std::uint32_t code);

}  // namespace vorta
