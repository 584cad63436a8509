/*
 * Finds a design note by walking the rows of one class in id order and testing each row's title
 * and flags. DesignLookup sends classes with the top bit set to DbSpecialNote; for the rest
 * TitleHasName and DesignFlagsMatch must both accept a row, and the first such row ends the walk.
 */
#include "platform/store/lookup/design.h"

#include "platform/store/base/bytes.h"
#include "platform/store/base/store_status.h"
#include "platform/store/core/db.h"
#include "platform/store/core/note.h"
#include "platform/store/core/store_internal.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The stored title column holds the "$TITLE" entries joined by "|".
bool TitleHasName(std::string_view title, std::string_view name) {
  // With title "Main| M1" and name "m1", the first part "Main" fails, then " M1" is trimmed and
  // matches. An empty part is compared too, so a blank name matches an empty title.
  std::string_view want = TrimSpaces(name);
  std::size_t start = 0;
  while (true) {
    std::size_t bar = title.find('|', start);
    std::string_view part =
        title.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
    if (AsciiEqualNoCase(TrimSpaces(part), want)) return true;
    if (bar == std::string_view::npos) return false;
    start = bar + 1;
  }
}

}  // namespace

// One pass over the pattern: a "-" or "*" character can refuse at once, while "+" characters are
// only settled at the end, since one hit among them is enough. In "(+-*W" no character follows "+"
// or "-", so only W is required.
bool DesignFlagsMatch(std::string_view pattern, std::string_view flags) {
  std::size_t i = 0;
  if (!pattern.empty() && pattern[0] == '(') i = 1;
  char op = 0;
  bool anyGiven = false, anyFound = false;
  for (; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c == '+' || c == '-' || c == '*') {
      op = c;
      continue;
    }
    const bool has = flags.find(c) != std::string_view::npos;
    switch (op) {
      case '+':
        anyGiven = true;
        anyFound |= has;
        break;
      case '-':
        if (has) return false;
        break;
      case '*':
        if (!has) return false;
        break;
      default:
        break;  // characters before the first operator have no meaning
    }
  }
  return !anyGiven || anyFound;
}

Status DesignLookup(DbHandle db, std::string_view name, std::uint16_t noteClass,
                    const char* pattern, NoteId* out) {
  if (out == nullptr) return st::kBadArgument;
  Status s;
  store::DbRecord* rec = store::FindDb(db, &s);
  if (rec == nullptr) return s;
  if ((noteClass & 0x8000) != 0) {
    // A local id keeps *out untouched when the lookup fails.
    NoteId id = 0;
    s = DbSpecialNote(db, noteClass, &id);
    if (s == st::kOk) *out = id;
    return s;
  }
  // The private bit is cleared here and put back for the second parameter, so private and shared
  // notes are both found whichever was asked for.
  const std::uint16_t cls = noteClass & ~note_class::kPrivate;
  if (cls == 0 || cls == note_class::kDocument) return st::kNotDesignClass;
  std::string_view pat = pattern == nullptr ? std::string_view() : std::string_view(pattern);
  store::Stmt q(rec->conn,
         "SELECT id, title, design_flags FROM notes WHERE class = ? OR class = ? ORDER BY id");
  if (!q.ok()) return q.status();
  q.Int(1, cls);
  q.Int(2, cls | note_class::kPrivate);
  int rc;
  while ((rc = q.Step()) == SQLITE_ROW) {
    // The views point at column data of the current row and are used only before the next Step.
    std::string_view title(reinterpret_cast<const char*>(q.ColBlob(1)), q.ColSize(1));
    std::string_view flags(reinterpret_cast<const char*>(q.ColBlob(2)), q.ColSize(2));
    if (TitleHasName(title, name) && DesignFlagsMatch(pat, flags)) {
      *out = static_cast<NoteId>(q.ColInt(0));
      return st::kOk;
    }
  }
  // The loop also ends on an error, which must not be reported as a missing note.
  if (rc != SQLITE_DONE) return q.status();
  return st::kNotFound;
}

Status DesignLookupByClass(DbHandle db, std::string_view name, std::uint16_t noteClass, NoteId* out) {
  // The null pattern becomes an empty one, which accepts any flags.
  return DesignLookup(db, name, noteClass, nullptr, out);
}

}  // namespace vorta
