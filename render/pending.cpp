#include "render/pending.h"

namespace vorta {

Status RaiseCollectionQueryLinkData(void*, const LinkQuery&, LinkAnswer*) { return kHandlerMissing; }
Status RaiseCollectionQueryExportNames(void*, const char*, std::string*, std::string*) { return kHandlerMissing; }

}  // namespace vorta
