// Internal state of the store shared by its source files: the handle
// tables of open databases and notes and the helpers between them.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ids.h"
#include "platform/core/memory.h"
#include "platform/store/base/sqlite_util.h"
#include "platform/store/core/item.h"

namespace vorta::store {

// Database handles and note handles come from disjoint ranges, so that one
// passed for the other is refused. Handles are never reused in a process.
constexpr std::uint32_t kDbHandleFirst = 1;
constexpr std::uint32_t kNoteHandleFirst = 0x00100000;
constexpr std::uint32_t kNoteHandleLast = 0x3FFFFFFF;

constexpr int kFormatVersion = 5;
constexpr std::uint32_t kMaxNameLen = 255;

struct DbRecord {
  DbHandle handle = 0;
  bool directory = false;
  std::string netPath;   // as the platform names it
  std::string fullPath;  // in the file system
  std::string server;    // empty for a local database
  Connection conn;
  ReplicaId replica;
  DbId dbid;
  std::uint8_t filePart[8] = {};
  // The file the connection opened, to tell it from another file put at
  // its path later.
  std::uint64_t fileDevice = 0;
  std::uint64_t fileInode = 0;
};

struct Item {
  std::string name;
  std::uint16_t flags = 0;
  MemHandle value = 0;      // type word first; 0 while the item is still sealed
  std::uint32_t length = 0; // bytes of the value, type word included
  std::uint32_t objectRef = 0;            // object of a sealed "$FILE" item
  std::vector<std::uint8_t> envelope;     // the encrypted form while sealed
  bool sealed() const { return value == 0; }
};

struct NoteRecord {
  NoteHandle handle = 0;
  DbHandle db = 0;
  NoteId id = 0;
  OriginatorId oid;
  std::uint16_t noteClass = 0;
  TimeDate modified;
  bool encrypt = false;    // sealed items are stored encrypted
  bool decrypted = false;  // sealed items were opened in memory
  std::uint32_t openFlags = 0;
  // A deque: a growing note never moves the items it has, so an append
  // costs the same in a note of a hundred thousand items as in a small one.
  std::deque<Item> items;
  std::size_t cursor = 0;  // index of the last item handed out
  std::uint64_t changeStamp = 0;  // raised by every change to the item list
  // The tag of the note's row when this record read or stored it (0: not
  // known): a save over a row carrying another is a conflict.
  std::int64_t storedTag = 0;
};

// Lookups: null (with the status) for a closed, unknown or foreign handle.
DbRecord* FindDb(DbHandle h, Status* status);        // a database, not a directory
DbRecord* FindDbOrDirectory(DbHandle h, Status* status);
NoteRecord* FindNote(NoteHandle h, Status* status);
// FindNote for a call that reads or changes the note's items: the items
// hook runs first, so that items held elsewhere are in the note.
NoteRecord* FindNoteItems(NoteHandle h, Status* status);
// Gives the note a new change stamp (its items changed).
void StampNoteChange(NoteRecord& note);
// The open note that owns an item value handle, or null.
NoteRecord* NoteOfValue(MemHandle value);

// Item index of a block in a note, or -1.
long ItemIndex(NoteRecord& note, BlockId block);
// Name matching of item names (ASCII letters without regard to case).
bool NameMatches(const Item& item, const char* name, std::size_t nameLen);
// Resolves the (name, nameLen) convention of the item calls: null = any,
// length 0 = up to the NUL.
std::size_t NameLength(const char* name, std::uint16_t nameLen);

// Item list changes that keep the owner table right.
Status AdoptValue(NoteRecord& note, std::size_t at, std::string_view name, std::uint16_t flags,
                  MemHandle value, std::uint32_t length);
Status AppendValue(NoteRecord& note, std::string_view name, std::uint16_t flags, std::uint16_t type,
                   const void* data, std::uint32_t dataLen, std::size_t at = SIZE_MAX);
void RemoveItem(NoteRecord& note, std::size_t index);
void FreeItems(NoteRecord& note);
// Bytes of a readable item value (type word first); empty for a bad item.
std::span<std::uint8_t> ValueBytes(const Item& item);

// Finds the first visible item of a name; -1 when none.
long FindItem(NoteRecord& note, std::string_view name, std::size_t from = 0);

// Note records are created here and registered with a new handle.
NoteRecord* NewNoteRecord(DbHandle db);
void DropNoteRecord(NoteHandle h);

// Random bytes for replica ids, file parts and seal nonces.
void RandomBytes(void* out, std::size_t n);

// The time-date one hundredth later.
TimeDate NextHundredth(const TimeDate& td);
int CompareTime(const TimeDate& a, const TimeDate& b);

// Stored forms of ids: 8 or 16 bytes, words little-endian.
void PutTimeDate(std::uint8_t* p, const TimeDate& td);
TimeDate GetTimeDate(const std::uint8_t* p);
void PutUnid(std::uint8_t* p, const Unid& u);
Unid GetUnid(const std::uint8_t* p);

// The device and inode of the file at `path` (both 0 when there is none).
void FileIdentity(const std::string& path, std::uint64_t* device, std::uint64_t* inode);

// The text form of a universal id: 32 hex digits of w1, w0, w3, w2.
std::string UnidText(const Unid& u);

}  // namespace vorta::store

namespace vorta::store {

// Copies a text with its NUL; kBufferTooSmall (and an empty text) when it
// does not fit, so a path or name is never cut silently.
Status CopyOut(std::string_view text, char* out, std::size_t cap);

// Closes every open note (DbCloseAll).
void CloseAllNotes();

}  // namespace vorta::store
