// A form field from the chunk's field slots into a run's output.
#pragma once

#include <cstdint>

#include "platform/core/status.h"

namespace vorta {

struct OperationState;

// The field: its name made unique in the note ("Add", "Copy"), kept
// ("Raw") or left unregistered ("Modify"), its font, and its events. The
// first failing status.
Status BuildFieldEvents(const char* name, const char* fontText, std::uint32_t wrap, const char* mode,
                        OperationState* state);

}  // namespace vorta
