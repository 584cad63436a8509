#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/annotate/annotate_parts.h"

namespace vorta::annotate {
namespace {

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

int Be16(const std::uint8_t* p) { return (p[0] << 8) | p[1]; }

bool JpegSize(std::span<const std::uint8_t> b, int* width, int* height) {
  std::size_t at = 2;
  while (at + 4 <= b.size()) {
    if (b[at] != 0xFF) return false;
    const std::uint8_t marker = b[at + 1];
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    const int length = Be16(&b[at + 2]);
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (at + 9 > b.size()) return false;
      *height = Be16(&b[at + 5]);
      *width = Be16(&b[at + 7]);
      return true;
    }
    if (length < 2) return false;
    at += 2 + static_cast<std::size_t>(length);
  }
  return false;
}

// A number of the colour text; `end` moves past it and its blanks.
bool Number(const char** cursor, double* value) {
  const char* p = *cursor;
  while (*p == ' ') ++p;
  if (!std::isdigit(static_cast<unsigned char>(*p)) && *p != '.') return false;
  char* end = nullptr;
  *value = std::strtod(p, &end);
  if (end == p) return false;
  while (*end == ' ') ++end;
  *cursor = end;
  return true;
}

}  // namespace

Status DecodeBase64(std::string_view text, std::vector<std::uint8_t>* out) {
  out->clear();
  out->reserve(text.size() / 4 * 3);
  std::uint32_t bits = 0;
  int count = 0, padding = 0;
  for (char c : text) {
    if (c == ' ' || c == '\r' || c == '\n' || c == '\t') continue;
    if (c == '=') {
      ++padding;
      continue;
    }
    const int v = Base64Value(c);
    if (v < 0 || padding > 0) return st::kAnnotateBadBase;
    bits = (bits << 6) | static_cast<std::uint32_t>(v);
    if (++count == 4) {
      out->push_back(static_cast<std::uint8_t>(bits >> 16));
      out->push_back(static_cast<std::uint8_t>(bits >> 8));
      out->push_back(static_cast<std::uint8_t>(bits));
      bits = 0;
      count = 0;
    }
  }
  if (count == 1 || padding > 2 || (padding > 0 && count + padding != 4)) return st::kAnnotateBadBase;
  if (count == 2) out->push_back(static_cast<std::uint8_t>(bits >> 4));
  if (count == 3) {
    out->push_back(static_cast<std::uint8_t>(bits >> 10));
    out->push_back(static_cast<std::uint8_t>(bits >> 2));
  }
  return st::kOk;
}

bool ImageHeaderSize(std::span<const std::uint8_t> b, int* width, int* height) {
  if (b.size() >= 10 && std::memcmp(b.data(), "GIF8", 4) == 0) {
    *width = b[6] | (b[7] << 8);
    *height = b[8] | (b[9] << 8);
    return true;
  }
  if (b.size() >= 24 && std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8) == 0) {
    if (b[16] != 0 || b[17] != 0 || b[20] != 0 || b[21] != 0) *width = *height = kMaxBaseSide + 1;
    else {
      *width = Be16(&b[18]);
      *height = Be16(&b[22]);
    }
    return true;
  }
  if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8) return JpegSize(b, width, height);
  return false;
}

Status LoadBaseImage(std::string_view text, Image* out) {
  enum class Kind { Any, Gif, Jpeg } kind;
  if (text.starts_with("CUSTOM,"))
    kind = Kind::Any;
  else if (text.starts_with("GIF,"))
    kind = Kind::Gif;
  else if (text.starts_with("JPEG,"))
    kind = Kind::Jpeg;
  else
    return st::kAnnotateBadBase;
  std::vector<std::uint8_t> bytes;
  if (Status s = DecodeBase64(text.substr(text.find(',') + 1), &bytes); s != st::kOk) return s;
  int width = 0, height = 0;
  if (!ImageHeaderSize(bytes, &width, &height)) return st::kAnnotateBadImage;
  if (width < 1 || height < 1) return st::kAnnotateBadImage;
  if (width > kMaxBaseSide || height > kMaxBaseSide) return st::kAnnotateTooLarge;
  const bool gif = bytes[0] == 'G', jpeg = bytes[0] == 0xFF;
  if ((kind == Kind::Gif && !gif) || (kind == Kind::Jpeg && !jpeg)) return st::kAnnotateBadImage;
  const int n = static_cast<int>(bytes.size());
  if (LoadGd() == nullptr) return st::kAnnotateDrawFailed;
  Image image(gif ? Gd().gdImageCreateFromGifPtr(n, bytes.data())
                  : (jpeg ? Gd().gdImageCreateFromJpegPtrEx(n, bytes.data(), 1) : Gd().gdImageCreateFromPngPtr(n, bytes.data())));
  if (!image || gdImageSX(image.get()) > kMaxBaseSide || gdImageSY(image.get()) > kMaxBaseSide)
    return st::kAnnotateBadImage;
  if (gdImageTrueColor(image.get()) && !Gd().gdImageTrueColorToPalette(image.get(), 0, 240)) return st::kAnnotateDrawFailed;
  *out = std::move(image);
  return st::kOk;
}

Status ParseColour(const char* text, Background* out) {
  *out = Background();
  if (text == nullptr) return st::kOk;
  const char* p = text;
  if (std::strncmp(p, "rgba(", 5) != 0) return st::kAnnotateBadColour;
  p += 5;
  double v[4];
  for (int i = 0; i < 4; ++i) {
    if (!Number(&p, &v[i])) return st::kAnnotateBadColour;
    if (*p++ != (i < 3 ? ',' : ')')) return st::kAnnotateBadColour;
  }
  if (*p != '\0') return st::kAnnotateBadColour;
  for (int i = 0; i < 3; ++i)
    if (v[i] > 255 || v[i] != static_cast<int>(v[i])) return st::kAnnotateBadColour;
  if (v[3] > 1) return st::kAnnotateBadColour;
  out->red = static_cast<int>(v[0]);
  out->green = static_cast<int>(v[1]);
  out->blue = static_cast<int>(v[2]);
  out->transparent = v[3] == 0;
  return st::kOk;
}

}  // namespace vorta::annotate
