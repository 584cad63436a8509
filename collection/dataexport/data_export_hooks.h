// What the data export gives the layers below it: the renderer's embedded
// views and the document exporter's JSON of one document, each through a
// temporary collection.
#pragma once

namespace vorta {

void InstallDataExportHooks();

}  // namespace vorta
