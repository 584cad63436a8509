// Formula search over a database of the store.
#include "platform/formula/note_access.h"

namespace vorta {

// The store has no call yet that walks the notes of a database, so a search
// cannot see them: fail rather than report an empty database.
Status FormulaSearch(DbHandle db, const void* compiled, std::uint16_t length,
                     std::uint16_t noteClass, FormulaSearchFn fn, void* context) {
  (void)db;
  (void)compiled;
  (void)length;
  (void)noteClass;
  (void)context;
  if (fn == nullptr) return st::kBadArgument;
  return st::kNotSupported;
}

}  // namespace vorta
