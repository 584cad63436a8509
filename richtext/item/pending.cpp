// Stand-ins for entries of subsystems that are not built yet.
#include "richtext/item/pending.h"

#include "platform/core/log.h"

namespace vorta {

// No MIME converter yet: the item stays MIME and the caller is told.
Status ConvertFromMIMEBackend(KeldoRTItem*, NoteHandle, const char* fieldName, const char*, std::uint32_t,
                              const char*, std::uint32_t) {
  LogMessage(st::kNotSupported, "Cannot convert MIME item %s: MIME conversion is not available",
             fieldName != nullptr ? fieldName : "");
  return st::kNotSupported;
}

}  // namespace vorta
