// Bytes written to a new file, for the image writers.
#pragma once

#include <cstdint>

#include "platform/core/status.h"

namespace vorta {

// Creates (or replaces) the file "wb" and writes the bytes. 0;
// files_status::kCannotCreate when it cannot be created; st::kIoError
// when the write or the close fails (the partial file is removed).
Status WriteBytesToFile(const char* path, const void* data, std::uint32_t length);

}  // namespace vorta
