// Small pieces the export entry points share for reading their arguments.
#pragma once

namespace vorta {

// An output name with this prefix sends the export to standard output.
inline constexpr char kStdoutPrefix[] = "<stdout>.";

// A missing argument and an empty one mean the same.
inline bool EmptyText(const char* text) { return text == nullptr || text[0] == '\0'; }

}  // namespace vorta
