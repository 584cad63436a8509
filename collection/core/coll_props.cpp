// The collection's five Long properties, by member id.

#include <cstdio>

#include "collection/core/coll.h"
#include "foundation/base/logging.h"
#include "foundation/base/status.h"
#include "script/error_table.h"

namespace vorta {
namespace {

// The counter a member id names, or null.
std::uint32_t* Field(KeldoCollection* c, std::uint32_t id) {
  // For an id not listed here the answer is null, which GetProperty turns into a value of 0 and
  // SetProperty ignores without an error.
  switch (id) {
    case coll_prop::kCount: return &c->count;
    case coll_prop::kMaxToAdd: return &c->maxToAdd;
    case coll_prop::kSkipInitial: return &c->skipInitial;
    case coll_prop::kMaxDocs: return &c->maxDocs;
    case coll_prop::kEntriesProcessed: return &c->entriesProcessed;
    default: return nullptr;
  }
}

bool ReadOnly(std::uint32_t id) { return id == coll_prop::kCount || id == coll_prop::kEntriesProcessed; }

// A user message: shown through the host and written to the log.
void Tell(const char* text) {
  LogMessage(text);
  // Passing the text through "%s" keeps a percent sign in it from being read as a conversion.
  LogMessage(0, "%s", text);
}

}  // namespace

void SetCollectionMaxToAdd(KeldoCollection* c, std::uint32_t value) {
  c->maxToAdd = value;
  // The sum is unsigned and can wrap: count 10 with value 0xFFFFFFFF gives 9, and the value then
  // stays as given.
  const std::uint32_t sum = c->count + c->maxToAdd;
  // Only when the sum does not wrap.
  if (c->count == 0 || sum <= c->maxToAdd) return;
  char text[160];
  // A collection that is already full only gets the message; maxToAdd keeps the new value.
  if (c->count >= c->maxDocs) {
    std::snprintf(text, sizeof text, "Collection already has %ld documents set in MaxDocs property",
                  static_cast<long>(c->maxDocs));
    Tell(text);
  } else if (sum >= c->maxDocs) {
    // With maxDocs 100, count 80 and value 50 the sum is 130, so maxToAdd becomes 20.
    c->maxToAdd = c->maxDocs - c->count;
    std::snprintf(text, sizeof text, "Adjusting MaxToAdd to %ld due to your MaxDocs limit of %ld",
                  static_cast<long>(c->maxToAdd), static_cast<long>(c->maxDocs));
    Tell(text);
  }
}

Status KeldoCollection::GetProperty(LsxInstanceDescriptor*, LsxPropertyAccess* access) {
  errorCode = 0;
  if (access == nullptr || access->value == nullptr) return 0;
  if (const std::uint32_t* field = Field(this, access->memberId); field != nullptr) {
    // Script Longs are signed, so a counter above 0x7FFFFFFF reads as negative.
    LsxSetLong(*access->value, static_cast<std::int32_t>(*field));
  } else {
    access->value->v.bits = 0;
  }
  return 0;
}

Status KeldoCollection::SetProperty(LsxInstanceDescriptor*, LsxPropertyAccess* access) {
  // Clearing the code first lets the test at the end see only this call's error.
  errorCode = 0;
  if (access == nullptr || access->value == nullptr) return 0;
  const std::uint32_t id = access->memberId;
  std::uint32_t* field = Field(this, id);
  if (field == nullptr) return 0;
  // Read-only is tested before the type, so a wrongly typed write to Count reports the read-only
  // error.
  if (ReadOnly(id)) {
    errorCode = script_error::kReadOnlyProperty;
  } else if (access->value->type != lsx_type::kLong) {
    errorCode = script_error::kPropertyTypeInvalid;
  } else if (id == coll_prop::kMaxToAdd) {
    // Only MaxToAdd goes through the limit check. Writing MaxDocs stores the value and leaves an
    // earlier MaxToAdd unchanged.
    SetCollectionMaxToAdd(this, static_cast<std::uint32_t>(access->value->v.longValue));
  } else {
    *field = static_cast<std::uint32_t>(access->value->v.longValue);
  }
  if (errorCode == 0) return 0;
  if (errorCode == script_error::kReadOnlyProperty) LsxRaiseReadOnly(this, session(), id);
  else LsxRaiseError(this, errorCode);
  return 1;
}

}  // namespace vorta
