// platform/store/lookup/:
// Finding notes in a database: design notes by name, class and flags,
// profile documents by name, the walk over every note, and the full-text
// search with its query language.
//
// Design-note lookup by name, note class and design-flag pattern.
//
// A design note matches when its class equals the class asked for (the
// private bit aside), one of its names equals the name asked for, and its
// "$Flags" text (absent: "") matches the pattern. Names: every entry of
// "$TITLE", and every "|"-separated alias of each entry, blanks around them
// trimmed, compared without regard to the case of ASCII letters. When
// several notes match, the lowest note id wins.
//
// Pattern grammar:
//   pattern := [ "(" ] section*         a leading "(" has no meaning
//   section := op char*                 op is "+", "-" or "*"; char is any other byte
//   ANY  = the chars of all "+" sections, NONE = of all "-" sections,
//   ALL  = of all "*" sections
//   match(flags) := (ANY is empty or flags holds a char of ANY)
//               and flags holds no char of NONE
//               and flags holds every char of ALL
// Characters compare exactly ("W" and "w" differ). A null or empty pattern,
// and "*", match every note. So "-U-W" finds forms ("" flags) and no
// subforms ("U"); "(+-*W" finds pages; "*" with class 1024 finds any shared
// field; "+h" and "+." tell client from server script libraries.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

bool DesignFlagsMatch(std::string_view pattern, std::string_view flags);

// Lookup by name, class and pattern (null: any flags). Classes with the top
// bit set (0x8004 default form, 0x8008 default view, 0x8010 icon note) give
// that special note, whatever the name. A failure leaves *out untouched.
Status DesignLookup(DbHandle db, std::string_view name, std::uint16_t noteClass,
                    const char* pattern, NoteId* out);
// Lookup by name and class alone.
Status DesignLookupByClass(DbHandle db, std::string_view name, std::uint16_t noteClass, NoteId* out);

}  // namespace vorta
