// Splitting a text into tokens, one call per token.
#pragma once

#include <cstdint>

namespace vorta {

// Next token of `text` from `*cursor` (null: the text's start). With
// `wholeString` the whole of `delimiters` is the separator ("^;^"),
// otherwise any one of its characters is. The token is copied into
// `output`, cut to size - 1 characters, and its length stored; the cursor
// moves past the delimiter that ended it (or to the terminator). Returns
// `output`, or null at the end of the text and on bad arguments.
char* NextToken(const char* text, const char** cursor, const char* delimiters, bool wholeString,
                char* output, std::uint16_t size, std::uint16_t* length);

}  // namespace vorta
