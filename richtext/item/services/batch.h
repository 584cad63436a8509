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

// The body of the session's BatchBackend (Handle, FieldFilter,
// Properties), RSXRsiSession::BatchBackend, and its field test
// RSXRsiSession::BatchFieldAccepted are defined here (batch.cpp): the body
// raises ActOnItem once per accepted rich-text field of the note, with the
// field connected to a fresh item.

}  // namespace vorta
