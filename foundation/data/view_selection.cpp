#include "foundation/data/view_selection.h"

#include <cstring>

#include "foundation/base/status.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

Status NoViewSelection(KeldoSession*, DbHandle, const char*, const char*, NoteId, std::uint16_t*, MemHandle* table,
                       ViewNoteIdList* list) {
  if (table != nullptr) *table = 0;
  if (list != nullptr) *list = ViewNoteIdList{};
  return lib::kNotBuilt;
}

OpenViewOrSelectionFn gViewSelection = &NoViewSelection;

}  // namespace

Status OpenViewOrSelection(KeldoSession* session, DbHandle db, const char* source, const char* key,
                           NoteId threadNote, std::uint16_t* cachedIndex, MemHandle* table, ViewNoteIdList* list) {
  return gViewSelection(session, db, source, key, threadNote, cachedIndex, table, list);
}

bool IsSelectionFormula(const char* source) {
  return source != nullptr && AsciiStartsWithNoCase(source, "SELECT ") && std::strpbrk(source, "@=") != nullptr;
}

void InstallViewSelection(OpenViewOrSelectionFn fn) { gViewSelection = fn != nullptr ? fn : &NoViewSelection; }

}  // namespace vorta
