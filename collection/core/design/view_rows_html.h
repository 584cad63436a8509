// A view's rows as HTML table rows (the caller writes the table around
// them): column widths, fonts and alignment, the view's row colours,
// categories, indented responses, view icons and links to the documents'
// exported files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "collection/core/design/view_columns.h"
#include "collection/core/object/view_cursor.h"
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

// How the rows look: the view's format and columns, the text of a view
// without rows, the output character set and the extension of links to
// the documents' files (null or empty: "html").
struct ViewRowsStyle {
  const ViewFormatInfo* info = nullptr;
  const ViewColumn* columns = nullptr;
  const char* emptyText = nullptr;
  std::uint16_t charset = 0;
  const char* linkExtension = nullptr;
};

// Where the rows go: to `file`, or, when it is null, at *memory, which is
// advanced over the text written and stays NUL-terminated. Memory output
// never passes `capacity` bytes from where *memory pointed: a row that does
// not fit is left out and ends the rows (and no empty text is written).
// With a `directory` (ending in a separator) documents without an exported
// file there are skipped, and file output copies the view icons into its
// "icons" folder.
struct ViewRowsOutput {
  std::FILE* file = nullptr;
  const char* directory = nullptr;
  char** memory = nullptr;
  std::uint32_t capacity = 0;
};

// Opens `cursor` on the view (the caller closes it with CloseViewCursor)
// and writes its rows. `categoryKey` (may be null) starts at the first
// entry of its category and, in memory, ends at the category's end; a key
// that finds nothing writes the whole view. 257 for a missing collection,
// cursor, database, view name, format or output; the platform's status
// when the view cannot be found or opened; else 0.
Status RenderViewAsHtml(KeldoCollection* collection, ViewCursor* cursor, DbHandle db, const char* viewName,
                        const char* categoryKey, const ViewRowsStyle& style, const ViewRowsOutput& output);

}  // namespace vorta
