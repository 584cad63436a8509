// Stand-ins for entries of subsystems that are not built yet.
#include "foundation/base/status.h"
#include "richtext/item/pending.h"

#include "platform/core/log.h"

namespace vorta {

// No MIME converter yet: the item stays MIME and the caller is told.
Status ConvertFromMIMEBackend(KeldoRTItem*, NoteHandle, const char* fieldName, const char*, std::uint32_t,
                              const char*, std::uint32_t) {
  LogMessage(lib::kNotBuilt, "Cannot convert MIME item %s: MIME conversion is not available",
             fieldName != nullptr ? fieldName : "");
  return lib::kNotBuilt;
}

// No MIME reader yet: no text, and the caller learns why.
Status ReadMimeTextPart(NoteHandle, const char* itemName, const char* contentType, std::uint32_t,
                        std::uint32_t intoCallerBuffer, char** text, std::uint32_t* length, std::uint32_t*) {
  if (text != nullptr && intoCallerBuffer == 0) *text = nullptr;
  if (length != nullptr) *length = 0;
  LogMessage(lib::kNotBuilt, "Cannot read the %s part of MIME item %s: MIME reading is not available",
             contentType != nullptr ? contentType : "", itemName != nullptr ? itemName : "");
  return lib::kNotBuilt;
}

}  // namespace vorta
