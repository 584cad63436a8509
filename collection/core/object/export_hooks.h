// Installs the collection reads that the document exports walk with.
#pragma once

namespace vorta {

void InstallCollectionExports();

}  // namespace vorta
