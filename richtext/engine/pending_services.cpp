// Placeholders of services the engine calls; none reports a success.
#include "richtext/engine/pending.h"

namespace vorta {

Status Md5Final(void*, KeldoSession*) { return st::kNotSupported; }

}  // namespace vorta
