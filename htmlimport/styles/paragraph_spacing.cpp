#include "htmlimport/styles/paragraph_spacing.h"

#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "foundation/base/text.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/context/node_style.h"
#include "htmlimport/context/style_value.h"
#include "htmlimport/css/css_rules.h"
#include "htmlimport/css/node_queries.h"
#include "htmlimport/styles/css_numbers.h"
#include "htmlimport/styles/css_units.h"
#include "htmlimport/styles/option_text.h"
#include "htmlparse/clean/style_props.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/tree/html_node.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

constexpr double kPercentInches = 0.075;  // a percentage of 7.5 inches
constexpr double kBaseMargin = 1.0;        // the paragraph's own inch of left margin

// " <name>='<inches>in'" with two decimals.
void AppendInchesEntry(std::string* out, std::string_view name, double inches) {
  char number[64];
  std::snprintf(number, sizeof number, "%3.2f", inches);
  AppendOptionEntry(out, name, std::string(number) + "in");
}

// A CSS value of the element, alone or climbing.
class Style : public StyleValue {
 public:
  Style(ImportHtmlContext* context, HtmlNode* node, const char* property, std::uint32_t climb)
      : StyleValue(context, node, property, nullptr, climb) {}
};

double Inches(const ImportHtmlContext* context, const char* value) {
  return std::strchr(value, '%') != nullptr ? LeadingCssNumber(value) * kPercentInches
                                            : CssLengthToInches(context, value, 0);
}

bool IsSpacingCell(const HtmlNode* n) { return ElementNamed(n, "td") || ElementNamed(n, "th"); }

using Space = ParagraphSpacing::Space;

// A margin's or a line height's keywords or length as a spacing step; the
// length, when read, into *length.
Space SpacingOf(const ImportHtmlContext* context, const char* value, bool lineHeight, double* length = nullptr) {
  const std::string_view word(value);
  if (AsciiEqualNoCase(word, "1.5em")) return Space::Double;
  if (AsciiEqualNoCase(word, "0.5em")) return Space::OneAndHalf;
  const double inches = CssLengthToInches(context, value, 0);
  if (length != nullptr) *length = inches;
  if (lineHeight) return inches >= 0.5 ? Space::Double : inches >= 0.25 ? Space::OneAndHalf : Space::None;
  return inches >= 0.25 ? Space::Double : inches > 0.1 ? Space::OneAndHalf : Space::None;
}

// " Below=DOUBLE", " Below='1.5'" or, for a plain paragraph's spacing
// above, " Above='double'".
void AppendSpace(std::string* out, const char* name, Space value) {
  if (value == Space::None) return;
  out->append(" ").append(name);
  out->append(value == Space::OneAndHalf ? "='1.5'" : value == Space::Double ? "=DOUBLE" : "='double'");
}

bool MsoNormal(const HtmlNode* node) {
  const char* cls = GetNodeAttributeValue(node, "class");
  return cls != nullptr && AsciiEqualNoCase(cls, "MsoNormal");
}

// The element's alignment as the page gives it.
std::string Alignment(ImportHtmlContext* context, HtmlNode* node) {
  if (const char* align = GetNodeAttributeValue(node, "align")) return align;
  std::uint32_t owned = 0;
  if (const char* value = GetNodeStyleProperty(node, "text-align", &owned, context->ruleStore)) {
    std::string text(value);
    if (owned != 0) CleanerFree(const_cast<char*>(value));
    return text;
  }
  return ElementNamed(node, "center") ? "center" : "left";
}

struct Margins {
  double total = 0;  // the left margin of the paragraph
  double own = 0;    // its offset
};

void FirstLine(ImportHtmlContext* context, HtmlNode* node, const Margins& m, double totalMargin,
               ParagraphSpacing* out) {
  const Style indent(context, node, "text-indent", 1);
  if (indent.percent()) {
    out->firstLine = ParagraphSpacing::FirstLine::Percent;
    out->firstLeftMarginPercent = static_cast<long long>(LeadingCssNumber(indent.text()) + totalMargin);
    return;
  }
  double extra = 0;
  if (indent.has()) {
    extra = CssLengthToInches(context, indent.text(), 0);
    if (context->tableLevel == 0 && extra >= kBaseMargin) extra -= kBaseMargin;
  }
  out->firstLine = ParagraphSpacing::FirstLine::Offset;
  out->leftMarginFirst = m.total + extra;
  out->firstLeftMarginOffset = m.own + extra;
}

void RightMargin(ImportHtmlContext* context, HtmlNode* node, double totalMargin, ParagraphSpacing* out) {
  using Right = ParagraphSpacing::Right;
  const Style right(context, node, "margin-right", 1);
  if (!right.has()) {
    const Style width(context, node, "width", 0);
    const double inches = width.has() ? CssLengthToInches(context, width.text(), 0) : 0;
    if (inches > 0) {
      out->right = Right::Offset;
      out->rightMarginOffset = static_cast<float>(inches + totalMargin);
    } else {
      out->right = Right::PercentSign;
      out->rightMarginPercent = 100;
    }
    return;
  }
  if (right.percent()) {
    const long long percent = static_cast<long long>(LeadingCssNumber(right.text()));
    if (percent > 0) {
      out->right = Right::Percent;
      out->rightMarginPercent = 100 - percent;
    }
    return;
  }
  const double length = CssLengthToInches(context, right.text(), 0);
  if (length > totalMargin + 0.01) {
    out->right = Right::Offset;
    out->rightMarginOffset = length + kBaseMargin;
  }
}

struct ListWord {
  const char* text;
  bool ignoreCase;
  const char* word;
};
constexpr const char* kSpacingCheckedImage =
    "data:image/gif;base64,R0lGODlhBwAHAKUPAAAAAIAAAACAAICAAAAAgIAAgACAgICAgMDAwP8AAAD/AP//AAAA//8A/wD///"
    "///wAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
    "AAAP///////////////////////////////////////////////////////////////////////////////////////////yH5BA"
    "EAAD8ALAAAAAAHAAcAAAYSQJRwKPwZjcXhL8lcNo9OojAIADs=";
constexpr const char* kSpacingUncheckedImage =
    "data:image/gif;base64,R0lGODlhBwAHAIABAAAAAP///yH5BAEKAAEALAAAAAAHAAcAAAIMhG+hmhu9IAPuoVMAADs=";
constexpr ListWord kListWords[] = {
    {"vwicn201", false, " +CHECKED_LIST"},     {kSpacingCheckedImage, false, " +CHECKED_LIST"},
    {"vwicn200", false, " +UNCHECKED_LIST"},   {kSpacingUncheckedImage, false, " +UNCHECKED_LIST"},
    {"_a_checked", true, " +CHECKED_LIST"},    {"_a_unchecked", true, " +UNCHECKED_LIST"},
    {"disc", true, " +BULLET"},                {"circle", true, " +CIRCLE_LIST"},
    {"square", true, " +SQUARE_LIST"},         {"decimal", true, " +NUMBERED_LIST"},
    {"upper-roman", true, " +UPPER_ROMAN_LIST"}, {"lower-roman", true, " +LOWER_ROMAN_LIST"},
    {"upper-latin", true, " +UPPER_ALPHA_LIST"}, {"upper-alpha", true, " +UPPER_ALPHA_LIST"},
    {"lower-latin", true, " +LOWER_ALPHA_LIST"}, {"lower-alpha", true, " +LOWER_ALPHA_LIST"},
};

void AppendListWord(const char* value, std::string* out) {
  for (const ListWord& w : kListWords) {
    const bool found = w.ignoreCase ? StrFindNoCase(value, w.text) != nullptr : std::strstr(value, w.text) != nullptr;
    if (!found) continue;
    out->append(w.word);
    return;
  }
}

// One declaration of a rule; `length` is the running L.
void AppendRuleProperty(ImportHtmlContext* context, const StyleProp& p, double* length, std::string* out) {
  const std::string_view name(p.name);
  const char* value = p.value;
  if (name == "margin-bottom") {
    AppendSpace(out, "Below", SpacingOf(context, value, false, length));
  } else if (name == "margin-top") {
    AppendSpace(out, "Above", SpacingOf(context, value, false, length));
  } else if (name == "line-height") {
    AppendSpace(out, "InterLine", SpacingOf(context, value, true, length));
  } else if (name == "text-align") {
    AppendOptionEntry(out, "Justify", value);
  } else if (name == "margin-left") {
    *length = Inches(context, value) + kBaseMargin;
    AppendInchesEntry(out, "LeftMargin", *length);
    AppendInchesEntry(out, "LeftMarginOffset", *length);
  } else if (name == "text-indent") {
    if (std::strchr(value, '%') != nullptr) {
      AppendNumberEntry(out, "FirstLeftMarginPercent", static_cast<long long>(*length + LeadingCssNumber(value)),
                        "%");
    } else {
      const double indent = CssLengthToInches(context, value, 0);
      AppendInchesEntry(out, "LeftMarginFirst", indent);
      AppendInchesEntry(out, "FirstLeftMarginOffset", indent);
    }
  } else if (name == "margin-right") {
    if (std::strchr(value, '%') != nullptr) {
      const long long percent = LeadingCssInteger(value);
      if (percent >= 1) AppendNumberEntry(out, "RightMarginPercent", 100 - percent, "");
    } else if (const double right = CssLengthToInches(context, value, 0); right > *length + 0.01) {
      AppendInchesEntry(out, "RightMarginOffset", right + kBaseMargin);
    }
  } else if (name == "list-style-type" || name == "list-style" || name == "list-style-image") {
    AppendListWord(value, out);
  }
}

// A length property of an element and of each element that encloses it,
// each looked up once however many sums read it.
class StyleClimb {
 public:
  StyleClimb(ImportHtmlContext* context, HtmlNode* node, const char* property)
      : context_(context), next_(node), property_(property) {}

  // The property added up from the element `at` steps up: level 0 the
  // element alone (else the nearest enclosing one that has it, none past a
  // cell), 1 the enclosing ones only, 2 and over both; with `stopAtCells`
  // the sum ends at a cell.
  double Inches(std::size_t at, std::uint16_t level, std::uint32_t stopAtCells) {
    const Step* step = StepAt(at);
    if (step == nullptr) return 0;
    if (step->has) {
      if (level == 0) return step->inches;
      if (level == 1) return Inches(at + 1, 2, stopAtCells);
      return step->inches + Inches(at + 1, static_cast<std::uint16_t>(level + 1), stopAtCells);
    }
    if (step->cell) {
      if (level == 0 || stopAtCells != 0) return 0;
      return static_cast<float>(Inches(at + 1, static_cast<std::uint16_t>(level + 1), stopAtCells));
    }
    return static_cast<float>(Inches(at + 1, level, stopAtCells));
  }

 private:
  struct Step {
    bool has = false;
    bool cell = false;
    double inches = 0;
  };

  const Step* StepAt(std::size_t at) {
    while (steps_.size() <= at) {
      if (next_ == nullptr) return nullptr;
      const Style own(context_, next_, property_, 0);
      Step step;
      step.has = own.has();
      if (step.has) step.inches = vorta::Inches(context_, own.text());
      else step.cell = IsSpacingCell(next_);
      steps_.push_back(step);
      next_ = next_->parent;
    }
    return &steps_[at];
  }

  ImportHtmlContext* context_;
  HtmlNode* next_;
  const char* property_;
  std::vector<Step> steps_;
};

}  // namespace

double InheritedStyleInches(ImportHtmlContext* context, HtmlNode* node, const char* property, std::uint16_t level,
                            std::uint32_t stopAtCells) {
  if (context == nullptr || node == nullptr) return 0;
  StyleClimb climb(context, node, property);
  return climb.Inches(0, level, stopAtCells);
}

ParagraphSpacing ParagraphSpacingFromHTML(ImportHtmlContext* context, HtmlNode* node) {
  ParagraphSpacing out;
  if (const Style below(context, node, "margin-bottom", 0); below.has())
    out.below = SpacingOf(context, below.text(), false);
  if (const Style above(context, node, "margin-top", 0); above.has()) {
    out.above = SpacingOf(context, above.text(), false);
  } else if (ElementNamed(node, "p") && node->parent != nullptr && !IsSpacingCell(node->parent) && !MsoNormal(node)) {
    out.above = ParagraphSpacing::Space::DoubleWord;
  }
  if (const Style line(context, node, "line-height", 0); line.has() && !line.is("normal"))
    out.interLine = SpacingOf(context, line.text(), true);
  out.justify = Alignment(context, node);
  out.rightToLeft = context->rightToLeft != 0;
  StyleClimb margins(context, node, "margin-left");
  StyleClimb paddings(context, node, "padding-left");
  Margins margin{margins.Inches(0, 2, 0) + kBaseMargin, margins.Inches(0, 0, 0)};
  const Margins padding{paddings.Inches(0, 2, 0), paddings.Inches(0, 0, 0)};
  if (context->tableLevel == 0) margin.own += kBaseMargin;
  if (ElementNamed(node, "blockquote") && margin.total == kBaseMargin) {
    margin.total += 0.25;
    margin.own += 0.25;
  }
  const Margins left{padding.total + margin.total, padding.own + margin.own};
  out.leftMargin = left.total;
  out.leftMarginOffset = left.own;
  FirstLine(context, node, left, margin.total, &out);
  RightMargin(context, node, margin.total, &out);
  return out;
}

void CalcParagraphSpacingFromHTML(const ParagraphSpacing& spacing, std::string* out) {
  out->assign("-LIST_TYPE");
  AppendSpace(out, "Below", spacing.below);
  AppendSpace(out, "Above", spacing.above);
  AppendSpace(out, "InterLine", spacing.interLine);
  AppendOptionEntry(out, "Justify", spacing.justify);
  out->append(spacing.rightToLeft ? " +RTL" : " -RTL");
  AppendInchesEntry(out, "LeftMargin", spacing.leftMargin);
  AppendInchesEntry(out, "LeftMarginOffset", spacing.leftMarginOffset);
  if (spacing.firstLine == ParagraphSpacing::FirstLine::Percent) {
    AppendNumberEntry(out, "FirstLeftMarginPercent", spacing.firstLeftMarginPercent, "%");
  } else {
    AppendInchesEntry(out, "LeftMarginFirst", spacing.leftMarginFirst);
    AppendInchesEntry(out, "FirstLeftMarginOffset", spacing.firstLeftMarginOffset);
  }
  switch (spacing.right) {
    case ParagraphSpacing::Right::None: break;
    case ParagraphSpacing::Right::Offset: AppendInchesEntry(out, "RightMarginOffset", spacing.rightMarginOffset); break;
    case ParagraphSpacing::Right::Percent:
      AppendNumberEntry(out, "RightMarginPercent", spacing.rightMarginPercent, "");
      break;
    case ParagraphSpacing::Right::PercentSign:
      AppendNumberEntry(out, "RightMarginPercent", spacing.rightMarginPercent, "%");
      break;
  }
}

void CalcParagraphSpacingFromHTML(ImportHtmlContext* context, HtmlNode* node, std::string* out) {
  if (out == nullptr) return;
  if (context == nullptr || node == nullptr) {
    out->assign("-LIST_TYPE");
    return;
  }
  CalcParagraphSpacingFromHTML(ParagraphSpacingFromHTML(context, node), out);
}

void CalcParagraphOptionsFromCssRule(ImportHtmlContext* context, CssRule* rule, std::string* out) {
  if (out == nullptr) return;
  out->clear();
  if (context == nullptr || rule == nullptr) return;
  if (rule->selector != nullptr && !rule->selector->name.empty()) {
    if (AsciiEqualNoCase(rule->selector->name, "ol")) out->append(" +NUMBERED_LIST");
    else if (AsciiEqualNoCase(rule->selector->name, "ul")) out->append(" +BULLET");
  }
  if (rule->properties == nullptr && !rule->declarations.empty())
    rule->properties = ParseStyleProperties(nullptr, std::string(rule->declarations.view()).c_str());
  double length = 0;
  for (const StyleProp* p = rule->properties; p != nullptr; p = p->next)
    if (p->name != nullptr && p->value != nullptr) AppendRuleProperty(context, *p, &length, out);
}

}  // namespace vorta
