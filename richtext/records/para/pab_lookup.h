// Paragraph definitions looked up in an item's record chain.
#pragma once

#include <cstdint>

#include "platform/core/status.h"
#include "richtext/records/para/pab_definition.h"

namespace vorta {

struct ParsedItem;
struct RecordNode;

// The part of an operation's state that the lookups use.
struct PabLookup {
  ParsedItem* records = nullptr;       // the item's chain
  RecordNode* currentRecord = nullptr; // where searches start with kPabFromCurrent
  PabDefinition current;               // the definition in force
  std::uint16_t wantedId = 0;
  std::uint16_t highestId = 0;
};

constexpr std::uint16_t kPabAnyId = 4095;
constexpr std::uint16_t kPabSearchBackward = 1;
constexpr std::uint16_t kPabSearchForward = 2;
constexpr std::uint16_t kPabFromCurrent = 4;
constexpr std::uint16_t kPabFirstMatch = 8;
// Starts from the definition held instead of the default: a search that
// goes on over records after those an earlier search covered.
constexpr std::uint16_t kPabKeepCurrent = 16;

// The default definition (margins of an inch, tab interval of half an
// inch), replaced by the qualifying definitions met in search order: the
// id wanted (kPabAnyId: any) and no lower than the one held. Always 0.
Status LoadPabDefinition(std::uint16_t id, std::uint16_t flags, PabLookup* state);

// Raises highestId to the highest definition id in the chain.
void FindHighestPabId(PabLookup* state);

// What the definitions of some records say about the ids of new ones: the
// highest id, and one past the highest id below 0xFFFF (0: none), past
// which a new table's ids are raised. Definitions of fewer than 6 bytes
// hold no id.
struct DefinitionIds {
  std::uint16_t highest = 0;
  std::uint16_t pastHighest = 0;
};
// Adds the definitions from `first` to the end of its chain.
void CountDefinitionIds(const RecordNode* first, DefinitionIds* ids);

}  // namespace vorta
