// What the data export gives the layers below it: the collection's export,
// generator and document methods; and the renderer's embedded views and the
// document exporter's JSON of one document, each through a temporary
// collection.
#pragma once

namespace vorta {

void InstallDataExportHooks();

}  // namespace vorta
