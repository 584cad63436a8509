// The field kinds and the field options: data types and flags by kind,
// number and date-time formats, the control's size, keyword and security
// switches and the list delimiters.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/base/le_bytes.h"
#include "platform/text/ascii_case.h"
#include "richtext/engine/records/field_records.h"

namespace vorta {

namespace {

// One option word and the byte a record stores for it. Lookup scans a table from the front, so the
// first match wins.
struct NamedCode {
  const char* text;
  std::uint8_t code;
};

bool Yes(const std::string& value) { return AsciiEqualNoCase(value, "YES"); }

// Finds the word anywhere in the text without regard to word borders, so "Paren" also matches
// "Parens" and the separators between words do not matter. Adding in the loop test, rather than
// subtracting, keeps a text shorter than the word from wrapping the unsigned size.
bool ContainsWord(std::string_view text, std::string_view word) {
  for (std::size_t i = 0; i + word.size() <= text.size(); ++i)
    if (AsciiEqualNoCase(text.substr(i, word.size()), word)) return true;
  return false;
}

std::uint16_t Flags(const FieldWork& w) { return GetU16(w.field, 4); }
// The cast drops the upper half, so callers can pass 32-bit results such as flags & ~bits without
// masking them first.
void SetFlags(FieldWork& w, std::uint32_t flags) { PutU16(w.field, 4, static_cast<std::uint16_t>(flags)); }
// Word 0 lies at offset 4 and word 1 at offset 8, behind the signature and the length.
std::uint32_t Ext(const FieldWork& w, int word) { return GetU32(w.extension.data(), 4 + 4 * word); }
void SetExt(FieldWork& w, int word, std::uint32_t flags) { PutU32(w.extension.data(), 4 + 4 * word, flags); }
// The low twelve bits hold one bit per input delimiter; the top four hold the display delimiter as
// a number.
std::uint16_t Delimiters(const FieldWork& w) { return GetU16(w.field, 8); }
void SetDelimiters(FieldWork& w, std::uint32_t d) { PutU16(w.field, 8, static_cast<std::uint16_t>(d)); }

// A zero signature means the field has no control record; MakeFieldRecords zeroes it for one of
// the OSStyle= values.
bool ControlInUse(const FieldWork& w) { return GetU16(w.control, 0) != 0; }
// Does nothing for a field without a control record, so the kinds can call it without testing
// first.
void ControlOr(FieldWork& w, std::uint32_t bits) {
  if (ControlInUse(w)) PutU32(w.control, 4, GetU32(w.control, 4) | bits);
}

// A set/clear switch: "YES" sets the bits, any other value clears them,
// absence leaves them. True when the option was given.
template <typename Get, typename Set>
bool Switch(const FieldWork& w, const char* name, std::uint32_t bits, Get get, Set set) {
  std::string value;
  if (!FieldOption(w, name, &value)) return false;
  set(Yes(value) ? (get() | bits) : (get() & ~bits));
  return true;
}

bool ExtSwitch(FieldWork& w, const char* name, int word, std::uint32_t bits) {
  return Switch(w, name, bits, [&] { return Ext(w, word); }, [&](std::uint32_t v) { SetExt(w, word, v); });
}
// Goes through the 16-bit flags of the field record, which is written back on every success, so
// unlike the extension switches it needs no mark.
bool FlagSwitch(FieldWork& w, const char* name, std::uint32_t bits) {
  return Switch(w, name, bits, [&] { return std::uint32_t{Flags(w)}; }, [&](std::uint32_t v) { SetFlags(w, v); });
}

// The code of the value in a table (exact case or any case); false when
// it is not there.
bool Lookup(const std::string& value, const NamedCode* words, std::size_t count, bool anyCase, std::uint8_t* code) {
  for (std::size_t i = 0; i < count; ++i) {
    if (anyCase ? AsciiEqualNoCase(value, words[i].text) : value == words[i].text) {
      *code = words[i].code;
      return true;
    }
  }
  // *code stays untouched here, so a caller's stored byte survives an unknown word.
  return false;
}

// Stores the code only when the option is given and its word is known; otherwise the target keeps
// its old byte.
template <std::size_t N>
void ByteOption(FieldWork& w, const char* name, const NamedCode (&words)[N], bool anyCase, std::uint8_t* target) {
  std::string value;
  std::uint8_t code = 0;
  if (FieldOption(w, name, &value) && Lookup(value, words, N, anyCase, &code)) *target = code;
}

// The list types are the single types plus one, such as 0x0501 for 0x0500. 0x0001 shares that low
// byte but is the rich text type, so it is excluded.
bool IsList(std::uint16_t type) { return (type & 0x00FF) == 0x01 && type != 0x0001; }

// The list or single form of a data type by the mode.
bool ChooseListOrSingle(FieldWork& w, std::uint16_t single) {
  const std::uint16_t list = static_cast<std::uint16_t>(single | 1);
  // With the mode open (-1) a field stays a list only if it already is one of the same family: a
  // stored 0x0501 stays 0x0501 for the single type 0x0500, but turns into 0x0400 when the kind
  // asks for 0x0400.
  const bool asList = w.multiple == 1 || (GetU16(w.field, 6) == list && w.multiple != 0);
  PutU16(w.field, 6, asList ? list : single);
  if (asList) {
    // 0x3006 reads as comma (0x0002) and semicolon (0x0004) for input and display code 3, the
    // semicolon. Delimiters that are already set are kept.
    if (Delimiters(w) == 0) SetDelimiters(w, 0x3006);
  } else {
    SetDelimiters(w, 0);
  }
  return asList;
}

// "Yes" also sets byte 30, while "No" clears just its own bit and leaves byte 30 as it was. The
// record is marked whenever the option is present, whatever its value.
void CurrencyOption(FieldWork& w, const char* name, std::uint8_t bit) {
  std::string value;
  if (!FieldOption(w, name, &value)) return;
  std::uint8_t* e = w.extension2.data();
  if (AsciiEqualNoCase(value, "Yes")) {
    e[30] = 1;
    e[32] |= bit;
  } else if (AsciiEqualNoCase(value, "No")) {
    e[32] &= static_cast<std::uint8_t>(~bit);
  }
  w.markExtension2 = true;
}

// A value other than "Yes" or "No" leaves the bit as stored.
void AttributeOption(FieldWork& w, const char* name, std::uint8_t bit) {
  std::string value;
  if (!FieldOption(w, name, &value)) return;
  if (AsciiEqualNoCase(value, "Yes")) w.field[12] |= bit;
  else if (AsciiEqualNoCase(value, "No")) w.field[12] &= static_cast<std::uint8_t>(~bit);
}

void NumberOptions(FieldWork& w) {
  std::string value;
  static constexpr NamedCode kFormats[] = {{"Currency", 3}, {"Fixed", 1}, {"Scientific", 2}, {"General", 0}};
  // The attribute and currency options in this block count only when NumberFormat= is given too.
  // An unknown format word keeps the stored format but still lets them apply.
  if (FieldOption(w, "NumberFormat=", &value)) {
    std::uint8_t code = 0;
    if (Lookup(value, kFormats, 4, true, &code)) w.field[11] = code;
    AttributeOption(w, "NumberPercent=", 0x04);
    AttributeOption(w, "ParensWhenNegative=", 0x02);
    AttributeOption(w, "ThousandsPunctuated=", 0x01);
    AttributeOption(w, "VaryingDecimal=", 0x08);
    CurrencyOption(w, "CurrencySymFollows=", 0x01);
    CurrencyOption(w, "CurrencySpaceAfter=", 0x02);
    CurrencyOption(w, "CurrencyISOSym=", 0x04);
  }
  // This replaces the country MakeFieldRecords puts into a new record; a value that does not start
  // with a number is stored as 0.
  if (FieldOption(w, "ISOCountry=", &value)) {
    PutU32(w.extension2.data(), 40, static_cast<std::uint32_t>(std::strtoul(value.c_str(), nullptr, 10)));
    w.markExtension2 = true;
  }
  if (FieldOption(w, "NumberDigits=", &value))
    w.field[10] = static_cast<std::uint8_t>(std::strtoul(value.c_str(), nullptr, 10));
  if (FieldOption(w, "NumberAttribs=", &value)) {
    // Every attribute named counts, not only the first.
    static constexpr NamedCode kAttributes[] = {
        {"Punctuated", 0x01}, {"Paren", 0x02}, {"Percent", 0x04}, {"Vary", 0x08}};
    // The byte starts again from zero, so this option overrides the single attribute options
    // above. "Punctuated,Percent" gives 0x01 | 0x04 = 0x05.
    w.field[12] = 0;
    for (const NamedCode& a : kAttributes)
      if (ContainsWord(value, a.text)) w.field[12] |= a.code;
  }
}

// A date-time option of the second extension: any case, sets the
// preference byte and marks the record whatever the value.
template <std::size_t N>
void DateByte(FieldWork& w, const char* name, const NamedCode (&words)[N], int offset) {
  std::string value;
  if (!FieldOption(w, name, &value)) return;
  std::uint8_t code = 0;
  if (Lookup(value, words, N, true, &code)) w.extension2[offset] = code;
  w.extension2[52] = 1;
  w.markExtension2 = true;
}

// Byte 73 is shared with Output4DigitYear=, so only the given bit may change here.
void DateBits(FieldWork& w, const char* name, std::uint8_t bit) {
  std::string value;
  if (!FieldOption(w, name, &value)) return;
  if (AsciiEqualNoCase(value, "Yes")) w.extension2[73] |= bit;
  else if (AsciiEqualNoCase(value, "No")) w.extension2[73] &= static_cast<std::uint8_t>(~bit);
  w.extension2[52] = 1;
  w.markExtension2 = true;
}

void DateInput(FieldWork& w, const char* name, std::uint32_t bit) {
  std::string value;
  if (!FieldOption(w, name, &value)) return;
  std::uint32_t flags = GetU32(w.extension2.data(), 56);
  if (AsciiEqualNoCase(value, "Yes")) {
    w.extension2[52] = 1;
    // 0x8000 goes on with either bit, and "No" takes off only the bit itself. "Yes" for both
    // options gives 0x8003; a later "No" for InputAlphaMonth= leaves 0x8001.
    flags |= 0x8000u | bit;
  } else if (AsciiEqualNoCase(value, "No")) {
    flags &= ~bit;
  }
  PutU32(w.extension2.data(), 56, flags);
  w.markExtension2 = true;
}

// "HHMMSS" in any case, the rest exact.
void FirstAnyCase(FieldWork& w, const char* name, const char* anyCase, const NamedCode* exact, std::size_t count,
                  std::uint8_t* target) {
  std::string value;
  std::uint8_t code = 0;
  if (!FieldOption(w, name, &value)) return;
  // The word matched in any case has code 0 and is therefore not in the table. An unknown word
  // leaves the target alone.
  if (AsciiEqualNoCase(value, anyCase)) *target = 0;
  else if (Lookup(value, exact, count, false, &code)) *target = code;
}

void DateOptions(FieldWork& w) {
  static constexpr NamedCode kDate[] = {{"YYMMDD", 0},   {"yyMMDD", 1},   {"MMDD", 2},  {"YYMM", 3},
                                        {"YYYYMMDD", 4}, {"yyyyMMDD", 5}, {"YYYYMM", 6}};
  static constexpr NamedCode kTime[] = {{"HHMM", 1}, {"HH", 2}};
  static constexpr NamedCode kZone[] = {{"SOMETIMES", 1}, {"ALWAYS", 2}};
  static constexpr NamedCode kDisplay[] = {{"Date&Time", 2}, {"TIME", 1}, {"CDATE&TIME", 3}};
  // The case must match here: "YYMMDD" and "yyMMDD" are different formats with the codes 0 and 1.
  ByteOption(w, "DateFormat=", kDate, false, &w.field[14]);
  FirstAnyCase(w, "TimeFormat=", "HHMMSS", kTime, 2, &w.field[15]);
  FirstAnyCase(w, "TimeZone=", "NEVER", kZone, 2, &w.field[16]);
  FirstAnyCase(w, "TimeDateDisplay=", "DATE", kDisplay, 3, &w.field[17]);
  DateInput(w, "Input4DigitYear=", 0x0001);
  DateInput(w, "InputAlphaMonth=", 0x0002);
  static constexpr NamedCode kYear[] = {{"YY", 1},  {"YYYY", 2}, {"GE", 3},   {"GEE", 4},
                                        {"GGE", 5}, {"GGEE", 6}, {"GGGE", 7}, {"GGGEE", 8}};
  static constexpr NamedCode kMonth[] = {{"M", 1}, {"MM", 2}, {"MMM", 3}, {"MMMM", 4}};
  static constexpr NamedCode kWeekDay[] = {{"WWW", 1}, {"WWWW", 2}, {"WWWP", 3}, {"WWWWP", 4}};
  static constexpr NamedCode kDay[] = {{"D", 1}, {"DD", 2}};
  static constexpr NamedCode kDateShown[] = {{"ALL", 1}, {"YM", 2},  {"WMD", 3}, {"W", 4}, {"M", 5},
                                             {"MD", 6},  {"MDY", 7}, {"D", 8},   {"Y", 9}};
  static constexpr NamedCode kTimeShown[] = {{"ALL", 4}, {"HM", 2}, {"HMS", 3}, {"H", 1}};
  DateByte(w, "DTYearFormat=", kYear, 65);
  // Month and day formats sit in the two free bytes after the year format.
  DateByte(w, "DTMonthFormat=", kMonth, 66);
  DateByte(w, "DTDayOfWeekFormat=", kWeekDay, 64);
  DateByte(w, "DTDayFormat=", kDay, 67);
  DateByte(w, "DTDateDisplay=", kDateShown, 72);
  DateBits(w, "DTDateToday=", 0x01);
  std::string value;
  if (FieldOption(w, "Output4DigitYear=", &value)) {
    std::uint8_t& b = w.extension2[73];
    // "Always" and "OtherCentury" exclude each other, so each sets its own bit and clears the
    // other's. The remaining bits of byte 73 belong to the DateBits options and must survive.
    if (AsciiEqualNoCase(value, "Always")) b = static_cast<std::uint8_t>((b | 0x02) & ~0x04);
    else if (AsciiEqualNoCase(value, "OtherCentury")) b = static_cast<std::uint8_t>((b | 0x04) & ~0x02);
    else if (AsciiEqualNoCase(value, "No")) b &= static_cast<std::uint8_t>(~0x02);
    w.extension2[52] = 1;
    w.markExtension2 = true;
  }
  DateBits(w, "DTHideCurrentYear=", 0x08);
  DateByte(w, "DTTimeDisplay=", kTimeShown, 74);
}

// Sets the data type first, then the flags and extension bits of the kind. A type that matches no
// branch still becomes 0x0500 or 0x0501 and keeps its flags.
void TextLikeKind(FieldWork& w, std::string_view type) {
  ChooseListOrSingle(w, 0x0500);
  // Names, Authors and Readers build on these old flags; the other kinds replace them outright.
  const std::uint32_t flags = Flags(w);
  // Takes back the bit the Password branch sets, for a field that was a password field before.
  auto noPassword = [&] { SetExt(w, 1, Ext(w, 1) & ~0x0020u); };
  if (AsciiEqualNoCase(type, "Text")) {
    SetFlags(w, 0x0080);
    if (ControlInUse(w)) {
      std::uint32_t control = GetU32(w.control, 4);
      auto set = [&](std::uint32_t v) { control = v; };
      // Both switches work on a local copy of the control word, which is then written back once.
      auto get = [&] { return control; };
      Switch(w, "MultiLine=", 0x0001, get, set);
      Switch(w, "VertScroll=", 0x0002, get, set);
      PutU32(w.control, 4, control);
    }
  } else if (AsciiEqualNoCase(type, "Names")) {
    // The mask clears 0xC211: the two 0xC000 bits, the keywords flag 0x0200, and the bits 0x0010
    // and 0x0001 that mark Readers and Authors below. A former list box with 0x0280 ends as
    // 0x0084.
    SetFlags(w, (flags | 0x0084) & 0x3DEE);
    noPassword();
  } else if (AsciiStartsWithNoCase(type, "Author") || AsciiStartsWithNoCase(type, "Reader")) {
    const bool author = AsciiStartsWithNoCase(type, "Author");
    // Authors keep 0x0001 and lose 0x0010, Readers the other way round, so changing between the
    // two leaves no trace of the former. The prefix test above accepts both "Author" and
    // "Authors".
    SetFlags(w, author ? ((flags | 0x0085) & 0x3DEF) : ((flags | 0x0094) & 0x3DFE));
    // 0x00040000 is also the DisplayEntryHelper= bit. ApplyKeywordOptions runs later, so that
    // option can still turn this default off.
    SetExt(w, 0, Ext(w, 0) | 0x80040000u);
    noPassword();
    w.markExtension = true;
  } else if (AsciiEqualNoCase(type, "Listbox")) {
    SetFlags(w, 0x0280);
    // List box and combo box use opposite bits, 0x80000000 and 0x40000000; each clears the other's
    // so that a changed field does not carry both.
    SetExt(w, 0, (Ext(w, 0) | 0x80040000u) & ~0x40000000u);
    noPassword();
    ControlOr(w, 0x0002);
    w.markExtension = true;
  } else if (AsciiStartsWithNoCase(type, "Combo")) {
    // The 0xC000 part is what ChoicesNotInList= switches, so "No" for that option brings these
    // flags down to 0x0280.
    SetFlags(w, 0xC280);
    SetExt(w, 0, (Ext(w, 0) | 0x40040000u) & 0x7FFEFFFFu);
    noPassword();
    ControlOr(w, 0x0001);
    w.markExtension = true;
  } else if (AsciiEqualNoCase(type, "Password")) {
    SetFlags(w, 0x2080);
    SetExt(w, 0, Ext(w, 0) | 0x80040000u);
    SetExt(w, 1, Ext(w, 1) | 0x0020u);
    ControlOr(w, 0x0004);
    w.markExtension = true;
  } else if (AsciiStartsWithNoCase(type, "Dialog") || AsciiStartsWithNoCase(type, "Keyword")) {
    SetFlags(w, 0x0280);
    // Word 0 starts from zero here; the columns, border and keyword switches are filled in
    // afterwards by the later steps of MakeFieldRecords.
    SetExt(w, 0, 0);
  }
}

// There are 1440 twips to an inch, and fractions are cut off: 1.25 gives 1800. Negative sizes
// become 0, and 50 inches, which would be 72000, stops at 65535.
std::uint16_t Twips(double inches) {
  const double twips = std::trunc(1440.0 * inches);
  return twips <= 0 ? 0 : twips >= 65535 ? 65535 : static_cast<std::uint16_t>(twips);
}

// Reads leading digits only, so "50%" gives 50 and text without digits gives 0. Values above 65535
// stop there instead of wrapping.
std::uint16_t Word16(const std::string& value) {
  const unsigned long n = std::strtoul(value.c_str(), nullptr, 10);
  return static_cast<std::uint16_t>(n > 65535 ? 65535 : n);
}

}  // namespace

// Expects a control record in use; MakeFieldRecords tests for one before calling.
void ApplyControlSize(FieldWork& w) {
  SetExt(w, 1, Ext(w, 1) | 0x0080u);
  std::string width;
  std::string unit;
  std::string value;
  const bool hasUnit = FieldOption(w, "Unit=", &unit);
  std::uint16_t sizeFlags = GetU16(w.control, 8);
  if (FieldOption(w, "Width=", &width)) {
    const bool percentUnit = hasUnit && AsciiEqualNoCase(unit, "PERCENT");
    const bool inchUnit = hasUnit && AsciiEqualNoCase(unit, "INCH");
    const bool integer = !width.empty() && width.find_first_not_of("0123456789") == std::string::npos;
    bool percent = false;
    // A suffix on the width wins over Unit=, and Unit= wins over the guess by size. Without
    // either, a whole number from 15 up is a percentage: "50" is 50 percent, while "6" is 6
    // inches, or 8640 twips. "6.5" is not a whole number and counts as inches.
    if (width.size() > 2 && AsciiEndsWithNoCase(width, "in")) percent = false;
    else if (width.size() > 1 && width.back() == '%') percent = true;
    else if (percentUnit) percent = true;
    else if (integer && std::strtoul(width.c_str(), nullptr, 10) >= 15 && !inchUnit) percent = true;
    // The two widths have separate places, 22 for percent and 10 for twips, and the 0x0020 flag
    // tells which one applies.
    if (percent) {
      PutU16(w.control, 22, Word16(width));
      sizeFlags |= 0x0020;
    } else {
      PutU16(w.control, 10, Twips(std::strtod(width.c_str(), nullptr)));
      sizeFlags &= static_cast<std::uint16_t>(~0x0020u);
    }
    PutU16(w.control, 8, sizeFlags);
  }
  ExtSwitch(w, "DynamicSize=", 1, 0x0200);
  if (FieldOption(w, "Height=", &value)) PutU16(w.control, 12, Twips(std::strtod(value.c_str(), nullptr)));
  if (FieldOption(w, "MaxChars=", &value)) PutU16(w.control, 18, Word16(value));
  if (FieldOption(w, "MaxLines=", &value)) PutU16(w.control, 20, Word16(value));
  // Sizes of 0 or 1 fall back to one inch, 100 percent and 0.2 inch. Both widths are filled, so
  // the one the flag does not select holds a usable value too.
  if (GetU16(w.control, 10) < 2) PutU16(w.control, 10, 1440);
  if (GetU16(w.control, 22) < 2) PutU16(w.control, 22, 100);
  if (GetU16(w.control, 12) < 2) PutU16(w.control, 12, 288);
}

// Picks the branch by the type's name and writes the data type, flags and delimiters that go with
// it. An empty type changes nothing. ApplyEditKind and ApplyKeywordOptions must come later,
// because several branches replace the whole flags word.
Status ApplyFieldKind(FieldWork& w, const FieldDefinition& field) {
  const std::string_view type = field.type != nullptr ? field.type : "";
  if (AsciiEqualNoCase(type, "Number")) {
    // With the mode open, an existing field keeps its stored data type, so a 0x0301 list remains a
    // list.
    if (w.multiple == -1) {
      if (w.isNew) PutU16(w.field, 6, 0x0300);
    } else {
      ChooseListOrSingle(w, 0x0300);
    }
    NumberOptions(w);
  } else if (AsciiEqualNoCase(type, "Date/Time") || AsciiEqualNoCase(type, "Date") || AsciiEqualNoCase(type, "Time")) {
    const bool list = ChooseListOrSingle(w, 0x0400);
    std::string style;
    // The calendar style matters only for a single value; a list takes precedence in the control
    // bits below.
    const bool calendar = FieldOption(w, "TimeStyle=", &style) && AsciiEqualNoCase(style, "Calendar");
    PutU32(w.control, 4, GetU32(w.control, 4) | (list ? 0x0004u : calendar ? 0x0001u : 0x0002u));
    DateOptions(w);
  } else if (AsciiStartsWithNoCase(type, "Rich")) {
    PutU16(w.field, 6, 0x0001);
    SetFlags(w, 0x0080);
    SetDelimiters(w, 0);
  } else if (AsciiEqualNoCase(type, "Formula")) {
    PutU16(w.field, 6, 0x0600);
  } else if (AsciiStartsWithNoCase(type, "Radio")) {
    // Radio buttons take the single type and check boxes the list type, whatever Multiple= says.
    // Both flag values include 0x0200, which makes MakeFieldRecords read the choices.
    PutU16(w.field, 6, 0x0500);
    SetFlags(w, 0x8280);
  } else if (AsciiStartsWithNoCase(type, "Check")) {
    PutU16(w.field, 6, 0x0501);
    SetFlags(w, 0x4280);
  } else if (!type.empty()) {
    TextLikeKind(w, type);
  }
  return 0;
}

// Runs for every field, even when its kind does not change, so an absent option has to leave the
// stored bits alone.
Status ApplyKeywordOptions(FieldWork& w) {
  // The |= evaluates its right side every time; a short-circuiting || would skip the remaining
  // switches once the mark is set.
  w.markExtension |= ExtSwitch(w, "HideDelimiters=", 1, 0x0004);
  w.markExtension |= ExtSwitch(w, "RefreshFields=", 0, 0x00020000);
  w.markExtension |= ExtSwitch(w, "RefreshChoices=", 1, 0x0001);
  w.markExtension |= ExtSwitch(w, "DisplayEntryHelper=", 0, 0x00040000);
  w.markExtension |= ExtSwitch(w, "LookupNamesByChar=", 0, 0x00010000);
  std::string value;
  if (FieldOption(w, "ChoicesNotInList=", &value))
    SetFlags(w, Yes(value) ? (Flags(w) | 0xC000u) : (Flags(w) & 0x3FFFu));

  std::string input;
  std::string display;
  const bool hasInput = FieldOption(w, "InputDelimiters=", &input);
  const bool hasDisplay = FieldOption(w, "DisplayDelimiter=", &display);
  // The mode decides when it is known; otherwise the stored data type tells whether the field is a
  // list.
  const bool list = w.multiple == 1 || (w.multiple == -1 && IsList(GetU16(w.field, 6)));
  // Either option discards both halves of the stored delimiters, so giving only DisplayDelimiter=
  // also drops the old input bits. For single values (mode 0) they stay zero.
  if (hasInput || hasDisplay) SetDelimiters(w, 0);
  static constexpr const char* kWords[] = {"SPACE", "COMMA", "SEMICOLON", "NEWLINE", "BLANKLINE"};
  if (hasInput && w.multiple != 0) {
    std::uint32_t d = Delimiters(w) & 0xF000u;
    for (int i = 0; i < 5; ++i)
      if (ContainsWord(input, kWords[i])) d |= 1u << i;
    // A list needs at least one input delimiter; when no word is recognised it gets comma and
    // semicolon.
    if ((d & 0x0FFFu) == 0 && list) d = 0x0006;
    SetDelimiters(w, d);
  }
  if (hasDisplay && w.multiple != 0) {
    // The display code is a number, not bits: the first word found sets
    // it; each word's input bit is added.
    std::uint32_t d = Delimiters(w) & 0x0FFFu;
    std::uint32_t code = 0;
    for (int i = 0; i < 5; ++i) {
      if (!ContainsWord(display, kWords[i])) continue;
      d |= 1u << i;
      // "First" follows the order of kWords, not of the text: "COMMA,SPACE" gives code 1 for SPACE
      // and the bits 0x0003, together 0x1003. With SEMICOLON as input and NEWLINE as display the
      // result is 0x400C.
      if (code == 0) code = static_cast<std::uint32_t>(i + 1) << 12;
    }
    SetDelimiters(w, d | code);
  }
  // A list without a display delimiter shows semicolons; OR keeps the
  // input bits intact.
  if (Delimiters(w) <= 0x0FFF && list) SetDelimiters(w, Delimiters(w) | 0x3004u);

  if (FieldOption(w, "ComputedHTML=", &value)) {
    std::vector<std::uint8_t> compiled;
    // An option given with an empty value removes the stored formula: nothing is compiled, and the
    // record is cut back to its texts below.
    if (!value.empty()) {
      if (Status s = CompileFieldFormula(value.data(), static_cast<std::uint16_t>(value.size()), &compiled); s != 0)
        return s;
    }
    std::uint8_t* e = w.extension.data();
    // Two texts, with their lengths at 14 and 16, follow the 20 fixed bytes, and the formula comes
    // after them. Cutting the record there drops an old formula before the new one is added. Texts
    // of 5 and 3 bytes and a formula of 10 make 20 + 8 + 4 + 10 = 42.
    const std::uint32_t texts = std::uint32_t{GetU16(e, 14)} + GetU16(e, 16);
    if (20 + texts > w.extension.size()) return lib::kInvalid;
    w.extension.resize(20 + texts);
    if (!compiled.empty()) {
      std::uint8_t length[4];
      PutU32(length, 0, static_cast<std::uint32_t>(compiled.size()));
      w.extension.insert(w.extension.end(), length, length + 4);
      w.extension.insert(w.extension.end(), compiled.begin(), compiled.end());
      // This bit tells that a length-prefixed formula follows the texts, so it has to change
      // together with the bytes. The pointer e must not be used any more, since the inserts may
      // have moved the buffer.
      SetExt(w, 1, Ext(w, 1) | 0x0002u);
    } else {
      SetExt(w, 1, Ext(w, 1) & ~0x0002u);
    }
    // The length field has 16 bits; MakeFieldRecords later applies the tighter limit for a whole
    // record.
    if (w.extension.size() > 0xFFFF) return lib::kRefused;
    PutU16(w.extension.data(), 2, static_cast<std::uint16_t>(w.extension.size()));
  }
  ExtSwitch(w, "UseApplet=", 1, 0x0040);
  ExtSwitch(w, "DefaultField=", 0, 0x00100000);
  if (FieldOption(w, "TabOrder=", &value)) PutU16(w.field, 28, Word16(value));
  // These come after ApplyFieldKind so that a replaced flags word does not lose them. 0x2000 is
  // also part of the Password flags, so EncryptField= can change it there.
  FlagSwitch(w, "RestrictToEditor=", 0x0400);
  FlagSwitch(w, "SignField=", 0x1000);
  FlagSwitch(w, "EncryptField=", 0x2000);
  return 0;
}

}  // namespace vorta
