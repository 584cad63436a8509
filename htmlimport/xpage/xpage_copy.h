// The design elements an XPage's source names (JavaScript libraries, file
// resources, forms, views, image resources, custom controls), reported or
// copied from the source database into the target; gotoPage targets are
// reported only.
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

struct ImportHtmlContext;
struct HtmlNode;

// Report mode (targetDb 0): one host line per dependency. Copy mode: a
// target element is replaced only with "Overwrite=" set, the source's copy
// made before the target's own is deleted, so a failed copy keeps it; a
// dependency the target lacks is copied. Names of "Exclude=" are reported
// and left alone. The first failed copy or delete status goes to the
// context's lastStatus.
void CopyXPageDependencies(ImportHtmlContext* context, HtmlNode* node, std::uint16_t level);

// The note calls of the copy, which a test may replace (import_seams.h).
struct XPageNoteCalls {
  Status (*copy)(DbHandle source, NoteId id, DbHandle target, NoteId* newId) = nullptr;
  Status (*remove)(DbHandle db, NoteId id, std::uint16_t flags) = nullptr;
};

// A test seam (import_seams.h): the note calls the copy makes; null
// entries: the store's calls.
extern XPageNoteCalls gXPageNoteCalls;

}  // namespace vorta
