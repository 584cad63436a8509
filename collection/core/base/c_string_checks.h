// Presence tests for the C strings that script arguments and stored
// options arrive as: a null pointer counts as an empty text.
#pragma once

namespace vorta {

inline bool HasText(const char* s) { return s != nullptr && s[0] != '\0'; }
inline bool IsEmptyText(const char* s) { return !HasText(s); }

}  // namespace vorta
