// Services the engine calls that are not built yet. Each has its real
// signature and a body in pending_services.cpp that fails with a status.
#pragma once

#include <cstdint>

#include "platform/core/status.h"

namespace vorta {

struct OperationState;

// Platform: enumerates the records of a CD file (a 2-byte header, then
// records in stored form) in file order, calling `callback` with each
// record, its signature and length; stops at the first non-zero status of
// the callback and returns it.
using CdFileRecordFn = Status (*)(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length,
                                  OperationState* state);
Status EnumerateCdFileRecords(const char* fileName, CdFileRecordFn callback, OperationState* state);

struct KeldoSession;

// Files and archives: ends the MD5 digest of the 176-byte context and
// writes it into the session's conversion buffer.
Status Md5Final(void* context, KeldoSession* session);

}  // namespace vorta
