// Computing a document's fields with a form: the fields of the form's
// "$Body" that carry a formula are evaluated against the document in
// memory and their results stored in it (the caller updates the note).
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

// Flag of FormulaComputeWithForm: editable fields that the document lacks
// take their default-value formula's result.
constexpr std::uint32_t kComputeDefaults = 0x0001;

// Computed fields always take their formula's result; with
// kComputeDefaults an editable field the document has no item for takes
// its default. A field whose formula fails is left as it is and the walk
// goes on; the first such status is returned (0 when every formula ran).
// kBadArgument for a missing note or form.
Status FormulaComputeWithForm(NoteHandle document, NoteHandle form, std::uint32_t flags);

}  // namespace vorta
