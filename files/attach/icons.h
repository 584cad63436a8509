// Attachment icons and the font of their captions, for the exporters.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorta {

struct KeldoSession;

// One row of the icon table: a file type's key and its GIF as base64.
struct IconRow {
  const char* key;
  const char* gif;
};
constexpr std::size_t kIconRowCount = 52;
extern const IconRow kIconRows[kIconRowCount];  // row 0 is the default

// The base64 GIF of the file name's extension (after its last "."),
// compared without regard to case; the default icon without a name, a
// dot, or for an extension of 11 characters or more, or one not listed.
const char* AttachmentIconForExtension(const char* fileName);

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
