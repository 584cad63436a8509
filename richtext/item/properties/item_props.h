// richtext/item/properties/:
// The item's properties and definitions: the forty script members, thirty
// of them by name with plain values, the font table's names, DefineChunk,
// DefineFont and DefineProperty, the note's header and footer, and the style
// mappings the HTML renderer wraps around paragraphs and text runs.
//
// The item's properties outside the script's member path: the font-spec
// text store shared by the setters, and access to 30 properties by name
// with plain numbers and texts.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorta {

class KeldoRTItem;

constexpr std::uint32_t kTwipsPerInch = 1440;

// True for the constant default texts of the item's font-spec fields.
bool IsSharedDefaultText(const char* text);

// The text to keep in a font-spec field after setting it to `length` bytes
// of `text`: the shared default when the text is the default (any case), the
// current text when equal ignoring case, else a malloc'd copy (the current
// one freed unless shared). Null when the copy cannot be allocated.
const char* ReplaceFontSpec(const char* text, std::uint16_t length, const char* current, const char* fallback);

// Inches as twips of the 16-bit table width: the integer part, 0 for -1 or
// less, 65535 at most.
std::uint16_t TableWidthTwips(double inches);

// The item's field behind a property id: a 0/1 flag, a font-spec text
// (with its default), the formula item of a web property; null otherwise.
std::uint16_t* ItemFlagField(KeldoRTItem* item, std::uint32_t id);
const char** ItemFontSpecField(KeldoRTItem* item, std::uint32_t id, const char** fallback);
const char* WebFormulaItemName(std::uint32_t id);

// Sets the item's client preference (1 the client, 0 the web) and the
// process-wide switch.
void SetClientPreference(KeldoRTItem* item, std::uint32_t value);

// The ContainerType property: the container word of the item's state
// block (rich text, MIME, ...), 0 when it has none.
std::uint16_t GetContainerType(const KeldoRTItem* item);

// By name (letter case ignored). Numbers: the raw field value (flags 0 or
// 1), 0 for a name that is not a number property.
double GetNumberPropertyByName(KeldoRTItem* item, const char* name);
// Read-only names and names without handler are shown a message; always 0.
std::uint32_t SetNumberPropertyByName(KeldoRTItem* item, const char* name, double value);
// The text into `out` (NUL-ended, at most size - 1 bytes); its length, 0
// for a name not in the table.
std::uint16_t GetTextPropertyByName(KeldoRTItem* item, const char* name, char* out, std::uint16_t size);
// 1 when a property was set. A null text with a name holding "=" reads the
// name as an option string of "Name=value" pairs (always 1); `length` 0
// measures the text.
std::uint32_t SetTextPropertyByName(KeldoRTItem* item, const char* name, const char* text, std::uint16_t length);

}  // namespace vorta
