// A view's rows as HTML table rows.
#include "collection/view_rows_html.h"

#include "foundation/base/status.h"

namespace vorta {

Status RenderViewAsHtml(KeldoCollection*, ViewCursor*, DbHandle, const char*, const char*, const ViewFormatInfo*,
                        const ViewColumn*, const char*, std::uint16_t, const char*, std::FILE*, const char*, char**,
                        std::uint32_t) {
  return lib::kNotBuilt;
}

}  // namespace vorta
