// export/install/:
// The document exporter's entry: installs the item's HTML, EPUB, calendar,
// MIME and JSON back ends and the delimited-HTML pass of the chunk's
// document writer, once per process when the library starts. Its
// CMakeLists.txt also defines vorta_export, every module of the exporter in
// one name.
//
// Installs the document exporter: the item's HTML and EPUB back ends and
// the delimited-HTML pass of the chunk's document writer.
#pragma once

namespace vorta {

void InstallDocumentExport();

}  // namespace vorta
