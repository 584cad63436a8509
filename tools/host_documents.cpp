#include "tools/host_documents.h"

#include <algorithm>
#include <filesystem>

#include "platform/store/db.h"
#include "platform/store/item.h"
#include "platform/store/note.h"
#include "platform/text/xlate.h"

namespace vorta {

HostDocuments::~HostDocuments() { CloseAll(); }

void HostDocuments::CloseAll() {
  for (NoteHandle n : notes_) NoteClose(n);
  for (const OpenDb& d : dbs_) DbClose(d.handle);
  notes_.clear();
  dbs_.clear();
}

Status HostDocuments::OpenDatabase(std::string_view path, DbHandle* out) {
  for (const OpenDb& d : dbs_) {
    if (d.path == path) {
      *out = d.handle;
      return 0;
    }
  }
  DbHandle h = 0;
  Status s = DbOpen(path, &h);
  if (s != 0) {
    // Missing: create it, titled by its file name. When it exists but would
    // not open, the open's status is the one that explains.
    if (DbCreate(path, std::filesystem::path(path).stem().string()) != 0) return s;
    if (s = DbOpen(path, &h); s != 0) return s;
  }
  dbs_.push_back(OpenDb{std::string(path), h});
  *out = h;
  return 0;
}

Status HostDocuments::CreateNote(DbHandle db, NoteHandle* out) {
  const Status s = NoteCreate(db, out);
  if (s == 0) notes_.push_back(*out);
  return s;
}

Status HostDocuments::OpenNote(DbHandle db, NoteId id, NoteHandle* out) {
  const Status s = NoteOpen(db, id, 0, out);
  if (s == 0) notes_.push_back(*out);
  return s;
}

// Item texts are stored in the platform set, as the platform's own document
// calls store a script's texts.
Status HostDocuments::SetText(NoteHandle note, std::string_view name, std::string_view text) {
  return ItemSetText(note, name, ToPlatform(text));
}

Status HostDocuments::SetNumber(NoteHandle note, std::string_view name, double value) {
  return ItemSetNumber(note, name, value);
}

Status HostDocuments::AppendTextEntry(NoteHandle note, std::string_view name, std::string_view text) {
  return ItemAppendTextEntry(note, name, ToPlatform(text));
}

Status HostDocuments::Save(NoteHandle note, NoteId* id) {
  const Status s = NoteUpdate(note, 0);
  if (s == 0 && id != nullptr) *id = NoteGetId(note);
  return s;
}

bool HostDocuments::OwnsNote(NoteHandle note) const {
  return std::find(notes_.begin(), notes_.end(), note) != notes_.end();
}

}  // namespace vorta
