#include "json/rpc_members.h"

#include <span>

#include "foundation/base/member_ids.h"
#include "platform/text/ascii_case.h"
#include "script/classes/member_tables.h"

namespace vorta {

namespace {

struct NamedMember {
  std::string_view name;
  std::uint32_t id;
};

// The database and document classes (their constructor entries, 2921 and
// 2971, have no name).
constexpr NamedMember kDatabaseProperties[] = {
    {"DefaultForm", 2901}, {"FilePath", 2902}, {"Server", 2903}, {"Title", 2904}, {"DefaultView", 2905},
};
constexpr NamedMember kDatabaseMethods[] = {
    {"AddDocsWithJSON", 2922}, {"AddViewWithJSON", 2923}, {"CalculateFromJSON", 2924}, {"UpdateWithJSON", 2925},
};
constexpr NamedMember kDocumentProperties[] = {{"Authors", 2951}, {"Readers", 2952}};
constexpr NamedMember kDocumentMethods[] = {
    {"AddToFolder", 2972}, {"ConnectRTItem", 2973}, {"DefineRTChunk", 2974}, {"RemoveFromFolder", 2976},
    {"RunAgent", 2975},
};

// Script members that JSON-RPC does not name.
using chunk_member::kNamedType;
using item_member::kNew;

bool SameName(std::string_view a, std::string_view b) {
  return !a.empty() && AsciiEqualNoCase(a, b);
}

bool Callable(std::uint32_t id) { return id != kNew && id != kNamedType; }

template <typename Record>
std::uint32_t FindRecord(std::span<const Record> records, std::string_view name) {
  for (const Record& r : records)
    if (Callable(static_cast<std::uint32_t>(r.id)) && SameName(RecordName(r), name)) return static_cast<std::uint32_t>(r.id);
  return 0;
}

std::uint32_t FindNamed(std::span<const NamedMember> members, std::string_view name) {
  for (const NamedMember& m : members)
    if (SameName(m.name, name)) return m.id;
  return 0;
}

bool IsAccessor(std::string_view member) {
  return member.size() > 3 && (AsciiStartsWithNoCase(member, "get") || AsciiStartsWithNoCase(member, "set"));
}

}  // namespace

std::uint32_t FindJsonRpcMember(std::uint16_t classNumber, std::string_view member) {
  std::span<const NamedMember> properties;
  std::span<const NamedMember> methods;
  if (classNumber == rpc_class::kDatabase) {
    properties = kDatabaseProperties;
    methods = kDatabaseMethods;
  } else if (classNumber == rpc_class::kDocument) {
    properties = kDocumentProperties;
    methods = kDocumentMethods;
  } else {
    const ClassMemberTable* table = classNumber == class_number::kComparison ? nullptr : MemberTableOf(classNumber);
    if (table == nullptr) return 0;
    if (const std::uint32_t id = FindRecord(table->methods, member); id != 0) return id;
    return IsAccessor(member) ? FindRecord(table->properties, member.substr(3)) : 0;
  }
  if (const std::uint32_t id = FindNamed(methods, member); id != 0) return id;
  return IsAccessor(member) ? FindNamed(properties, member.substr(3)) : 0;
}

}  // namespace vorta
