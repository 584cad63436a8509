// The stored name of a new attachment (attach_names.h).
#include <cstdio>

#include "files/attach/attach_names.h"
#include "files/attach/attachments.h"
#include "foundation/base/status.h"

namespace vorta {

namespace {

constexpr std::uint32_t kMaxAttachmentNumber = 999;
constexpr std::size_t kStoredNameRoom = 256;

}  // namespace

Status ChooseAttachmentName(const char* display, const char* extension, bool reuse, NameTakenFn taken,
                            void* context, char* out, std::size_t capacity) {
  std::snprintf(out, capacity, "%s", display);
  bool inUse = false;
  Status status = taken(context, out, &inUse);
  if (status != 0 || !inUse || reuse) return status;
  for (std::uint32_t n = 0; n <= kMaxAttachmentNumber; ++n) {
    std::snprintf(out, capacity, "Att%u%s", n, extension);
    status = taken(context, out, &inUse);
    if (status != 0 || !inUse) return status;
  }
  return lib::kInvalid;
}

Status NoteAttachmentNameTaken(void* context, const char* name, bool* taken) {
  char stored[kStoredNameRoom];
  const Status status = GetAttachmentStoredName(*static_cast<NoteHandle*>(context), name, 0, stored, sizeof stored);
  *taken = status == 0;
  return status == 0 || status == st::kNotFound || status == st::kItemNotFound ? 0 : status;
}

}  // namespace vorta
