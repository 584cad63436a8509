/*
 * Turns CSS length texts into inches or pixels, and font-size keywords or HTML size steps into
 * points. A length is first searched for a unit name: with one, the leading number is scaled by
 * the context's factors; without one, BareNumber decides between a pixel count and the caller's
 * fallback. Font sizes go through the context's seven-entry point table, where SizeIndex places
 * the current size and SizeEntry reads the chosen entry. The factors must be in the context
 * beforehand, for instance from SetDefaultUnitFactors.
 */
#include "htmlimport/styles/css_units.h"

#include <cstring>
#include <string_view>

#include "htmlimport/context/import_context.h"
#include "htmlimport/styles/css_numbers.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

using css_units::kTwipsPerInch;

enum class Unit { kIn, kCm, kMm, kPt, kPc, kPx, kEm, kEx, kNone };

struct UnitName {
  const char* text;
  Unit unit;
};
// The order decides when a text holds several units: PixelsUnit reads "1em 2px" as px, because
// that row comes before em.
constexpr UnitName kUnits[] = {{"in", Unit::kIn}, {"cm", Unit::kCm}, {"mm", Unit::kMm}, {"pt", Unit::kPt},
                               {"pc", Unit::kPc}, {"px", Unit::kPx}, {"em", Unit::kEm}, {"ex", Unit::kEx}};

bool IsUnitBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Where the first word ends, and whether a second one follows.
struct FirstWord {
  std::size_t end = 0;
  bool secondWord = false;
};

FirstWord FindFirstWord(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsUnitBlank(text[i])) ++i;
  while (i < text.size() && !IsUnitBlank(text[i])) ++i;
  // "solid 2px" gives end 5 and a second word; trailing blanks alone do not count as one.
  FirstWord word{i, false};
  for (; i < text.size(); ++i)
    if (!IsUnitBlank(text[i])) word.secondWord = true;
  return word;
}

// The inches reading: a unit counts only inside the first word when a
// second word follows ("solid 2px" is not a length here).
Unit InchesUnit(std::string_view text) {
  const FirstWord word = FindFirstWord(text);
  for (const UnitName& u : kUnits) {
    const std::size_t at = text.find(u.text);
    if (at == std::string_view::npos) continue;
    // In "2px solid" the px at 1 lies before the word's end at 3 and counts. In "solid 2px" it is
    // at 7, past 5, so no unit is found and the caller gets its fallback.
    if (!word.secondWord || at < word.end) return u.unit;
  }
  return Unit::kNone;
}

Unit PixelsUnit(std::string_view text) {
  for (const UnitName& u : kUnits)
    if (text.find(u.text) != std::string_view::npos) return u.unit;
  return Unit::kNone;
}

// A bare number: it begins and ends with a digit, and is above 0 unless
// zero sizes are allowed.
bool BareNumber(const ImportHtmlContext* context, std::string_view text, std::int64_t* value) {
  // `text` must view a whole zero-terminated string, since its data pointer is passed on without a
  // length; both callers build it that way.
  if (text.empty() || !IsAsciiDigit(text.front()) || !IsAsciiDigit(text.back())) return false;
  *value = LeadingCssInteger(text.data());
  return context->allowZeroSize != 0 || *value > 0;
}

double InchesOf(const ImportHtmlContext* context, Unit unit, const char* text) {
  const double number = LeadingCssNumber(text);
  switch (unit) {
    case Unit::kIn: return number;
    case Unit::kCm:
      return number * context->inchesPerCm;
    case Unit::kMm:
      return number * context->inchesPerMm;
    case Unit::kPt:
      return number * context->inchesPerPoint;
    case Unit::kPc:
      return number * context->inchesPerPoint * 12;
    case Unit::kPx:
      // Pixels use the whole-number part: with the default factor "10.5px" is 10 x 15 / 1440,
      // about 0.104 inches.
      return static_cast<double>(LeadingCssInteger(text)) * context->pixelMultiplier / kTwipsPerInch;
    case Unit::kEm:
      return number * context->emMultiplier;
    case Unit::kEx:
      return number * context->emMultiplier * 0.5;
    case Unit::kNone: break;
  }
  return 0;
}

std::uint16_t ClampPixels(double pixels) {
  // Written so that NaN also gives 0. The range tests precede the cast because converting a double
  // outside the target's range is undefined; fractions are cut, 14.4 to 14.
  if (!(pixels > 0)) return 0;
  if (pixels >= 65535.0) return 65535;
  return static_cast<std::uint16_t>(pixels);
}

// The index 1-7 of the current size in the size table.
int SizeIndex(const ImportHtmlContext* context, std::uint8_t current) {
  if (current < context->sizeTable[0]) return 1;
  // The last entry not above the current size wins: with entries 8, 10, 12, 14 and larger ones, a
  // size of 13 gives index 3.
  int index = 1;
  for (int i = 1; i <= 7; ++i)
    if (context->sizeTable[i - 1] <= current) index = i;
  return index;
}

// `index` must be 1 to 7; it is not checked here.
std::uint8_t SizeEntry(const ImportHtmlContext* context, int index) { return context->sizeTable[index - 1]; }

}  // namespace

void SetDefaultUnitFactors(ImportHtmlContext* context) {
  context->pixelMultiplier = css_units::kPixelMultiplier;
  context->emMultiplier = css_units::kEmMultiplier;
  context->inchesPerCm = css_units::kInchesPerCm;
  context->inchesPerMm = css_units::kInchesPerMm;
  context->inchesPerPoint = css_units::kInchesPerPoint;
}

double CssLengthToInches(const ImportHtmlContext* context, const char* text, double fallback) {
  if (context == nullptr || text == nullptr) return fallback;
  const std::string_view view(text);
  const Unit unit = InchesUnit(view);
  double inches = 0;
  // Finding a unit name rules out the fallback: "inherit" contains "in" but has no number, so it
  // gives 0 inches.
  if (unit != Unit::kNone) {
    inches = InchesOf(context, unit, text);
  } else {
    std::int64_t value = 0;
    if (!BareNumber(context, view, &value)) return fallback;
    // A bare number counts as pixels: with the default factor "96" is 96 x 15 / 1440 = 1 inch.
    inches = static_cast<double>(value) * context->pixelMultiplier / kTwipsPerInch;
  }
  return static_cast<float>(inches);
}

std::uint16_t CssLengthToPixels(const ImportHtmlContext* context, const char* text, std::uint16_t fallback) {
  if (context == nullptr || text == nullptr) return fallback;
  const std::string_view view(text);
  const Unit unit = PixelsUnit(view);
  if (unit == Unit::kPx) return ClampPixels(static_cast<double>(LeadingCssInteger(text)));
  if (unit != Unit::kNone) {
    // em and ex alike here.
    const Unit inches = unit == Unit::kEx ? Unit::kEm : unit;
    // The px case above needs no factor, but the others divide by it, so a zero factor has to
    // leave here.
    if (context->pixelMultiplier <= 0) return fallback;
    // With the default factors "12pt" gives 16 pixels, and "1ex", read as 1em, gives 14.4, cut to
    // 14.
    return ClampPixels(InchesOf(context, inches, text) * kTwipsPerInch / context->pixelMultiplier);
  }
  std::int64_t value = 0;
  if (!BareNumber(context, view, &value)) return fallback;
  return ClampPixels(static_cast<double>(value));
}

std::uint8_t HtmlFontSizeToPoints(const ImportHtmlContext* context, std::uint16_t size, char sign,
                                  std::uint8_t current) {
  int index = size;
  if (sign == '+' || sign == '-') {
    // Steps stay inside the table: index 6 plus 3 gives 7, and index 2 minus 2 gives 1.
    const int at = SizeIndex(context, current);
    if (sign == '+') index = at + size > 7 ? 7 : at + size;
    else index = at > size ? at - size : 1;
  }
  // Without a sign, 0 or anything above 7 gives the base size.
  return index >= 1 && index <= 7 ? SizeEntry(context, index) : context->basePtSize;
}

std::uint8_t CssFontSizeToPoints(const ImportHtmlContext* context, const char* text, std::uint8_t current) {
  if (context == nullptr || text == nullptr || text[0] == '\0') return current;
  const std::string_view word(text);
  // The place in this list is the table index, except that "xx-small" at 0 uses entry 1. Place 1
  // is left empty because "x-small" is worked out below.
  constexpr std::string_view kFixed[] = {"xx-small", "", "small", "medium", "large", "x-large", "xx-large"};
  for (int i = 0; i < 7; ++i)
    if (!kFixed[i].empty() && AsciiEqualNoCase(word, kFixed[i])) return SizeEntry(context, i == 0 ? 1 : i);
  if (AsciiEqualNoCase(word, "x-small")) {
    // Halfway between the first two entries, rounded down: 8 and 10 give 9, while 8 and 9 differ
    // by less than 2 and give 8.
    const int first = SizeEntry(context, 1), second = SizeEntry(context, 2);
    return static_cast<std::uint8_t>(second - first < 2 ? first : first + (second - first) / 2);
  }
  const int at = SizeIndex(context, current);
  if (AsciiEqualNoCase(word, "smaller")) return SizeEntry(context, at > 1 ? at - 1 : 1);
  // One index up; from index 5 on the largest entry (the table's own rule).
  if (AsciiEqualNoCase(word, "larger")) return SizeEntry(context, at + 1 >= 6 ? 7 : at + 1);
  return current;
}

}  // namespace vorta
