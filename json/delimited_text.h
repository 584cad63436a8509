// Placeholders in a chunk's rich text filled from one JSON record: each
// member's name between a start and an end delimiter ("{{" and "}}") is
// replaced by its value, one run of the chunk's text replacement per
// member.
#pragma once

#include <cstdint>

#include "platform/core/status.h"

struct cJSON;

namespace vorta {

class KeldoRTChunk;

// Options: ChildOf= (the path to the record), StartDelim= and EndDelim=
// (at most 15 characters), TrueString= and FalseString= (at most 131). The
// record is the node reached, or the first element of an array. Strings,
// numbers, true, false and null (an empty text) replace; "@" members,
// arrays, objects and names holding a delimiter are passed over.
// `filterBits` goes to every replacement. lib::kInvalid for a missing
// chunk, item or root, a root without members or elements, or an array
// whose first element is no object; otherwise 0 (each replacement's status
// stays in the chunk).
Status ReplaceDelimitedTextWithJSON(KeldoRTChunk* chunk, const cJSON* root, const char* options,
                                    std::uint16_t filterBits);

}  // namespace vorta
