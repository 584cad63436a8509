// The document exports' seam: the table of single-document exporters the
// library fills once and only tests replace, so that a test can watch what
// a collection export hands each document exporter. A test puts its
// entries in and the library's back when it is done.
#pragma once

#include "collection/docexport/coll_doc_exporters.h"

namespace vorta {

extern CollectionDocumentExporters gCollectionDocumentExporters;

}  // namespace vorta
