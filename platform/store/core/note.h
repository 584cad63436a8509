// Notes of a database: open, create, copy, update, delete, header members,
// and sealed (encrypted) items.
//
// An open note is a working copy in memory: item changes stay there until
// NoteUpdate stores the whole note in one transaction. Closing drops unsaved
// changes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

namespace note_class {
constexpr std::uint16_t kDocument = 0x0001;
constexpr std::uint16_t kInfo = 0x0002;
constexpr std::uint16_t kForm = 0x0004;  // forms, subforms, pages, resources, ...
constexpr std::uint16_t kView = 0x0008;
constexpr std::uint16_t kIcon = 0x0010;
constexpr std::uint16_t kDesign = 0x0020;
constexpr std::uint16_t kAcl = 0x0040;
constexpr std::uint16_t kHelpIndex = 0x0080;
constexpr std::uint16_t kHelp = 0x0100;
constexpr std::uint16_t kFilter = 0x0200;  // agents, code and script libraries
constexpr std::uint16_t kField = 0x0400;   // shared fields
constexpr std::uint16_t kReplFormula = 0x0800;
constexpr std::uint16_t kPrivate = 0x1000;
}  // namespace note_class

// Open flags.
constexpr std::uint32_t kOpenPlain = 0x0100;
constexpr std::uint32_t kOpenResponseTable = 0x1000;
constexpr std::uint32_t kOpenKeepMime = 0x2000000;  // MIME parts are always kept as stored

// Update flags.
constexpr std::uint16_t kUpdateForce = 0x0001;

// Header members.
enum class NoteMember : std::uint16_t {
  Db = 0,             // DbHandle (u32)
  Id = 1,             // NoteId (u32)
  Originator = 2,     // OriginatorId
  Class = 3,          // u16 note class
  Modified = 4,       // TimeDate of the last update
  Created = 5,        // TimeDate (the note part of the universal id)
  ResponseTable = 12  // MemHandle of a note-id table (only with kOpenResponseTable)
};

Status NoteCreate(DbHandle db, NoteHandle* out);
// Also accepts the special-note ids 0x8004, 0x8008, 0x8010.
Status NoteOpen(DbHandle db, NoteId id, std::uint32_t flags, NoteHandle* out);
Status NoteOpenByUnid(DbHandle db, const Unid& unid, std::uint32_t flags, NoteHandle* out);
Status NoteIdFromUnid(DbHandle db, const Unid& unid, NoteId* out);
// The stored values of named items of a note, read without opening it, for
// a caller that reads a few items of many notes: of note `id` when its
// universal id is `unid`, else of the note with that universal id. For each
// name, the value of the first item of that name that is not sealed, type
// word first, or an empty value when there is none. Fails as the open of
// the note would.
Status NoteItemValues(DbHandle db, NoteId id, const Unid& unid, std::span<const std::string_view> names,
                      std::vector<std::string>* values);
// On failure the output keeps its zeros.
Status UnidFromNoteId(DbHandle db, NoteId id, Unid* out);

// A copy of an open note in memory (same database, same identity until
// NoteNewIdentity gives it a new universal id and note id 0).
Status NoteCopy(NoteHandle note, NoteHandle* out);
Status NoteNewIdentity(NoteHandle note);
// Copies a stored note into another database, identities unchanged.
Status NoteCopyToDb(DbHandle source, NoteId id, DbHandle target, NoteId* newId);

// Stores the note; its sealed items are encrypted when it is marked for
// encryption.
Status NoteUpdate(NoteHandle note, std::uint16_t flags);

// Whether the database still holds the open note as this handle last read
// or stored it: no save through another handle or process came since.
// Changes in memory are not looked at (the change stamp tells those), nor
// what its path names now (DbFileUnchanged).
bool NoteMatchesStored(NoteHandle note);

// The note's change stamp: a value from a process-wide counter, new after
// every change to the note's item list (0 for a handle that is not open).
std::uint64_t NoteChangeStamp(NoteHandle note);
// Runs before every call that reads or changes a note's items (the item
// calls, attachments, copies, update and close), so that a layer holding a
// newer form of some items in memory writes them in first. Calls made from
// inside the hook do not run it again. Returns the hook it replaces.
using NoteItemsHook = void (*)(NoteHandle note);
NoteItemsHook SetNoteItemsHook(NoteItemsHook hook);
Status NoteDelete(DbHandle db, NoteId id, std::uint16_t flags);
Status NoteClose(NoteHandle note);

// Header members: `out` must hold the member's type (see NoteMember).
Status NoteGetHeader(NoteHandle note, NoteMember member, void* out);
NoteId NoteGetId(NoteHandle note);
DbHandle NoteGetDb(NoteHandle note);
std::uint16_t NoteGetClass(NoteHandle note);
Status NoteSetClass(NoteHandle note, std::uint16_t noteClass);

// Sealed items: a note marked for encryption stores its items that carry
// the seal flag encrypted under the key named by the setting "SealKey"
// (there is no built-in key), together with the data of its sealed "$FILE"
// attachments; without the key they are unreadable. Opened, such a note
// reports itself encrypted and its sealed items stay hidden; decrypting it
// in memory makes them readable and writes the attachment key (8 bytes)
// into keyOut. Whenever the note is stored its sealed items are encrypted
// again: a decrypted note is never written in the clear. Seal flags of a
// note that is not marked have no effect.
bool NoteIsEncrypted(NoteHandle note);
Status NoteDecrypt(NoteHandle note, std::uint16_t flags, std::uint8_t keyOut[8]);

}  // namespace vorta
