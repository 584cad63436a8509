// Attachment names of the data export: the name a "$FILE" value holds, and
// the one file name it may become on disk. Names are document data, so a
// name never picks the directory an extracted file lands in.
#include <algorithm>
#include <span>

#include "collection/dataexport/engine/export_repeat.h"
#include "foundation/base/le_bytes.h"
#include "platform/ods/ods.h"
#include "render/base/unique_id.h"

namespace vorta {

bool ReadAttachmentName(const std::uint8_t* value, std::uint32_t length, FileObject* object, std::string* name) {
  name->clear();
  if (value == nullptr || length < 2 || GetU16(value, 0) != item_type::kObject) return false;
  std::span<const std::uint8_t> rest(value + 2, length - 2);
  if (OdsReadBounded(rest, ods::kFileObject, object, 1) != 0) return false;
  if (object->nameLength > rest.size()) return false;
  name->assign(reinterpret_cast<const char*>(rest.data()), object->nameLength);
  return true;
}

std::string SafeAttachmentName(std::string_view name) {
  name = name.substr(0, name.find('\0'));
  std::string out = LastPathComponent(name);
  std::replace(out.begin(), out.end(), ',', '-');
  if (out.size() > kAttachmentFileNameMax) {
    // Keep whole UTF-8 characters: a cut never leaves a lead byte alone.
    std::size_t end = kAttachmentFileNameMax;
    while (end > 0 && (static_cast<unsigned char>(out[end]) & 0xC0) == 0x80) --end;
    out.resize(end);
  }
  if (out.find_first_not_of(". ") == std::string::npos) out = "file";
  return out;
}

}  // namespace vorta
