// Placeholders of services the engine calls; none reports a success.
#include "foundation/base/status.h"
#include "richtext/engine/pending.h"

namespace vorta {

Status Md5Final(void*, KeldoSession*) { return lib::kNotBuilt; }
Status Md5Update(void*, const std::uint8_t*, std::uint32_t) { return lib::kNotBuilt; }

}  // namespace vorta
