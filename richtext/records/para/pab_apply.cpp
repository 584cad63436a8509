#include "richtext/records/para/pab_internal.h"

namespace vorta {
namespace {

constexpr std::int32_t kListIndentTwips = 360;
constexpr std::int32_t kListIndentPercent = 3;
constexpr std::int32_t kDefaultMarginPercent = 12;
constexpr std::int32_t kFullPercentTwips = 12024;

// Margin words hold 0..65535; a shift past either end stops there.
std::uint16_t ClampWord(std::int64_t value) {
  if (value < 0) return 0;
  if (value > 0xFFFF) return 0xFFFF;
  return static_cast<std::uint16_t>(value);
}
std::uint16_t Shifted(std::uint16_t word, std::int32_t shift) {
  return ClampWord(static_cast<std::int64_t>(word) + shift);
}

struct Apply {
  PabDefinition& t;
  PabDefinition& s;
  PabFieldMask& f;
  std::uint16_t set2;
  std::uint16_t clear2;
  bool implied;
  bool wordsWritten = false;  // an offset or percentage word was written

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
    s.Flags2 |= pab_flag2::LmfOffset;
    AddSet(pab_flag2::LmfOffset);
    AddClear(clearBits);
  }
};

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

}  // namespace

void PabApplySettings(PabDefinition* target, PabDefinition* source, std::uint16_t flagsSet,
                      std::uint16_t flagsClear, std::uint16_t flags2Set, std::uint16_t flags2Clear,
                      std::uint16_t flags3Set, std::uint16_t flags3Clear, ListTypeMask listSet,
                      ListTypeMask listClear, std::int32_t shiftLeftOffset,
                      std::int32_t shiftRightOffset, std::int32_t shiftLeftPercent,
                      std::int32_t shiftRightPercent, PabFieldMask* fields,
                      bool setImpliedProperties, bool markExtended) {
  if (target == nullptr || source == nullptr || fields == nullptr) return;
  PabDefinition& T = *target;
  PabDefinition& S = *source;
  PabFieldMask& F = *fields;
  Apply a{T, S, F, flags2Set, flags2Clear, setImpliedProperties};
  using namespace pab_flag2;

  // 1.
  T.Flags |= pab_flag::Touched;

  // 2. A new list indents, a removed one outdents, unless a margin is named.
  const std::uint32_t kept15 = F[kFieldShiftLeftOffset];
  const std::uint32_t kept17 = F[kFieldShiftLeftPercent];
  if (a.implied) {
    const bool marginNamed = F[kFieldLeftMargin] || F[kFieldLeftMarginFirst] ||
                             F[kFieldLeftOffsetPercent] || F[kFieldFirstOffsetPercent];
    int direction = 0;
    if (F[kFieldListSet] && (listSet & list_type::Styles) != 0 && !PabIsList(T) &&
        (T.Flags2 & pab_flag2::ListBits) == 0)
      direction = 1;
    else if (F[kFieldListClear] && PabOfAnyListStyle(T, listClear))
      direction = -1;
    if (direction != 0 && !marginNamed) {
      if (!F[kFieldShiftLeftOffset]) {
        shiftLeftOffset = direction * kListIndentTwips;
        F[kFieldShiftLeftOffset] = 1;
      }
      if (!F[kFieldShiftLeftPercent]) {
        shiftLeftPercent = direction * kListIndentPercent;
        F[kFieldShiftLeftPercent] = 1;
      }
    }
  }

  // 3. Left margin.
  if (F[kFieldLeftMargin]) {
    T.LeftMargin = S.LeftMargin;
    if (a.implied) {
      if (!F[kFieldLeftMarginFirst]) T.LeftMarginFirst = S.LeftMargin;
      if (!F[kFieldLeftOffsetPercent]) {
        F[kFieldLeftOffsetPercent] = 1;
        S.LeftMarginOffset = S.LeftMargin;
        S.Flags2 |= LmOffset;
        a.AddSet(LmOffset);
        a.AddClear(0x0108);
      }
      if (!F[kFieldFirstOffsetPercent] && !F[kFieldLeftMarginFirst]) a.ImplyFirstOffset(S.LeftMargin, 0x0220);
    }
  } else if (F[kFieldShiftLeftOffset]) {
    T.LeftMargin = Shifted(T.LeftMargin, shiftLeftOffset);
    if (a.implied) a.AddClear(0x0300);
  }

  // 4. Right margin.
  if (F[kFieldRightMargin]) {
    T.RightMargin = S.RightMargin;
    if (a.implied && !F[kFieldRightOffsetPercent]) {
      F[kFieldRightOffsetPercent] = 1;
      if (S.RightMargin == 0) {
        S.RightMarginPercent = 100;
        S.Flags2 |= RmPercent;
        a.AddSet(RmPercent);
        a.AddClear(RmOffset);
      } else {
        S.RightMarginOffset = S.RightMargin;
        S.Flags2 |= RmOffset;
        a.AddSet(RmOffset);
        a.AddClear(RmPercent);
      }
    }
  } else {
    if (F[kFieldShiftRightOffset]) T.RightMargin = Shifted(T.RightMargin, shiftRightOffset);
    if (a.implied && !F[kFieldRightOffsetPercent] && (T.Flags2 & 0x04C0) == 0) {
      a.AddSet(0x0480);
      a.AddClear(RmOffset);
      S.RightMarginPercent = 100;
    }
  }

  // 5. First-line margin.
  if (F[kFieldLeftMarginFirst]) {
    T.LeftMarginFirst = S.LeftMarginFirst;
    if (a.implied) {
      if (!F[kFieldLeftMargin] && !F[kFieldFirstOffsetPercent]) T.LeftMargin = S.LeftMarginFirst;
      if (!F[kFieldFirstOffsetPercent]) a.ImplyFirstOffset(S.LeftMarginFirst, 0x0220);
    }
  } else if (F[kFieldShiftLeftOffset]) {
    T.LeftMarginFirst = Shifted(T.LeftMarginFirst, shiftLeftOffset);
    if (a.implied) a.AddClear(0x0200);
  }

  // 6. Left-margin offset and percentage.
  if (F[kFieldLeftOffsetPercent]) {
    a.AddClear(0x0300);
    if (S.Flags2 & LmOffset) {
      T.LeftMarginOffset = S.LeftMarginOffset;
      a.wordsWritten = true;
      if (a.implied) {
        if (!F[kFieldFirstOffsetPercent] && !F[kFieldLeftMarginFirst])
          a.ImplyFirstOffset(S.LeftMarginOffset, LmfPercent);
        if (!F[kFieldLeftMargin]) T.LeftMargin = S.LeftMarginOffset;
        if (!F[kFieldLeftMarginFirst] && !F[kFieldLeftMargin]) T.LeftMarginFirst = S.LeftMarginOffset;
      }
    }
    if (S.Flags2 & LmPercent) {
      T.LeftMarginPercent = S.LeftMarginPercent;
      a.wordsWritten = true;
      if (a.implied) {
        if (!F[kFieldFirstOffsetPercent] && !F[kFieldLeftMarginFirst]) {
          F[kFieldFirstOffsetPercent] = 1;
          T.FirstLeftMarginPercent = S.LeftMarginPercent;
          S.FirstLeftMarginPercent = S.LeftMarginPercent;
          S.Flags2 |= LmfPercent;
          a.AddSet(LmfPercent);
          a.AddClear(LmfOffset);
        }
        const std::uint16_t twips =
            ClampWord(static_cast<std::int64_t>(S.LeftMarginPercent) * kFullPercentTwips / 100);
        if (!F[kFieldLeftMargin]) T.LeftMargin = twips;
        if (!F[kFieldLeftMarginFirst] && !F[kFieldLeftMargin]) T.LeftMarginFirst = twips;
      }
    }
  } else if (F[kFieldShiftLeftOffset]) {
    a.AddClear(0x0300);
    if ((T.Flags2 | S.Flags2) & LmOffset) {
      ShiftWord(T, T.LeftMarginOffset, shiftLeftOffset, kDefaultMargin, LmDefault);
      a.wordsWritten = true;
    }
    if ((T.Flags2 | S.Flags2) & LmPercent) {
      ShiftWord(T, T.LeftMarginPercent, shiftLeftPercent, kDefaultMarginPercent, LmDefault);
      a.wordsWritten = true;
    }
  }

  // 7. Right-margin offset and percentage.
  if (F[kFieldRightOffsetPercent]) {
    if (S.Flags2 & RmOffset) {
      T.RightMarginOffset = S.RightMarginOffset;
      a.wordsWritten = true;
      a.AddSet(RmOffset);
      a.AddClear(RmPercent);
    }
    if (S.Flags2 & RmPercent) {
      T.RightMarginPercent = S.RightMarginPercent;
      if (T.RightMarginPercent == 0) T.RightMarginPercent = S.RightMarginPercent = 100;
      a.wordsWritten = true;
      a.AddSet(RmPercent);
      a.AddClear(RmOffset);
    }
  } else if (F[kFieldShiftRightOffset]) {
    if ((T.Flags2 | S.Flags2) & RmOffset) {
      T.RightMarginOffset = Shifted(T.RightMarginOffset, shiftRightOffset);
      a.wordsWritten = true;
    }
    if ((T.Flags2 | S.Flags2) & RmPercent) {
      T.RightMarginPercent = Shifted(T.RightMarginPercent, shiftRightPercent);
      a.wordsWritten = true;
    }
  }

  // 8. First-line offset and percentage.
  if (F[kFieldFirstOffsetPercent]) {
    a.AddClear(0x0200);
    if (S.Flags2 & LmfOffset) {
      T.FirstLeftMarginOffset = S.FirstLeftMarginOffset;
      a.wordsWritten = true;
      a.AddSet(LmfOffset);
      a.AddClear(LmfPercent);
    }
    if (S.Flags2 & LmfPercent) {
      T.FirstLeftMarginPercent = S.FirstLeftMarginPercent;
      a.wordsWritten = true;
      a.AddSet(LmfPercent);
      a.AddClear(LmfOffset);
    }
  } else if (F[kFieldShiftLeftOffset]) {
    a.AddClear(0x0200);
    if ((T.Flags2 | S.Flags2) & LmfOffset) {
      ShiftWord(T, T.FirstLeftMarginOffset, shiftLeftOffset, kDefaultMargin, LmfDefault);
      a.wordsWritten = true;
    }
    if ((T.Flags2 | S.Flags2) & LmfPercent) {
      ShiftWord(T, T.FirstLeftMarginPercent, shiftLeftPercent, kDefaultMarginPercent, LmfDefault);
      a.wordsWritten = true;
    }
  }

  // 9 - 13.
  if (F[kFieldAbove]) T.Above = S.Above;
  if (F[kFieldBelow]) T.Below = S.Below;
  if (F[kFieldInterLine]) T.InterLine = S.InterLine;
  if (F[kFieldTabs]) {
    T.TabCount = S.TabCount > kPabMaxTabs ? kPabMaxTabs : S.TabCount;
    for (int i = 0; i < T.TabCount; ++i) T.Tabs[i] = S.Tabs[i];
    T.TabTypes = S.TabTypes;
  }
  if (F[kFieldTabInterval]) {
    T.Tabs[0] = S.Tabs[0];
    T.TabCount = 0;
  }
  if (F[kFieldJustify]) T.Justify = S.Justify;
  bool extended = false;
  if (F[kFieldFlags]) {
    T.Flags = S.Flags;
    T.Flags2 = S.Flags2;
    // Plain HIDE_MOBILE, HIDE_EMBEDDED and LAYER_USES_RM act like their signed forms.
    if ((S.Flags3 & 0xFFFF) != 0) {
      T.Flags3 |= S.Flags3 & 0xFFFF;
      extended = true;
    }
  }

  // 14. List styles removed.
  if (F[kFieldListClear]) {
    if ((listClear & list_type::Any) != 0 || PabOfAnyListStyle(T, listClear & list_type::Styles))
      PabClearList(T);
  }

  // 15. Clear masks.
  if (F[kFieldFlagsClear]) {
    T.Flags &= static_cast<std::uint16_t>(~flagsClear);
    T.Flags2 &= static_cast<std::uint16_t>(~a.clear2);
    T.Flags3 &= ~static_cast<std::uint32_t>(flags3Clear);
  }

  // 16. List style set.
  if (F[kFieldListSet]) {
    if ((listSet & list_type::Styles) != 0) {
      PabClearList(T);
      PabSetFirstListStyle(T, listSet);
    } else if ((listSet & list_type::Any) != 0) {
      T.Flags |= pab_flag::BulletFamily;
    }
  }

  // 17.
  if (markExtended) {
    T.Flags2 |= Extended;
    T.ExtensionWord = 1;
    if (T.Length < kPabLengthFull) T.Flags3 = pab_flag3::LayerUsesRm;
    extended = true;
  }

  // 18. Set masks.
  if (F[kFieldFlagsSet]) {
    T.Flags |= flagsSet;
    T.Flags2 |= a.set2;
    if (flags3Set != 0) {
      T.Flags2 |= Extended;
      T.ExtensionWord |= 1;
      T.Flags3 |= flags3Set;
      extended = true;
    }
  }

  // 19.
  if (a.implied) {
    F[kFieldShiftLeftOffset] = kept15;
    F[kFieldShiftLeftPercent] = kept17;
  }

  // 20. Length.
  if (extended && T.Flags3 == 0) extended = false;
  if (extended && T.Length < kPabLengthFull) {
    T.Length = kPabLengthFull;
    T.ExtensionWord |= 1;
    T.Flags2 |= Extended;
  } else if (a.wordsWritten && T.Length < kPabLengthMargins) {
    T.Length = kPabLengthMargins;
  }
  if (T.Length < kPabLengthFull) {
    T.ExtensionWord &= ~1u;
    T.Flags2 &= static_cast<std::uint16_t>(~Extended);
  }
}

void PabApplyParagraphSettings(PabDefinition* target, ParagraphSettings* s, bool setImpliedProperties,
                               bool markExtended) {
  if (s == nullptr) return;
  PabApplySettings(target, &s->Definitions[0], s->flagsSet, s->flagsClear, s->flags2Set, s->flags2Clear,
                   s->flags3Set, s->flags3Clear, s->ListSet[0], s->ListClear[0], s->shiftLeftOffset,
                   s->shiftRightOffset, s->shiftLeftPercent, s->shiftRightPercent, &s->FieldMasks[0],
                   setImpliedProperties, markExtended);
}

}  // namespace vorta
