// Owned texts of an item (server, filePath, fieldName): malloc'd copies, as
// ResetItem frees them with free().
#pragma once

#include <cstdlib>
#include <cstring>

namespace vorta {

// Replaces the field by a copy of `text` (null clears it); false when no
// memory is left (the field is then cleared).
inline bool SetItemText(char*& field, const char* text) {
  std::free(field);
  field = text != nullptr ? strdup(text) : nullptr;
  return text == nullptr || field != nullptr;
}

inline void FreeItemText(char*& field) {
  std::free(field);
  field = nullptr;
}

}  // namespace vorta
