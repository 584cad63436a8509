// The opening markup of a text run's font (an inline span's style, or a
// font element), made once per run of the renderer for each font, base
// font and condition of the text run, and written again from there: a body
// uses a few fonts over thousands of text runs. What the making changes
// beside the text (the symbol face found, an improvement counted) is kept
// with it and done again on each use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>

namespace vorta {

struct RenderContext;

// What a text run's font markup depends on that changes from run to run.
struct FontMarkupKey {
  std::uint8_t font[4] = {};
  std::uint8_t base[4] = {};
  std::uint8_t conditions = 0;  // font_markup_condition bits
  bool operator==(const FontMarkupKey& o) const {
    return std::memcmp(font, o.font, 4) == 0 && std::memcmp(base, o.base, 4) == 0 && conditions == o.conditions;
  }
};

namespace font_markup_condition {
constexpr std::uint8_t kFontTags = 0x01;  // the font-tag form, else the span form
constexpr std::uint8_t kForceSize = 0x02;
constexpr std::uint8_t kRightToLeft = 0x04;
constexpr std::uint8_t kDirectionForced = 0x08;
constexpr std::uint8_t kInsideLink = 0x10;
constexpr std::uint8_t kNoDecoration = 0x20;
}  // namespace font_markup_condition

struct FontMarkupKeyHash {
  std::size_t operator()(const FontMarkupKey& k) const {
    std::uint64_t x = 0;
    std::memcpy(&x, k.font, 4);
    std::memcpy(reinterpret_cast<std::uint8_t*>(&x) + 4, k.base, 4);
    x ^= std::uint64_t{k.conditions} << 59;
    x *= 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(x ^ (x >> 29));
  }
};

struct FontMarkup {
  std::string text;            // the opening markup, empty when none is written
  std::uint16_t symbolTable = 0;  // the symbol face the face name named
  std::uint16_t improvements = 0;  // improvements counted while making it
};

// The settings of the run the markup also depends on; a change of any of
// them empties the cache.
struct FontMarkupSettings {
  const char* braceOpen = nullptr;
  const char* braceClose = nullptr;
  const char* nbsp = nullptr;
  const char* const* faceNames = nullptr;
  std::uint16_t faceNameCount = 0;
  std::uint32_t flags[7] = {};
  std::uint16_t css3Features = 0;
  std::uint16_t charset = 0;
  std::uint16_t preserveTabs = 0;
  std::uint32_t forceFontSize = 0, forceFontFace = 0, forceFontColor = 0;
  std::uint32_t dataFlags = 0;
  const void* exportCollection = nullptr;
  std::uint16_t fontSizeThresholds[6] = {};
  bool operator==(const FontMarkupSettings&) const = default;
};

FontMarkupSettings FontMarkupSettingsOf(const RenderContext* c);

class FontMarkupCache {
 public:
  // The markup kept for `key` under the context's settings, or null.
  const FontMarkup* Find(const RenderContext* c, const FontMarkupKey& key);
  // Keeps the markup made for `key` (after a Find that answered null).
  void Keep(const FontMarkupKey& key, FontMarkup markup);

 private:
  FontMarkupSettings settings_;
  std::unordered_map<FontMarkupKey, FontMarkup, FontMarkupKeyHash> made_;
};

}  // namespace vorta
