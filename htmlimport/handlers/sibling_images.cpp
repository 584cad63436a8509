/*
 * Wraps two image library calls so that callers get defined outputs on failure too. Both functions
 * zero the caller's optional sizes first and let the library write into locals;
 * DrawCaptionedFileIcon also checks the bytes with HoldsGif before it reports success.
 */
#include "htmlimport/handlers/sibling_images.h"

#include <cstring>

#include "foundation/base/status.h"
#include "platform/annotate/annotate.h"
#include "platform/assist/assist.h"

namespace vorta {

namespace {

constexpr std::uint32_t kCaptionBeside = 1;

// The annotator's word for "done" is trusted only with a GIF of the size
// it returned: anything else would put an undefined buffer into the note.
bool HoldsGif(const std::vector<std::uint8_t>& block, std::uint32_t size) {
  // The size bounds come first; the upper one also ensures that the later resize only shrinks the
  // block.
  return size >= 6 && size <= kIconCapacity && std::memcmp(block.data(), "GIF8", 4) == 0;
}

}  // namespace

Status DrawCaptionedFileIcon(const char* customIcon, const char* caption, const char* extension, const char* font,
                             std::vector<std::uint8_t>* gif, std::uint16_t* width, std::uint16_t* height) {
  std::uint16_t w = 0;
  std::uint16_t h = 0;
  if (width != nullptr) *width = 0;
  if (height != nullptr) *height = 0;
  if (gif == nullptr) return lib::kInvalid;
  // The annotator writes through data(), so the vector needs its full length beforehand.
  gif->assign(kIconBlockSize, 0);
  std::uint32_t size = kIconCapacity;
  const Status s = AnnotateGifToBuffer(customIcon, caption != nullptr ? caption : "", gif->data(), &size,
                                       kCaptionBeside, kIconPointSize, extension, nullptr,
                                       font != nullptr ? font : "", &w, &h);
  if (s != 0 || !HoldsGif(*gif, size)) {
    gif->clear();
    // A zero status with unusable bytes becomes kInvalid, so 0 is never returned with an empty
    // gif.
    return s != 0 ? s : lib::kInvalid;
  }
  gif->resize(size);
  if (width != nullptr) *width = w;
  if (height != nullptr) *height = h;
  return 0;
}

void MeasureUrlImage(const char* url, std::uint16_t* width, std::uint16_t* height) {
  std::uint16_t w = 0;
  std::uint16_t h = 0;
  if (width != nullptr) *width = 0;
  if (height != nullptr) *height = 0;
  if (url == nullptr || url[0] == '\0') return;
  GetImageSizeFromURL(url, &w, &h);
  if (width != nullptr) *width = w;
  if (height != nullptr) *height = h;
}

}  // namespace vorta
