// Attachment names of the data export over any "$FILE" value: the file
// object is read within the value's bytes only, and whatever name it holds
// becomes one file name that cannot leave the export directory, together
// with the base names of per-field files built from a unique field id.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "collection/dataexport/engine/export_repeat.h"

using namespace vorta;

namespace {

void CheckOneName(const std::string& name) {
  if (name.empty() || name.size() > kAttachmentFileNameMax) std::abort();
  if (name.find_first_of(std::string_view("/\\:,\0", 5)) != std::string::npos) std::abort();
  if (name.find("..") != std::string::npos || name == ".") std::abort();
  for (const char ch : name)
    if (static_cast<unsigned char>(ch) < 0x20) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 70000) return 0;
  FileObject object;
  std::string stored;
  if (ReadAttachmentName(data, static_cast<std::uint32_t>(size), &object, &stored)) {
    if (stored.size() != object.nameLength || stored.size() + 2 > size) std::abort();
    CheckOneName(SafeAttachmentName(stored));
  }
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckOneName(SafeAttachmentName(text));
  const std::size_t half = size / 2;
  const std::string base = FieldFileBaseName(text.substr(0, half), text.substr(half));
  if (base.empty() || base.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos ||
      base.find("..") != std::string::npos)
    std::abort();
  return 0;
}
