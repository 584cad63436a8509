// Directory texts as URLs, for the link and image directories of exports.
#pragma once

#include <cstddef>

namespace vorta {

// Turns a directory or path text into URL form in place: a drive path
// ("x:...") gets "file:///" in front, one trailing backslash or slash goes,
// and every backslash becomes a slash. `capacity` is the size of `text`;
// a prefixed result that would not fit is cut. Never fails.
void PathToFileUrl(char* text, std::size_t capacity);

}  // namespace vorta
