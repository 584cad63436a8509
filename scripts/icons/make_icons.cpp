// Draws the attachment icons with libgd and writes them, as base64 GIF
// text, into files/attach/icon_images.cpp. Run by scripts/make-icons; the output
// is committed, so the build does not draw them again.
//
// Each picture is a sheet of paper with a folded corner and a coloured
// band naming the file type. A picture marked `clear` has a transparent
// background (libgd then writes a GIF89a file; the others are GIF87a).
#include <gd.h>
#include <gdfonts.h>
#include <gdfontt.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gif_text.h"

namespace {

struct Picture {
  const char* id;     // the constant's name in the output
  const char* label;  // the band's text; empty for none
  int width;
  int height;
  bool clear;
  int red, green, blue;  // the band's colour
};

constexpr Picture kPictures[] = {
    {"Default", "", 28, 32, false, 120, 120, 120},  {"Video", "VID", 29, 32, true, 153, 51, 153},
    {"Bat", "BAT", 32, 32, false, 60, 60, 60},      {"Bmp", "BMP", 32, 32, true, 0, 128, 128},
    {"C", "C", 24, 32, false, 0, 90, 160},          {"Cpp", "C++", 28, 32, false, 0, 90, 160},
    {"Css", "CSS", 31, 32, true, 38, 77, 228},      {"Doc", "DOC", 32, 31, true, 43, 87, 154},
    {"Docx", "DOCX", 29, 30, false, 43, 87, 154},   {"Gif", "GIF", 32, 32, true, 0, 150, 80},
    {"H", "H", 24, 32, false, 110, 60, 160},        {"Html", "HTML", 28, 32, false, 227, 76, 38},
    {"Hpp", "HPP", 28, 32, false, 110, 60, 160},    {"Ics", "ICS", 30, 26, true, 200, 40, 40},
    {"Ini", "INI", 32, 30, true, 100, 100, 100},    {"Jpeg", "JPEG", 32, 32, true, 0, 120, 60},
    {"Jpg", "JPG", 32, 32, true, 0, 120, 60},       {"Js", "JS", 32, 32, false, 200, 170, 0},
    {"Lic", "LIC", 39, 39, true, 150, 110, 0},      {"Mak", "MAK", 32, 32, false, 90, 90, 40},
    {"Mht", "MHT", 32, 31, true, 227, 76, 38},      {"Ndl", "NDL", 28, 32, true, 230, 180, 0},
    {"Odp", "ODP", 32, 32, true, 200, 90, 20},      {"Ods", "ODS", 32, 32, true, 30, 140, 60},
    {"Odt", "ODT", 32, 32, true, 30, 90, 170},      {"Pdf", "PDF", 32, 32, true, 200, 20, 20},
    {"Png", "PNG", 32, 32, true, 0, 150, 110},      {"Pptx", "PPTX", 32, 32, false, 208, 68, 35},
    {"Pps", "PPS", 34, 32, true, 208, 68, 35},      {"Ppt", "PPT", 32, 31, true, 208, 68, 35},
    {"Tiff", "TIFF", 28, 32, true, 0, 110, 140},    {"Txt", "TXT", 22, 32, true, 80, 80, 80},
    {"Xls", "XLS", 32, 31, true, 33, 115, 70},
    {"Xlsx", "XLSX", 32, 32, true, 33, 115, 70},    {"Xml", "XML", 27, 30, true, 0, 100, 150},
    {"Zip", "ZIP", 29, 31, true, 150, 120, 50},
};

// Rows in lookup order: the key and the picture it shows.
constexpr const char* kRows[][2] = {
    {"DEFAULT", "Default"}, {"AVI", "Video"}, {"BAT", "Bat"},     {"BMP", "Bmp"},     {"C", "C"},
    {"CPP", "Cpp"},         {"CSS", "Css"},   {"DOC", "Doc"},     {"DOCM", "Docx"},   {"DOCX", "Docx"},
    {"DOTM", "Docx"},       {"DOTX", "Docx"}, {"GIF", "Gif"},     {"H", "H"},         {"HTM", "Html"},
    {"HTML", "Html"},       {"HPP", "Hpp"},   {"ICS", "Ics"},     {"INI", "Ini"},     {"JPEG", "Jpeg"},
    {"JPG", "Jpg"},         {"JS", "Js"},     {"LIC", "Lic"},     {"MAK", "Mak"},     {"MHT", "Mht"},
    {"MPEG", "Video"},      {"MPG", "Video"}, {"NDL", "Ndl"},     {"ODP", "Odp"},     {"ODS", "Ods"},
    {"ODT", "Odt"},         {"OTP", "Odp"},   {"OTS", "Ods"},     {"PDF", "Pdf"},     {"PNG", "Png"},
    {"POTM", "Pptx"},       {"POTX", "Pptx"}, {"PPS", "Pps"},     {"PPSM", "Pptx"},   {"PPSX", "Pptx"},
    {"PPT", "Ppt"},         {"PPTM", "Pptx"}, {"PPTX", "Pptx"},   {"TIF", "Tiff"},    {"TIFF", "Tiff"},
    {"TXT", "Txt"},         {"WMF", "Video"}, {"XHTML", "Html"}, {"XLS", "Xls"},     {"XLSX", "Xlsx"},
    {"XML", "Xml"},         {"ZIP", "Zip"},
};

std::string Draw(const Picture& p) {
  gdImagePtr im = gdImageCreate(p.width, p.height);
  const int background = gdImageColorAllocate(im, 255, 255, 255);
  const int paper = gdImageColorAllocate(im, 250, 250, 250);
  const int edge = gdImageColorAllocate(im, 90, 90, 90);
  const int band = gdImageColorAllocate(im, p.red, p.green, p.blue);
  const int ink = gdImageColorAllocate(im, 255, 255, 255);
  const int lines = gdImageColorAllocate(im, 190, 190, 190);
  if (p.clear) gdImageColorTransparent(im, background);
  const int left = p.width / 8;
  const int right = p.width - 1 - p.width / 8;
  const int fold = p.width / 4;
  gdPoint sheet[] = {{left, 0}, {right - fold, 0}, {right, fold}, {right, p.height - 1}, {left, p.height - 1}};
  gdImageFilledPolygon(im, sheet, 5, paper);
  gdImagePolygon(im, sheet, 5, edge);
  gdImageLine(im, right - fold, 0, right - fold, fold, edge);
  gdImageLine(im, right - fold, fold, right, fold, edge);
  for (int y = fold + 3; y < p.height - 3; y += 3) gdImageLine(im, left + 3, y, right - 3, y, lines);
  const int len = static_cast<int>(std::strlen(p.label));
  if (len > 0) {
    gdFontPtr font = len * gdFontGetSmall()->w <= p.width - 2 ? gdFontGetSmall() : gdFontGetTiny();
    const int top = p.height / 2 - 1;
    gdImageFilledRectangle(im, 0, top, p.width - 1, top + font->h + 1, band);
    gdImageString(im, font, (p.width - len * font->w) / 2, top + 1,
                  reinterpret_cast<unsigned char*>(const_cast<char*>(p.label)), ink);
  }
  int size = 0;
  auto* gif = static_cast<unsigned char*>(gdImageGifPtr(im, &size));
  std::string text = Base64(gif, size);
  gdFree(gif);
  gdImageDestroy(im);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icons OUTPUT.cpp\n");
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) return 1;
  std::fprintf(out,
               "// Generated by scripts/make-icons (scripts/icons/make_icons.cpp); do not edit.\n"
               "// The attachment icons: GIF images drawn with libgd, as base64 text.\n"
               "#include \"files/attach/icons.h\"\n\nnamespace vorta {\n\nnamespace {\n");
  for (const Picture& p : kPictures) {
    const std::string text = Draw(p);
    std::fprintf(out, "constexpr char k%s[] =", p.id);
    for (std::size_t i = 0; i < text.size(); i += 96) std::fprintf(out, "\n    \"%s\"", text.substr(i, 96).c_str());
    std::fprintf(out, ";\n");
  }
  std::fprintf(out, "}  // namespace\n\nconst IconRow kIconRows[kIconRowCount] = {\n");
  for (const auto& row : kRows) std::fprintf(out, "    {\"%s\", k%s},\n", row[0], row[1]);
  std::fprintf(out, "};\n\n}  // namespace vorta\n");
  return std::fclose(out) == 0 ? 0 : 1;
}
