// A view's rows as HTML table rows (the caller writes the table around
// them): column widths, fonts and alignment, the view's row colours,
// categories, indented responses, view icons and links to the documents'
// exported files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "collection/core/view_columns.h"
#include "collection/core/view_cursor.h"
#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

class KeldoCollection;

// Memory output stops reading after this many bytes of one call.
constexpr std::uint32_t kViewRowsMemoryStop = 32000;
// The most document rows one call reads.
constexpr std::uint32_t kViewRowsMaximum = 10000;

// "#rrggbb" of a row colour: the third table format's RGB colour when the
// view has one, else the palette entry of `index` (black outside it).
std::string ViewRowColour(const ViewFormatInfo& info, const ViewColor& color, std::uint16_t index);

// Opens `cursor` on the view (the caller closes it with CloseViewCursor)
// and writes its rows to `file`, or, when `file` is null, at *memory,
// which is advanced over the text written and stays NUL-terminated. Memory
// output never passes `capacity` bytes from where *memory pointed: a row
// that does not fit is left out and ends the rows (and no empty text is
// written). `categoryKey` (may be null) starts at the first entry of its
// category and, in memory, ends at the category's end; a key that finds
// nothing writes the whole view. `linkExtension` null or empty: "html". With an
// `outputDirectory` (ending in a separator) documents without an exported
// file there are skipped, and file output copies the view icons into its
// "icons" folder. 257 for a missing collection, cursor, database, view name
// or output; the platform's status when the view cannot be found or
// opened; else 0.
Status RenderViewAsHtml(KeldoCollection* collection, ViewCursor* cursor, DbHandle db, const char* viewName,
                        const char* categoryKey, const ViewFormatInfo* info, const ViewColumn* columns,
                        const char* emptyText, std::uint16_t charset, const char* linkExtension, std::FILE* file,
                        const char* outputDirectory, char** memory, std::uint32_t capacity);

}  // namespace vorta
