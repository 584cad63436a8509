/*
 * Turns an element's border attribute and CSS properties into option entries appended to one
 * string. CalcBorderSetFromHTML starts from an empty string and adds outer margins, shadow, side
 * thicknesses, colour and style, in that order. The string also serves as state: later steps
 * search it for entries already written, so entry names and order matter. CalcCellBordersFromHTML
 * keeps what the string holds and searches down through the elements until a cell colour and a
 * cell style are both there.
 */
#include "htmlimport/styles/border_options.h"

#include <cstring>
#include <string_view>

#include "foundation/base/logging.h"
#include "foundation/base/text.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/context/node_style.h"
#include "htmlimport/context/style_value.h"
#include "htmlimport/css/node_queries.h"
#include "htmlimport/styles/css_numbers.h"
#include "htmlimport/styles/css_units.h"
#include "htmlimport/styles/option_text.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/tree/html_node.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

constexpr std::size_t kBorderTextSize = 15;
// Bottom and right widths that both have this leading number are taken as a drop shadow instead of
// a border.
constexpr std::int64_t kShadowWidth = 12;
constexpr std::uint16_t kBorderTraceLevel = 2;

void BorderTrace(const char* step) {
  if (DebugLevel > kBorderTraceLevel) LogMessage(0, "CalcBorderSetFromHTML: %s", step);
}

using Lookup = StyleValue;

bool TextContains(const std::string& text, std::string_view word) { return text.find(word) != std::string::npos; }

// Inches of a margin or padding value: its number when it holds "%".
double ValueInches(const ImportHtmlContext* context, const char* value) {
  return std::strchr(value, '%') != nullptr ? LeadingCssNumber(value) : CssLengthToInches(context, value, 0);
}

long long Pixels(const ImportHtmlContext* context, double inches) {
  // The multiplier counts twips per pixel; zero or less gives 0 and avoids the division. One inch
  // at 15 twips per pixel is 1440 / 15 = 96. Fractions are cut off.
  if (context->pixelMultiplier <= 0) return 0;
  return static_cast<long long>(inches * css_units::kTwipsPerInch / context->pixelMultiplier);
}

std::string BorderAttributeText(const HtmlNode* element) {
  const HtmlAttrValue* a = FindNodeAttributeNoCase(element, "border");
  // No attribute means no border, and an attribute without a value means a width of 1. The result
  // is never empty, so AppendSide can read its first character.
  if (a == nullptr) return "0";
  if (a->value == nullptr || a->value[0] == '\0') return "1";
  return std::string(std::string_view(a->value).substr(0, kBorderTextSize));
}

// The CSS properties of one side and the option entry its thickness goes to. The bottom side
// stands apart because its width is read first for the shadow test.
struct Side {
  const char* width;
  const char* style;
  const char* entry;
};
constexpr Side kBottom{"border-bottom-width", "border-bottom-style", "BorderThicknessBottom"};
constexpr Side kOtherSides[] = {{"border-top-width", "border-top-style", "BorderThicknessTop"},
                                {"border-left-width", "border-left-style", "BorderThicknessLeft"},
                                {"border-right-width", "border-right-style", "BorderThicknessRight"}};

void AppendStyle(std::string* text, const char* style) {
  // The option has no separate "hidden", so it is written as "none"; other style words pass
  // unchanged.
  AppendOptionEntry(text, "BorderStyle", AsciiEqualNoCase(style, "hidden") ? "none" : style);
}

// What the helpers share during one CalcBorderSetFromHTML call. attributeText is the thickness for
// sides without a CSS width. styleWritten is set once a side has written BorderStyle, which keeps
// the other sides and FinishStyle from writing a second one.
struct BorderRun {
  ImportHtmlContext* context;
  HtmlNode* element;
  std::string* text;
  std::uint32_t mode;
  bool climb;
  std::string attributeText;
  bool styleWritten = false;
};

void AppendSide(BorderRun& run, const Side& side, const Lookup& width) {
  // A side without a CSS width takes the border attribute's text and writes no style, leaving that
  // to a later side or to FinishStyle.
  if (!width.has()) {
    if (!(run.mode == border_mode::kDrawnSides && run.attributeText[0] == '0'))
      AppendOptionEntry(run.text, side.entry, run.attributeText);
    return;
  }
  if (run.mode == border_mode::kDrawnSides && width.text()[0] == '0') return;
  // A width that is present but empty counts as 1.
  AppendOptionEntry(run.text, side.entry, width.text()[0] != '\0' ? width.text() : "1");
  if (run.styleWritten) return;
  // The first side with a CSS width sets the style for the whole border. The bottom comes first,
  // so border-bottom-style wins over the others when the bottom has a width.
  const Lookup style(run.context, run.element, side.style, nullptr, run.climb ? 1u : 0u);
  if (style.has()) AppendStyle(run.text, style.text());
  else run.text->append(" BorderStyle='SOLID'");
  run.styleWritten = true;
}

void AppendOuterMargins(BorderRun& run, const char* first, const char* attribute, const char* second,
                        const char* firstEntry, const char* secondEntry) {
  const Lookup value(run.context, run.element, first, attribute, 0);
  if (value.has() && value.text()[0] != '\0') {
    const long long pixels = Pixels(run.context, ValueInches(run.context, value.text()));
    if (ValueInches(run.context, value.text()) > 0) AppendNumberEntry(run.text, firstEntry, pixels, "");
    // An HTML attribute covers both sides, so the second property is not read: hspace fills
    // OuterLeft and OuterRight with the same number. A margin-left fills only OuterLeft, and
    // margin-right is then looked up by itself.
    if (value.fromAttribute()) {
      if (ValueInches(run.context, value.text()) > 0) AppendNumberEntry(run.text, secondEntry, pixels, "");
      return;
    }
  }
  const Lookup other(run.context, run.element, second, nullptr, 0);
  if (!other.has() || other.text()[0] == '\0') return;
  const double inches = ValueInches(run.context, other.text());
  if (inches > 0) AppendNumberEntry(run.text, secondEntry, Pixels(run.context, inches), "");
}

// Any other element, such as a td, ends the climb in AppendPadding.
bool IsBlockAncestor(const HtmlNode* n) {
  return ElementNamed(n, "div") || ElementNamed(n, "p") || ElementNamed(n, "center") || ElementNamed(n, "blockquote");
}

// The side's padding, on the element or the nearest enclosing block with
// one (the climb ends after the first block with a margin on that side).
void AppendPadding(BorderRun& run, const char* padding, const char* margin, const char* entry) {
  auto append = [&](const Lookup& value) {
    if (value.text()[0] == '\0') return;
    const double inches = ValueInches(run.context, value.text());
    if (inches > 0) AppendNumberEntry(run.text, entry, Pixels(run.context, inches), "");
  };
  // The element's own padding ends the search even when it is empty or zero, so an enclosing block
  // cannot override it.
  if (const Lookup own(run.context, run.element, padding, nullptr, 0); own.has()) {
    append(own);
    return;
  }
  for (HtmlNode* n = run.element->parent; IsBlockAncestor(n); n = n->parent) {
    const Lookup marginValue(run.context, n, margin);
    // Padding is tested before the margin, so a block that has both still supplies its padding.
    if (const Lookup value(run.context, n, padding); value.has()) {
      append(value);
      return;
    }
    if (marginValue.has()) return;
  }
}

void FinishStyle(BorderRun& run, bool shadowed) {
  // A shadow stands in for the border, so the style is "none" and no padding is read.
  if (shadowed) {
    run.text->append(" BorderStyle='none'");
    return;
  }
  const char* styles[] = {"border-style", "border-top-style", "border-left-style"};
  bool written = false;
  for (const char* name : styles) {
    const Lookup style(run.context, run.element, name, nullptr, run.climb ? 1u : 0u);
    if (!style.has()) continue;
    AppendStyle(run.text, style.text());
    written = true;
    break;
  }
  // Relies on the sides having been appended already: a thickness without any style becomes a
  // solid border.
  if (!written && TextContains(*run.text, "BorderThickness")) run.text->append(" BorderStyle='SOLID'");
  // Padding is added only for a border with a style other than none. The search ignores case and
  // covers the whole text.
  if (TextContains(*run.text, "BorderStyle") && StrFindNoCase(run.text->c_str(), "NONE") == nullptr) {
    AppendPadding(run, "padding-left", "margin-left", "PaddingLeft");
    AppendPadding(run, "padding-right", "margin-right", "PaddingRight");
    AppendPadding(run, "padding-top", "margin-top", "PaddingTop");
    AppendPadding(run, "padding-bottom", "margin-bottom", "PaddingBottom");
  }
  BorderTrace("Step 7");
}

// One colour out of a border colour value.
std::string_view OneColour(std::string_view v) {
  auto cutAtBlank = [](std::string_view s) { return s.substr(0, s.find(' ')); };
  auto cutAfterParen = [](std::string_view s) {
    const std::size_t close = s.find(')');
    return close == std::string_view::npos ? s : s.substr(0, close + 1);
  };
  // A value may list several colours or mix in other words. "#ff0000 #00ff00" gives "#ff0000",
  // "rgb(1, 2, 3) red" gives "rgb(1, 2, 3)", and "1px #ccc solid" gives "#ccc". An rgb form keeps
  // its inner blanks because it is cut at the parenthesis. A named colour comes back whole.
  if (!v.empty() && v[0] == '#') return cutAtBlank(v);
  if (v.substr(0, 3) == "rgb") return cutAfterParen(v);
  if (const std::size_t rgb = v.find("rgb"); rgb != std::string_view::npos) return cutAfterParen(v.substr(rgb));
  if (const std::size_t hash = v.find('#'); hash != std::string_view::npos) return cutAtBlank(v.substr(hash));
  return v;
}

struct StyleWord {
  const char* word;
  const char* style;
};
// The order of this table decides, not the order of words in the value: "none solid" gives "solid"
// because that row is tried first. A word not listed here, such as "double", leaves the choice to
// CellStyleByWidth.
constexpr StyleWord kCellStyles[] = {{"solid", "solid"},   {"dashed", "solid"},   {"dotted", "solid"},
                                     {"groove", "emboss"}, {"emboss", "emboss"},  {"inset", "emboss"},
                                     {"ridge", "extrude"}, {"extrude", "extrude"}, {"outset", "extrude"},
                                     {"none", "none"},     {"hidden", "none"}};

void AppendCellColour(ImportHtmlContext* context, HtmlNode* element, std::string* text) {
  const char* names[] = {"border-color", "border-top-color", "border-left-color", "border-bottom-color",
                         "border-right-color"};
  for (const char* name : names) {
    const Lookup value(context, element, name);
    // An empty value or a plain "none" passes the search on to the next property. Any other value
    // ends it, even one like "none none" that yields no entry.
    if (!value.has() || value.text()[0] == '\0' || AsciiEqualNoCase(value.text(), "none")) continue;
    const std::string colour(OneColour(value.text()));
    if (!colour.empty() && StrFindNoCase(colour.c_str(), "none") == nullptr)
      AppendOptionEntry(text, "CellBorderColor", colour);
    return;
  }
}

const char* CellStyleByWidth(ImportHtmlContext* context, HtmlNode* element) {
  for (const char* name : {"border-width", "border-top-width", "border-left-width"}) {
    const Lookup width(context, element, name);
    // The first width present decides. Fractions are cut off before the test, so "0.5px" becomes 0
    // and gives "none", while "1px" gives "solid".
    if (width.has()) return LeadingCssInteger(width.text()) < 1 ? "none" : "solid";
  }
  return "solid";
}

void AppendCellStyle(ImportHtmlContext* context, HtmlNode* element, std::string* text) {
  const char* style = nullptr;
  for (const char* name : {"border-style", "border-top-style", "border-left-style"}) {
    const Lookup value(context, element, name);
    if (!value.has() || value.text()[0] == '\0') continue;
    for (const StyleWord& w : kCellStyles)
      if (StrFindNoCase(value.text(), w.word) != nullptr) {
        style = w.style;
        break;
      }
    // The first property with a value is final, even when none of its words is in the table.
    break;
  }
  // Some style is written in every case, so after one table, row or cell has been visited only the
  // colour can still be missing.
  AppendOptionEntry(text, "CellBorderStyle", style != nullptr ? style : CellStyleByWidth(context, element));
}

bool HasBoth(const std::string& text) {
  return TextContains(text, "CellBorderColor=") && TextContains(text, "CellBorderStyle=");
}

bool AnyChild(ImportHtmlContext* context, HtmlNode* element, std::string* text) {
  // The children add to the same text, so a later child can supply the entry an earlier one
  // lacked. This and CalcCellBordersFromHTML call each other down the tree.
  for (HtmlNode* child = element->content; child != nullptr; child = child->next)
    if (CalcCellBordersFromHTML(context, child, text)) return true;
  return false;
}

}  // namespace

void CalcBorderSetFromHTML(ImportHtmlContext* context, HtmlNode* element, std::string* text, std::uint32_t mode) {
  if (text == nullptr) return;
  text->clear();
  if (context == nullptr || element == nullptr) return;
  BorderTrace("Step 1");
  const bool image = ElementNamed(element, "img");
  // Images look up their border properties with climb 0, other elements with 1.
  BorderRun run{context, element, text, mode, !image, BorderAttributeText(element)};
  if (image) {
    AppendOuterMargins(run, "margin-left", "hspace", "margin-right", "OuterLeft", "OuterRight");
    AppendOuterMargins(run, "margin-top", "vspace", "margin-bottom", "OuterTop", "OuterBottom");
  }
  if (const Lookup shadow(context, element, "box-shadow"); shadow.has()) text->append(" BorderEffects='DROP_SHADOW'");
  bool shadowed = false;
  {
    const Lookup bottom(context, element, kBottom.width, nullptr, run.climb ? 1u : 0u);
    // Both widths must match: 12px at the bottom and on the right is a shadow, while 12px and 3px
    // is an ordinary border. A shadow gets no thickness or colour entries.
    if (bottom.has() && LeadingCssInteger(bottom.text()) == kShadowWidth) {
      const Lookup right(context, element, "border-right-width", nullptr, run.climb ? 1u : 0u);
      shadowed = right.has() && LeadingCssInteger(right.text()) == kShadowWidth;
    }
    if (shadowed) text->append(" BorderEffects='DROP_SHADOW'");
    else AppendSide(run, kBottom, bottom);
  }
  if (!shadowed) {
    for (const Side& side : kOtherSides) {
      const Lookup width(context, element, side.width, nullptr, run.climb ? 1u : 0u);
      AppendSide(run, side, width);
    }
    const Lookup colours[] = {{context, element, "border-color", nullptr, run.climb ? 1u : 0u},
                              {context, element, "border-top-color", nullptr, 1},
                              {context, element, "border-left-color", nullptr, 1}};
    // The first colour present wins, so border-color goes before the side colours.
    for (const Lookup& colour : colours)
      if (colour.has()) {
        AppendOptionEntry(text, "BorderColor", colour.text());
        break;
      }
    BorderTrace("Step 6");
  }
  // A shadowed border always gets here with styleWritten false, because no side was appended for
  // it.
  if (!run.styleWritten) FinishStyle(run, shadowed);
}

bool CalcCellBordersFromHTML(ImportHtmlContext* context, HtmlNode* element, std::string* text) {
  if (context == nullptr || element == nullptr || text == nullptr) return false;
  const bool row = ElementNamed(element, "tr");
  if (!ElementNamed(element, "td") && !ElementNamed(element, "th") && !row && !ElementNamed(element, "table"))
    return AnyChild(context, element, text);
  // Entries already in the text are kept, so the outermost source wins.
  if (StrFindNoCase(text->c_str(), "CellBorderColor=") == nullptr) AppendCellColour(context, element, text);
  if (!TextContains(*text, "CellBorderStyle=")) AppendCellStyle(context, element, text);
  if (HasBoth(*text)) return true;
  // Only a row looks further into its cells. For a tr without a colour whose first td has a red
  // border, the style comes from the tr and the colour from the td.
  return row && AnyChild(context, element, text);
}

}  // namespace vorta
