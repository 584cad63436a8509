// A plain text file imported into a run's output (native image files:
// image_records.h; import filters: files/disk/filters.h).
#pragma once

#include <cstdint>

#include "platform/core/status.h"

namespace vorta {

struct OperationState;

Status ImportTextFileAsRichText(const char* path, std::uint32_t lineLength, OperationState* state);

}  // namespace vorta
