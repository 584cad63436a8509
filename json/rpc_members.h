// The members JSON-RPC requests can name: the session, item, chunk and
// collection members of the script member tables (script/classes/member_tables.h),
// and the database and document classes that exist only here. A member is
// found by name without regard to case.
#pragma once

#include <cstdint>
#include <string_view>

#include "script/classes/class_ids.h"

namespace vorta {

// Target classes: the script classes by class_number, and the two that
// exist only for JSON-RPC.
namespace rpc_class {
constexpr std::uint16_t kDatabase = 7;
constexpr std::uint16_t kDocument = 8;
}  // namespace rpc_class

// The member id a request's member name names in the class; 0 for none. A
// method of exactly that name comes first; otherwise "get" or "set" (any
// case) followed by a property's name names that property. Members that
// carry no name over JSON-RPC (the item's New, the chunk's NamedType, the
// classes' constructor entries) are never found.
std::uint32_t FindJsonRpcMember(std::uint16_t classNumber, std::string_view member);

}  // namespace vorta
