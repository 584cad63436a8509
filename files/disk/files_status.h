// Status words of the file, attachment and archive services, beside the
// platform's own and the zip library's (0 and negative, passed on as they
// come).
#pragma once

#include "platform/core/status.h"

namespace vorta::files_status {

constexpr Status kBadArgument = 257;    // a missing argument, or a file that fails
constexpr Status kCannotOpen = 259;     // a file to read that cannot be opened
constexpr Status kNoMemory = 263;
constexpr Status kFileStatus = 269;     // the file's status cannot be read
constexpr Status kNotFound = 1028;      // no such attachment, entry or data
constexpr Status kCannotCreate = 65535; // a file that cannot be created

}  // namespace vorta::files_status
