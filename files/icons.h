// The font of attachment icons' captions, for the exporters.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorta {

struct KeldoSession;

constexpr std::size_t kIconFontCap = 64;  // 63 characters and a NUL
constexpr std::uint32_t kIconPointDefault = 12;

// The caption's font file and point size. With `useSettings`, the font is
// the "IconFont=" option or the VortaIconFont value (63 characters at
// most), else the font of the name's first multi-byte character's group
// (one of Windows' fonts, arialuni.ttf by default); the size is
// "IconPtSize=" or VortaIconPtSize, 8 to 72, 12 when unset or not a number.
// Without `useSettings` only a name with a multi-byte character of a listed
// group sets the font, and the size stays. 0 when an out is missing, else 1.
int ChooseIconFont(KeldoSession* session, const char* fileName, const char* options, bool useSettings,
                   char* fontPath, std::uint32_t* pointSize);

}  // namespace vorta
