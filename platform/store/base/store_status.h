// platform/store/base/:
// What the store's files build on: its status words, little-endian reads
// and writes of stored forms, the SQL schema of a database file
// (platform/store/FORMAT.md), the table of records reached by small handles, the thin
// layer over SQLite (statements cached per connection, transactions,
// status mapping), SHA-256 with HMAC, hierarchical names between canonical
// and abbreviated forms, and database paths under the data directory, the
// mapped roots and a server's root.
//
// Status words of the store (databases, notes, items, attachments, names).
#pragma once

#include "platform/core/status.h"

namespace vorta::st {

constexpr Status kDbNotFound = kStoreBase + 1;       // no database file at the path
constexpr Status kDbExists = kStoreBase + 2;         // create: the file is already there
constexpr Status kDbCorrupt = kStoreBase + 3;        // not a database, or damaged
constexpr Status kBadPath = kStoreBase + 4;          // empty, malformed or escaping path
constexpr Status kUnknownServer = kStoreBase + 5;    // no "Server.<name>" setting
constexpr Status kDbIsDirectory = kStoreBase + 6;    // a directory handle where a database is needed
constexpr Status kDbError = kStoreBase + 7;          // the database engine failed
constexpr Status kDbBusy = kStoreBase + 8;           // locked by another writer
constexpr Status kNoteNotFound = kStoreBase + 9;     // no note of that id or universal id
constexpr Status kNoteCorrupt = kStoreBase + 10;     // a stored note does not decode
constexpr Status kNoSealKey = kStoreBase + 11;       // the "SealKey" setting is missing
constexpr Status kSealBadKey = kStoreBase + 12;      // the key does not open this note's items
constexpr Status kNoteNotEncrypted = kStoreBase + 13;
constexpr Status kObjectNotFound = kStoreBase + 14;  // no database object of that id
constexpr Status kObjectRange = kStoreBase + 15;     // read or write past an object's end
constexpr Status kObjectSealed = kStoreBase + 16;    // the object is encrypted
constexpr Status kNotAttachment = kStoreBase + 17;   // the item is not a "$FILE" item
constexpr Status kAttachKeyNeeded = kStoreBase + 18; // the attachment is encrypted
constexpr Status kFileNotFound = kStoreBase + 19;    // a file on disk to attach is missing
constexpr Status kFileWrite = kStoreBase + 20;       // a file on disk cannot be written
constexpr Status kNameTooLong = kStoreBase + 21;     // an item name over 255 bytes
constexpr Status kBadValue = kStoreBase + 22;        // an item value that does not decode
constexpr Status kWrongType = kStoreBase + 23;       // an item of another data type
constexpr Status kListFull = kStoreBase + 24;        // a text list would pass 65,535 bytes
constexpr Status kNoDirectoryView = kStoreBase + 25; // names lookup in an unknown view
constexpr Status kNoUserName = kStoreBase + 26;      // the "UserName" setting is missing
constexpr Status kBadName = kStoreBase + 27;         // a name that cannot be converted
constexpr Status kNotDesignClass = kStoreBase + 28;  // design lookup with class 0 or documents
constexpr Status kNoteIdsExhausted = kStoreBase + 29;
constexpr Status kNoteSealed = kStoreBase + 30;       // still encrypted: decrypt it first
constexpr Status kNoteChanged = kStoreBase + 31;      // the items changed since a copy of them was taken
constexpr Status kNoSignKey = kStoreBase + 32;        // the "SignKey" setting is missing
constexpr Status kNoteConflict = kStoreBase + 48;       // stored by another writer since it was read
constexpr Status kDbReadOnly = kStoreBase + 33;          // its file or folder cannot be written: opened for reads
constexpr Status kFtBadQuery = kStoreBase + 35;          // a full-text query that does not parse
constexpr Status kFtBadOptions = kStoreBase + 36;        // search options other than 16

}  // namespace vorta::st
