// libgd, and the codec libraries it brings in, are loaded at the first
// picture decoded, encoded or drawn rather than with the platform layer: a
// process that handles no picture never maps them.
#pragma once

#include <gd.h>
#include <gdfontg.h>
#include <gdfontl.h>
#include <gdfontmb.h>
#include <gdfonts.h>
#include <gdfontt.h>

namespace vorta {

#define VORTA_GD_ENTRIES(X)                                                                                   \
  X(gdImageCreate) X(gdImageDestroy) X(gdImageColorAllocate) X(gdImageColorTransparent) X(gdImageGifPtr)    \
  X(gdFree) X(gdSetErrorMethod) X(gdImageCreateFromJpegPtrEx) X(gdImageCreateFromGifPtr)                     \
  X(gdImageCreateFromBmpPtr) X(gdImageCreateFromPngPtr) X(gdImageTrueColorToPalette) X(gdImageCopy)          \
  X(gdImageString) X(gdImagePolygon) X(gdImageFilledPolygon) X(gdImageFilledRectangle) X(gdFontGetTiny)     \
  X(gdFontGetSmall) X(gdFontGetMediumBold) X(gdFontGetLarge) X(gdFontGetGiant) X(gdImageStringFT)

struct GdLibrary {
#define VORTA_GD_ENTRY(name) decltype(&::name) name = nullptr;
  VORTA_GD_ENTRIES(VORTA_GD_ENTRY)
#undef VORTA_GD_ENTRY
};

// The library's entries, loaded on the first call with its error messages
// silenced (decoding faults come back as statuses); null when the library
// cannot be loaded.
const GdLibrary* LoadGd();
// The entries after LoadGd succeeded: every image comes from them.
const GdLibrary& Gd();

// Frees an image made through the loaded entries, for std::unique_ptr.
struct GdImageDeleter {
  void operator()(gdImagePtr im) const { Gd().gdImageDestroy(im); }
};

}  // namespace vorta
