// Element option readers: element option strings carried into CD records
// (tables with their tabs and borders, borders of other elements,
// horizontal rules, HTML attributes).
//
// Options are read with GetOption (names match without regard to case; an
// unquoted value ends at the first blank). An absent option leaves its
// field unchanged; value words compare without regard to case. The readers
// understand every keyword the property writers produce. With a non-zero
// initialise flag the record is new: defaults are filled and replaced
// choices are not cleared first.
//
// Records are memory-form buffers updated in place. The span is the whole
// buffer: a table name or HTML attribute texts grow the record only as far
// as the buffer reaches; a value that does not fit is left out and logged.
#pragma once

#include <cstdint>
#include <span>

#include "foundation/elements/fonts/fontspec.h"
#include "foundation/base/session.h"
#include "platform/core/status.h"

namespace vorta {

// What "TabFont=" needs from the running operation: the connected item's
// font table, the operation's parsed font specification and mask, and the
// session's current RGB value, which ApplyFontSpec updates.
struct TabFontContext {
  const FontTable* fonts = nullptr;
  FontSpecPair* specs = nullptr;
  FontSpecMaskPair* masks = nullptr;
  std::uint32_t* currentRgb = nullptr;
};

// Table extension, tab data and table begin records; a border record goes
// to ParseBorderOptions; any other signature is left alone. 0, or the
// status of the tab font specification.
Status ParseTableOptions(KeldoSession* session, const TabFontContext* tabFont,
                         std::uint16_t signature, std::span<std::uint8_t> record,
                         const char* options, std::uint32_t initialise);

// Border record: style, thicknesses, outer widths, drop shadow, colour and
// paddings. Returns 0.
Status ParseBorderOptions(KeldoSession* session, std::uint16_t signature,
                          std::span<std::uint8_t> record, const char* options,
                          std::uint32_t initialise);

// A border thickness in pixels (96 to the inch): thin, medium, thick, or a
// number with one of the units in, cm, mm, pt, px, em, ex right after it;
// a bare positive whole number is pixels. `fallback` for anything else.
std::uint16_t ParseBorderThickness(const char* text, std::uint16_t fallback);

// Horizontal rule: FitToWindow, No3DShadow, Color, GradientColor. Returns 0.
Status ParseHorizontalRuleOptions(KeldoSession* session, std::uint16_t signature,
                                  std::span<std::uint8_t> record, const char* options);

// The set an option text's values are in: the platform's (texts the
// library made from stored text, or a content argument), or the host's (a
// script's options), whose values a record takes translated.
enum class OptionTextSet : std::uint8_t { kPlatform, kHost };

// Fills a zeroed HTML attribute record (its first 26 bytes set) from
// prefix + "HTMLId=" ... "HTMLName=" (the name falls back to prefix +
// "Name="), each value in the platform's set as records hold it. 1 when a
// non-empty attribute was given, else 0. The prefix has at most 21
// characters.
std::uint32_t ReadHtmlAttributeOptions(KeldoSession* session, std::span<std::uint8_t> record,
                                       const char* prefix, const char* options,
                                       OptionTextSet set = OptionTextSet::kPlatform);

// Inches as twips: value x 1,440 truncated to 16 bits; a product that binary
// rounding leaves a hair below a whole number counts as that number.
std::uint16_t InchesToTwips(double inches);

}  // namespace vorta
