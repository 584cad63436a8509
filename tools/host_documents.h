// The databases and documents of the store that a host script opens. Every
// handle stays open until CloseAll (or the end); notes close before their
// databases.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

class HostDocuments {
 public:
  HostDocuments() = default;
  HostDocuments(const HostDocuments&) = delete;
  HostDocuments& operator=(const HostDocuments&) = delete;
  ~HostDocuments();

  // Opens a database of the data directory; with `create`, a missing one is
  // made (titled by its file name). A path opened before gives the same
  // handle.
  Status OpenDatabase(std::string_view path, bool create, DbHandle* out);
  Status CreateNote(DbHandle db, NoteHandle* out);
  Status OpenNote(DbHandle db, NoteId id, NoteHandle* out);
  Status SetText(NoteHandle note, std::string_view name, std::string_view text);
  Status SetNumber(NoteHandle note, std::string_view name, double value);
  Status AppendTextEntry(NoteHandle note, std::string_view name, std::string_view text);
  // The note's class by its name in a script ("document", "form", "view",
  // "icon"); false for another name.
  static bool ClassOf(std::string_view name, std::uint16_t* noteClass);
  Status SetClass(NoteHandle note, std::uint16_t noteClass);
  // The file data of a design element (an XPage's source, say): "$FileData"
  // with one segment, and "$FileSize".
  Status SetFileData(NoteHandle note, std::string_view content);
  // Stores the note; `id` receives its note id.
  Status Save(NoteHandle note, NoteId* id);
  bool OwnsNote(NoteHandle note) const;
  // The note's universal id as the library writes it (32 hexadecimal
  // digits, as "@unid" and GetDocByUNID take it); empty when it has none.
  static std::string UniversalId(NoteHandle note);
  // The path the note's database was opened by.
  std::string DatabaseOf(NoteHandle note) const;
  // Closes every note, then every database; the handles are forgotten.
  void CloseAll();

 private:
  struct OpenDb {
    std::string path;
    DbHandle handle = 0;
  };
  std::vector<OpenDb> dbs_;
  std::vector<NoteHandle> notes_;
};

}  // namespace vorta
