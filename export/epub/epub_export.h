// export/epub/:
// The EPUB 2 export of one document: the package's fixed files, one XHTML
// page rendered from the item's rich text, and the pictures and attachment
// icons that page uses.
//
// EPUB 2 export of one document: the package files, one XHTML page
// rendered from the item's rich text and the link pictures that page uses,
// built as a zip archive in memory and saved to the named file.
#pragma once

#include <cstdint>

#include "platform/core/status.h"

namespace vorta {

class KeldoRTItem;

// The outcome is also the item's (lastStatus, and 20014 to raise).
Status ExportDocumentToEPub(KeldoRTItem* item, const char* fileName, const char* epubKind, const char* options,
                            std::uint32_t optionsLength, std::uint32_t pageArgument);
Status ExportToEPubBackend(KeldoRTItem* item, const char* fileName, const char* epubKind, const char* options,
                           std::uint32_t optionsLength, std::uint32_t pageArgument);

}  // namespace vorta
