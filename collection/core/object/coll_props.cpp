// The collection's five Long properties, by member id and by name.

#include <cmath>
#include <cstdio>

#include "collection/core/object/coll.h"
#include "foundation/base/logging.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "platform/text/ascii_case.h"
#include "script/classes/error_table.h"

namespace vorta {
namespace {

struct PropertyRow {
  const char* name;
  std::uint32_t memberId;
  std::uint16_t altHandler;
  std::uint32_t readOnly;
  std::uint32_t handler;
};

// Table order of the by-name lookups; the row without a name ends it.
constexpr PropertyRow kPropertyRows[] = {
    {"Count", coll_prop::kCount, 0, 1, 1},
    {"EntriesProcessed", coll_prop::kEntriesProcessed, 0, 1, 1},
    {"MaxDocs", coll_prop::kMaxDocs, 0, 0, 1},
    {"MaxToAdd", coll_prop::kMaxToAdd, 0, 0, 1},
    {"SkipInitial", coll_prop::kSkipInitial, 0, 0, 1},
    {nullptr, 0, 0, 0, 0},
};
constexpr int kMaxRows = 999;

// The counter a member id names, or null.
std::uint32_t* Field(KeldoCollection* c, std::uint32_t id) {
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
  LogMessage(0, "%s", text);
}

const char* CollectionLabel(const KeldoCollection* c) {
  const KeldoSession* s = c->session();
  return s != nullptr && s->productName[0] != '\0' ? s->productName : "Vorta";
}

}  // namespace

void SetCollectionMaxToAdd(KeldoCollection* c, std::uint32_t value) {
  c->maxToAdd = value;
  const std::uint32_t sum = c->count + c->maxToAdd;
  // Only when the sum does not wrap.
  if (c->count == 0 || sum <= c->maxToAdd) return;
  char text[160];
  if (c->count >= c->maxDocs) {
    std::snprintf(text, sizeof text, "Collection already has %ld documents set in MaxDocs property",
                  static_cast<long>(c->maxDocs));
    Tell(text);
  } else if (sum >= c->maxDocs) {
    c->maxToAdd = c->maxDocs - c->count;
    std::snprintf(text, sizeof text, "Adjusting MaxToAdd to %ld due to your MaxDocs limit of %ld",
                  static_cast<long>(c->maxToAdd), static_cast<long>(c->maxDocs));
    Tell(text);
  }
}

Status KeldoCollection::GetProp(RsxInstanceDescriptor*, RsxPropertyAccess* access) {
  errorCode = 0;
  if (access == nullptr || access->value == nullptr) return 0;
  if (const std::uint32_t* field = Field(this, access->memberId); field != nullptr) {
    RsxSetLong(*access->value, static_cast<std::int32_t>(*field));
  } else {
    access->value->v.bits = 0;
  }
  return 0;
}

Status KeldoCollection::SetProp(RsxInstanceDescriptor*, RsxPropertyAccess* access) {
  errorCode = 0;
  if (access == nullptr || access->value == nullptr) return 0;
  const std::uint32_t id = access->memberId;
  std::uint32_t* field = Field(this, id);
  if (field == nullptr) return 0;
  if (ReadOnly(id)) {
    errorCode = script_error::kReadOnlyProperty;
  } else if (access->value->type != rsx_type::kLong) {
    errorCode = script_error::kPropertyTypeInvalid;
  } else if (id == coll_prop::kMaxToAdd) {
    SetCollectionMaxToAdd(this, static_cast<std::uint32_t>(access->value->v.longValue));
  } else {
    *field = static_cast<std::uint32_t>(access->value->v.longValue);
  }
  if (errorCode == 0) return 0;
  if (errorCode == script_error::kReadOnlyProperty) RsxRaiseReadOnly(this, session(), id);
  else RsxRaiseError(this, errorCode);
  return 1;
}

double GetCollectionPropertyByName(const KeldoCollection* c, const char* name) {
  if (c == nullptr || name == nullptr) return 0;
  for (int i = 0; i < kMaxRows && kPropertyRows[i].name != nullptr; ++i) {
    const PropertyRow& row = kPropertyRows[i];
    if (row.handler == 0 || !AsciiEqualNoCase(row.name, name)) continue;
    return *Field(const_cast<KeldoCollection*>(c), row.memberId);
  }
  return 0;
}

Status SetCollectionPropertyByName(KeldoCollection* c, const char* name, double value) {
  if (c == nullptr || name == nullptr) return 0;
  char text[200];
  for (int i = 0; i < kMaxRows && kPropertyRows[i].name != nullptr; ++i) {
    const PropertyRow& row = kPropertyRows[i];
    if (!AsciiEqualNoCase(row.name, name)) continue;
    if (row.readOnly != 0) {
      std::snprintf(text, sizeof text, "%s: Unable to set read-only property '%s'", CollectionLabel(c), row.name);
      Tell(text);
      return lib::kPropertyNotSettable;
    }
    if (row.handler == 0 && row.altHandler == 0) {
      std::snprintf(text, sizeof text, "%s: No handler enabled to set property '%s'", CollectionLabel(c), row.name);
      Tell(text);
      return lib::kPropertyNotSettable;
    }
    if (row.handler == 0) continue;
    // Truncated toward zero, kept as its 32-bit pattern (-1: no limit).
    const double whole = std::isfinite(value) ? std::trunc(value) : 0.0;
    const double held = std::fmax(-9.2e18, std::fmin(9.2e18, whole));
    const auto bits = static_cast<std::uint32_t>(static_cast<std::int64_t>(held));
    if (row.memberId == coll_prop::kMaxToAdd) {
      SetCollectionMaxToAdd(c, bits);
    } else {
      *Field(c, row.memberId) = bits;
    }
  }
  return 0;
}

}  // namespace vorta
