// Choosing an attachment's icon by its extension, and its caption's font.
#include "files/attach/icons.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "foundation/base/copy_cut.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "platform/core/settings.h"
#include "platform/text/ascii_case.h"
#include "platform/text/platform_set.h"

namespace vorta {

namespace {

constexpr std::size_t kLongestExtension = 10;
constexpr std::uint16_t kOptionRead = 255;
constexpr std::uint32_t kPointMin = 8;
constexpr std::uint32_t kPointMax = 72;
constexpr std::size_t kPointTextCap = 4;  // three characters and a NUL

constexpr char kDefaultFont[] = "c:\\windows\\fonts\\arialuni.ttf";
struct GroupFont {
  std::uint8_t first;
  std::uint8_t last;
  const char* file;
};
constexpr GroupFont kGroupFonts[] = {
    {1, 5, kDefaultFont},
    {11, 11, "c:\\windows\\fonts\\angsa.ttf"},
    {16, 16, "c:\\windows\\fonts\\meiryo.ttc"},
    {17, 17, "c:\\windows\\fonts\\batang.ttc"},
    {18, 18, "c:\\windows\\fonts\\msjh.ttf"},
    {19, 19, "c:\\windows\\fonts\\msyh.ttf"},
};

// The option's value when present and not empty, else the setting's.
bool Setting(const char* options, const char* option, std::string_view setting, char* work, std::size_t cap) {
  if (options != nullptr && GetOptionValue(options, option, work, kOptionRead) == 1 && work[0] != '\0') return true;
  return EnvText(setting, work, cap) && work[0] != '\0';
}

// The font of the name's first multi-byte character's group, or null.
const char* FontOfName(const char* name) {
  if (name == nullptr) return nullptr;
  std::string_view rest(name);
  while (!rest.empty()) {
    const std::uint32_t len = TextCharLength(rest);
    if (len > 1) {
      const auto group = static_cast<std::uint8_t>(rest[0]);
      for (const GroupFont& g : kGroupFonts)
        if (group >= g.first && group <= g.last) return g.file;
      return nullptr;
    }
    rest.remove_prefix(len);
  }
  return nullptr;
}

std::uint32_t PointSize(const char* text) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || value == 0) return kIconPointDefault;
  const auto size = static_cast<unsigned long>(value);  // a negative size is a large one
  if (size > kPointMax) return kPointMax;
  return size < kPointMin ? kPointMin : static_cast<std::uint32_t>(size);
}

}  // namespace

const char* AttachmentIconForExtension(const char* fileName) {
  const char* fallback = kIconRows[0].gif;
  if (fileName == nullptr) return fallback;
  const char* dot = std::strrchr(fileName, '.');
  if (dot == nullptr) return fallback;
  const std::string_view extension(dot + 1);
  if (extension.size() > kLongestExtension) return fallback;
  for (std::size_t i = 1; i < kIconRowCount; ++i)
    if (AsciiEqualNoCase(kIconRows[i].key, extension)) return kIconRows[i].gif;
  return fallback;
}

int ChooseIconFont(KeldoSession* session, const char* fileName, const char* options, bool useSettings,
                   char* fontPath, std::uint32_t* pointSize) {
  if (fontPath == nullptr || pointSize == nullptr) return 0;
  char local[kOptionRead + 1];
  char* work = session != nullptr ? session->WorkText : local;
  if (useSettings && Setting(options, "IconFont=", "VortaIconFont", work, kIconFontCap)) {
    CopyCut(fontPath, kIconFontCap, work);
  } else if (const char* font = FontOfName(fileName)) {
    CopyCut(fontPath, kIconFontCap, font);
  } else if (useSettings) {
    CopyCut(fontPath, kIconFontCap, std::string_view(kDefaultFont));
  }
  if (!useSettings) return 1;
  *pointSize = Setting(options, "IconPtSize=", "VortaIconPtSize", work, kPointTextCap) ? PointSize(work)
                                                                                       : kIconPointDefault;
  return 1;
}

}  // namespace vorta
