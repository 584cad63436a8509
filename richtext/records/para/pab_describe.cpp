// The paragraph option vocabulary, write side: what ParseParagraphOptions
// reads back.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "richtext/records/para/pab_definition.h"

namespace vorta {
namespace {

// Each piece ends with a blank that parts it from the next one; OptionText drops the blank left at
// the end.
void Piece(std::string& out, const char* name, const std::string& value) {
  out += name;
  out += "=\"";
  out += value;
  out += "\" ";
}

// Two decimals are kept, so one step is 14.4 twips: 720 gives 0.50, and so does 725, which
// therefore reads back as 720.
std::string Inches(double twips) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%4.2f", twips / 1440.0);
  return buffer;
}

std::string Percent(unsigned value) { return std::to_string(value) + "%"; }

// Mirrors SpacingWord on the read side: a value other than 0 and 2 counts as one and a half.
const char* Spacing(std::uint16_t v) { return v == 2 ? "DOUBLE" : v == 0 ? "SINGLE" : "1.5"; }

// Numbers from 4 up give NONE, which PabJustifyWord reads back as 4.
const char* JustifyName(std::uint16_t v) {
  switch (v) {
    case 0: return "LEFT";
    case 1: return "RIGHT";
    case 2: return "FULL";
    case 3: return "CENTER";
    default: return "NONE";
  }
}

// The numbered styles are combinations of shared bits, so a test for a single common bit could not
// tell them apart.
bool HasAll(std::uint16_t word, std::uint16_t bits) { return (word & bits) == bits; }

// The bullet family is tested first and wins when both family bits are set. Null means neither
// family, and OptionText then writes no list word.
const char* ListWordOfOption(const PabDefinition& p) {
  if (p.Flags & pab_flag::BulletFamily) {
    if (p.Flags2 & 0x0002) return "Checked_List";
    if (p.Flags2 & 0x0800) return "Circle_List";
    if (p.Flags2 & 0x1000) return "Square_List";
    if (p.Flags2 & 0x2000) return "Unchecked_List";
    return "Bullet";
  }
  if (p.Flags & pab_flag::NumberedFamily) {
    // 0x1802 contains the three patterns below it, so it has to be tested first; tested later, a
    // lower-alpha list would come out as lower roman.
    if (HasAll(p.Flags2, 0x1802)) return "Lower_Alpha_List";
    if (HasAll(p.Flags2, 0x1002)) return "Lower_Roman_List";
    if (HasAll(p.Flags2, 0x1800)) return "Upper_Alpha_List";
    if (HasAll(p.Flags2, 0x0802)) return "Upper_Roman_List";
    return "Numbered_List";
  }
  return nullptr;
}

const char* ListTypeName(const PabDefinition& p) {
  // These tests run in another order than those of ListWordOfOption, which shows when several
  // style bits are set: 0x0802 gives circle here and Checked_List there.
  if (p.Flags & pab_flag::BulletFamily) {
    if (p.Flags2 & 0x0800) return "circle";
    if (p.Flags2 & 0x2000) return "unchecked";
    if (p.Flags2 & 0x1000) return "square";
    if (p.Flags2 & 0x0002) return "checked";
    return "disc";
  }
  if (p.Flags & pab_flag::NumberedFamily) {
    if (HasAll(p.Flags2, 0x1802)) return "lower-alpha";
    if (HasAll(p.Flags2, 0x0802)) return "upper-roman";
    if (HasAll(p.Flags2, 0x1002)) return "lower-roman";
    if (HasAll(p.Flags2, 0x1800)) return "upper-alpha";
    return "decimal";
  }
  return "";
}

// Writes one entry for each of the three margins, its kind chosen by Flags2, then spacing, tabs,
// justification and the flag words. With `simple`, a piece at its default is left out, and the
// reader then leaves that field unmarked.
std::string OptionText(const PabDefinition& p, bool simple) {
  using namespace pab_flag2;
  std::string out;
  // A zero offset does not count as chosen: control goes on to the per cent test and then to the
  // plain margin.
  if ((p.Flags2 & LmOffset) && p.LeftMarginOffset != 0) {
    if (!(simple && p.LeftMarginOffset == kDefaultMargin)) Piece(out, "LeftMarginOffset", Inches(p.LeftMarginOffset));
  } else if (p.Flags2 & LmPercent) {
    if (!(simple && p.LeftMarginPercent == 0)) Piece(out, "LeftMarginPercent", Percent(p.LeftMarginPercent));
  } else if (!(simple && p.LeftMargin == kDefaultMargin)) {
    Piece(out, "LeftMargin", Inches(p.LeftMargin));
  }
  // The zero test sits on the other kind here: a right offset of 0 is written as 0.00, while a
  // right per cent of 0 falls through to RightMargin.
  if (p.Flags2 & RmOffset)
    Piece(out, "RightMarginOffset", Inches(p.RightMarginOffset));
  else if ((p.Flags2 & RmPercent) && p.RightMarginPercent != 0)
    Piece(out, "RightMarginPercent", Percent(p.RightMarginPercent));
  else if (!(simple && p.RightMargin == 0))
    Piece(out, "RightMargin", Inches(p.RightMargin));
  if ((p.Flags2 & LmfOffset) && p.FirstLeftMarginOffset != 0) {
    if (!(simple && p.FirstLeftMarginOffset == kDefaultMargin))
      Piece(out, "FirstLeftMarginOffset", Inches(p.FirstLeftMarginOffset));
  } else if (p.Flags2 & LmfPercent) {
    if (!(simple && p.FirstLeftMarginPercent == 0))
      Piece(out, "FirstLeftMarginPercent", Percent(p.FirstLeftMarginPercent));
  } else if (!(simple && p.LeftMarginFirst == kDefaultMargin)) {
    Piece(out, "LeftMarginFirst", Inches(p.LeftMarginFirst));
  }
  if (!(simple && p.Above == 0)) Piece(out, "Above", Spacing(p.Above));
  if (!(simple && p.Below == 0)) Piece(out, "Below", Spacing(p.Below));
  if (!(simple && p.InterLine == 0)) Piece(out, "InterLine", Spacing(p.InterLine));
  if (p.TabCount == 0) {
    // An interval of 0 stands for the default half inch: it is written as 0.5 and reads back as
    // 720.
    if (!(simple && (p.Tabs[0] == kDefaultTabInterval || p.Tabs[0] == 0)))
      Piece(out, "TabInterval", p.Tabs[0] == 0 ? std::string("0.5") : Inches(p.Tabs[0]));
  } else {
    std::string tabs;
    static constexpr char kLetters[] = {'L', 'R', 'D', 'C'};
    // TabCount can exceed the array, so the loop is held to the 20 slots that exist.
    const int count = p.TabCount > kPabMaxTabs ? kPabMaxTabs : p.TabCount;
    for (int i = 0; i < count; ++i) {
      char buffer[32];
      // Stop i has its type in bits 2i and 2i+1: TabTypes 0x24 gives L, R, D for the first three
      // stops. From the 17th stop the shift would reach 32, undefined for a 32-bit word, so L is
      // used without shifting.
      std::snprintf(buffer, sizeof buffer, "%c%4.2f;", kLetters[i < kPabTypedTabs ? (p.TabTypes >> (2 * i)) & 3 : 0], p.Tabs[i] / 1440.0);
      tabs += buffer;
    }
    tabs.pop_back();  // the closing quote takes the last semicolon's place
    Piece(out, "Tabs", tabs);
  }
  if (!(simple && p.Justify == 0)) Piece(out, "Justify", JustifyName(p.Justify));

  // Only HideWeb is looked at in Flags2 here; the margin-kind bits have already shown in the names
  // of the margin entries.
  if (p.Flags == 0 && (p.Flags2 & HideWeb) == 0) {
    out += "NO_FLAGS";
  } else {
    struct Bit {
      std::uint16_t bit;
      const char* name;
    };
    // Bits 0x0100 and 0x0800 have no entry, so they add no word to the text.
    static constexpr Bit kBefore[] = {
        {0x0001, "PAGINATE_BEFORE"}, {0x0002, "KEEP_WITH_NEXT"},   {0x0004, "KEEP_TOGETHER"},
        {0x0008, "PROPAGATE"},       {0x0010, "HIDE_READ"},        {0x2000, "HIDE_PREVIEW_READ"},
        {0x0020, "HIDE_EDIT"},       {0x4000, "HIDE_PREVIEW_EDIT"}, {0x0040, "HIDE_PRINT"},
        {0x0080, "DISPLAY_RIGHT"},   {0x0200, "HIDE_COPY"},
    };
    for (const Bit& b : kBefore)
      if (p.Flags & b.bit) (out += b.name) += ' ';
    if (const char* list = ListWordOfOption(p)) (out += list) += ' ';
    if (p.Flags & pab_flag::HideNotes) out += "HIDE_NOTES ";
    if (p.Flags2 & HideWeb) out += "HIDE_WEB ";
    if (p.Flags2 & Rtl) out += "RTL ";
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string_view ParagraphTypeName(const PabDefinition& p) {
  return (p.Flags & pab_flag::BulletFamily) ? "ul" : (p.Flags & pab_flag::NumberedFamily) ? "ol" : "p";
}

}  // namespace

// Does nothing for a null `out`. A member id other than the two named ones gives the full option
// text.
void PabDescribe(const PabDefinition& pab, char* out, bool simpleStyle, std::uint32_t memberId) {
  if (out == nullptr) return;
  const std::string text = memberId == chunk_member::kParagraphType ? std::string(ParagraphTypeName(pab))
                           : memberId == chunk_member::kListType    ? std::string(ListTypeName(pab))
                                                                    : OptionText(pab, simpleStyle);
  // At most 506 bytes are copied, which leaves room for the NUL in a buffer of kPabDescribeSize.
  const std::size_t n = text.size() < kPabDescribeSize - 1 ? text.size() : kPabDescribeSize - 1;
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

}  // namespace vorta
