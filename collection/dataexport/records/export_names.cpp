// Names a data export forms from option values and document data.
#include <vector>

#include "collection/dataexport/engine/export_records.h"
#include "files/codecs/escape.h"
#include "foundation/base/charsets.h"
#include "platform/text/charset_ids.h"
#include "platform/text/compare.h"
#include "platform/text/xlate.h"
#include "render/base/unique_id.h"
#include "render/text/char_html.h"
#include "render/text/text_convert.h"

namespace vorta {

namespace {

// The next platform character of `rest` (at least one byte).
std::string_view NextChar(std::string_view rest) {
  std::size_t len = PlatformCharLength(rest);
  if (len == 0 || len > rest.size()) len = 1;
  return rest.substr(0, len);
}

// A character of several bytes whose later bytes look like ASCII would
// carry NUL or markup into a name or title: such characters are dropped.
bool SoundChar(std::string_view ch) {
  for (std::size_t k = 1; k < ch.size(); ++k)
    if (static_cast<unsigned char>(ch[k]) < 0x80) return false;
  return true;
}

}  // namespace

std::string CleanExportName(std::string_view value) {
  std::string name;
  bool started = false;
  for (std::size_t i = 0; i < value.size();) {
    const std::string_view ch = NextChar(value.substr(i));
    i += ch.size();
    const bool sound = SoundChar(ch);
    const bool letter = sound && TextCharIs(ch, CharClass::Letter);
    if (!started && !letter) continue;
    started = true;
    if (!letter && !(sound && TextCharIs(ch, CharClass::Digit)) && ch != "-") continue;
    if (name.size() + ch.size() > kExportNameMax) break;
    name += ch;
  }
  return name;
}

std::string UniqueIdFromResult(std::string_view result) {
  std::size_t cut = result.rfind('\\');
  if (cut == std::string_view::npos) cut = result.rfind('/');
  std::string_view id = result;
  if (cut != std::string_view::npos && cut + 1 < result.size()) id = result.substr(cut + 1);
  return std::string(id.substr(0, kExportUniqueIdMax));
}

std::string ExportFileNameId(std::string_view id) {
  std::string name = LastPathComponent(id.substr(0, id.find('\0')));
  if (name.size() > kExportUniqueIdMax) name.resize(kExportUniqueIdMax);
  // The cut may leave a name of dots only again.
  if (name.find_first_not_of('.') == std::string::npos) name.clear();
  return name;
}

std::string ExportTitleText(std::uint16_t charset, std::string_view title) {
  std::string sound;
  for (std::size_t i = 0; i < title.size();) {
    const std::string_view ch = NextChar(title.substr(i));
    i += ch.size();
    if (SoundChar(ch)) sound += ch;
  }
  std::vector<char> out(sound.size() * 10 + 16, '\0');
  if (!TextToHtmlEntities(nullptr, charset, sound, out.data(), out.size(), true, false, false)) return {};
  return std::string(out.data());
}

std::string ExportNameText(std::uint16_t charset, std::string_view name) {
  if (charset != kCharsetUtf8) {
    // Whole characters of the platform set: each becomes one reference.
    const std::string platform = ToPlatform(name);
    std::vector<char> out(platform.size() * 10 + 16, '\0');
    if (!TextToHtmlEntities(nullptr, charset, platform, out.data(), out.size(), true, false, false)) return {};
    return std::string(out.data());
  }
  // A UTF-8 output takes the name's letters as they are: a reference is no
  // part of a JSON key, an XML element name or a CSV reader's title. A
  // control no markup carries is a blank, as the titles' references make it.
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    const bool c1 = c == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) <= 0x9F &&
                    static_cast<unsigned char>(name[i + 1]) >= 0x80;
    if (c == '\r' || c == '\n') continue;
    if (c1) ++i;
    if (c1 || (c < 0x80 && IsMarkupControl(c))) out += ' ';
    else if (c == '&' || c == '<' || c == '>' || c == '"') out += XmlEscaped(name.substr(i, 1));
    else out += static_cast<char>(c);
  }
  return out;
}


const char* XmlEncodingName(std::uint16_t charset) {
  struct Row {
    std::uint16_t id;
    const char* name;
  };
  static constexpr Row kRows[] = {{171, "UTF-8"}, {32, "ISO-8859-1"}, {31, "US-ASCII"},
                                  {80, "windows-1250"},      {81, "windows-1251"},            {82, "windows-1252"},
                                  {85, "windows-1255"}};
  for (const Row& row : kRows)
    if (row.id == charset) return row.name;
  return charset == 0 ? "UTF-8" : CharsetNameFromId(charset, "UTF-8");
}

}  // namespace vorta
