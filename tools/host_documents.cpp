/*
 * Opens databases and notes for the host and remembers every handle it gave out, so that CloseAll
 * or the destructor can release them together. A database is opened once per path and its handle
 * shared by later requests, while each note request adds a handle of its own. Callers therefore
 * must not close these handles, nor use them after CloseAll. The setters work on a note handle,
 * and Save then updates the note in its database. Failures come back as the store's status, with 0
 * for success.
 */
#include "tools/host_documents.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "platform/ods/ods.h"

#include "platform/store/base/store_status.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/text/xlate.h"

namespace vorta {

HostDocuments::~HostDocuments() { CloseAll(); }

// Notes go before the databases they were opened from. Emptying both lists makes a second call
// harmless, such as the destructor's after an explicit one.
void HostDocuments::CloseAll() {
  for (NoteHandle n : notes_) NoteClose(n);
  for (const OpenDb& d : dbs_) DbClose(d.handle);
  notes_.clear();
  dbs_.clear();
}

Status HostDocuments::OpenDatabase(std::string_view path, bool create, DbHandle* out) {
  // Paths are compared as plain text, so another spelling of the same file gets an entry and a
  // handle of its own.
  for (const OpenDb& d : dbs_) {
    if (d.path == path) {
      *out = d.handle;
      return 0;
    }
  }
  DbHandle h = 0;
  Status s = DbOpen(path, &h);
  if (s == st::kDbNotFound && create) {
    // Missing: create it, titled by its file name. Another process may have
    // made it meanwhile; then it is opened as made.
    const Status made = DbCreate(path, std::filesystem::path(path).stem().string());
    if (made != 0 && made != st::kDbExists) return made;
    if (s = DbOpen(path, &h); s != 0) return s;
  } else if (s != 0) {
    // Missing where only an existing one is looked for, or there but would
    // not open: the open's status is the one that explains.
    return s;
  }
  dbs_.push_back(OpenDb{std::string(path), h});
  *out = h;
  return 0;
}

Status HostDocuments::CreateNote(DbHandle db, NoteHandle* out) {
  const Status s = NoteCreate(db, out);
  // Only a handle that was really created is kept, so CloseAll never closes one from a failed
  // call.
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

// Names must match exactly, in lower case. For an unknown name the output is left untouched, so
// the caller has to look at the result first.
bool HostDocuments::ClassOf(std::string_view name, std::uint16_t* noteClass) {
  struct Named {
    std::string_view name;
    std::uint16_t noteClass;
  };
  constexpr std::array kClasses = {Named{"document", note_class::kDocument}, Named{"form", note_class::kForm},
                                   Named{"view", note_class::kView}, Named{"icon", note_class::kIcon}};
  for (const Named& c : kClasses) {
    if (c.name == name) {
      *noteClass = c.noteClass;
      return true;
    }
  }
  return false;
}

Status HostDocuments::SetClass(NoteHandle note, std::uint16_t noteClass) { return NoteSetClass(note, noteClass); }

// The record signatures of a file header and a file segment.
constexpr std::uint16_t kFileHeaderSignature = 0x61;
constexpr std::uint16_t kFileSegmentSignature = 0x60;

Status HostDocuments::SetFileData(NoteHandle note, std::string_view content) {
  // The limit of 65,520 bytes keeps the size, also when rounded up to an even number, within the
  // segment's 16-bit fields.
  if (content.size() > 0xFFF0) return st::kBadArgument;  // one segment holds it
  const std::uint16_t header = OdsLength(ods::kFileHeader), segment = OdsLength(ods::kFileSegment);
  // The file header, its type text ("xsp"), then the one segment.
  const std::size_t at = header + 4u;
  std::vector<std::uint8_t> value(at + segment);
  PutU16(value.data(), 0, kFileHeaderSignature);
  PutU32(value.data(), 2, static_cast<std::uint32_t>(at));
  PutU16(value.data(), 6, 3);
  PutU32(value.data(), 8, static_cast<std::uint32_t>(content.size()));
  PutU32(value.data(), 12, 1);
  // Copies four characters, the three letters and the closing zero, which is the room `at` adds to
  // the header. The length field above counts only the three.
  std::copy_n("xsp", 4, value.data() + header);
  PutU16(value.data() + at, 0, kFileSegmentSignature);
  PutU32(value.data() + at, 2, static_cast<std::uint32_t>(segment + content.size()));
  PutU16(value.data() + at, 6, static_cast<std::uint16_t>(content.size()));
  // The stored size is rounded up to even. For 5 bytes of content the field before holds 5 and
  // this one 6, and one zero byte is added behind the content to match.
  PutU16(value.data() + at, 8, static_cast<std::uint16_t>((content.size() + 1) & ~1u));
  value.insert(value.end(), content.begin(), content.end());
  if (content.size() % 2 != 0) value.push_back(0);
  const Status s = ItemAppend(note, 0, "$FileData", 9, item_type::kComposite, value.data(),
                              static_cast<std::uint32_t>(value.size()));
  return s != 0 ? s : ItemSetNumber(note, "$FileSize", static_cast<double>(content.size()));
}

Status HostDocuments::Save(NoteHandle note, NoteId* id) {
  const Status s = NoteUpdate(note, 0);
  // The id is read after the update and only if it succeeded, and `id` may be null when the caller
  // does not need it.
  if (s == 0 && id != nullptr) *id = NoteGetId(note);
  return s;
}

std::string HostDocuments::UniversalId(NoteHandle note) {
  OriginatorId originator;
  if (NoteGetHeader(note, NoteMember::Originator, &originator) != 0) return {};
  const Unid& u = originator.unid;
  char text[33];
  // Each pair of words is printed with the higher index first, eight digits a word. That makes 32
  // digits, and the buffer has one more place for the closing zero.
  std::snprintf(text, sizeof text, "%08X%08X%08X%08X", u.w[1], u.w[0], u.w[3], u.w[2]);
  return text;
}

// Gives the path as it was passed to OpenDatabase, or an empty string for a note whose database
// was not opened here.
std::string HostDocuments::DatabaseOf(NoteHandle note) const {
  const DbHandle db = NoteGetDb(note);
  for (const OpenDb& d : dbs_)
    if (d.handle == db) return d.path;
  return {};
}

bool HostDocuments::OwnsNote(NoteHandle note) const {
  return std::find(notes_.begin(), notes_.end(), note) != notes_.end();
}

}  // namespace vorta
