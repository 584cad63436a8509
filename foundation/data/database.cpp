#include "foundation/data/database.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/data/design_copy.h"
#include "foundation/base/logging.h"
#include "foundation/base/session.h"
#include "platform/store/core/db.h"
#include "platform/store/lookup/design.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"

namespace vorta {

std::uint16_t MessageSuppression = 0;

namespace {

constexpr std::size_t kShowTextSize = 1024;

void Show(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Show(const char* format, ...) {
  char text[kShowTextSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  LogMessage(text);
}

void ShowStatusText(Status status) {
  char text[kShowTextSize];
  StatusText(status, text, sizeof text);
  LogMessage(text);
}

void LeaveStatusText(KeldoSession* session, Status status) {
  if (session != nullptr) StatusText(status, session->importMessage, sizeof session->importMessage);
}

// A server name with blanks around it names the same server; one of
// blanks only names none.
std::string_view TrimmedServer(const char* server) {
  if (server == nullptr) return {};
  std::string_view s(server);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

void DecryptIfAsked(NoteHandle note, std::uint16_t autoDecrypt, std::uint8_t* keyArea) {
  if (autoDecrypt == 0 || !NoteIsEncrypted(note)) return;
  std::uint8_t key[8] = {};
  // Without the key the note stays open with its sealed items hidden; the
  // key area then stays zero, which attachment extraction reads as none.
  if (NoteDecrypt(note, 0, key) == st::kOk && keyArea != nullptr) std::memcpy(keyArea, key, sizeof key);
}

// Opens the database, then a note in it; when the note cannot be opened
// the database is closed again and both handles are 0.
template <typename OpenNote>
Status OpenDatabaseThenNote(KeldoSession* session, const char* server, const char* path,
                            DbHandle* outDb, NoteHandle* outNote, OpenNote openNote) {
  if (outNote != nullptr) *outNote = 0;
  if (outDb == nullptr || outNote == nullptr) {
    if (outDb != nullptr) *outDb = 0;
    return lib::kInvalid;
  }
  Status status = OpenDatabaseByName(session, server, path, outDb);
  if (status != st::kOk) return status;
  status = openNote(*outDb);
  if (status != st::kOk) {
    DbClose(*outDb);
    *outDb = 0;
    *outNote = 0;
  }
  return status;
}

}  // namespace

void SetDesignOptions(KeldoSession* session, const char* options) {
  if (session != nullptr && session->state != nullptr) session->state->designOptions = options;
}

const char* DesignOptions(const KeldoSession* session) {
  return session != nullptr && session->state != nullptr ? session->state->designOptions : nullptr;
}

Status DatabaseNetName(const char* server, const char* path, std::string* out) {
  const std::string_view serverName = TrimmedServer(server);
  if (serverName.empty()) {
    *out = path;
    return st::kOk;
  }
  char full[kFullPathMax + 1];
  const std::string serverText(serverName);
  const Status status = DbBuildNetPath(serverText.c_str(), path, full, sizeof full);
  if (status == st::kOk) *out = full;
  return status;
}

Status OpenDatabaseByName(KeldoSession* session, const char* server, const char* path,
                          DbHandle* out) {
  if (out != nullptr) *out = 0;
  if (path == nullptr || *path == '\0') {
    LogMessage("VORTA: Invalid database name");
    return lib::kMissing;
  }
  if (out == nullptr) return lib::kInvalid;
  std::string target;
  if (const Status status = DatabaseNetName(server, path, &target); status != st::kOk) {
    LeaveStatusText(session, status);
    LogMessage("VORTA: Invalid server-database name");
    return status;
  }
  const Status status = DbOpen(target, out);
  if (status != st::kOk) {
    *out = 0;
    LogMessage("VORTA: Unable to open database.");
    LeaveStatusText(session, status);
    return status;
  }
  return st::kOk;
}

Status OpenDesignElement(KeldoSession* session, DbHandle db, NoteId noteId, const char* name,
                         const char* pattern, const char* copyName, NoteHandle* out,
                         std::uint32_t openFlags, std::uint16_t autoDecrypt,
                         std::uint8_t* keyArea) {
  if (out == nullptr) return lib::kInvalid;
  *out = 0;
  const bool sharedField = pattern != nullptr && std::strcmp(pattern, "*") == 0;
  const std::uint16_t noteClass = sharedField ? note_class::kField : note_class::kForm;
  if (name != nullptr && *name != '\0') {
    NoteId found = 0;
    const Status status = DesignLookup(db, name, noteClass, pattern, &found);
    if (status != st::kOk) {
      if (MessageSuppression == 0) Show("VORTA: Unable to find design element '%s'.", name);
      return status;
    }
    noteId = found;
  }
  NoteHandle note = 0;
  const std::uint32_t flags = openFlags == 0 ? kOpenPlain : (openFlags | kOpenPlain);
  const Status status = NoteOpen(db, noteId, flags, &note);
  if (status != st::kOk) {
    LogMessage("VORTA: Unable to find note using NoteID.");
    ShowStatusText(status);
    return status;
  }
  DecryptIfAsked(note, autoDecrypt, keyArea);
  if (copyName == nullptr || *copyName == '\0') {
    *out = note;
    return st::kOk;
  }
  const DesignCopyRequest request{db, noteClass, pattern, copyName, DesignOptions(session)};
  return MakeDesignWorkingCopy(request, note, out);
}

Status OpenDatabaseAndDesignElement(KeldoSession* session, const char* server, const char* path,
                                    NoteId noteId, const char* name, const char* pattern,
                                    const char* copyName, DbHandle* outDb, NoteHandle* outNote,
                                    std::uint32_t openFlags, std::uint16_t autoDecrypt,
                                    std::uint8_t* keyArea) {
  return OpenDatabaseThenNote(session, server, path, outDb, outNote, [&](DbHandle db) {
    return OpenDesignElement(session, db, noteId, name, pattern, copyName, outNote, openFlags,
                             autoDecrypt, keyArea);
  });
}

Status OpenNoteByUnid(KeldoSession* /*session*/, DbHandle db, const Unid* unid, NoteHandle* out,
                      std::uint16_t openFlags, std::uint16_t autoDecrypt, std::uint8_t* keyArea) {
  if (out == nullptr) return lib::kInvalid;
  *out = 0;
  NoteHandle note = 0;
  const Status status = unid != nullptr ? NoteOpenByUnid(db, *unid, openFlags, &note) : st::kBadArgument;
  if (status != st::kOk) {
    LogMessage("VORTA: Unable to find note using Universal ID.");
    return status;
  }
  DecryptIfAsked(note, autoDecrypt, keyArea);
  *out = note;
  return st::kOk;
}

Status OpenDatabaseAndNoteByUnid(KeldoSession* session, const char* server, const char* path,
                                 const Unid* unid, DbHandle* outDb, NoteHandle* outNote,
                                 std::uint16_t openFlags, std::uint16_t autoDecrypt,
                                 std::uint8_t* keyArea) {
  return OpenDatabaseThenNote(session, server, path, outDb, outNote, [&](DbHandle db) {
    return OpenNoteByUnid(session, db, unid, outNote, openFlags, autoDecrypt, keyArea);
  });
}

std::uint16_t GetItemType(NoteHandle note, const char* name) {
  if (name == nullptr) return 0;
  const std::size_t length = std::strlen(name);
  if (length > 0xFFFF) return 0;
  std::uint16_t type = 0;
  if (ItemInfo(note, name, static_cast<std::uint16_t>(length), nullptr, &type, nullptr, nullptr) !=
      st::kOk)
    return 0;
  return type;
}

Status CloseNoteAndDatabase(DbHandle db, NoteHandle note) {
  if (note != 0) NoteClose(note);
  if (db != 0) DbClose(db);
  return st::kOk;
}

}  // namespace vorta
