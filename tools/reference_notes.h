// The lines the member reference gives each member, kept as data beside
// the lookup that finds them.
#pragma once

#include <span>
#include <string_view>

namespace vorta {

struct NoteRow {
  std::string_view cls;
  std::string_view member;
  std::string_view text;
  bool boolean = false;  // the Integer it holds or answers is True (-1) or False (0)
};

// The session's, item's, comparison's and collection's members.
std::span<const NoteRow> MainNoteRows();
// The chunk's members.
std::span<const NoteRow> ChunkNoteRows();

}  // namespace vorta
