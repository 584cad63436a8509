// The data export's seams: the tables the library fills once and only
// tests replace, so that a test can watch or fail one step of an export.
#pragma once

#include "collection/dataexport/data_export.h"
#include "collection/dataexport/export_run.h"

namespace vorta {

// The engine behind the data export methods. Null puts
// ExportCollectionData back; returns the engine replaced.
DataExportEngine InstallDataExportEngine(DataExportEngine engine);

// The writers the engine uses: the library's unless a test put others in.
// Null entries keep the current ones; returns the previous set.
ExportRecordWriters InstallExportRecordWriters(const ExportRecordWriters& writers);

}  // namespace vorta
