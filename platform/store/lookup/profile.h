// Profile documents: one document per profile name in a database, found
// by its "$ProfileName" item (case ignored).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

constexpr char kProfileNameItem[] = "$ProfileName";

// The field of the database's profile document `profile` as text, list
// entries joined by `separator` (NUL-ended, cut to max - 1). The length;
// 0 when there is no such profile or field.
std::uint16_t ProfileGetTextJoined(DbHandle db, std::string_view profile, std::string_view field, char* buf,
                                   std::uint16_t max, char separator);

// The profile document of the key (no user name): opened when the
// database has one, and closed again; never made. 0 when it was opened,
// else the status that kept it closed.
Status ProfileNoteLookup(DbHandle db, std::string_view profile);

}  // namespace vorta
