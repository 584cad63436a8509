// Installs the document exporter: the item's HTML and EPUB back ends and
// the delimited-HTML pass of the chunk's document writer.
#pragma once

namespace vorta {

void InstallDocumentExport();

}  // namespace vorta
