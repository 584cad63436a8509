// The member tables of the five script classes: every property, method and
// event with its member id, type words, parameter names and flags, and the
// id table that gives the names scripts use.
//
// The tables are constant data in the record layout the runtime takes
// (platform/runtime/rsx.h). Registration (rsxapplx) hands copies to the
// runtime with each name taken from the id table by the record's id; the
// record's own name text is the name the JSON faces and the generator use
// (it differs from the registered name for a few members, such as 1810
// "HyperLinkFont" registered as "HyperlinkFont"; 2140 has no registered
// name at all).
//
// Method records: types[0] is the result word (rsx_word::kNone for none),
// types[1] rsx_word::kSelf, then one word per parameter; the low byte of the
// flags is 1 + the parameter count; paramNames has one UTF-16 name per
// parameter, or is null. Event records: one word and one name per argument;
// the low byte of the flags is the argument count.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/runtime/rsx.h"

namespace vorta {

// The text parameters of a method that are rich-text content or that the
// renderer reads with it (bit n: parameter n, counted without the result).
// The argument boundary hands their texts on in the platform set; every
// other text (chunk definitions, type words, font texts, names, file paths)
// stays in the host set, as the file services and the option readers take
// it.
struct ContentParams {
  std::uint32_t memberId;
  std::uint32_t params;
};

struct ClassMemberTable {
  std::uint16_t classNumber;
  // Id arrays: one member id per record, in record order.
  std::span<const std::uint32_t> propertyIds;
  std::span<const RsxPropertyRecord> properties;
  std::span<const std::uint32_t> methodIds;
  std::span<const RsxMemberRecord> methods;
  std::span<const std::uint32_t> eventIds;
  std::span<const RsxMemberRecord> events;
  // By member id, ascending; members not listed take no content.
  std::span<const ContentParams> contentParams;
};

// The member ids of a class's records, in record order: the id arrays the
// registration hands over beside the records.
template <typename Record, std::size_t N>
constexpr std::array<std::uint32_t, N> IdsOf(const Record (&records)[N]) {
  std::array<std::uint32_t, N> ids{};
  for (std::size_t i = 0; i < N; ++i) ids[i] = static_cast<std::uint32_t>(records[i].id);
  return ids;
}

struct IdTableEntry {
  std::uint64_t id;
  const char* name;
};

extern const ClassMemberTable kSessionMembers;
extern const ClassMemberTable kItemMembers;
extern const ClassMemberTable kChunkMembers;
extern const ClassMemberTable kComparisonMembers;
extern const ClassMemberTable kCollectionMembers;
// 427 entries: the class names under 1 to 5, then the member names.
extern const std::span<const IdTableEntry> kIdTable;

// The table of class 1 to 5; null for any other number.
const ClassMemberTable* MemberTableOf(std::uint32_t classNumber);

// The registered name of an id: the first id-table entry whose id matches
// in its low 16 bits; "" when there is none.
std::string_view IdName(std::uint32_t id);
// Clears `size` bytes of `buffer`, copies IdName(id) into it (cut to
// size - 1 bytes) and returns the length copied.
std::size_t GetIdName(std::uint32_t id, char* buffer, std::size_t size);

// Records by member id; null when the class has no such member.
const RsxPropertyRecord* FindPropertyRecord(const ClassMemberTable& table, std::uint32_t id);
const RsxMemberRecord* FindMethodRecord(const ClassMemberTable& table, std::uint32_t id);

// Parameter `param` of method `memberId` is content (platform set).
bool IsContentParam(const ClassMemberTable& table, std::uint32_t memberId, std::size_t param);

// The record's own name text.
inline std::string_view RecordName(const RsxPropertyRecord& r) { return r.name.text; }
inline std::string_view RecordName(const RsxMemberRecord& r) { return r.name.text; }

// Parts of a method record.
inline std::uint32_t MethodResultWord(const RsxMemberRecord& m) { return m.types[0]; }
inline bool MethodHasResult(const RsxMemberRecord& m) { return RsxWordKind(m.types[0]) != rsx_word::kNone; }
inline std::span<const std::uint32_t> MethodParamWords(const RsxMemberRecord& m) {
  return {m.types + 2, RsxMethodParamCount(m)};
}
// Parts of an event record.
inline std::span<const std::uint32_t> EventArgWords(const RsxMemberRecord& e) {
  return {e.types, e.types != nullptr ? RsxEventArgCount(e) : 0};
}

}  // namespace vorta
