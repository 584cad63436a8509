// The data export's seams: the tables the library fills once and only
// tests replace, so that a test can watch or fail one step of an export.
// A test puts its entries in and the library's back when it is done.
#pragma once

#include "collection/dataexport/engine/data_export.h"
#include "collection/dataexport/engine/export_run.h"

namespace vorta {

// The engine behind the data export methods: ExportCollectionData.
extern DataExportEngine gDataExportEngine;

// The writers the engine uses: BuiltExportRecordWriters().
extern ExportRecordWriters gExportRecordWriters;

}  // namespace vorta
