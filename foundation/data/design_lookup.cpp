#include "foundation/data/design_lookup.h"

#include "platform/store/core/note.h"
#include "platform/store/lookup/design.h"
#include "platform/text/xlate.h"

namespace vorta {

namespace {

std::uint32_t Find(DbHandle db, const char* name, std::uint16_t noteClass, const char* pattern,
                   NoteId* out) {
  if (name == nullptr) return 0;
  NoteId id = 0;
  const Status status = pattern != nullptr ? DesignLookup(db, name, noteClass, pattern, &id)
                                           : DesignLookupByClass(db, name, noteClass, &id);
  if (status != st::kOk) return 0;
  if (out != nullptr) *out = id;
  return 1;
}

}  // namespace

std::uint32_t FindXspDesignNote(KeldoSession*, DbHandle db, const char* name, NoteId* out) {
  return Find(db, name, note_class::kForm, "*g;", out);
}

std::uint32_t FindFileResourceNote(KeldoSession*, DbHandle db, const char* name, NoteId* out) {
  return Find(db, name, note_class::kForm, "+g-K[];`,", out);
}

std::uint32_t FindFormNote(KeldoSession*, DbHandle db, const char* name, NoteId* out) {
  return Find(db, name, note_class::kForm, kFormNotePattern, out);
}

std::uint32_t FindCodeLibraryNote(KeldoSession*, DbHandle db, const char* name, NoteId* out) {
  return Find(db, name, note_class::kFilter, "(+s-jh.*", out);
}

std::uint32_t FindScriptLibraryNote(KeldoSession*, DbHandle db, const char* name, NoteId* out,
                                    std::uint32_t clientSide) {
  return Find(db, name, note_class::kFilter, clientSide != 0 ? "+h" : "+.", out);
}

std::uint32_t FindDesignNoteW(KeldoSession*, DbHandle db, const char* name, NoteId* out) {
  return Find(db, name, note_class::kForm, "(+-*W", out);
}

std::uint32_t FindClass1024DesignNote(KeldoSession*, DbHandle db, const char* name, NoteId* out) {
  return Find(db, name, note_class::kField, nullptr, out);
}

std::uint32_t FindStyleSheetNote(KeldoSession*, DbHandle db, const char* name, NoteId* out) {
  return Find(db, name, note_class::kForm, "+=", out);
}

std::uint32_t FindDesignNoteU(KeldoSession*, DbHandle db, const char* name, NoteId* out) {
  return Find(db, name, note_class::kForm, "(+U-40n*", out);
}

std::uint32_t FindThemeNote(KeldoSession*, DbHandle db, const char* name, NoteId* out) {
  return Find(db, name, note_class::kForm, "*~Cg", out);
}

std::uint32_t FindViewNote(KeldoSession*, DbHandle db, const char* name, NoteId* out) {
  return name != nullptr && LookupViewByTitle(db, name, kViewNotePattern, out) == st::kOk ? 1 : 0;
}

Status LookupViewByTitle(DbHandle db, std::string_view title, const char* pattern, NoteId* out) {
  return DesignLookup(db, ToPlatform(title), note_class::kView, pattern, out);
}

}  // namespace vorta
