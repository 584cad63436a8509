// Text written without markup: pass-through HTML copied raw into HTML
// output, and the plain-text walk of plain and pass-through output kinds.
#pragma once

#include <cstdint>

#include "platform/core/status.h"
#include "script/rendering/render_context.h"

namespace vorta {

// From the HTML-begin record (the current record) up to the HTML-end
// record: text runs copied as they are. Leaves the current record on the
// end record, past the range, or null after the chain's last record.
Status RenderPassthruHtml(RenderContext* c, std::uint16_t nestedKind);

// The run's records as plain text: run characters, CR LF per paragraph,
// "[alt]" for graphics. Returns a failed flush.
Status RenderPlainText(RenderContext* c);

}  // namespace vorta
