// Font specifications: parsed with the standard faces and applied to a font.
#include "foundation/elements/fonts/font_table.h"
#include "foundation/elements/fonts/fontspec.h"
#include "fuzz/fuzz_support.h"

using namespace vorta;

// Cuts the input at its first zero byte into two texts, parses them into a pair of specs with
// their masks, and hands each half of a successful parse to both appliers. The results are
// dropped, so nothing here judges their values.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  static const FontTable fonts = [] {
    FontTable t{};
    InitStandardFaces(t);
    return t;
  }();
  const auto texts = fuzz::Texts(data, size, 2);
  FontSpecPair specs;
  FontSpecMaskPair masks;
  // An empty second text goes in as null, so the parser never gets an empty one there.
  if (ParseFontSpec(texts[0].c_str(), texts[1].empty() ? nullptr : texts[1].c_str(), &fonts, specs, masks) != 0)
    return 0;
  for (int i = 0; i < 2; ++i) {
    FontId font{1, 0, 0, 10};
    std::uint32_t rgb = 0;
    std::uint16_t colorFlags = 0;
    ApplyFontSpec(font, &rgb, &colorFlags, specs[i], masks[i]);
    ColorValue value{};
    std::uint32_t inUse = 0, effect = 0;
    ApplyFontSpecEx(font, &value, &inUse, &effect, specs[i], masks[i]);
  }
  return 0;
}
