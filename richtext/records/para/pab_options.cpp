// The paragraph option vocabulary, read side.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "foundation/base/text.h"
#include "platform/text/ascii_case.h"
#include "richtext/records/para/pab_definition.h"

namespace vorta {
namespace {

constexpr double kTwipsPerInch = 1440.0;

// A leading decimal number: blanks, sign, digits, point, exponent; 0 without one.
double ReadDecimal(const char* text, const char** end = nullptr) {
  const char* p = text;
  while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
  const char* start = p;
  if (*p == '+' || *p == '-') ++p;
  const char* digits = p;
  while (IsAsciiDigit(*p)) ++p;
  if (*p == '.') {
    ++p;
    while (IsAsciiDigit(*p)) ++p;
  }
  // No digit was found, or just a lone point; `end` goes back to the start of the text to show
  // that nothing was read. "5." and ".5" both pass.
  if (p == digits || (p == digits + 1 && *digits == '.')) {
    if (end != nullptr) *end = text;
    return 0.0;
  }
  // The exponent is taken only when a digit follows, so "2em" reads as 2 and ends at the e.
  if (*p == 'e' || *p == 'E') {
    const char* e = p + 1;
    if (*e == '+' || *e == '-') ++e;
    if (IsAsciiDigit(*e)) {
      while (IsAsciiDigit(*e)) ++e;
      p = e;
    }
  }
  // strtod sees just the characters accepted above, so its other forms, such as hexadecimal or
  // "inf", cannot get in: "0x10" reads as 0. Text past 63 characters is cut off.
  char buffer[64];
  const std::size_t n = static_cast<std::size_t>(p - start) < sizeof buffer - 1 ? static_cast<std::size_t>(p - start)
                                                                                 : sizeof buffer - 1;
  std::memcpy(buffer, start, n);
  buffer[n] = '\0';
  if (end != nullptr) *end = p;
  return std::strtod(buffer, nullptr);
}

// Reading stops at the first character that is not a digit, so "50%" gives 50, and text without a
// number gives 0. Where long is wider than 32 bits, the result is held to the 32-bit limits
// instead of being cut.
std::int32_t ReadWhole(const char* text) {
  errno = 0;
  const long v = std::strtol(text, nullptr, 10);
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(v);
}

// The number truncated, held within 32 bits (0 for no number).
std::int32_t Truncated(double v) {
  const double t = std::trunc(v);
  // Only a NaN differs from itself. It and the out-of-range values are dealt with before the cast,
  // which is undefined for them.
  if (!(t == t)) return 0;
  if (t > 2147483647.0) return 2147483647;
  if (t < -2147483648.0) return -2147483647 - 1;
  return static_cast<std::int32_t>(t);
}
// Inches to twips, truncated, held within 32 bits.
std::int64_t Twips(double inches) { return Truncated(kTwipsPerInch * inches); }
std::uint16_t TwipsWord(double inches) { return PabMarginWord(inches); }
// Tab stops are signed words, so the limits differ from those of margins: 30 inches are 43200
// twips and become 32767.
std::int16_t TwipsSigned(double inches) {
  const std::int64_t t = Twips(inches);
  return static_cast<std::int16_t>(t < INT16_MIN ? INT16_MIN : (t > INT16_MAX ? INT16_MAX : t));
}
std::uint16_t PercentWord(const char* text) { return PabPercentWord(ReadWhole(text)); }

// Text other than the two words, "1.5" and an empty value included, means one and a half.
std::uint16_t SpacingWord(const char* value) {
  if (AsciiEqualNoCase(value, "DOUBLE")) return 2;
  if (AsciiEqualNoCase(value, "SINGLE")) return 0;
  return 1;
}


bool IsTabSeparator(char c) { return c == ',' || c == ';' || c == '"' || c == ' '; }

// The number (from 1) of the first stop past the 16th that asks for a type
// other than left, or 0; such a stop is kept as a left tab.
std::uint16_t ReadTabs(const char* value, PabDefinition& d) {
  // An empty list leaves no stops and an interval of 0, which the write side shows as half an
  // inch.
  if (*value == '\0') {
    d.Tabs[0] = 0;
    d.TabCount = 0;
    return 0;
  }
  std::uint16_t untypable = 0;
  const char* p = value;
  std::uint16_t count = 0;
  while (count < kPabMaxTabs) {
    std::uint32_t type = 0;
    // The type letter is optional. Without one, a stop has to begin with a digit or a point;
    // anything else ends the list and keeps the stops read so far.
    switch (AsciiUpper(*p)) {
      case 'L': type = 0; ++p; break;
      case 'R': type = 1; ++p; break;
      case 'C': type = 3; ++p; break;
      case 'D': type = 2; ++p; break;
      default:
        if (!IsAsciiDigit(*p) && *p != '.') {
          d.TabCount = count;
          return untypable;
        }
    }
    // "L1;R2.5;D4" stores 1440, 3600 and 5760, and the types go in as 1 << 2 and 2 << 4, making
    // TabTypes 0x24.
    d.Tabs[count] = TwipsSigned(ReadDecimal(p));
    if (type != 0 && count < kPabTypedTabs) d.TabTypes |= type << (2 * count);
    // Only the first such stop is remembered, counted from 1, for the message of
    // ParseParagraphOptions.
    if (type != 0 && count >= kPabTypedTabs && untypable == 0) untypable = count + 1;
    ++count;
    while (*p != '\0' && !IsTabSeparator(*p)) ++p;
    // Text after the number is skipped up to a separator, and a run of separators counts as one,
    // so "1;;2" has two stops and a closing semicolon adds none.
    if (*p == '\0') break;
    while (IsTabSeparator(*p)) ++p;
    if (*p == '\0') break;
  }
  // Also reached once 20 stops are held; the rest of the text is then ignored.
  d.TabCount = count;
  return untypable;
}

enum class Word : std::uint8_t { Flags, Flags2, Flags3 };
// One keyword and the bits it stands for; `word` picks the flag word in the definition and the
// matching pair of set and clear masks.
struct FlagKeyword {
  const char* name;
  Word word;
  std::uint16_t bits;
  std::uint16_t partner;  // the other margin-kind bit, cleared with this one
};
constexpr FlagKeyword kFlagsBeforeLists[] = {
    {"PAGINATE_BEFORE", Word::Flags, 0x0001, 0},   {"KEEP_WITH_NEXT", Word::Flags, 0x0002, 0},
    {"KEEP_TOGETHER", Word::Flags, 0x0004, 0},     {"PROPAGATE", Word::Flags, 0x0008, 0},
    {"LM_PERCENT", Word::Flags2, 0x0008, 0x0004},  {"LM_OFFSET", Word::Flags2, 0x0004, 0x0008},
    {"LMF_PERCENT", Word::Flags2, 0x0020, 0x0010}, {"LMF_OFFSET", Word::Flags2, 0x0010, 0x0020},
    {"RM_PERCENT", Word::Flags2, 0x0080, 0x0040},  {"RM_OFFSET", Word::Flags2, 0x0040, 0x0080},
    {"HIDE_READ", Word::Flags, 0x0010, 0},         {"HIDE_PREVIEW_READ", Word::Flags, 0x2000, 0},
    {"HIDE_EDIT", Word::Flags, 0x0020, 0},         {"HIDE_PREVIEW_EDIT", Word::Flags, 0x4000, 0},
    {"HIDE_PRINT", Word::Flags, 0x0040, 0},        {"HIDE_MOBILE", Word::Flags3, 0x2, 0},
    {"HIDE_EMBEDDED", Word::Flags3, 0x1, 0},       {"HIDE_IF", Word::Flags, 0x0800, 0},
    {"DISPLAY_RIGHT", Word::Flags, 0x0080, 0},     {"LAYER_USES_RM", Word::Flags3, 0x4, 0},
    {"HIDE_COPY", Word::Flags, 0x0200, 0},
};
// Kept apart from the first table because the list keywords are read between the two.
constexpr FlagKeyword kFlagsAfterLists[] = {
    {"HIDE_NOTES", Word::Flags, 0x8000, 0},
    {"TABLE_FLAGS", Word::Flags, 0x0006, 0},
    {"HIDE_WEB", Word::Flags2, 0x0001, 0},
    {"RTL", Word::Flags2, 0x4000, 0},
};
struct ListKeyword {
  const char* name;
  ListTypeMask bit;
};
constexpr ListKeyword kListKeywords[] = {
    {"LIST_TYPE", list_type::Any},          {"BULLET", list_type::Bullet},
    {"NUMBERED_LIST", list_type::Numbered}, {"CHECKED_LIST", list_type::Checked},
    {"CIRCLE_LIST", list_type::Circle},     {"SQUARE_LIST", list_type::Square},
    {"UNCHECKED_LIST", list_type::Unchecked}, {"LOWER_ALPHA_LIST", list_type::LowerAlpha},
    {"LOWER_ROMAN_LIST", list_type::LowerRoman}, {"UPPER_ALPHA_LIST", list_type::UpperAlpha},
    {"UPPER_ROMAN_LIST", list_type::UpperRoman},
};

constexpr std::size_t kBeforeCount = std::size(kFlagsBeforeLists), kListCount = std::size(kListKeywords),
                      kAfterCount = std::size(kFlagsAfterLists);
constexpr std::size_t kKeywordCount = kBeforeCount + kListCount + kAfterCount;

// Every flag and list keyword, in the order the parse reads them.
struct KeywordNames {
  const char* names[kKeywordCount];
  // Lays the three tables end to end. Parse::String walks the places found with one pointer in
  // this same order, so a table moved here has to move there too, or bits would be set for the
  // wrong keyword.
  constexpr KeywordNames() : names() {
    std::size_t i = 0;
    for (const FlagKeyword& k : kFlagsBeforeLists) names[i++] = k.name;
    for (const ListKeyword& k : kListKeywords) names[i++] = k.name;
    for (const FlagKeyword& k : kFlagsAfterLists) names[i++] = k.name;
  }
};
constexpr KeywordNames kKeywordNames;

// Reads one text at a time into the settings. Each successful Get leaves its result in `value`,
// which the next lookup reuses, so a value has to be converted before another option is asked for.
struct Parse {
  ParagraphSettings& s;
  char* value;  // GetOption's output, kOptionValueMax + 1 bytes

  // Marks only the set entry of the field mask, and Clear2 only the clear entry, where
  // PabEntries::Flags2 marks both.
  void Set2(std::uint16_t bits, PabFieldMask& f) {
    s.flags2Set |= bits;
    f[kFieldFlagsSet] = 1;
  }
  void Clear2(std::uint16_t bits, PabFieldMask& f) {
    s.flags2Clear |= bits;
    f[kFieldFlagsClear] = 1;
  }

  // The sign of a flag keyword: the character just before it.
  static char SignOf(const char* text, const char* at) { return at == text ? '\0' : at[-1]; }

  // `at`: where the keyword stands in the text, or null.
  void FlagWord(const char* text, const char* at, const FlagKeyword& k, PabDefinition& d, PabFieldMask& f) {
    if (at == nullptr) return;
    const char sign = SignOf(text, at);
    // A signed keyword asks for a change and goes into the set or clear masks: "-HIDE_COPY" puts
    // 0x0200 into flagsClear. These masks are held once for both texts, not by index.
    if (sign == '+' || sign == '-') {
      const bool set = sign == '+';
      std::uint16_t* mask = nullptr;
      switch (k.word) {
        case Word::Flags: mask = set ? &s.flagsSet : &s.flagsClear; break;
        case Word::Flags2: mask = set ? &s.flags2Set : &s.flags2Clear; break;
        case Word::Flags3: mask = set ? &s.flags3Set : &s.flags3Clear; break;
      }
      *mask |= k.bits;
      f[set ? kFieldFlagsSet : kFieldFlagsClear] = 1;
      // The two margin kinds exclude each other: "+LM_PERCENT" puts 0x0008 into flags2Set and
      // 0x0004 into flags2Clear. A minus sign leaves the partner alone.
      if (set && k.partner != 0) Clear2(k.partner, f);
      return;
    }
    // Without a sign the keyword is a plain value, put into the definition of the text being read:
    // "PROPAGATE" gives Flags 0x0008.
    switch (k.word) {
      case Word::Flags: d.Flags |= k.bits; break;
      case Word::Flags2: d.Flags2 |= k.bits; break;
      case Word::Flags3: d.Flags3 |= k.bits; break;
    }
    f[kFieldFlags] = 1;
    if (k.partner != 0) Clear2(k.partner, f);
  }

  // The names of the text being read, found in one pass; a text with more
  // names than the index holds is searched name by name.
  static constexpr std::uint16_t kIndexed = 64;
  const char* names[kIndexed];
  std::uint16_t lengths[kIndexed];
  std::uint16_t count = 0;
  std::uint16_t untypableStop = 0;  // from ReadTabs

  bool Get(const char* text, const char* name) {
    // A full index may lack some names, so the text itself is searched, even when it has exactly
    // 64.
    if (count == kIndexed) return GetOption(text, name, value) != 0;
    return GetIndexedOption(names, lengths, count, name, value) != 0;
  }

  // Reads one text into the definition and field mask at `index`: first the name=value options,
  // then the keywords, then NO_FLAGS. An option that is absent leaves its field and mask entry as
  // they were.
  void String(const char* text, int index) {
    PabDefinition& d = s.Definitions[index];
    PabFieldMask& f = s.FieldMasks[index];
    count = IndexCountingNames(text, names, lengths, kIndexed);
    // Both words start empty because the margin entries and the plain keywords below only add bits
    // to them or swap margin kinds.
    d.Flags = 0;
    d.Flags2 = 0;
    // The shifts are held once, not by index, so only the settings text supplies them. They are
    // signed and so bypass PabMarginWord: "-0.5" gives -720.
    if (index == 0) {
      if (Get(text, "ShiftLeftOffset=")) {
        s.shiftLeftOffset = static_cast<std::int32_t>(Twips(ReadDecimal(value)));
        f[kFieldShiftLeftOffset] = 1;
      }
      if (Get(text, "ShiftLeftPercent=")) {
        s.shiftLeftPercent = Truncated(ReadDecimal(value));
        f[kFieldShiftLeftPercent] = 1;
      }
      if (Get(text, "ShiftRightOffset=")) {
        s.shiftRightOffset = static_cast<std::int32_t>(Twips(ReadDecimal(value)));
        f[kFieldShiftRightOffset] = 1;
      }
      if (Get(text, "ShiftRightPercent=")) {
        s.shiftRightPercent = Truncated(ReadDecimal(value));
        f[kFieldShiftRightPercent] = 1;
      }
    }
    using namespace pab_flag2;
    // Holds references to the same definition and mask as `d` and `f`, so both ways of writing
    // reach the same place.
    PabEntries entries{s, index};
    if (Get(text, "LEFTMARGIN=")) entries.LeftMargin(TwipsWord(ReadDecimal(value)));
    if (Get(text, "RIGHTMARGIN=")) {
      d.RightMargin = TwipsWord(ReadDecimal(value));
      f[kFieldRightMargin] = 1;
    }
    if (Get(text, "LEFTMARGINFIRST=")) entries.LeftMarginFirst(TwipsWord(ReadDecimal(value)));
    if (Get(text, "LEFTMARGINOFFSET=")) entries.LeftMarginOffset(TwipsWord(ReadDecimal(value)));
    // Read after the offset, so a text that gives both ends with the per cent kind in d.Flags2.
    if (Get(text, "LEFTMARGINPERCENT=")) entries.LeftMarginPercent(PercentWord(value));
    // Either spelling is accepted, the second tried only when the first is absent. Unlike the left
    // margin, an offset found here keeps the per cent from being read.
    if (Get(text, "FirstLeftMarginOffset=") || Get(text, "FirstLineLeftMarginOffset="))
      entries.FirstLeftMarginOffset(TwipsWord(ReadDecimal(value)));
    else if (Get(text, "FirstLeftMarginPercent=") || Get(text, "FirstLineLeftMarginPercent="))
      entries.FirstLeftMarginPercent(PercentWord(value));
    if (Get(text, "RightMarginOffset=")) {
      d.RightMarginOffset = TwipsWord(ReadDecimal(value));
      // The right margin has a third bit, RmDefault, which an explicit value also turns off;
      // 0x0480 below is RmPercent with RmDefault.
      d.Flags2 = static_cast<std::uint16_t>((d.Flags2 | RmOffset) & ~(RmPercent | RmDefault));
      f[kFieldRightOffsetPercent] = 1;
      Set2(RmOffset, f);
      Clear2(0x0480, f);
    }
    if (Get(text, "RightMarginPercent=")) {
      const std::uint16_t percent = PercentWord(value);
      // A right per cent of 0, which is also what text without a number gives, is stored as 100.
      d.RightMarginPercent = percent == 0 ? 100 : percent;
      d.Flags2 = static_cast<std::uint16_t>((d.Flags2 | RmPercent) & ~(RmOffset | RmDefault));
      f[kFieldRightOffsetPercent] = 1;
      Set2(RmPercent, f);
      Clear2(0x0440, f);
    }
    if (Get(text, "Above=")) {
      d.Above = SpacingWord(value);
      f[kFieldAbove] = 1;
    }
    if (Get(text, "Below=")) {
      d.Below = SpacingWord(value);
      f[kFieldBelow] = 1;
    }
    if (Get(text, "InterLine=")) {
      d.InterLine = SpacingWord(value);
      f[kFieldInterLine] = 1;
    }
    if (Get(text, "TabInterval=")) {
      d.Tabs[0] = TwipsSigned(ReadDecimal(value));
      // A count of 0 is what makes slot 0 the interval.
      d.TabCount = 0;
      f[kFieldTabInterval] = 1;
    }
    // Read after TabInterval and writing the same slot 0 and count, so the list wins when both are
    // given.
    if (Get(text, "Tabs=")) {
      const std::uint16_t stop = ReadTabs(value, d);
      // The first refused stop is kept over both texts, so one in the settings is not replaced by
      // one in the criteria.
      if (stop != 0 && untypableStop == 0) untypableStop = stop;
      f[kFieldTabs] = 1;
    }
    if (Get(text, "Justify=")) {
      d.Justify = PabJustifyWord(value);
      f[kFieldJustify] = 1;
    }

    // Each keyword's place, found in one pass over the text.
    const char* places[kKeywordCount];
    FindFlagKeywords(text, kKeywordNames.names, kKeywordCount, places);
    const char* const* place = places;
    for (const FlagKeyword& k : kFlagsBeforeLists) FlagWord(text, *place++, k, d, f);
    ListTypeMask listSet = 0;
    ListTypeMask listClear = 0;
    for (const ListKeyword& k : kListKeywords) {
      // The pointer moves on for absent keywords too, which keeps it in step with the tables.
      const char* at = *place++;
      if (at == nullptr) continue;
      const char sign = SignOf(text, at);
      if (sign == '-') {
        listClear |= k.bit;
        f[kFieldListClear] = 1;
      } else {
        // A plain keyword replaces the styles gathered before it, in table order and not text
        // order: "BULLET +CIRCLE_LIST" gives 0x012, while "+BULLET CIRCLE_LIST" gives 0x010.
        listSet = sign == '+' ? (listSet | k.bit) : k.bit;
        f[kFieldListSet] = 1;
      }
    }
    for (const FlagKeyword& k : kFlagsAfterLists) FlagWord(text, *place++, k, d, f);
    // Comes last so that it overrides plain flag keywords wherever they stand. Flags2 and the
    // signed masks are not touched.
    if (StrFindNoCase(text, "NO_FLAGS") != nullptr) {
      f[kFieldFlags] = 1;
      d.Flags = 0;
    }
    // Assigned, not ORed: the list masks hold what this one text says.
    s.ListSet[index] = listSet;
    s.ListClear[index] = listClear;
  }
};

}  // namespace

// 1.25 inches give 1800; -1 gives 0; 50 inches would be 72000 and give 65535.
std::uint16_t PabMarginWord(double inches) {
  const std::int64_t t = Twips(inches);
  return static_cast<std::uint16_t>(t < 0 ? 0 : (t > 0xFFFF ? 0xFFFF : t));
}

// The wide parameter lets the limits be applied before the value is narrowed to 16 bits.
std::uint16_t PabPercentWord(long long number) {
  return static_cast<std::uint16_t>(number < 0 ? 0 : (number > 0xFFFF ? 0xFFFF : number));
}

// FULL and JUSTIFY share number 2, which JustifyName writes as FULL. An unknown word counts as
// left.
std::uint16_t PabJustifyWord(const char* value) {
  struct Word {
    const char* name;
    std::uint16_t value;
  };
  static constexpr Word kWords[] = {{"LEFT", 0}, {"RIGHT", 1}, {"FULL", 2}, {"JUSTIFY", 2},
                                    {"CENTER", 3}, {"NONE", 4}};
  for (const Word& w : kWords)
    if (AsciiEqualNoCase(value, w.name)) return w.value;
  return 0;
}

Status ParseParagraphOptions(KeldoSession* session, const char* settingsText, const char* criteriaText,
                             ParagraphSettings* settings) {
  if (settingsText == nullptr || settings == nullptr) return lib::kMissing;
  char local[kOptionValueMax + 1];
  char* value = local;
  static_assert(sizeof(KeldoSession::WorkText) > kOptionValueMax);
  // With a session, its WorkText serves as the value buffer and is overwritten by the call; the
  // assertion above keeps it large enough.
  if (session != nullptr) value = session->WorkText;
  // Only the field masks start afresh; definitions, flag masks and shifts keep what the caller put
  // there until an option changes them.
  for (PabFieldMask& mask : settings->FieldMasks) mask = PabFieldMask{};
  // The initializers go by member order, so a member added to Parse before `count` has to be added
  // here as well.
  Parse parse{*settings, value, {}, {}, 0};
  const char* texts[2] = {settingsText, criteriaText};
  for (int i = 0; i < 2; ++i)
    if (texts[i] != nullptr && *texts[i] != '\0') parse.String(texts[i], i);
  // Tested after both texts are read, so `settings` is already filled in when the call is refused,
  // with the stop in question kept as a left tab.
  if (parse.untypableStop != 0) {
    NoteFailure(session, "Tabs=", "stop " + std::to_string(parse.untypableStop) +
                                      " is not a left tab; only the first 16 stops of a paragraph can be right, "
                                      "centre or decimal tabs");
    return lib::kRefused;
  }
  return 0;
}

}  // namespace vorta
