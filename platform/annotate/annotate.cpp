/*
 * Composes an image and a caption on a new palette canvas and encodes it as a GIF in the caller's
 * buffer. AnnotateGifToBuffer parses the colour, loads or draws the base image, measures the
 * caption, places both, then draws and encodes. CaptionText prepares two forms of the caption, one
 * for the built-in fonts and one for the TrueType face, and MeasureInFace decides whether the face
 * can be used. The size outputs are zeroed at the start and filled in only after the GIF has been
 * copied.
 */
#include "platform/annotate/annotate.h"


#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/annotate/annotate_parts.h"

namespace vorta {
namespace {

using annotate::Image;

constexpr std::array kAnnotateTexts = {
    StatusTextEntry{st::kAnnotateBadBase, "Base image text is malformed"},
    StatusTextEntry{st::kAnnotateBadImage, "Base image cannot be read"},
    StatusTextEntry{st::kAnnotateBadColour, "Colour is not of the form rgba(r,g,b,a)"},
    StatusTextEntry{st::kAnnotateTooLarge, "Image is too large"},
    StatusTextEntry{st::kAnnotateNoRoom, "Image does not fit the buffer"},
    StatusTextEntry{st::kAnnotateDrawFailed, "Unable to draw the image"},
};

// Registers the texts while the library loads; the table is constexpr and therefore ready before
// this constructor runs.
const struct AnnotateInit {
  AnnotateInit() { RegisterStatusTexts(kAnnotateTexts); }
} kAnnotateInit;

constexpr std::size_t kCaptionBytes = 255;
constexpr int kGap = 2;
// Width and height are 16-bit in a GIF and in the outputs, so larger canvases are refused.
constexpr int kMaxSide = 65535;

gdFontPtr FontFor(std::uint32_t points) {
  // Tested first, as 0 would otherwise fall into the tiny font's range.
  if (points == 0) return Gd().gdFontGetMediumBold();
  if (points <= 8) return Gd().gdFontGetTiny();
  if (points <= 10) return Gd().gdFontGetSmall();
  if (points <= 12) return Gd().gdFontGetMediumBold();
  if (points <= 15) return Gd().gdFontGetLarge();
  return Gd().gdFontGetGiant();
}

// A caption beyond ASCII is drawn from this face (Latin, Greek, Cyrillic,
// Arabic and Hebrew letters; fonts-dejavu-core), sized in pixels as the
// built-in fonts are.
constexpr char kCaptionFace[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// 72 points over 96 dots: a height of 16 pixels is set as 12 points.
constexpr double kFacePointsPerPixel = 0.75;  // the face is set at 96 dpi

// The caption as the built-in fonts print it: one "?" per character that
// is not printable ASCII (a malformed UTF-8 byte counts as a character).
// `whole` receives the caption's UTF-8 up to its last whole character, and
// `plain` whether every character printed as itself.
std::string CaptionText(const char* caption, std::string* whole, bool* plain) {
  std::string out;
  *plain = true;
  if (caption == nullptr) return out;
  const std::size_t n = strnlen(caption, kCaptionBytes);
  for (std::size_t i = 0; i < n;) {
    const auto c = static_cast<unsigned char>(caption[i]);
    std::size_t width = 1;
    bool complete = c < 0x80;
    // Only these bytes can start a multibyte UTF-8 character. For C3 A9 both bytes go to `whole`
    // and one "?" to the result; a broken sequence gives "?" in both and advances a single byte.
    if (c >= 0xC2 && c <= 0xF4) {
      const std::size_t want = c >= 0xF0 ? 4 : (c >= 0xE0 ? 3 : 2);
      std::size_t k = 1;
      while (k < want && i + k < n && (static_cast<unsigned char>(caption[i + k]) & 0xC0) == 0x80) ++k;
      if (k == want) width = want;
      complete = k == want;
    }
    const bool printable = c >= 0x20 && c < 0x7F;
    out += printable ? static_cast<char>(c) : '?';
    *plain = *plain && printable;
    const bool control = c < 0x20 || c == 0x7F;
    // Control characters are replaced because gdImageStringFT would act on a newline and break the
    // caption into lines.
    whole->append(complete && !control ? std::string_view(caption + i, width) : std::string_view("?"));
    i += width;
  }
  return out;
}

// The text's box in the face: its size and where its origin lies from its
// top left corner; false when the face cannot set it.
struct FaceBox {
  int width = 0, height = 0, originX = 0, originY = 0;
};
bool MeasureInFace(const std::string& text, double points, FaceBox* box) {
  int corners[8] = {};
  // With a null image gd only measures; a non-null return is its error text.
  if (Gd().gdImageStringFT(nullptr, corners, 0, kCaptionFace, points, 0, 0, 0, text.c_str()) != nullptr) return false;
  // Corners 6 and 7 are the upper left, 2 and 3 the lower right, relative to the baseline origin.
  // From (-1, -12) to (40, 3) the box is 41 by 15 with its origin at (1, 12).
  box->width = corners[2] - corners[6];
  box->height = corners[3] - corners[7];
  box->originX = -corners[6];
  box->originY = -corners[7];
  return box->width > 0 && box->height > 0;
}

}  // namespace

std::uint32_t AnnotateGifToBuffer(const char* baseImage, const char* caption, void* buffer, std::uint32_t* size,
                                  std::uint32_t captionFlag, std::uint32_t pointSize, const char* extension,
                                  const char* colour, const char* /*font*/, std::uint16_t* width,
                                  std::uint16_t* height) {
  if (width != nullptr) *width = 0;
  if (height != nullptr) *height = 0;
  if (buffer == nullptr || size == nullptr) return st::kBadArgument;
  // Read before the size is zeroed, since the same variable carries the capacity in and the length
  // out.
  const std::uint32_t capacity = *size;
  *size = 0;

  annotate::Background background;
  if (Status s = annotate::ParseColour(colour, &background); s != st::kOk) return s;
  Image base;
  if (baseImage != nullptr && *baseImage != '\0') {
    if (Status s = annotate::LoadBaseImage(baseImage, &base); s != st::kOk) return s;
  } else {
    base = annotate::DrawFileIcon(extension);
    if (!base) return st::kAnnotateDrawFailed;
  }

  std::string whole;
  bool plain = true;
  std::string text = CaptionText(caption, &whole, &plain);
  gdFontPtr font = FontFor(pointSize);
  FaceBox face;
  // The point size is taken as a pixel height here; for 0 the built-in font's height is used.
  const double facePoints = (pointSize != 0 ? pointSize : font->h) * kFacePointsPerPixel;
  const bool inFace = !plain && MeasureInFace(whole, facePoints, &face);
  const int baseW = gdImageSX(base.get()), baseH = gdImageSY(base.get());
  const int textW = inFace ? face.width : static_cast<int>(text.size()) * font->w;
  const int textH = text.empty() ? 0 : inFace ? face.height : font->h;
  const bool beside = captionFlag != 0;
  int canvasW = baseW, canvasH = baseH, baseX = 0, baseY = 0, textX = 0, textY = 0;
  if (!text.empty() && beside) {
    // A 32 x 32 image with a 70 x 13 caption gives a canvas of 106 x 32, the text at (34, 9).
    canvasW = baseW + kGap + textW + kGap;
    canvasH = std::max(baseH, textH);
    baseY = (canvasH - baseH) / 2;
    textX = baseW + kGap;
    textY = (canvasH - textH) / 2;
  } else if (!text.empty()) {
    // The same image and caption give 74 x 49 here, the image at x 21 and the text at (2, 34).
    canvasW = std::max(baseW, textW + 2 * kGap);
    canvasH = baseH + kGap + textH + kGap;
    baseX = (canvasW - baseW) / 2;
    textX = (canvasW - textW) / 2;
    textY = baseH + kGap;
  }
  if (canvasW > kMaxSide || canvasH > kMaxSide) return st::kAnnotateTooLarge;

  Image canvas(Gd().gdImageCreate(canvasW, canvasH));
  if (!canvas) return st::kAnnotateDrawFailed;
  gdImagePtr c = canvas.get();
  // The first colour allocated in a palette image fills its background, so paper has to precede
  // ink.
  const int paper = Gd().gdImageColorAllocate(c, background.red, background.green, background.blue);
  if (background.transparent) Gd().gdImageColorTransparent(c, paper);
  // The brightness weights add up to 1000, so the limit is 128 on a 0-255 scale. Pure blue gives
  // 29070 and gets white ink.
  const bool dark = !background.transparent &&
                    background.red * 299 + background.green * 587 + background.blue * 114 < 128000;
  const int ink = dark ? Gd().gdImageColorAllocate(c, 255, 255, 255) : Gd().gdImageColorAllocate(c, 0, 0, 0);
  // Copied after paper and ink are allocated, since the image's colours may use up the 256 palette
  // entries.
  Gd().gdImageCopy(c, base.get(), baseX, baseY, 0, 0, baseW, baseH);
  if (inFace) {
    int corners[8] = {};
    // gd places this text by its baseline origin, so the offsets from MeasureInFace shift it to
    // put the box's corner at textX, textY.
    if (Gd().gdImageStringFT(c, corners, ink, kCaptionFace, facePoints, 0, textX + face.originX, textY + face.originY,
                             whole.c_str()) != nullptr)
      return st::kAnnotateDrawFailed;
  } else if (!text.empty()) {
    Gd().gdImageString(c, font, textX, textY, reinterpret_cast<unsigned char*>(text.data()), ink);
  }

  int length = 0;
  // The encoded bytes belong to gd's allocator, so each path below has to release them with
  // gdFree.
  void* gif = Gd().gdImageGifPtr(c, &length);
  if (gif == nullptr || length <= 0) {
    if (gif != nullptr) Gd().gdFree(gif);
    return st::kAnnotateDrawFailed;
  }
  if (static_cast<std::uint32_t>(length) > capacity) {
    Gd().gdFree(gif);
    return st::kAnnotateNoRoom;
  }
  std::memcpy(buffer, gif, static_cast<std::size_t>(length));
  Gd().gdFree(gif);
  *size = static_cast<std::uint32_t>(length);
  if (width != nullptr) *width = static_cast<std::uint16_t>(canvasW);
  if (height != nullptr) *height = static_cast<std::uint16_t>(canvasH);
  return st::kOk;
}

}  // namespace vorta
