// The one place where the library opens databases, notes, design elements
// and views.
//
// Every routine returns the platform's status, 0 for success. Failures are
// shown to the user through LogMessage (foundation/base/logging.h) or
// written to the platform log, as each routine says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/ids.h"
#include "foundation/base/status.h"

namespace vorta {

struct KeldoSession;

// Process-wide: non-zero silences the "Unable to find design element"
// message here and the messages of ResolveLinkReference. The item objects
// copy their SuppressMessages property into it.
extern std::uint16_t MessageSuppression;

constexpr std::size_t kFullPathMax = 256;   // characters of a full database path
constexpr std::size_t kCopyTitleMax = 63;   // characters of a working copy's title

// The session's design options: the option string of the design-element
// connect in progress, from which a working copy reads DesignToHTML=,
// HideFromWeb= and HideFromNotes=. Set for the length of the connect and
// cleared (null) afterwards.
void SetDesignOptions(KeldoSession* session, const char* options);
const char* DesignOptions(const KeldoSession* session);

// The name of "server!!path" that DbOpen takes: the path alone without a
// usable server (null, empty or blank).
Status DatabaseNetName(const char* server, const char* path, std::string* out);

// Opens "server!!path", or the path alone without a usable server (null,
// empty or blank). On failure the platform's text for the status is left in
// the session's import message field.
Status OpenDatabaseByName(KeldoSession* session, const char* server, const char* path,
                          DbHandle* out);

// Opens a design note: by name (class 1024 when the pattern is exactly "*",
// else class 4 with the pattern), else by `noteId`. With `copyName` the
// caller gets an unsaved working copy under a new identity and a free title
// instead of the note. `keyArea` (8 bytes, may be null) receives the
// attachment key when an encrypted note is decrypted (autoDecrypt non-zero).
Status OpenDesignElement(KeldoSession* session, DbHandle db, NoteId noteId, const char* name,
                         const char* pattern, const char* copyName, NoteHandle* out,
                         std::uint32_t openFlags, std::uint16_t autoDecrypt,
                         std::uint8_t* keyArea);

// OpenDatabaseByName, then OpenDesignElement; on failure both handles are 0
// and nothing stays open.
Status OpenDatabaseAndDesignElement(KeldoSession* session, const char* server, const char* path,
                                    NoteId noteId, const char* name, const char* pattern,
                                    const char* copyName, DbHandle* outDb, NoteHandle* outNote,
                                    std::uint32_t openFlags, std::uint16_t autoDecrypt,
                                    std::uint8_t* keyArea);

Status OpenNoteByUnid(KeldoSession* session, DbHandle db, const Unid* unid, NoteHandle* out,
                      std::uint16_t openFlags, std::uint16_t autoDecrypt, std::uint8_t* keyArea);

Status OpenDatabaseAndNoteByUnid(KeldoSession* session, const char* server, const char* path,
                                 const Unid* unid, DbHandle* outDb, NoteHandle* outNote,
                                 std::uint16_t openFlags, std::uint16_t autoDecrypt,
                                 std::uint8_t* keyArea);

// Finds a view by name (with the ";" to "," retries), by note id or by
// universal id. `unid` and `noteId` are in and out and may be null; with
// `fillIds` they receive the view's ids. With `plainFirst` a lookup without
// the view pattern is tried first. `out` null: the view note is closed again.
Status OpenViewByName(KeldoSession* session, DbHandle db, const char* name, Unid* unid,
                      NoteId* noteId, std::uint32_t fillIds, std::uint32_t plainFirst,
                      NoteHandle* out);

// Data type of the first item of the name; 0 when there is none.
std::uint16_t GetItemType(NoteHandle note, const char* name);
constexpr std::uint16_t kItemTypeRichText = 1;
constexpr std::uint16_t kItemTypeMimePart = 25;

// Closes the note, then the database (either may be 0); returns 0.
Status CloseNoteAndDatabase(DbHandle db, NoteHandle note);

}  // namespace vorta
