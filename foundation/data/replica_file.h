// The file name of the local database with a given replica id.
#pragma once

#include <cstddef>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

struct KeldoSession;

constexpr std::size_t kReplicaFileNameRoom = 256;  // the caller's buffer, NUL included

// Searches the data directory for the database with `replica`: its path
// into `out` (kReplicaFileNameRoom bytes) and 0. When the directory cannot
// be opened or holds no such database, `out` gets "__<second word><first
// word>.rzd" in hexadecimal and the platform's status is returned, so the
// caller always has a name. 257 (nothing written) without a session, id or
// buffer.
Status FindDatabaseFileByReplicaId(KeldoSession* session, const ReplicaId* replica, char* out);
// The name a database of `replica` goes by when it is not found: "__", the
// replica id's second and first words in hexadecimal, ".rzd"; into `out`
// (kReplicaFileNameRoom bytes). 0; 257 without an id or buffer.
Status MakeTempDatabaseName(KeldoSession* session, const ReplicaId* replica, char* out);

}  // namespace vorta
