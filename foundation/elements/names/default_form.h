// The name of a database's default form.
#pragma once

#include <cstddef>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

struct KeldoSession;

constexpr std::size_t kDefaultFormNameSize = 64;

// The first name of the default form's "$TITLE" (aliases dropped) into
// `out` (kDefaultFormNameSize bytes). lib::kInvalid for a null handle or buffer; the
// platform's status when the form cannot be found or opened (`out` empty).
Status GetDefaultFormName(DbHandle db, char* out);
// The same for a database named by server and path; lib::kInvalid for a null or
// empty path or a null buffer.
Status GetDefaultFormNameByPath(KeldoSession* session, const char* server, const char* path,
                                char* out);

}  // namespace vorta
