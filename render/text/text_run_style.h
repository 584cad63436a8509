// The style of a text run's font: an inline span style (CSS form) or font
// and attribute tags (font-tag form, with StandardFontTags= or
// HybridFontTags=). Only what differs from the base font and the last font
// written is written; closing texts go on the main open-tag stack.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/status.h"
#include "script/rendering/render_context.h"

namespace vorta {

// Font id bytes: face, attributes, palette colour, point size.
namespace font_attr {
constexpr std::uint8_t kBold = 0x01, kItalic = 0x02, kUnderline = 0x04, kStrike = 0x08;
constexpr std::uint8_t kSuper = 0x10, kSub = 0x20, kEffect = 0x80;
}  // namespace font_attr

struct TextRunStyleArgs {
  const std::uint8_t* font = nullptr;            // 4 bytes
  const std::uint8_t* textProperties = nullptr;  // flags word, red, green, blue; or null
  const std::uint8_t* buttonColor = nullptr;     // record with red, green, blue at 2-4; or null
  // A button's label: drawn as a button even without a face colour or a
  // font of its own (the builder writes no face colour).
  bool button = false;
  bool keepInBuffer = false;                     // leave the text in `kept` instead of writing it
  bool forceSize = false;
  bool rightToLeft = false;
  bool noDecoration = false;
  bool propertiesOnly = false;
};

Status WriteTextRunStyle(RenderContext* c, const TextRunStyleArgs& args, std::string* kept = nullptr);

// Font-tag form (called by WriteTextRunStyle).
void WriteFontTags(RenderContext* c, const TextRunStyleArgs& args, std::string* text);
// The face name of a face id after symbol-face detection and substitution;
// `substituteAll` applies every matching entry in turn (font-tag form).
std::string FaceNameFor(RenderContext* c, std::uint8_t face, bool substituteAll);
// 1 to 7 by the context's six point-size thresholds.
std::uint16_t FontSizeLevel(const RenderContext* c, std::uint8_t points);

}  // namespace vorta
