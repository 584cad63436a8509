// Batch processing of a note's rich-text fields for the session: the body
// of the session method BatchBackend, installed into the session's
// dispatcher by the library entry.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/runtime/rsx.h"

namespace vorta {

struct KeldoSession;

// Most names one run lists.
constexpr std::size_t kBatchNameLimit = 1000;

// Handle, FieldFilter, Properties: raises ActOnItem once per accepted
// rich-text field of the note, with the field connected to a fresh item.
void BatchBackendMethod(KeldoSession* session, RsxMethodCall* call);

// Whether a field takes part: SkipSystemFields=Yes refuses "$" names; an
// empty filter accepts every name, else the filter is a wildcard pattern.
bool BatchFieldAccepted(KeldoSession* session, const char* name, std::uint16_t nameLength,
                        const char* fieldFilter, const char* options);

}  // namespace vorta
