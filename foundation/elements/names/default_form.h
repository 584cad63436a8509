// The name of a database's default form, and its title as a form name.
#pragma once

#include <cstddef>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

struct KeldoSession;

constexpr std::size_t kDefaultFormNameSize = 64;
constexpr std::size_t kDatabaseTitleSize = 65;

// The first name of the default form's "$TITLE" (aliases dropped) into
// `out` (kDefaultFormNameSize bytes). lib::kInvalid for a null handle or buffer; the
// platform's status when the form cannot be found or opened (`out` empty).
Status GetDefaultFormName(DbHandle db, char* out);
// The same for a database named by server and path; lib::kInvalid for a null or
// empty path or a null buffer.
Status GetDefaultFormNameByPath(KeldoSession* session, const char* server, const char* path,
                                char* out);
// The database's title up to its first comma (the part a form could be
// named by), into `out`: at most kDatabaseTitleSize - 1 bytes, and a
// character is never cut in two. lib::kInvalid for a null handle or
// buffer; the platform's status when the title cannot be read (`out` empty).
Status GetDatabaseTitle(DbHandle db, char* out);

}  // namespace vorta
