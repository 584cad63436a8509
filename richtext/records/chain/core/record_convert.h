// Conversion of single records between stored form (as item values hold
// them) and memory form (the platform structures at their alignment).
//
// Every known signature has a fixed part, one platform structure converted
// by the structure services; a few have further parts; whatever follows is
// the variable part, the same in both forms. Unknown signatures are copied
// unchanged. A record shorter than its fixed part is copied unchanged in
// both directions, so that it comes back as it was.
//
// Results lie at the start of the item's conversion output block (65,406
// bytes, taken on first use and kept until ResetItem): each conversion
// overwrites the one before, so callers copy the result at once.
#pragma once

#include <cstdint>

#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/core/record_chain.h"

namespace vorta {

// Stored and memory size of a signature's fixed part; `defaultSize` for an
// unknown signature (callers pass the record's length). The item is not read.
std::uint16_t CanonicalRecordSize(const ItemBase* item, std::uint16_t signature, std::uint16_t defaultSize);
std::uint16_t HostRecordSize(const ItemBase* item, std::uint16_t signature, std::uint16_t defaultSize);

// Stored length of a record of `memoryLength` bytes in memory form.
std::uint32_t StoredRecordLength(std::uint16_t signature, std::uint32_t memoryLength);

// Stored record -> memory form. *length: the stored length on entry, the
// memory length on return. Null for a null length, an item without state
// block, a record over 64,382 bytes or no scratch block.
const std::uint8_t* RecordToHost(ItemBase* item, const std::uint8_t* stored, std::uint16_t signature,
                                 std::uint32_t* length);

// The exact length of a record's other form when its length alone tells
// (the kind converts nothing but its fixed part); false when only
// converting tells.
bool HostLengthKnown(std::uint16_t signature, std::uint32_t storedLength, std::uint32_t* memoryLength);
bool StoredLengthKnown(std::uint16_t signature, std::uint32_t memoryLength, std::uint32_t* storedLength);

// True when a record of this kind and length has the same bytes in both
// forms (a kind without structure, a record shorter than its fixed part, or
// a fixed part that converts as a copy): converting it is copying it. One
// look-up; the first takes the stored length, the second the memory one.
bool StoredFormIsCopy(std::uint16_t signature, std::uint32_t storedLength);
bool MemoryFormIsCopy(std::uint16_t signature, std::uint32_t memoryLength);

// The conversions above straight into `target` (room for `capacity`
// bytes), without the scratch blocks. False when the record does not
// convert or does not fit, and (memory -> stored) when its header must say
// another length: then the scratch-block form does it.
bool RecordToHostAt(const std::uint8_t* stored, std::uint16_t signature, std::uint32_t* length,
                    std::uint8_t* target, std::uint32_t capacity);
bool RecordToCanonicalAt(const std::uint8_t* record, std::uint16_t signature, std::uint32_t* length,
                         std::uint8_t* target, std::uint32_t capacity);

// Memory -> stored into `target` for any record that converts: a header
// that must say another length is first copied into `scratch` (room for
// the memory length).
bool RecordToCanonicalVia(const std::uint8_t* record, std::uint16_t signature, std::uint32_t* length,
                          std::uint8_t* scratch, std::uint8_t* target, std::uint32_t capacity);

// Memory form -> stored record; the record passed in is not changed.
// *length: the memory length on entry, the stored length on return.
const std::uint8_t* RecordToCanonical(ItemBase* item, const std::uint8_t* record, std::uint16_t signature,
                                      std::uint32_t* length);

// Stored length of an item value from its type word up to the end of
// `node`: the node and the nodes before it back to the segment's first
// record, each padded to even. The full 32-bit sum: picture names and URLs
// made from it never wrap into each other. A null node gives the type word
// alone.
std::uint32_t CanonicalRunLength(const ItemBase* item, const StorageSegment* segment, const RecordNode* node);

// Gives the item's conversion scratch blocks back.
void ReleaseConversionBlocks(ItemBase* item);

}  // namespace vorta
