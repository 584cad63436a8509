// The in-memory working copy of a design note (see OpenDesignElement).
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

struct DesignCopyRequest {
  DbHandle db = 0;
  std::uint16_t noteClass = 0;    // the class the element was looked up in
  const char* pattern = nullptr;  // the caller's design-flag pattern
  const char* copyName = nullptr;
  const char* options = nullptr;  // the session's design options, or null
};

// Copies `source` into a new note with a new identity, titles it and marks
// its $Flags, then closes `source` (also on failure). The copy is not saved.
Status MakeDesignWorkingCopy(const DesignCopyRequest& request, NoteHandle source, NoteHandle* out);

}  // namespace vorta
