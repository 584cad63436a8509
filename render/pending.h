// Handlers the record loop dispatches to that are not built yet. Each has
// its real signature and fails with kHandlerMissing; the loop logs the
// status, keeps it in the run and ends the walk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/base/status.h"
#include "richtext/records/chain/record_chain.h"
#include "render/links/link_events.h"
#include "render/styles/border_style.h"
#include "script/render_context.h"

namespace vorta {

constexpr Status kHandlerMissing = lib::kNotBuilt;

// The CSS of a border record: render/styles/border_style.h.
// The button, embedded-control and embedded-view handlers: render/forms/forms.h.

}  // namespace vorta
