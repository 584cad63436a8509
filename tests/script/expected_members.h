// The member rows of the five classes as the class documentation writes
// them (expected_member_rows.inc, copied cell by cell), read into words,
// names and flags by a reader of that notation of its own, so that the
// library's tables are checked against an independent reading.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorta::testing {

struct ExpectedMember {
  std::uint16_t classNumber = 0;
  char kind = 0;  // 'P' property, 'M' method, 'E' event
  std::uint32_t id = 0;
  std::string registeredName;  // "" when the id table has no entry
  std::string recordName;
  // Properties: the type word. Methods: result, self, then the parameters.
  // Events: one word per argument.
  std::vector<std::uint32_t> types;
  std::vector<std::string> paramNames;
  bool unnamed = false;  // parameters without names (a null names array)
  std::uint64_t flags = 0;
};

// The rows of one class and kind, in table order. A row that cannot be read
// is reported in `error` (and left out).
std::vector<ExpectedMember> ExpectedMembers(std::uint16_t classNumber, char kind, std::string* error);

}  // namespace vorta::testing
