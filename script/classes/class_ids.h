// script/classes/:
// What the script runtime knows of the five classes: their numbers,
// identifiers and versions, the member tables' type words by name
// (member_words.h), the member tables (every property, method and event
// with its id and types, and the names scripts use), the script
// error table, and the instance factory's entries. The factory entries
// are process-wide: the module entry installs them once, before the
// runtime's first message, and they stay until the process ends.
//
// The five script classes: numbers, identifiers and versions.
//
// The runtime names a class by the first word of its identifier, which is
// 0xB4E3FCE0 plus the class number.
#pragma once

#include <cstdint>
#include <span>

#include "platform/runtime/rsx.h"

namespace vorta {

namespace class_number {
constexpr std::uint16_t kSession = 1;
constexpr std::uint16_t kItem = 2;
constexpr std::uint16_t kChunk = 3;
constexpr std::uint16_t kComparison = 4;
constexpr std::uint16_t kCollection = 5;
}  // namespace class_number

// The numbers of the first and the last of the five classes.
constexpr std::uint16_t RSXGetFirstClassId() { return class_number::kSession; }
constexpr std::uint16_t RSXGetLastClassId() { return class_number::kCollection; }

constexpr std::uint32_t kClassWordBase = 0xB4E3FCE0;

// The library version, and the class version registered for its classes
// (the library version times 1,000).
constexpr float kLibraryVersion = 5.76f;
constexpr std::uint32_t kClassVersion = 5760;
static_assert(static_cast<std::uint32_t>(kLibraryVersion * 1000.0f) == kClassVersion);
constexpr std::uint32_t kOtherClassVersion = 100;

// Six entries: entry 0 all zero, entries 1 to 5 the classes.
std::span<const RsxClassId> ClassIdTable();

// The identifier of class `n`, null outside 1 to 5.
const RsxClassId* GetClassDescriptor(std::uint32_t n);
std::uint32_t GetClassVersion(std::uint32_t n);
// The class number of a class identifier word; 0 when it names no class.
std::uint16_t ClassNumberOfWord(std::uint32_t word);

}  // namespace vorta
