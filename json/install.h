// Installs the JSON services into the layers below: the JSON-RPC processor
// behind the JSONScript methods, the document imports behind the session's
// JSON methods, and the document update behind the item's UpdateWithJSON.
#pragma once

namespace vorta {

void InstallJsonServices();

}  // namespace vorta
