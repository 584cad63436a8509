// Services the engine calls that are not built yet. Each has its real
// signature and a body in pending_services.cpp that fails with a status.
#pragma once

#include <cstdint>

#include "platform/core/status.h"

namespace vorta {

struct KeldoSession;

// Files and archives: ends the MD5 digest of the 176-byte context and
// writes it into the session's conversion buffer.
Status Md5Final(void* context, KeldoSession* session);

}  // namespace vorta
