#include "richtext/records/para/pab_internal.h"

namespace vorta {
namespace {

using namespace pab_flag2;

constexpr std::int32_t kListIndentTwips = 360;
constexpr std::int32_t kListIndentPercent = 3;
constexpr std::int32_t kDefaultMarginPercent = 12;
constexpr std::int32_t kFullPercentTwips = 12024;

// The Flags2 bits that steps add to the call's masks as one group.
constexpr std::uint16_t kMarginDefaults = LmDefault | LmfDefault;
constexpr std::uint16_t kLeftWordsCleared = LmDefault | LmPercent;
constexpr std::uint16_t kFirstWordsCleared = LmfDefault | LmfPercent;
constexpr std::uint16_t kRightMarginBits = RmDefault | RmPercent | RmOffset;
constexpr std::uint16_t kRightMarginDefault = RmDefault | RmPercent;

// Margin words hold 0..65535; a shift past either end stops there.
std::uint16_t ClampWord(std::int64_t value) {
  if (value < 0) return 0;
  if (value > 0xFFFF) return 0xFFFF;
  return static_cast<std::uint16_t>(value);
}
std::uint16_t Shifted(std::uint16_t word, std::int32_t shift) {
  return ClampWord(static_cast<std::int64_t>(word) + shift);
}

// A shift of an in-force offset or percentage word; an unset word starts
// from its default and the word no longer counts as at its default.
void ShiftWord(PabDefinition& t, std::uint16_t& word, std::int32_t shift, std::int32_t base,
               std::uint16_t defaultBit) {
  if (word == 0) {
    word = ClampWord(static_cast<std::int64_t>(base) + shift);
    t.Flags2 &= static_cast<std::uint16_t>(~defaultBit);
  } else {
    word = Shifted(word, shift);
  }
}

// One application of the settings to one target. The source and the field
// mask are the settings' own and keep the implied values they gain; the
// Flags2 masks and the left shifts grow for this call only.
struct ApplyCall {
  PabDefinition& t;
  PabDefinition& s;
  PabFieldMask& f;
  const ParagraphSettings& settings;
  std::uint16_t set2;
  std::uint16_t clear2;
  std::int32_t shiftLeftOffset;
  std::int32_t shiftLeftPercent;
  bool implied;
  bool markExtended;
  std::uint32_t keptShiftLeftOffset = 0;   // entries 15 and 17 as they came
  std::uint32_t keptShiftLeftPercent = 0;
  bool wordsWritten = false;  // an offset or percentage word was written
  bool extended = false;      // the target needs its Flags3 word

  void AddSet(std::uint16_t bits) {
    set2 |= bits;
    f[kFieldFlagsSet] = 1;
  }
  void AddClear(std::uint16_t bits) {
    clear2 |= bits;
    f[kFieldFlagsClear] = 1;
  }
  // The source's first-line offset becomes `value`, with its mask bits.
  void ImplyFirstOffset(std::uint16_t value, std::uint16_t clearBits) {
    f[kFieldFirstOffsetPercent] = 1;
    s.FirstLeftMarginOffset = value;
    s.Flags2 |= LmfOffset;
    AddSet(LmfOffset);
    AddClear(clearBits);
  }

  // The steps, in the order of kApplySteps.
  void MarkTouched();
  void IndentForListChange();
  void ApplyLeftMargin();
  void ApplyRightMargin();
  void ApplyFirstLineMargin();
  void ApplyLeftMarginWords();
  void ApplyRightMarginWords();
  void ApplyFirstLineWords();
  void CopySpacing();
  void CopyTabStops();
  void CopyTabInterval();
  void CopyJustification();
  void CopyFlagWords();
  void RemoveListStyles();
  void ApplyClearMasks();
  void SetListStyle();
  void MarkExtended();
  void ApplySetMasks();
  void RestoreShiftEntries();
  void SettleLength();
  // The two halves of ApplyLeftMarginWords.
  void CopyLeftOffsetWord();
  void CopyLeftPercentWord();
  // A word of the source copied, its bit added to the set mask and the
  // other kind's bit to the clear mask.
  void CopyMarginWord(std::uint16_t& word, std::uint16_t from, std::uint16_t bit, std::uint16_t otherBit) {
    word = from;
    wordsWritten = true;
    AddSet(bit);
    AddClear(otherBit);
  }
  // The left shifts of one margin's offset and percentage words, those
  // that target or source holds.
  void ShiftLeftWords(std::uint16_t& offset, std::uint16_t offsetBit, std::uint16_t& percent,
                      std::uint16_t percentBit, std::uint16_t defaultBit) {
    if ((t.Flags2 | s.Flags2) & offsetBit) {
      ShiftWord(t, offset, shiftLeftOffset, kDefaultMargin, defaultBit);
      wordsWritten = true;
    }
    if ((t.Flags2 | s.Flags2) & percentBit) {
      ShiftWord(t, percent, shiftLeftPercent, kDefaultMarginPercent, defaultBit);
      wordsWritten = true;
    }
  }
};

void ApplyCall::MarkTouched() { t.Flags |= pab_flag::Touched; }

// A new list indents, a removed one outdents, unless a margin is named.
void ApplyCall::IndentForListChange() {
  keptShiftLeftOffset = f[kFieldShiftLeftOffset];
  keptShiftLeftPercent = f[kFieldShiftLeftPercent];
  if (!implied) return;
  const bool marginNamed = f[kFieldLeftMargin] || f[kFieldLeftMarginFirst] || f[kFieldLeftOffsetPercent] ||
                           f[kFieldFirstOffsetPercent];
  int direction = 0;
  if (f[kFieldListSet] && (settings.ListSet[0] & list_type::Styles) != 0 && !PabIsList(t) &&
      (t.Flags2 & pab_flag2::ListBits) == 0)
    direction = 1;
  else if (f[kFieldListClear] && PabOfAnyListStyle(t, settings.ListClear[0]))
    direction = -1;
  if (direction == 0 || marginNamed) return;
  if (!f[kFieldShiftLeftOffset]) {
    shiftLeftOffset = direction * kListIndentTwips;
    f[kFieldShiftLeftOffset] = 1;
  }
  if (!f[kFieldShiftLeftPercent]) {
    shiftLeftPercent = direction * kListIndentPercent;
    f[kFieldShiftLeftPercent] = 1;
  }
}

void ApplyCall::ApplyLeftMargin() {
  if (f[kFieldLeftMargin]) {
    t.LeftMargin = s.LeftMargin;
    if (!implied) return;
    if (!f[kFieldLeftMarginFirst]) t.LeftMarginFirst = s.LeftMargin;
    if (!f[kFieldLeftOffsetPercent]) {
      f[kFieldLeftOffsetPercent] = 1;
      s.LeftMarginOffset = s.LeftMargin;
      s.Flags2 |= LmOffset;
      AddSet(LmOffset);
      AddClear(kLeftWordsCleared);
    }
    if (!f[kFieldFirstOffsetPercent] && !f[kFieldLeftMarginFirst]) ImplyFirstOffset(s.LeftMargin, kFirstWordsCleared);
  } else if (f[kFieldShiftLeftOffset]) {
    t.LeftMargin = Shifted(t.LeftMargin, shiftLeftOffset);
    if (implied) AddClear(kMarginDefaults);
  }
}

void ApplyCall::ApplyRightMargin() {
  if (f[kFieldRightMargin]) {
    t.RightMargin = s.RightMargin;
    if (!implied || f[kFieldRightOffsetPercent]) return;
    f[kFieldRightOffsetPercent] = 1;
    if (s.RightMargin == 0) {
      s.RightMarginPercent = 100;
      s.Flags2 |= RmPercent;
      AddSet(RmPercent);
      AddClear(RmOffset);
    } else {
      s.RightMarginOffset = s.RightMargin;
      s.Flags2 |= RmOffset;
      AddSet(RmOffset);
      AddClear(RmPercent);
    }
    return;
  }
  if (f[kFieldShiftRightOffset]) t.RightMargin = Shifted(t.RightMargin, settings.shiftRightOffset);
  // A target with no right-margin word at all takes the default percentage.
  if (implied && !f[kFieldRightOffsetPercent] && (t.Flags2 & kRightMarginBits) == 0) {
    AddSet(kRightMarginDefault);
    AddClear(RmOffset);
    s.RightMarginPercent = 100;
  }
}

void ApplyCall::ApplyFirstLineMargin() {
  if (f[kFieldLeftMarginFirst]) {
    t.LeftMarginFirst = s.LeftMarginFirst;
    if (!implied) return;
    if (!f[kFieldLeftMargin] && !f[kFieldFirstOffsetPercent]) t.LeftMargin = s.LeftMarginFirst;
    if (!f[kFieldFirstOffsetPercent]) ImplyFirstOffset(s.LeftMarginFirst, kFirstWordsCleared);
  } else if (f[kFieldShiftLeftOffset]) {
    t.LeftMarginFirst = Shifted(t.LeftMarginFirst, shiftLeftOffset);
    if (implied) AddClear(LmfDefault);
  }
}

// The left margin's offset word copied, with the margins it implies.
void ApplyCall::CopyLeftOffsetWord() {
  t.LeftMarginOffset = s.LeftMarginOffset;
  wordsWritten = true;
  if (!implied) return;
  if (!f[kFieldFirstOffsetPercent] && !f[kFieldLeftMarginFirst]) ImplyFirstOffset(s.LeftMarginOffset, LmfPercent);
  if (!f[kFieldLeftMargin]) t.LeftMargin = s.LeftMarginOffset;
  if (!f[kFieldLeftMarginFirst] && !f[kFieldLeftMargin]) t.LeftMarginFirst = s.LeftMarginOffset;
}

// The left margin's percentage word copied, with the first-line percentage
// and the margins in twips it implies.
void ApplyCall::CopyLeftPercentWord() {
  t.LeftMarginPercent = s.LeftMarginPercent;
  wordsWritten = true;
  if (!implied) return;
  if (!f[kFieldFirstOffsetPercent] && !f[kFieldLeftMarginFirst]) {
    f[kFieldFirstOffsetPercent] = 1;
    t.FirstLeftMarginPercent = s.LeftMarginPercent;
    s.FirstLeftMarginPercent = s.LeftMarginPercent;
    s.Flags2 |= LmfPercent;
    AddSet(LmfPercent);
    AddClear(LmfOffset);
  }
  const std::uint16_t twips = ClampWord(static_cast<std::int64_t>(s.LeftMarginPercent) * kFullPercentTwips / 100);
  if (!f[kFieldLeftMargin]) t.LeftMargin = twips;
  if (!f[kFieldLeftMarginFirst] && !f[kFieldLeftMargin]) t.LeftMarginFirst = twips;
}

void ApplyCall::ApplyLeftMarginWords() {
  if (f[kFieldLeftOffsetPercent]) {
    AddClear(kMarginDefaults);
    if (s.Flags2 & LmOffset) CopyLeftOffsetWord();
    if (s.Flags2 & LmPercent) CopyLeftPercentWord();
  } else if (f[kFieldShiftLeftOffset]) {
    AddClear(kMarginDefaults);
    ShiftLeftWords(t.LeftMarginOffset, LmOffset, t.LeftMarginPercent, LmPercent, LmDefault);
  }
}

void ApplyCall::ApplyRightMarginWords() {
  if (f[kFieldRightOffsetPercent]) {
    if (s.Flags2 & RmOffset) CopyMarginWord(t.RightMarginOffset, s.RightMarginOffset, RmOffset, RmPercent);
    if (s.Flags2 & RmPercent) {
      CopyMarginWord(t.RightMarginPercent, s.RightMarginPercent, RmPercent, RmOffset);
      if (t.RightMarginPercent == 0) t.RightMarginPercent = s.RightMarginPercent = 100;
    }
  } else if (f[kFieldShiftRightOffset]) {
    if ((t.Flags2 | s.Flags2) & RmOffset) {
      t.RightMarginOffset = Shifted(t.RightMarginOffset, settings.shiftRightOffset);
      wordsWritten = true;
    }
    if ((t.Flags2 | s.Flags2) & RmPercent) {
      t.RightMarginPercent = Shifted(t.RightMarginPercent, settings.shiftRightPercent);
      wordsWritten = true;
    }
  }
}

void ApplyCall::ApplyFirstLineWords() {
  if (f[kFieldFirstOffsetPercent]) {
    AddClear(LmfDefault);
    if (s.Flags2 & LmfOffset)
      CopyMarginWord(t.FirstLeftMarginOffset, s.FirstLeftMarginOffset, LmfOffset, LmfPercent);
    if (s.Flags2 & LmfPercent)
      CopyMarginWord(t.FirstLeftMarginPercent, s.FirstLeftMarginPercent, LmfPercent, LmfOffset);
  } else if (f[kFieldShiftLeftOffset]) {
    AddClear(LmfDefault);
    ShiftLeftWords(t.FirstLeftMarginOffset, LmfOffset, t.FirstLeftMarginPercent, LmfPercent, LmfDefault);
  }
}

void ApplyCall::CopySpacing() {
  if (f[kFieldAbove]) t.Above = s.Above;
  if (f[kFieldBelow]) t.Below = s.Below;
  if (f[kFieldInterLine]) t.InterLine = s.InterLine;
}

void ApplyCall::CopyTabStops() {
  if (!f[kFieldTabs]) return;
  t.TabCount = s.TabCount > kPabMaxTabs ? kPabMaxTabs : s.TabCount;
  for (int i = 0; i < t.TabCount; ++i) t.Tabs[i] = s.Tabs[i];
  t.TabTypes = s.TabTypes;
}

void ApplyCall::CopyTabInterval() {
  if (!f[kFieldTabInterval]) return;
  t.Tabs[0] = s.Tabs[0];
  t.TabCount = 0;
}

void ApplyCall::CopyJustification() {
  if (f[kFieldJustify]) t.Justify = s.Justify;
}

void ApplyCall::CopyFlagWords() {
  if (!f[kFieldFlags]) return;
  t.Flags = s.Flags;
  t.Flags2 = s.Flags2;
  // Plain HIDE_MOBILE, HIDE_EMBEDDED and LAYER_USES_RM act like their signed forms.
  if ((s.Flags3 & 0xFFFF) != 0) {
    t.Flags3 |= s.Flags3 & 0xFFFF;
    extended = true;
  }
}

void ApplyCall::RemoveListStyles() {
  if (!f[kFieldListClear]) return;
  const ListTypeMask clear = settings.ListClear[0];
  if ((clear & list_type::Any) != 0 || PabOfAnyListStyle(t, clear & list_type::Styles)) PabClearList(t);
}

void ApplyCall::ApplyClearMasks() {
  if (!f[kFieldFlagsClear]) return;
  t.Flags &= static_cast<std::uint16_t>(~settings.flagsClear);
  t.Flags2 &= static_cast<std::uint16_t>(~clear2);
  t.Flags3 &= ~static_cast<std::uint32_t>(settings.flags3Clear);
}

void ApplyCall::SetListStyle() {
  if (!f[kFieldListSet]) return;
  const ListTypeMask set = settings.ListSet[0];
  if ((set & list_type::Styles) != 0) {
    PabClearList(t);
    PabSetFirstListStyle(t, set);
  } else if ((set & list_type::Any) != 0) {
    t.Flags |= pab_flag::BulletFamily;
  }
}

void ApplyCall::MarkExtended() {
  if (!markExtended) return;
  t.Flags2 |= Extended;
  t.ExtensionWord = 1;
  if (t.Length < kPabLengthFull) t.Flags3 = pab_flag3::LayerUsesRm;
  extended = true;
}

void ApplyCall::ApplySetMasks() {
  if (!f[kFieldFlagsSet]) return;
  t.Flags |= settings.flagsSet;
  t.Flags2 |= set2;
  if (settings.flags3Set == 0) return;
  t.Flags2 |= Extended;
  t.ExtensionWord |= 1;
  t.Flags3 |= settings.flags3Set;
  extended = true;
}

// The list indent IndentForListChange added holds for this call only.
void ApplyCall::RestoreShiftEntries() {
  if (!implied) return;
  f[kFieldShiftLeftOffset] = keptShiftLeftOffset;
  f[kFieldShiftLeftPercent] = keptShiftLeftPercent;
}

// The length that holds what was written; a definition shorter than the
// full one keeps no extension bits.
void ApplyCall::SettleLength() {
  if (extended && t.Flags3 == 0) extended = false;
  if (extended && t.Length < kPabLengthFull) {
    t.Length = kPabLengthFull;
    t.ExtensionWord |= 1;
    t.Flags2 |= Extended;
  } else if (wordsWritten && t.Length < kPabLengthMargins) {
    t.Length = kPabLengthMargins;
  }
  if (t.Length < kPabLengthFull) {
    t.ExtensionWord &= ~1u;
    t.Flags2 &= static_cast<std::uint16_t>(~Extended);
  }
}

using ApplyStep = void (ApplyCall::*)();

// In this order: each step reads what the ones before it wrote.
constexpr ApplyStep kApplySteps[] = {
    &ApplyCall::MarkTouched,
    &ApplyCall::IndentForListChange,
    &ApplyCall::ApplyLeftMargin,
    &ApplyCall::ApplyRightMargin,
    &ApplyCall::ApplyFirstLineMargin,
    &ApplyCall::ApplyLeftMarginWords,
    &ApplyCall::ApplyRightMarginWords,
    &ApplyCall::ApplyFirstLineWords,
    &ApplyCall::CopySpacing,
    &ApplyCall::CopyTabStops,
    &ApplyCall::CopyTabInterval,
    &ApplyCall::CopyJustification,
    &ApplyCall::CopyFlagWords,
    &ApplyCall::RemoveListStyles,
    &ApplyCall::ApplyClearMasks,
    &ApplyCall::SetListStyle,
    &ApplyCall::MarkExtended,
    &ApplyCall::ApplySetMasks,
    &ApplyCall::RestoreShiftEntries,
    &ApplyCall::SettleLength,
};

}  // namespace

void PabApplySettings(PabDefinition* target, ParagraphSettings* settings, bool setImpliedProperties,
                      bool markExtended) {
  if (target == nullptr || settings == nullptr) return;
  ApplyCall call{*target,
                 settings->Definitions[0],
                 settings->FieldMasks[0],
                 *settings,
                 settings->flags2Set,
                 settings->flags2Clear,
                 settings->shiftLeftOffset,
                 settings->shiftLeftPercent,
                 setImpliedProperties,
                 markExtended};
  for (const ApplyStep step : kApplySteps) (call.*step)();
}

}  // namespace vorta
