#include "json/field_labels.h"

#include "platform/text/ascii_case.h"

namespace vorta {

namespace {
bool Lower(char c) { return c >= 'a' && c <= 'z'; }
bool Upper(char c) { return c >= 'A' && c <= 'Z'; }
bool Alnum(char c) { return Lower(c) || Upper(c) || (c >= '0' && c <= '9'); }
}  // namespace

std::string MakeFieldLabel(std::string_view name, std::size_t maximum) {
  std::string label;
  for (std::size_t i = 0; i < name.size() && i < maximum && label.size() < maximum; ++i) {
    const char c = name[i];
    // A leading mark is dropped; a control byte begins a letter of another
    // script in the platform's set (Cyrillic, Greek, Chinese), which stays.
    if (i == 0 && !Alnum(c) && static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x80)
      continue;
    if (i == 0 && Lower(c) && !(name.size() > 1 && Upper(name[1]))) {
      label.push_back(static_cast<char>(c - 'a' + 'A'));
    } else if (c == '_' || c == '$') {
      label.push_back(' ');
    } else if (Upper(c) && i > 0 && Lower(name[i - 1])) {
      label.push_back(' ');
      if (label.size() < maximum) label.push_back(c);
    } else {
      label.push_back(c);
    }
  }
  if (label.size() > 4 && AsciiEndsWithNoCase(label, "  c")) label.resize(label.size() - 3);
  return label;
}

}  // namespace vorta
