/*
 * Writes paragraph settings for an HTML import, either straight from values or by parsing an
 * option text and remembering what it gave. The direct writers round lengths as their printed text
 * would, then set the words together with the mask bits and flags that go with them.
 * ApplyParagraphSpacing starts from cleared masks and ends with ApplyDirection, while
 * ApplyListMargins adds to settings just read from a text. ReadParagraphOptions keeps its results
 * in the import context, found by the starting settings and the text.
 */
#include "htmlimport/context/paragraph_option_reads.h"

#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "htmlimport/context/import_context.h"
#include "richtext/records/para/pab_definition.h"

namespace vorta {

// The settings are plain values: their bytes say all of their state.
static_assert(std::is_trivially_copyable_v<ParagraphSettings>);

struct ParagraphOptionReads {
  struct Read {
    ParagraphSettings after;
    Status status = 0;
  };
  // By the settings' bytes before the read followed by the text.
  std::unordered_map<std::string, Read> byStartAndText;
};

// Defined here because the type is complete only in this file; holders of the pointer need just
// the declaration.
void ParagraphOptionReadsDeleter::operator()(ParagraphOptionReads* reads) const { delete reads; }

namespace {

// Enough for the texts of one page; a page of ever new texts starts again.
constexpr std::size_t kMostReads = 4096;

std::uint16_t SpaceWord(ParagraphSpacing::Space space) {
  return space == ParagraphSpacing::Space::OneAndHalf ? 1 : 2;
}

// None leaves both the word and its mask bit as they were. Otherwise one and a half stores 1, and
// both double forms store 2.
void SetSpace(ParagraphSpacing::Space space, std::uint16_t* word, PabFieldMask& fields, int field) {
  if (space == ParagraphSpacing::Space::None) return;
  *word = SpaceWord(space);
  fields[field] = 1;
}

std::uint16_t MarginWord(double inches, int decimals = 2) { return PabMarginWord(InchesAsWritten(inches, decimals)); }

// A whole per cent as printed and read back, held to a word.
std::uint16_t PercentAsWritten(double percent) {
  // Ties go to the even number, so 12.5 gives 12 and 13.5 gives 14. The range is tested before the
  // cast, as a huge value would overflow long long.
  const double whole = InchesAsWritten(percent, 0);
  return whole <= 0 ? 0 : whole >= 0xFFFF ? 0xFFFF : PabPercentWord(static_cast<long long>(whole));
}

}  // namespace

double InchesAsWritten(double inches, int decimals) {
  // A number the text cannot carry (no digits) reads back as nothing.
  if (!std::isfinite(inches)) return 0;
  const double scale = decimals == 0 ? 1 : decimals == 2 ? 100 : 1e6;
  const double scaled = inches * scale;
  // From 2^52 on the product is whole and past any length a margin word
  // holds: the number stands as it is.
  if (std::fabs(scaled) >= 4503599627370496.0) return inches;
  // What the product lost, exactly: it decides a tie that is none.
  const double lost = std::fma(inches, scale, -scaled);
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;
  bool up = fraction > 0.5;
  // Times 100, 0.015 comes out as exactly 1.5, but the stored number lies just below 0.015: lost
  // is negative and the result is 0.01. A true tie goes to the even side, so 0.125 gives 0.12 and
  // 0.375 gives 0.38.
  if (fraction == 0.5) up = lost > 0 || (lost == 0 && std::fmod(whole, 2) != 0);
  return (up ? whole + 1 : whole) / scale;
}

void ApplyParagraphSpacing(const ParagraphSpacing& spacing, ParagraphSettings* settings) {
  using namespace pab_flag2;
  ParagraphSettings& s = *settings;
  // Clears only the marks: a word that is not written below keeps its old value, unmarked.
  for (PabFieldMask& mask : s.FieldMasks) mask = PabFieldMask{};
  PabEntries e{s};
  PabDefinition& d = e.d;
  PabFieldMask& f = e.f;
  d.Flags = 0;
  d.Flags2 = 0;
  e.LeftMargin(MarginWord(spacing.leftMargin));
  e.LeftMarginOffset(MarginWord(spacing.leftMarginOffset));
  if (spacing.firstLine == ParagraphSpacing::FirstLine::Offset) {
    e.LeftMarginFirst(MarginWord(spacing.leftMarginFirst));
    e.FirstLeftMarginOffset(MarginWord(spacing.firstLeftMarginOffset));
  } else {
    e.FirstLeftMarginPercent(PabPercentWord(spacing.firstLeftMarginPercent));
  }
  if (spacing.right == ParagraphSpacing::Right::Offset) {
    d.RightMarginOffset = MarginWord(spacing.rightMarginOffset);
    // The three right margin bits exclude one another, so setting one clears the other two.
    d.Flags2 = static_cast<std::uint16_t>((d.Flags2 | RmOffset) & ~(RmPercent | RmDefault));
    f[kFieldRightOffsetPercent] = 1;
    e.Flags2(RmOffset, 0x0480);
  } else if (spacing.right != ParagraphSpacing::Right::None) {
    const std::uint16_t percent = PabPercentWord(spacing.rightMarginPercent);
    // Zero per cent is stored as 100. PercentSign comes through here too and gives the same words
    // as Percent.
    d.RightMarginPercent = percent == 0 ? 100 : percent;
    d.Flags2 = static_cast<std::uint16_t>((d.Flags2 | RmPercent) & ~(RmOffset | RmDefault));
    f[kFieldRightOffsetPercent] = 1;
    e.Flags2(RmPercent, 0x0440);
  }
  SetSpace(spacing.above, &d.Above, f, kFieldAbove);
  SetSpace(spacing.below, &d.Below, f, kFieldBelow);
  SetSpace(spacing.interLine, &d.InterLine, f, kFieldInterLine);
  d.Justify = PabJustifyWord(spacing.justify.c_str());
  f[kFieldJustify] = 1;
  // "-LIST_TYPE" and the sign of "RTL".
  s.ListSet[0] = 0;
  s.ListClear[0] = list_type::Any;
  f[kFieldListClear] = 1;
  ApplyDirection(spacing.rightToLeft, settings);
}

// Rtl ends up in exactly one of the two words, whichever held it before. Their other flags stay,
// and so does the mask bit of the word it leaves.
void ApplyDirection(bool rightToLeft, ParagraphSettings* settings) {
  using pab_flag2::Rtl;
  ParagraphSettings& s = *settings;
  PabFieldMask& f = s.FieldMasks[0];
  s.flags2Set &= static_cast<std::uint16_t>(~Rtl);
  s.flags2Clear &= static_cast<std::uint16_t>(~Rtl);
  if (rightToLeft) {
    s.flags2Set |= Rtl;
    f[kFieldFlagsSet] = 1;
  } else {
    s.flags2Clear |= Rtl;
    f[kFieldFlagsClear] = 1;
  }
}

void ApplyListMargins(const ListMargins& margins, const char* textRead, ParagraphSettings* settings) {
  PabEntries e{*settings};
  // An empty text was not read at all: with the margins it is.
  if (textRead == nullptr || *textRead == '\0') {
    e.d.Flags = 0;
    e.d.Flags2 = 0;
    settings->ListSet[0] = settings->ListClear[0] = 0;
  }
  if (margins.form == ListMargins::Form::Percent) {
    const std::uint16_t percent = PercentAsWritten(margins.margin);
    e.LeftMarginPercent(percent);
    e.FirstLeftMarginPercent(percent);
    // The offset has no part in the per cent form and is ignored.
    return;
  }
  const int decimals = margins.form == ListMargins::Form::Inches ? 2 : 6;
  const std::uint16_t margin = MarginWord(margins.margin, decimals);
  const std::uint16_t offset = MarginWord(margins.offset, decimals);
  e.LeftMargin(margin);
  e.LeftMarginFirst(margin);
  e.LeftMarginOffset(offset);
  e.FirstLeftMarginOffset(offset);
}

Status ReadParagraphOptions(ImportHtmlContext* context, KeldoSession* session, const char* text,
                            ParagraphSettings* settings) {
  if (context == nullptr || text == nullptr || settings == nullptr)
    return ParseParagraphOptions(session, text, nullptr, settings);
  if (context->optionReads == nullptr) context->optionReads.reset(new (std::nothrow) ParagraphOptionReads());
  if (context->optionReads == nullptr) return ParseParagraphOptions(session, text, nullptr, settings);
  // Taken before the parse changes the settings. The part of fixed size comes first, so two
  // different pairs of settings and text cannot make the same key.
  std::string key(reinterpret_cast<const char*>(settings), sizeof *settings);
  key.append(text);
  auto& reads = context->optionReads->byStartAndText;
  if (const auto found = reads.find(key); found != reads.end()) {
    std::memcpy(static_cast<void*>(settings), &found->second.after, sizeof *settings);
    return found->second.status;
  }
  // A failing status is kept like any other, with the settings that read left behind.
  const Status status = ParseParagraphOptions(session, text, nullptr, settings);
  // Emptied before the insertion, since clearing afterwards would destroy the entry that read
  // refers to.
  if (reads.size() >= kMostReads) reads.clear();
  ParagraphOptionReads::Read& read = reads[std::move(key)];
  std::memcpy(static_cast<void*>(&read.after), settings, sizeof *settings);
  read.status = status;
  return status;
}

}  // namespace vorta
