/*
 * Answers lookups in the constant member tables by scanning from the front: a class number picks a
 * table, a member id picks a record or content mask in it, and a miss gives null, false or an
 * empty view.
 */
#include "script/classes/member_tables.h"

#include "script/classes/class_ids.h"
#include "script/classes/id_text.h"

namespace vorta {
namespace {

template <typename Record>
const Record* FindRecord(std::span<const Record> records, std::uint32_t id) {
  for (const Record& r : records) {
    if (r.id == id) return &r;
  }
  return nullptr;
}

}  // namespace

const ClassMemberTable* MemberTableOf(std::uint32_t classNumber) {
  switch (classNumber) {
    case class_number::kSession: return &kSessionMembers;
    case class_number::kItem: return &kItemMembers;
    case class_number::kChunk: return &kChunkMembers;
    case class_number::kComparison: return &kComparisonMembers;
    case class_number::kCollection: return &kCollectionMembers;
    default: return nullptr;
  }
}

bool IsContentParam(const ClassMemberTable& table, std::uint32_t memberId, std::size_t param) {
  // Shifting a 32-bit mask by 32 or more is undefined, so higher parameters leave before the
  // shift.
  if (param >= 32) return false;
  for (const ContentParams& c : table.contentParams) {
    // With params 6, binary 110, parameter 0 gives false and parameters 1 and 2 give true.
    if (c.memberId == memberId) return (c.params >> param & 1u) != 0;
  }
  return false;
}

std::string_view IdName(std::uint32_t id) {
  // Only the low half counts, so 0x10005 finds the same name as 5.
  const auto key = static_cast<std::uint16_t>(id);
  for (const IdTableEntry& e : kIdTable) {
    if (static_cast<std::uint16_t>(e.id) == key) return e.name;
  }
  return {};
}

std::size_t GetIdName(std::uint32_t id, char* buffer, std::size_t size) {
  return CopyIdText(IdName(id), buffer, size);
}

const RsxPropertyRecord* FindPropertyRecord(const ClassMemberTable& table, std::uint32_t id) {
  return FindRecord(table.properties, id);
}

const RsxMemberRecord* FindMethodRecord(const ClassMemberTable& table, std::uint32_t id) {
  return FindRecord(table.methods, id);
}

}  // namespace vorta
