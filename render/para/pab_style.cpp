/*
 * Builds the style declarations of one paragraph definition and files them under its remapped id,
 * where the list and block writers look them up. The definition is copied into a fixed-size
 * buffer, and a row of small functions reads that copy and appends to one bounded text, in the
 * order the declarations are to appear. Flags in the paragraph state carry over from one
 * definition to the next, so a later definition can undo a direction or list image that an earlier
 * one wrote. The id remap has to be in place before the first text is filed.
 */
#include "render/para/pab_style.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "render/base/records.h"
#include "render/base/utilities.h"
#include "render/para/hidden.h"
#include "render/base/pab_tables.h"
#include "render/base/render_work.h"
#include "render/base/direction.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {
namespace {

constexpr std::size_t kScratchLimit = 2047;  // the declarations of one definition
constexpr std::uint16_t kDefaultTableWidth = 8640;
constexpr char kCheckedImage[] =
    "data:image/gif;base64,R0lGODlhBwAHAIEAAP///wAAAACAAAAAACwAAAAABwAHAAACHUyYMGFCgAAVBgQoMKFAgQgDCgSYECBAhAkTJkwBADs=";
constexpr char kUncheckedImage[] =
    "data:image/gif;base64,R0lGODlhBwAHAIAAAP///wAAACwAAAAABwAHAAACHQSYMCDAgAADBgQIMCFAgAgDAgQYMCDAgAATBkQBADs=";

// The declarations being built; a piece that does not fit is left out whole.
class Scratch {
 public:
  void add(const char* text) { put(text, std::strlen(text)); }
  // The format attribute counts `this` as argument 1, hence 2 and 3.
  void format(const char* f, ...) __attribute__((format(printf, 2, 3))) {
    char piece[2300];
    va_list a;
    va_start(a, f);
    const int n = std::vsnprintf(piece, sizeof piece, f, a);
    va_end(a);
    // A result cut by the buffer is dropped rather than added in part. The buffer is larger than
    // kScratchLimit, so nothing that could still fit is lost.
    if (n > 0 && static_cast<std::size_t>(n) < sizeof piece) put(piece, static_cast<std::size_t>(n));
  }
  std::string& text() { return text_; }

 private:
  void put(const char* p, std::size_t n) {
    // A piece that is left out does not stop later ones: at 2040 characters a piece of 20 is
    // dropped, but one of 5 after it still goes in.
    if (text_.size() + n <= kScratchLimit) text_.append(p, n);
  }
  std::string text_;
};

// Twips to inches, rounded to single precision on the way: 2160 gives 1.5.
double Single(double twips) { return static_cast<double>(static_cast<float>(twips / 1440.0)); }
// The inch is added before the rounding and taken off after it, so the value is rounded as a
// position on the page: -360 gives 0.75 - 1, or -0.25.
double Indent(double x) { return static_cast<double>(static_cast<float>((x + 1440.0) / 1440.0)) - 1.0; }

// The working copy of a definition: 92 bytes, zero past the record.
struct Definition {
  std::uint8_t bytes[pab::kSize] = {};
  bool extended = false;
  // Reads low byte first. `at` + 1 has to lie inside the 92 bytes, as nothing checks it here.
  std::uint16_t word(std::uint32_t at) const {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
  }
  std::int16_t signedWord(std::uint32_t at) const { return static_cast<std::int16_t>(word(at)); }
  std::uint32_t longWord(std::uint32_t at) const {
    return word(at) | (static_cast<std::uint32_t>(word(at + 2)) << 16);
  }
};

Definition CopyDefinition(const RecordNode* d) {
  Definition def;
  // Takes the shorter of the two lengths, so a long record cannot overrun the copy and a short one
  // leaves zeros behind it.
  if (d->data != nullptr) std::memcpy(def.bytes, d->data, d->length < pab::kSize ? d->length : pab::kSize);
  const std::uint16_t f2 = def.word(pab::kFlags2);
  // The right offset and percent bits are not part of this test. In a record of 72 bytes or less
  // they count only when a left or first-line bit is set as well.
  def.extended = d->length > 72 ||
                 (f2 & (pab::kLeftOffset | pab::kLeftPercent | pab::kFirstOffset | pab::kFirstPercent)) != 0;
  return def;
}

// Holds references to the copy and the place, so both have to outlive it.
struct Style {
  RenderContext* c;
  RenderWork* w;
  const Definition& d;
  const PrescanPlace& place;
  Scratch out;
  bool list() const { return (d.word(pab::kFlags) & pab::kList) != 0; }
  bool anyDefault() const { return (d.word(pab::kFlags2) & (pab::kLeftDefault | pab::kFirstDefault)) != 0; }
  bool has2(std::uint16_t bit) const { return (d.word(pab::kFlags2) & bit) != 0; }
  bool inTableOrLayer() const { return place.tableDepth > 0 || place.layerDepth > 0; }
  bool flag1(std::uint32_t bit) const { return (c->flags1 & bit) != 0; }
  bool flag4(std::uint32_t bit) const { return (c->flags4 & bit) != 0; }
  bool flag5(std::uint32_t bit) const { return (c->flags5 & bit) != 0; }
};

// The cell the margins of the innermost table are measured from.
const RecordNode* Cell(Style& s) {
  const std::uint16_t depth = s.place.tableDepth;
  // Null also for a depth past the slots, which keeps the index below inside the array. Callers
  // have a branch for null.
  if (depth == 0 || depth >= kMaxTableDepthSlots) return nullptr;
  ParagraphState& p = s.w->para;
  if (p.currentCells[depth] != nullptr) return p.currentCells[depth];
  const RecordNode* start = s.c->run.currentRecord;
  // Goes back from the current record and stops at the table's start, so that a cell from before
  // the table is not taken. A cell that is found is kept in its depth's slot and reused.
  for (const RecordNode* r = start != nullptr ? start->previous : nullptr; r != nullptr; r = r->previous) {
    if (r->signature == SigTableBegin || r->signature == SigTableBegin2) break;
    if (IsTableCellSignature(r->signature)) return p.currentCells[depth] = r;
  }
  return nullptr;
}

void PercentLeft(Style& s) {
  const std::int32_t p = s.d.word(pab::kLeftPercentValue);
  const std::int32_t f = s.d.word(pab::kFirstPercentValue);
  const bool relativeOff = s.flag4(rf4::kRelativeIndentsOff);
  // With relative indents off, the block starts at the smaller of the two percents, so a hanging
  // first line sets the edge.
  const std::int32_t q = relativeOff && s.has2(pab::kFirstPercent) && f < p ? f : p;
  if (p == 0) return;
  // A list splits off up to 7 percent as padding for its marker: 10 gives margin 3% and padding
  // 7%, 5 gives 0% and 5%, and 2 gives a bare 2% margin.
  if (s.list() && p < 3) s.out.add("margin-left:2%; ");
  else if (s.list() && q >= 7) s.out.format("margin-left:%d%%; padding-left:7%%; ", q - 7);
  else if (s.list()) s.out.format("margin-left:0%%; padding-left:%d%%; ", q);
  else s.out.format("margin-left:%d%%; ", q);
}

void LeftMargin(Style& s) {
  const std::int32_t l = s.d.word(pab::kLeft);
  const std::int32_t a = s.d.word(pab::kLeftOffsetValue);
  if (s.d.extended && s.has2(pab::kLeftOffset)) {
    if (s.list() || s.anyDefault()) return;
    // In a table or layer the offset is used as it is. On the page the one-inch margin comes off
    // first, so 2160 gives 0.50in.
    if (s.inTableOrLayer()) {
      if (a != 0) s.out.format("margin-left: %4.2fin; ", a / 1440.0);
    } else if (a > 1440) {
      s.out.format("margin-left: %4.2fin; ", Single(a - 1440));
    }
    return;
  }
  if (s.d.extended && s.has2(pab::kLeftPercent)) return PercentLeft(s);
  const RecordNode* cell = s.inTableOrLayer() ? Cell(s) : nullptr;
  const std::int32_t cellLeft = RecordWord(cell, 4);
  if (s.inTableOrLayer() && s.list()) {
    if (cell == nullptr) return;
    // 360 twips are the 0.25in of padding. A list at 2160 in a cell at 1440 has 720 left and gets
    // a margin of 0.25in beside the padding.
    const std::int32_t v = l - cellLeft >= 360 ? l - cellLeft - 360 : l - 360;
    s.out.format("padding-left: 0.25in; margin-left: %4.2fin; ", v / 1440.0);
    return;
  }
  if (s.inTableOrLayer()) {
    if (s.anyDefault()) return;
    if (cell == nullptr) s.out.format("margin-left: %4.2fin; ", Single(l - 1440));
    else if (l > cellLeft) s.out.format("margin-left: %4.2fin; ", Single(l - cellLeft));
    return;
  }
  // A list less than 0.2in past the page margin gets padding for its marker: 1440 gives a margin
  // of 0.75in and 0.25in of padding, together the full inch. One further in falls through to the
  // plain margin.
  if (s.list() && static_cast<float>(l / 1440.0) - 1.0f < 0.2f) {
    s.out.format("padding-left: 0.25in; margin-left: %4.2fin; ", (l - 360) / 1440.0);
    return;
  }
  if (s.anyDefault() || l <= 1440) return;
  s.out.format("margin-left: %4.2fin; ", Single(l - 1440));
}

void RightMargin(Style& s) {
  if (s.has2(pab::kRightDefault)) return;
  const ParagraphState& p = s.w->para;
  const std::int32_t lastRight = p.lastCellRight, lastLeft = p.lastCellLeft;
  if (s.d.extended && s.has2(pab::kRightOffset)) {
    const std::int32_t ro = s.d.word(pab::kRightOffsetValue);
    const std::int32_t a = s.d.word(pab::kLeftOffsetValue);
    if (ro == 0) return;
    // With a cell from 1440 to 7200 and an offset of 5040, the margin is 7200 - 1440 - 5040 = 720
    // twips, or 0.50in.
    if (lastRight > 0 && lastRight >= ro + 1440)
      s.out.format("margin-right: %4.2fin; ", Single(lastRight - lastLeft - ro));
    else if (s.anyDefault() && ro > 1440)
      s.out.format("width: %4.2fin; ", Single(ro - 1440));
    else if (s.has2(pab::kLeftOffset) && ro > a)
      s.out.format("width: %4.2fin; ", Single(ro - a));
    // Returns even when no case applied: an offset definition does not fall back to its absolute
    // right margin.
    return;
  }
  if (s.d.extended && s.has2(pab::kRightPercent)) {
    const std::int32_t rp = s.d.word(pab::kRightPercentValue);
    // The percent is where the right edge lies (100: no margin, as the
    // paragraph writer stores it), so every value from 1 to 99 leaves
    // 100 - RP; taking 1 to 9 as the margin itself made a paragraph ending
    // at 9% of the width nearly full width.
    if (rp == 0 || rp >= 100) return;
    s.out.format("margin-right:%d%%; ", 100 - rp);
    return;
  }
  const std::int32_t r = s.d.word(pab::kRight);
  const std::int32_t width = s.c->run.defaultTableWidth != 0 ? s.c->run.defaultTableWidth : kDefaultTableWidth;
  if (r == 0) return;
  // Inside a cell the margin is the distance to its right edge. Otherwise it is measured from the
  // table width plus 2160: with 8640 the edge is 10800, and a right margin of 9360 gives 1.00in.
  if (lastRight > 0 && lastRight >= r) s.out.format("margin-right: %4.2fin; ", Single(lastRight - r));
  else if (s.anyDefault() && r > 1440) s.out.format("width: %4.2fin; ", Single(r - 1440));
  else if (r <= width + 2160) s.out.format("margin-right: %4.2fin; ", Single(static_cast<double>(width) + 2160.0 - r));
}

void FirstLine(Style& s) {
  const bool relativeOff = s.flag4(rf4::kRelativeIndentsOff);
  const std::int32_t a = s.d.word(pab::kLeftOffsetValue);
  if (s.d.extended && s.has2(pab::kFirstOffset)) {
    const std::int32_t o = s.d.word(pab::kFirstOffsetValue);
    // An equal offset needs no indent, because text-indent counts from the block's left edge.
    if (o == a || (s.has2(pab::kLeftDefault) && o == 1440)) return;
    if (o == 0 && !relativeOff) return;
    s.out.format("text-indent: %4.2fin; ", Indent(relativeOff ? o - 1440 : o - a));
    return;
  }
  if (s.d.extended && s.has2(pab::kFirstPercent)) {
    const std::int32_t f = s.d.word(pab::kFirstPercentValue), p = s.d.word(pab::kLeftPercentValue);
    if (f == p) return;
    s.out.format("text-indent:%d%%; ", relativeOff ? f : f - p);
    return;
  }
  const std::int32_t fl = s.d.word(pab::kFirstLeft), l = s.d.word(pab::kLeft);
  if (fl == l) return;
  // A first line at 1800 with a left margin of 1440 gives 0.25in; one at 1080 gives -0.25in, a
  // hanging indent.
  s.out.format("text-indent: %4.2fin; ", Indent(relativeOff ? fl : fl - l));
}

// Alignment is part of the style of an EPUB page, and of a page whose
// styles are inline: its blocks have no align attribute, which the class
// and attribute modes write themselves.
void AlignAndDirection(Style& s) {
  const bool inlineStyles = !s.flag1(rf1::kStandardFontTags) && (s.c->flags2 & rf2::kStylesInline) != 0;
  if (s.flag5(rf5::kEpubPage) || inlineStyles) {
    switch (s.d.word(pab::kJustify)) {
      case 1: s.out.add("text-align: right;"); break;
      case 3: s.out.add("text-align: center;"); break;
      case 2: s.out.add("text-align: justify;"); break;
      default: break;
    }
  }
  if (s.has2(pab::kRightToLeft)) {
    if (DirectionInStyles(s.c)) s.out.add("direction: rtl;");
    // Set whether or not the direction goes into styles. It is not cleared here, so later
    // left-to-right definitions state their direction too.
    s.w->para.rtlWritten = 1;
  } else if (s.w->para.rtlWritten != 0 && DirectionInStyles(s.c)) {
    s.out.add("direction: ltr;");
  }
}

void SetSpacing(Style& s, const char* top1, const char* top0, const char* topHalf) {
  const std::uint16_t before = s.d.word(pab::kSpaceBefore);
  // 2 is a full em and another nonzero value half an em; 0 is written only with P tags.
  if (before == 2) s.out.add(top1);
  else if (before == 0 && s.flag4(rf4::kUsePTags)) s.out.add(top0);
  else if (before != 0) s.out.add(topHalf);
}

void BeforeAndAfter(Style& s) {
  SetSpacing(s, "margin-top: 1em; ", "margin-top: 0em; ", "margin-top: 0.5em; ");
  const std::uint16_t after = s.d.word(pab::kSpaceAfter);
  if (after == 2) s.out.add("margin-bottom: 1em; ");
  else if (after == 0 && s.flag4(rf4::kUsePTags)) s.out.add("margin-bottom: 0em; ");
  else if (after != 0) s.out.add("margin-bottom: 0.5em; ");
}

void ListSpacing(Style& s) {
  // PageBreakAndSpacing leaves out lists as well, so an Outlook list gets no spacing declarations
  // at all.
  if (!s.list() || s.flag5(rf5::kOutlook)) return;
  // The zeros come first because the later of two equal declarations wins in CSS: the margins
  // BeforeAndAfter adds override them.
  s.out.add("margin-top: 0; margin-bottom: 0; ");
  const std::uint16_t line = s.d.word(pab::kLineSpacing);
  if (line == 0 && s.d.word(pab::kSpaceBefore) == 0 && s.d.word(pab::kSpaceAfter) == 0) return;
  if (line == 2) s.out.add("line-height: 200%; ");
  else if (line != 0) s.out.add("line-height: 150%; ");
  BeforeAndAfter(s);
}

void PageBreakAndSpacing(Style& s) {
  if (s.flag1(rf1::kStandardFontTags)) return;
  // Stands before the list test, so a list paragraph gets its page break too. Its spacing has
  // already been written by ListSpacing.
  if ((s.d.word(pab::kFlags) & pab::kPageBreak) != 0) s.out.add("page-break-before:always; ");
  if (s.list()) return;
  const std::uint16_t line = s.d.word(pab::kLineSpacing);
  if (line == 2) s.out.add("line-height: 2em; ");
  else if (line != 0) s.out.add("line-height: 1.5em; ");
  BeforeAndAfter(s);
}

enum class Kind { kBullet, kChecked, kCircle, kSquare, kUnchecked, kNumbered };

// One classification of a list definition, the same as the list markup's:
// the number flag wins, so a list opened as ol carries a number style.
Kind ListKind(const Definition& d, const char** type) {
  const std::uint16_t f2 = d.word(pab::kFlags2);
  auto all = [&](std::uint16_t bits) { return (f2 & bits) == bits; };
  if ((d.word(pab::kFlags) & pab::kList) == pab::kBullet) {
    // The first bit that matches decides. Circle and unchecked share one type name, so the
    // returned kind is what tells their images apart.
    if (all(0x0800)) return *type = "circle", Kind::kCircle;
    if (all(0x2000)) return *type = "circle", Kind::kUnchecked;
    if (all(0x1000)) return *type = "square", Kind::kSquare;
    if (all(0x0002)) return *type = "disc", Kind::kChecked;
    return *type = "disc", Kind::kBullet;
  }
  // All three bits are tested first, since such a value would also pass the pair tests. 0x0802
  // gives upper-roman and 0x1800 upper-alpha; one bit alone stays decimal.
  if (all(0x0002 | 0x0800 | 0x1000)) *type = "lower-alpha";
  else if (all(0x0002 | 0x0800)) *type = "upper-roman";
  else if (all(0x0002 | 0x1000)) *type = "lower-roman";
  else if (all(0x0800 | 0x1000)) *type = "upper-alpha";
  else *type = "decimal";
  return Kind::kNumbered;
}

const char* CheckImage(Style& s, const char* configured, const char* icon, const char* builtIn) {
  const bool preset = (s.c->flags2 & rf2::kMireldaPreset) != 0;
  // The order matters: this pair of flags goes before Outlook, and Outlook before the built-in
  // images. The configured image may be null, and ListStyle then writes the type alone.
  if (preset && s.flag5(rf5::kXPage)) return icon;
  if (s.flag5(rf5::kOutlook)) return configured;
  if (preset || s.flag5(rf5::kPlimLinksPreset)) return builtIn;
  return configured;
}

void ListStyle(Style& s) {
  if (!s.list()) return;
  const char* type = "disc";
  const Kind kind = ListKind(s.d, &type);
  char* const* g = s.c->bulletGraphics;
  const char* image = nullptr;
  switch (kind) {
    case Kind::kBullet: image = g[0]; break;
    case Kind::kCircle: image = g[1]; break;
    case Kind::kSquare: image = g[2]; break;
    case Kind::kChecked: image = CheckImage(s, g[3], "/icons/vwicn201.gif", kCheckedImage); break;
    case Kind::kUnchecked: image = CheckImage(s, g[3], "/icons/vwicn200.gif", kUncheckedImage); break;
    case Kind::kNumbered: break;
  }
  if (kind == Kind::kNumbered || image == nullptr) {
    // After an image has been written, a list without one has to clear it, or it could show the
    // image inherited from a list around it.
    if (s.w->para.listImageWritten != 0) s.out.format("list-style-type: %s; list-style-image: url(''); ", type);
    else s.out.format("list-style-type: %s; ", type);
    return;
  }
  // The type goes out beside the image as the marker a browser shows if the image does not load.
  s.out.format("list-style-type: %s; list-style-image: url('%s'); ", type, image);
  s.w->para.listImageWritten = 1;
}

void TabStops(Style& s) {
  const std::uint16_t count = s.d.word(pab::kTabCount);
  if (!s.flag1(rf1::kRoundtrip) || count == 0) return;
  // Twenty positions, and two kind bits for each of the first sixteen.
  const std::uint16_t n = count < 20 ? count : 20;
  const std::uint32_t kinds = s.d.longWord(pab::kTabKinds);
  static constexpr char kLetters[] = {'L', 'R', 'D', 'C'};
  s.out.add("--didozevis:");
  for (std::uint16_t i = 0; i < n; ++i) {
    // The kinds are read two bits at a time from the low end: 9 is binary 1001, so the first tab
    // is R and the second D. 32 bits cover sixteen tabs, and the rest are L.
    const char letter = i < 16 ? kLetters[(kinds >> (2 * i)) & 3] : 'L';
    s.out.format("%c%5.3f ", letter, Single(s.d.signedWord(pab::kTabs + 2u * i)));
  }
  s.out.add(";");
}

}  // namespace

// Returns the record where the pre-scan goes on, which is not necessarily the next one: a hidden
// definition can name a later place.
const RecordNode* WritePabStyleText(RenderContext* c, const RecordNode* d, const PrescanPlace& place) {
  RenderWork* w = RunWork(c);
  if (w == nullptr || d == nullptr) return d != nullptr ? d->next : nullptr;
  // A definition followed by a named style whose byte at offset 10 is nonzero gets no text here,
  // and the scan goes on at that style record.
  if ((c->flags5 & rf5::kRestoreCssRefs) != 0 && d->next != nullptr && d->next->signature == SigNamedStyle &&
      d->next->length > 10 && d->next->data[10] != 0)
    return d->next;
  const Definition def = CopyDefinition(d);
  if ((c->flags2 & rf2::kRespectHideWhen) != 0) {
    const HiddenDecision h = DecideHiddenPab(c, d);
    // Leaves before anything is filed, so a hidden definition has no style text and is not noted
    // as a list.
    if (h.hidden) return h.resume != nullptr ? h.resume : d->next;
  }
  if ((def.word(pab::kFlags) & pab::kList) != 0) AddListPabNode(c, d);
  Style s{c, w, def, place, {}};
  LeftMargin(s);
  RightMargin(s);
  FirstLine(s);
  AlignAndDirection(s);
  ListSpacing(s);
  PageBreakAndSpacing(s);
  // ListStyle has to come after the margins and indents: the item writer copies the text from the
  // list type on and relies on nothing before it being needed.
  ListStyle(s);
  TabStops(s);
  std::string& text = s.out.text();
  if ((c->flags2 & rf2::kStylesInline) != 0 && text.size() > 1 && text.back() == ' ') text.pop_back();
  // Every definition keeps its text, however many a page holds.
  w->para.styleTexts.Add(StyleText{RemapPabId(c, RecordWord(d, pab::kId)), InternString(c, text)});
  return d->next;
}

// `id` has to be remapped already, as the texts are filed that way. The result is null without
// render work, and callers also allow for an id that has no text.
const char* FindStyleText(RenderContext* c, std::uint16_t id) {
  RenderWork* w = RunWork(c);
  if (w == nullptr) return nullptr;
  return w->para.styleTexts.Latest(id);
}

}  // namespace vorta
