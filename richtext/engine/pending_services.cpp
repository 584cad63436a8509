// Placeholders of services the engine calls; none reports a success.
#include "foundation/base/status.h"
#include "richtext/engine/pending.h"

namespace vorta {

Status Md5Final(void*, KeldoSession*) { return lib::kNotBuilt; }

}  // namespace vorta
