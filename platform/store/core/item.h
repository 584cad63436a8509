// Items of an open note.
//
// A note holds an ordered list of items; several items may share a name (a
// rich-text field spans several). Every item value begins with its 16-bit
// data type word, followed by the data in stored (little-endian) form. Item
// and value locations are block ids: a memory handle plus an offset; locking
// a value block gives the address of its type word.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/core/ids.h"
#include "platform/core/memory.h"
#include "platform/core/status.h"

namespace vorta {

struct BlockId {
  MemHandle pool = 0;
  std::uint16_t block = 0;
  bool null() const { return pool == 0; }
  friend bool operator==(const BlockId&, const BlockId&) = default;
};

namespace item_type {
constexpr std::uint16_t kError = 0x0000;  // no value (the "_StoredForm" markers)
constexpr std::uint16_t kComposite = 0x0001;
constexpr std::uint16_t kCollation = 0x0002;
constexpr std::uint16_t kObject = 0x0003;    // file object ($FILE)
constexpr std::uint16_t kNoteRefs = 0x0004;  // note-reference list ($REF)
constexpr std::uint16_t kViewFormat = 0x0005;
constexpr std::uint16_t kMimePart = 0x0019;
constexpr std::uint16_t kNumber = 0x0300;
constexpr std::uint16_t kNumberRange = 0x0301;
constexpr std::uint16_t kTime = 0x0400;
constexpr std::uint16_t kTimeRange = 0x0401;
constexpr std::uint16_t kText = 0x0500;
constexpr std::uint16_t kTextList = 0x0501;
constexpr std::uint16_t kRfc822Text = 0x0502;
constexpr std::uint16_t kFormula = 0x0600;
}  // namespace item_type

namespace item_flag {
constexpr std::uint16_t kSign = 0x0001;
constexpr std::uint16_t kSeal = 0x0002;
constexpr std::uint16_t kSummary = 0x0004;
constexpr std::uint16_t kAuthors = 0x0020;
constexpr std::uint16_t kNames = 0x0040;
constexpr std::uint16_t kPlaceholder = 0x0100;
constexpr std::uint16_t kProtected = 0x0200;
constexpr std::uint16_t kReaders = 0x0400;
}  // namespace item_flag

// The largest value an item may hold (type word included).
constexpr std::uint32_t kMaxItemValue = 0x7FFFFFFFu;

// First item of a name (name null: any item). Outputs may be null.
// 546 when there is none. `valueLen` includes the type word.
Status ItemInfo(NoteHandle note, const char* name, std::uint16_t nameLen, BlockId* item,
                std::uint16_t* type, BlockId* value, std::uint32_t* valueLen);
// The next item of the same name after `prev` (name null: the next item).
Status ItemInfoNext(NoteHandle note, BlockId prev, const char* name, std::uint16_t nameLen,
                    BlockId* item, std::uint16_t* type, BlockId* value, std::uint32_t* valueLen);
// Name, flags, type and value of an item block (outputs may be null). The
// name is NUL-terminated and cut to nameCap-1.
Status ItemQuery(NoteHandle note, BlockId item, char* name, std::uint16_t nameCap,
                 std::uint16_t* nameLen, std::uint16_t* flags, std::uint16_t* type, BlockId* value,
                 std::uint32_t* valueLen);
Status ItemSetFlags(NoteHandle note, BlockId item, std::uint16_t flags);

// Address of a value (its type word first); null for a bad block.
void* ValueLock(BlockId value);
void ValueUnlock(BlockId value);

// Append an item; `value` is the data after the type word.
Status ItemAppend(NoteHandle note, std::uint16_t flags, const char* name, std::uint16_t nameLen,
                  std::uint16_t type, const void* value, std::uint32_t valueLen);
// Append a value held in a memory handle (type word first); the note owns
// the handle afterwards, also on failure.
Status ItemAppendHandle(NoteHandle note, std::uint16_t flags, const char* name,
                        std::uint16_t nameLen, MemHandle value, std::uint32_t valueLen);
// Delete every item of a name; 546 when there is none.
Status ItemDelete(NoteHandle note, const char* name, std::uint16_t nameLen);
Status ItemDeleteBlock(NoteHandle note, BlockId item);
// Copy one item (its name, flags and type kept) into another note.
Status ItemCopy(NoteHandle source, BlockId item, NoteHandle target);
bool ItemExists(NoteHandle note, std::string_view name);
// True when the note holds items of `name` and no item of another name
// follows the first of them.
bool ItemsOfNameEndNote(NoteHandle note, std::string_view name);

// Typed writers; each replaces every item of the name.
Status ItemSetText(NoteHandle note, std::string_view name, std::string_view text);
Status ItemSetTextSummary(NoteHandle note, std::string_view name, std::string_view text, bool summary);
Status ItemSetNumber(NoteHandle note, std::string_view name, double value);
Status ItemSetTime(NoteHandle note, std::string_view name, const TimeDate& value);
// Adds an entry to a text list (creates the item when missing); duplicates kept.
Status ItemAppendTextEntry(NoteHandle note, std::string_view name, std::string_view text);

// Typed readers. Lengths are bytes written (without the NUL, which is always
// written when max > 0); 0 when the item is absent.
std::uint16_t ItemGetText(NoteHandle note, std::string_view name, char* buf, std::uint16_t max);
// Every type as text, list entries joined by `separator`: numbers as "%g",
// time-dates in the default text form, note references as 32-digit ids.
std::uint16_t ItemGetTextJoined(NoteHandle note, std::string_view name, char* buf, std::uint16_t max,
                                char separator);
// The same texts of a value as stored (its type word first), as
// NoteItemValues answers it.
std::uint16_t ValueGetText(std::span<const std::uint8_t> value, char* buf, std::uint16_t max);
std::uint16_t ValueGetTextJoined(std::span<const std::uint8_t> value, char* buf, std::uint16_t max, char separator);
bool ItemGetNumber(NoteHandle note, std::string_view name, double* out);
bool ItemGetTime(NoteHandle note, std::string_view name, TimeDate* out);
std::uint16_t ItemEntryCount(NoteHandle note, std::string_view name);
std::uint16_t ItemGetEntry(NoteHandle note, std::string_view name, std::uint16_t index, char* buf,
                           std::uint16_t cap);

// Walk with a callback: every item in order. A non-zero callback status
// stops the walk and is returned.
using ItemScanFn = Status (*)(NoteHandle note, BlockId item, const char* name, std::uint16_t nameLen,
                              std::uint16_t flags, std::uint16_t type, BlockId value,
                              std::uint32_t valueLen, void* context);
Status ItemScan(NoteHandle note, ItemScanFn fn, void* context);

}  // namespace vorta
