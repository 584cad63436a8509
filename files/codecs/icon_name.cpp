#include "files/codecs/icon_name.h"

#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

std::string_view LastComponent(std::string_view name) {
  const std::size_t cut = name.find_last_of("/\\:");
  return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

std::string_view ExtensionOf(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

}  // namespace

std::string AttachmentIconName(std::string_view name, std::string_view attachedName) {
  const std::string_view last = LastComponent(name);
  std::string icon = last.empty() || last == "." || last == ".." ? std::string("_") : std::string(last);
  const std::string_view attachedExtension = ExtensionOf(LastComponent(attachedName));
  if (!attachedExtension.empty() && !AsciiEqualNoCase(ExtensionOf(icon), attachedExtension)) icon += attachedExtension;
  for (char& c : icon)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) c = '_';
  return icon + ".gif";
}

}  // namespace vorta
