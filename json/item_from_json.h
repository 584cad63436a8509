// One member of a parsed JSON object written into the items of an open
// note: typed values ({"type": ..., "content": ...}), nested objects (one
// level, flattened to "parent.member"), arrays (text lists) and plain
// values. Only what differs from the item's current value is written; the
// caller's changed flag says whether anything was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/ids.h"
#include "platform/core/status.h"

struct cJSON;

namespace vorta {

struct KeldoSession;

constexpr std::size_t kJsonItemNameMax = 62;

// A member's item name: its name (UTF-8) in the platform set, less one
// leading "@", cut to whole characters within kJsonItemNameMax bytes.
std::string JsonItemName(KeldoSession* session, const char* memberName);

// 0; lib::kInvalid without note, member or member name, or for a date text
// that does not parse or writes a date or time no calendar has (noted for
// the script error with the member, the value, the reason and, when
// `record` is not 0, the record's place in its list); lib::kMissing
// (1028) when an item is absent and new items are not allowed; the status
// of a failed write or HTML import. A refused or failed inner member of a
// nested object does not stop the others: the first failure is the
// answer. `changed` (may be null) is set to 1 when anything was written,
// never cleared.
Status UpdateItemFromJSON(KeldoSession* session, NoteHandle note, const cJSON* member, bool allowNewItems,
                          std::uint32_t* changed, std::uint32_t record = 0);

// True when a typed member of the record holds a value its type refuses
// (a date no calendar has), which is then noted for the script error with
// the record's place (`place`, 0 when it stands alone), the member, the
// value and the reason. Checked for every record before any is written.
bool JsonRecordRefused(KeldoSession* session, const cJSON* record, std::uint32_t place);

}  // namespace vorta
