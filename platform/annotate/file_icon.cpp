// The drawn file icons: a page with a folded corner and a band in the
// colour of the file's kind that carries the extension.

#include <cctype>
#include <string>
#include <string_view>

#include "platform/annotate/annotate_parts.h"

namespace vorta::annotate {
namespace {

struct Kind {
  std::string_view extensions;  // blank-separated, lower case
  int red, green, blue;
};

constexpr Kind kKinds[] = {
    {"pdf", 200, 30, 30},
    {"doc docx rtf odt", 40, 80, 180},
    {"xls xlsx csv ods", 30, 130, 60},
    {"ppt pptx odp", 220, 110, 20},
    {"zip gz tgz 7z rar tar", 130, 90, 40},
    {"gif jpg jpeg png bmp tif tiff svg", 120, 60, 160},
    {"htm html xml css js json", 0, 128, 128},
    {"txt log md", 110, 110, 110},
};
constexpr int kOther[3] = {70, 70, 70};

constexpr int kWidth = 32, kHeight = 40, kFold = 9;

bool Listed(std::string_view list, std::string_view word) {
  while (!list.empty()) {
    const std::size_t blank = list.find(' ');
    if (list.substr(0, blank) == word) return true;
    if (blank == std::string_view::npos) break;
    list.remove_prefix(blank + 1);
  }
  return false;
}

}  // namespace

Image DrawFileIcon(const char* extension) {
  if (LoadGd() == nullptr) return Image();
  Image im(Gd().gdImageCreate(kWidth, kHeight));
  if (!im) return im;
  gdImagePtr p = im.get();
  const int clear = Gd().gdImageColorAllocate(p, 255, 255, 254);
  Gd().gdImageColorTransparent(p, clear);
  const int paper = Gd().gdImageColorAllocate(p, 255, 255, 255);
  const int ink = Gd().gdImageColorAllocate(p, 0, 0, 0);
  const int shade = Gd().gdImageColorAllocate(p, 200, 200, 200);

  std::string word;
  if (extension != nullptr && *extension == '.') ++extension;
  for (const char* c = extension; c != nullptr && *c != '\0' && word.size() < 8; ++c)
    word += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  const int* rgb = kOther;
  int found[3];
  for (const Kind& k : kKinds)
    if (!word.empty() && Listed(k.extensions, word)) {
      found[0] = k.red, found[1] = k.green, found[2] = k.blue;
      rgb = found;
    }
  const int band = Gd().gdImageColorAllocate(p, rgb[0], rgb[1], rgb[2]);

  gdPoint page[] = {{2, 0}, {kWidth - 2 - kFold, 0}, {kWidth - 3, kFold + 1}, {kWidth - 3, kHeight - 1}, {2, kHeight - 1}};
  Gd().gdImageFilledPolygon(p, page, 5, paper);
  Gd().gdImagePolygon(p, page, 5, ink);
  gdPoint fold[] = {{kWidth - 2 - kFold, 0}, {kWidth - 2 - kFold, kFold + 1}, {kWidth - 3, kFold + 1}};
  Gd().gdImageFilledPolygon(p, fold, 3, shade);
  Gd().gdImagePolygon(p, fold, 3, ink);
  if (word.empty()) return im;

  gdFontPtr font = Gd().gdFontGetTiny();
  std::string label;
  for (char c : word.substr(0, 5)) label += std::isprint(static_cast<unsigned char>(c)) ? static_cast<char>(std::toupper(c)) : '?';
  const int textWidth = static_cast<int>(label.size()) * font->w;
  Gd().gdImageFilledRectangle(p, 0, 22, kWidth - 1, 22 + font->h + 3, band);
  Gd().gdImageString(p, font, (kWidth - textWidth) / 2, 24, reinterpret_cast<unsigned char*>(label.data()), paper);
  return im;
}

}  // namespace vorta::annotate
