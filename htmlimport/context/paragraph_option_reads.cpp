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

void ParagraphOptionReadsDeleter::operator()(ParagraphOptionReads* reads) const { delete reads; }

namespace {

// Enough for the texts of one page; a page of ever new texts starts again.
constexpr std::size_t kMostReads = 4096;

std::uint16_t SpaceWord(ParagraphSpacing::Space space) {
  return space == ParagraphSpacing::Space::OneAndHalf ? 1 : 2;
}

void SetSpace(ParagraphSpacing::Space space, std::uint16_t* word, PabFieldMask& fields, int field) {
  if (space == ParagraphSpacing::Space::None) return;
  *word = SpaceWord(space);
  fields[field] = 1;
}

std::uint16_t MarginWord(double inches) { return PabMarginWord(InchesAsWritten(inches)); }

}  // namespace

double InchesAsWritten(double inches) {
  // A number the text cannot carry (no digits) reads back as nothing.
  if (!std::isfinite(inches)) return 0;
  const double scaled = inches * 100;
  // From 2^52 on every double is whole: nothing to round.
  if (std::fabs(scaled) >= 4503599627370496.0) return scaled / 100;
  // What the product lost, exactly: it decides a tie that is none.
  const double lost = std::fma(inches, 100, -scaled);
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;
  bool up = fraction > 0.5;
  if (fraction == 0.5) up = lost > 0 || (lost == 0 && std::fmod(whole, 2) != 0);
  return (up ? whole + 1 : whole) / 100;
}

void ApplyParagraphSpacing(const ParagraphSpacing& spacing, ParagraphSettings* settings) {
  using namespace pab_flag2;
  ParagraphSettings& s = *settings;
  for (PabFieldMask& mask : s.FieldMasks) mask = PabFieldMask{};
  PabDefinition& d = s.Definitions[0];
  PabFieldMask& f = s.FieldMasks[0];
  d.Flags = 0;
  d.Flags2 = 0;
  d.LeftMargin = MarginWord(spacing.leftMargin);
  f[kFieldLeftMargin] = 1;
  d.LeftMarginOffset = MarginWord(spacing.leftMarginOffset);
  d.Flags2 = static_cast<std::uint16_t>((d.Flags2 | LmOffset) & ~LmPercent);
  f[kFieldLeftOffsetPercent] = 1;
  s.flags2Set |= LmOffset;
  s.flags2Clear |= LmPercent;
  f[kFieldFlagsSet] = f[kFieldFlagsClear] = 1;
  if (spacing.firstLine == ParagraphSpacing::FirstLine::Offset) {
    d.LeftMarginFirst = MarginWord(spacing.leftMarginFirst);
    f[kFieldLeftMarginFirst] = 1;
    d.FirstLeftMarginOffset = MarginWord(spacing.firstLeftMarginOffset);
    d.Flags2 = static_cast<std::uint16_t>((d.Flags2 | LmfOffset) & ~LmfPercent);
    s.flags2Set |= LmfOffset;
    s.flags2Clear |= LmfPercent;
  } else {
    d.FirstLeftMarginPercent = PabPercentWord(spacing.firstLeftMarginPercent);
    d.Flags2 = static_cast<std::uint16_t>((d.Flags2 | LmfPercent) & ~LmfOffset);
    s.flags2Set |= LmfPercent;
    s.flags2Clear |= LmfOffset;
  }
  f[kFieldFirstOffsetPercent] = 1;
  if (spacing.right == ParagraphSpacing::Right::Offset) {
    d.RightMarginOffset = MarginWord(spacing.rightMarginOffset);
    d.Flags2 = static_cast<std::uint16_t>((d.Flags2 | RmOffset) & ~(RmPercent | RmDefault));
    f[kFieldRightOffsetPercent] = 1;
    s.flags2Set |= RmOffset;
    s.flags2Clear |= 0x0480;
  } else if (spacing.right != ParagraphSpacing::Right::None) {
    const std::uint16_t percent = PabPercentWord(spacing.rightMarginPercent);
    d.RightMarginPercent = percent == 0 ? 100 : percent;
    d.Flags2 = static_cast<std::uint16_t>((d.Flags2 | RmPercent) & ~(RmOffset | RmDefault));
    f[kFieldRightOffsetPercent] = 1;
    s.flags2Set |= RmPercent;
    s.flags2Clear |= 0x0440;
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
  if (spacing.rightToLeft) {
    s.flags2Set |= Rtl;
    f[kFieldFlagsSet] = 1;
  } else {
    s.flags2Clear |= Rtl;
    f[kFieldFlagsClear] = 1;
  }
}

Status ReadParagraphOptions(ImportHtmlContext* context, KeldoSession* session, const char* text,
                            ParagraphSettings* settings) {
  if (context == nullptr || text == nullptr || settings == nullptr)
    return ParseParagraphOptions(session, text, nullptr, settings);
  if (context->optionReads == nullptr) context->optionReads.reset(new (std::nothrow) ParagraphOptionReads());
  if (context->optionReads == nullptr) return ParseParagraphOptions(session, text, nullptr, settings);
  std::string key(reinterpret_cast<const char*>(settings), sizeof *settings);
  key.append(text);
  auto& reads = context->optionReads->byStartAndText;
  if (const auto found = reads.find(key); found != reads.end()) {
    std::memcpy(static_cast<void*>(settings), &found->second.after, sizeof *settings);
    return found->second.status;
  }
  const Status status = ParseParagraphOptions(session, text, nullptr, settings);
  if (reads.size() >= kMostReads) reads.clear();
  ParagraphOptionReads::Read& read = reads[std::move(key)];
  std::memcpy(static_cast<void*>(&read.after), settings, sizeof *settings);
  read.status = status;
  return status;
}

}  // namespace vorta
