// The document exports' seam: the table of single-document exporters the
// library fills once and only tests replace, so that a test can watch what
// a collection export hands each document exporter.
#pragma once

#include "collection/docexport/coll_doc_exporters.h"

namespace vorta {

// Replaces the given entries; a record of nulls puts the library's back.
void InstallCollectionDocumentExporters(const CollectionDocumentExporters& exporters);

}  // namespace vorta
