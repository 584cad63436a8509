// Paragraph definitions as CSS: the declarations of one definition, filed
// with its id in the run's style-text table (class rules of the head, or
// style attributes in inline mode).
#pragma once

#include <cstdint>

#include "richtext/records/chain/core/record_chain.h"
#include "script/rendering/render_context.h"

namespace vorta {

// Where the pre-scan stands when it meets a definition.
struct PrescanPlace {
  std::uint16_t tableDepth = 0;
  std::uint16_t layerDepth = 0;
};

// Files the CSS text of definition `d` (or nothing when it is skipped or
// hidden) and answers the record the pre-scan goes on with.
const RecordNode* WritePabStyleText(RenderContext* c, const RecordNode* d, const PrescanPlace& place);

// The run's style text of a remapped definition id: the last entry filed
// for it, or null.
const char* FindStyleText(RenderContext* c, std::uint16_t id);

}  // namespace vorta
