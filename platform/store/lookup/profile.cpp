/*
 * Finds a profile document by walking the database's document notes with DbScanNotes and comparing
 * each one's name item in MatchProfile. The callback leaves the id in a ProfileSearch on the
 * caller's stack. The two public functions then open that note again, one to read a field and one
 * only to see that it opens.
 */
#include "platform/store/lookup/profile.h"

#include <string>

#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

constexpr std::uint16_t kDocumentClass = 0x0001;

struct ProfileSearch {
  DbHandle db = 0;
  std::string_view profile;
  NoteId found = 0;
};

// A nonzero return ends the walk, so the first match in walk order wins; a note that does not open
// is passed over.
Status MatchProfile(NoteId id, const OriginatorId&, std::uint16_t, void* context) {
  auto* search = static_cast<ProfileSearch*>(context);
  NoteHandle note = 0;
  if (NoteOpen(search->db, id, 0, &note) != 0) return 0;
  char name[256] = {};
  ItemGetText(note, kProfileNameItem, name, sizeof name);
  NoteClose(note);
  if (!AsciiEqualNoCase(name, search->profile)) return 0;
  search->found = id;
  return 1;  // stops the walk
}

}  // namespace

std::uint16_t ProfileGetTextJoined(DbHandle db, std::string_view profile, std::string_view field, char* buf,
                                   std::uint16_t max, char separator) {
  if (buf == nullptr || max == 0) return 0;
  // Cleared first, so the early returns below leave an empty string.
  buf[0] = '\0';
  ProfileSearch search{db, profile, 0};
  DbScanNotes(db, kDocumentClass, &MatchProfile, &search);
  if (search.found == 0) return 0;
  NoteHandle note = 0;
  if (NoteOpen(db, search.found, 0, &note) != 0) return 0;
  const std::uint16_t length = ItemGetTextJoined(note, field, buf, max, separator);
  NoteClose(note);
  return length;
}

Status ProfileNoteLookup(DbHandle db, std::string_view profile) {
  // An empty profile would equal the empty name buffer of a note without the item.
  if (db == 0 || profile.empty()) return st::kNotFound;
  ProfileSearch search{db, profile, 0};
  DbScanNotes(db, kDocumentClass, &MatchProfile, &search);
  if (search.found == 0) return st::kNotFound;
  NoteHandle note = 0;
  if (Status s = NoteOpen(db, search.found, 0, &note); s != 0) return s;
  return NoteClose(note);
}

}  // namespace vorta
