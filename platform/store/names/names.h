// platform/store/names/:
// The names directory with its name services, and the signature blocks
// that name a signer and carry a keyed hash of the data.
//
// The names directory and name services.
//
// The directory is a database of the data directory, "names.rzd" (the
// setting "NamesFile" names another); the lookup server is not used. Its
// documents (class 1) are persons (Form "Person": keys FullName entries,
// ShortName, InternetAddress), groups (Form "Group": keys ListName,
// InternetAddress; members in Members) and servers (Form "Server": key
// ServerName). Canonical names also match in abbreviated form and by their
// common name. Keys compare without regard to the case of ASCII letters.
//
// Views: "$Users" / "($Users)" (persons and groups), "$People" /
// "($People)", "$Groups" / "($Groups)", "($ServersLookup)" / "$Servers" /
// "($Servers)". Another view name gives kNoDirectoryView.
//
// A lookup result is a memory handle (the caller frees it):
//   u16 version 1, u16 match count M, u16 item count N,
//   N times: u16 name length, name bytes,
//   M x N times: u32 value length L (0: the match has no such item), then
//   L bytes of the item value (type word first).
// "No matching entry" is a result with M = 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/core/memory.h"
#include "platform/core/status.h"

namespace vorta {

Status NamesLookup(const char* server, std::string_view view, std::string_view name,
                   std::span<const std::string_view> items, MemHandle* result);
std::uint16_t NamesMatchCount(MemHandle result);
// Value `index` of an item of match `match` as text (entries of a list one
// by one), cut to cap-1 and NUL-terminated; 546 when the item is absent or
// has no value of that index.
Status NamesGetText(MemHandle result, std::uint16_t match, std::string_view item,
                    std::uint16_t index, char* buf, std::size_t cap, std::size_t* len = nullptr);

// "CN=Ann Lee/O=Acme" -> "Ann Lee/Acme" and back; kBufferTooSmall when the
// result does not fit (with its NUL).
Status NamesAbbreviate(const char* name, char* out, std::size_t cap, std::uint16_t* len);
Status NamesCanonicalize(const char* name, char* out, std::size_t cap, std::uint16_t* len);
// The current user, canonical, from the setting "UserName".
Status NamesUserName(char* out, std::size_t cap);

}  // namespace vorta
