// Text properties: the note's "$TextProperties" item names the language of
// each property id that text-property records refer to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/core/status.h"
#include "script/rendering/render_context.h"

namespace vorta {

// The name of the entry with `id` in the rendered note's "$TextProperties",
// lower-cased into `out` (NUL-terminated, cut to capacity). 0 when found;
// 546 when there is no note, no item or no such entry; 257 when the item is
// not of the composite type; a platform status otherwise. `out` is left
// unchanged unless the answer is 0.
Status LookupTextProperty(RenderContext* c, std::uint32_t id, char* out, std::size_t capacity);
// The same over the item's stored value after its type word: 0 and the
// lower-cased name, or 546 (no such entry, or a value cut before it).
Status FindTextPropertyName(std::span<const std::uint8_t> value, std::uint32_t id, char* out, std::size_t capacity);

// At a text-property begin record: makes `id` the language of the
// following runs, looking it up unless it is already in effect. A failed
// lookup clears the property and is logged and kept in the run; only a
// platform failure is answered (a property the note does not name costs
// the language, never the rest of the item).
Status BeginTextProperty(RenderContext* c, std::uint32_t id);

}  // namespace vorta
