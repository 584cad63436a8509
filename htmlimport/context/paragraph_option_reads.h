// The paragraph option texts an import reads for its blocks. A page's
// blocks build a few texts many times over, so each text is read once for
// each state of the settings it is read into, and the settings it gave are
// taken again after that.
#pragma once

#include <memory>

#include "platform/core/status.h"

namespace vorta {

struct ImportHtmlContext;
struct KeldoSession;
struct ParagraphSettings;

// ParseParagraphOptions of `text` (no criteria) into `settings`, with the
// same result and settings as a fresh read.
Status ReadParagraphOptions(ImportHtmlContext* context, KeldoSession* session, const char* text,
                            ParagraphSettings* settings);

// The reads an import keeps (import_context.h holds them).
struct ParagraphOptionReads;
struct ParagraphOptionReadsDeleter {
  void operator()(ParagraphOptionReads* reads) const;
};
using ParagraphOptionReadsPtr = std::unique_ptr<ParagraphOptionReads, ParagraphOptionReadsDeleter>;

}  // namespace vorta
