// The type words and flags of the member tables by name: each word the
// tables carry, and the flags of a property, method or event record.
#pragma once

#include <cstdint>

#include "platform/runtime/rsx.h"
#include "script/classes/class_ids.h"

namespace vorta::member_word {

constexpr std::uint32_t kNone = rsx_word::kNone;
constexpr std::uint32_t kSelf = rsx_word::kSelf;

// By value: the callee leaves the caller's variable as it is.
constexpr std::uint32_t kVariant = rsx_word::kByValue | rsx_word::kVariant;
constexpr std::uint32_t kInteger = rsx_word::kByValue | rsx_word::kInteger;
constexpr std::uint32_t kLong = rsx_word::kByValue | rsx_word::kLong;
constexpr std::uint32_t kSingle = rsx_word::kByValue | rsx_word::kSingle;
constexpr std::uint32_t kString = rsx_word::kByValue | rsx_word::kString;
constexpr std::uint32_t kOptVariant = kVariant | rsx_word::kOptional;
constexpr std::uint32_t kOptInteger = kInteger | rsx_word::kOptional;
constexpr std::uint32_t kOptLong = kLong | rsx_word::kOptional;
constexpr std::uint32_t kOptString = kString | rsx_word::kOptional;

// By reference: the callee (or an event's handler) may change the variable.
// Four results carry kRefInteger and kRefString too.
constexpr std::uint32_t kRefInteger = rsx_word::kInteger;
constexpr std::uint32_t kRefLong = rsx_word::kLong;
constexpr std::uint32_t kRefDouble = rsx_word::kDouble;
constexpr std::uint32_t kRefString = rsx_word::kString;

// An object of one of the five classes: its number in the high 16 bits,
// the low 16 bits those of the called object's own word.
constexpr std::uint32_t ObjectWord(std::uint16_t classNumber) {
  return std::uint32_t{classNumber} << 16 | (rsx_word::kSelf & 0xFFFF);
}
constexpr std::uint32_t kSessionObject = ObjectWord(class_number::kSession);
constexpr std::uint32_t kItemObject = ObjectWord(class_number::kItem);
constexpr std::uint32_t kOptItemObject = kItemObject | rsx_word::kOptional;
constexpr std::uint32_t kChunkObject = ObjectWord(class_number::kChunk);
constexpr std::uint32_t kComparisonObject = ObjectWord(class_number::kComparison);
constexpr std::uint32_t kCollectionObject = ObjectWord(class_number::kCollection);

}  // namespace vorta::member_word

namespace vorta::member_flags {

// Property records.
constexpr std::uint64_t kReadWrite = 0;
constexpr std::uint64_t kReadOnly = kRsxReadOnly;
// The collection's Count and EntriesProcessed carry 1, passed as given.
constexpr std::uint64_t kPropertyBit0 = 1;

// Method records: the low byte counts the types after the result (the
// object itself and the parameters). Every method has kMethodBit, New
// kNewBits instead; sixteen methods also carry bit 31, passed as given.
constexpr std::uint64_t kMethodBit = 0x200000;
constexpr std::uint64_t kNewBits = 0x300000;
constexpr std::uint64_t kBit31 = 0x80000000;
constexpr std::uint64_t Method(unsigned params) { return kMethodBit | (params + 1); }
constexpr std::uint64_t MarkedMethod(unsigned params) { return kBit31 | Method(params); }
constexpr std::uint64_t New(unsigned params) { return kNewBits | (params + 1); }

// Event records: the low byte is the argument count.
constexpr std::uint64_t Event(unsigned args) { return args; }

}  // namespace vorta::member_flags
