// Stand-ins for entries of subsystems that are not built yet.
#include "foundation/base/status.h"
#include "richtext/item/pending.h"
#include "richtext/item/rtitem.h"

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

// No HTML import yet: the item keeps its content and the caller is told.
Status ConvertFromHTMLBackend(KeldoRTItem*, NoteHandle, const char* fieldName, const char*, std::uint32_t,
                              const char*, std::uint32_t) {
  LogMessage(lib::kNotBuilt, "Cannot convert field %s from HTML: the HTML import is not available",
             fieldName != nullptr ? fieldName : "");
  return lib::kNotBuilt;
}

namespace {
// Every entry below answers this: the subsystem that owns it is not built.
Status NotBuilt(const char* what) {
  LogMessage(lib::kNotBuilt, "%s is not available", what);
  return lib::kNotBuilt;
}
}  // namespace

namespace {
// The back end's failure, where the item's method reports it.
Status ExportMissing(KeldoRTItem* item, const char* what) {
  const Status status = NotBuilt(what);
  if (item != nullptr) item->lastStatus = status;
  return status;
}
}  // namespace

Status AppendFieldsWithJSONBackend(KeldoRTItem* item, const char*, const char*, const char*, const char*) {
  return ExportMissing(item, "Fields from JSON");
}

}  // namespace vorta
