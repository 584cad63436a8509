// The converter's hr step: a horizontal rule record between two empty text
// runs, with its height, width, shading and colour or gradient.
#include <cstring>

#include "foundation/base/le_bytes.h"
#include "foundation/base/text.h"
#include "foundation/elements/colors/colors.h"
#include "htmlimport/context/import_chain.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/context/style_value.h"
#include "htmlimport/convert/convert_frame.h"
#include "htmlimport/convert/convert_support.h"
#include "htmlimport/convert/table_steps.h"
#include "htmlimport/css/node_queries.h"
#include "htmlimport/styles/css_numbers.h"
#include "platform/text/ascii_case.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {

namespace {

// The last field, a 16-bit word at byte 14, ends the record at 16. Before it come signature at 0,
// length at 2, 32-bit flags at 4, width at 8, height at 10 and colour index at 12.
constexpr std::uint32_t kRuleLength = 16;
constexpr std::uint32_t kPercentFlag = 0x04, kGradientFlag = 0x02, kNoShadeFlag = 0x08;

// A CSS length's whole number times the pixel multiplier, truncated.
std::uint16_t PixelTwips(const ImportHtmlContext* context, const char* value) {
  const float twips = static_cast<float>(LeadingCssInteger(value)) * context->pixelMultiplier;
  // Written as "not greater than" so that a NaN product gives 0 too, as zero and negative lengths
  // do. The cap comes before the cast because converting a float beyond the 16-bit range is
  // undefined: 70000 gives 65535.
  if (!(twips > 0)) return 0;
  return twips >= 65535.0f ? 65535 : static_cast<std::uint16_t>(twips);
}

void EmptyRun(ConvertFrame& f) { SetStepStatus(f.context, AppendImportText("", 0, CurrentTextTemplate(f.op, f.context), nullptr, f.context)); }

// 4. The colour or gradient from the CSS background.
void RuleColours(ConvertFrame& f) {
  ImportHtmlContext* context = f.context;
  const StyleValue background(context, f.node, "background");
  // A gradient wins over background-color, which is not even read then: ReadGradientText fills the
  // frame's table values itself.
  if (background.has() && StrFindNoCase(background.text(), "linear-gradient(") != nullptr) {
    ReadGradientText(background.text(), "#000000", &f.table);
    return;
  }
  const StyleValue colour = ExactNodeStyle(f.node, "background-color", context->ruleStore);
  if (!colour.has()) return;
  // The cut at one less than the buffer leaves room for the terminator, however long the CSS text
  // is.
  const std::size_t n = strnlen(colour.text(), TableStepValues::kColourText - 1);
  std::memcpy(f.table.firstColour, colour.text(), n);
  f.table.firstColour[n] = '\0';
}

// 5 to 8. The rule record.
void MakeRule(ConvertFrame& f, std::uint8_t (&rule)[kRuleLength]) {
  ImportHtmlContext* context = f.context;
  PutU16(rule, 0, SigHorizontalRule);
  PutU16(rule, 2, kRuleLength);
  // 5 holds kPercentFlag (4), so the width of 100 below means 100 percent until a CSS width
  // replaces it.
  std::uint32_t flags = 5;
  PutU16(rule, 8, 100);
  PutU16(rule, 10, 25);
  if (const StyleValue height(context, f.node, "height"); height.has())
    PutU16(rule, 10, PixelTwips(context, height.text()));
  if (const StyleValue width(context, f.node, "width"); width.has()) {
    if (width.percent()) {
      // A percentage is stored as its bare number under the flag already set: "50%" gives 50, with
      // no pixel scaling.
      PutU16(rule, 8, static_cast<std::uint16_t>(LeadingCssInteger(width.text()) & 0xFFFF));
    } else {
      PutU16(rule, 8, PixelTwips(context, width.text()));
      // Without this the width just stored in twips would be read as a percentage.
      flags &= ~kPercentFlag;
    }
  }
  const char* noshade = GetNodeAttributeValue(f.node, "noshade");
  if (noshade != nullptr && AsciiEqualNoCase(noshade, "noshade")) flags |= kNoShadeFlag;
  else flags &= ~kNoShadeFlag;
  PutU32(rule, 4, flags);
  PutU16(rule, 12, 0);
  // Bytes 12 and 14 hold the values of a rule without colours. WriteRule puts the colour indexes
  // over them once the colours are parsed.
  PutU16(rule, 14, 65535);
}

// 10 and 11. The rule alone, or in a group with its colour record.
void WriteRule(ConvertFrame& f, std::uint8_t (&rule)[kRuleLength]) {
  ImportHtmlContext* context = f.context;
  TableStepValues& g = f.table;
  std::uint16_t index = 0, flags = 1;  // each rule's flag word starts afresh
  std::uint32_t rgb = 0;
  // With no colour text, or one ParseColor refuses, the rule goes out alone as MakeRule left it,
  // without a group around it.
  if (g.firstColour[0] == '\0' || ParseColor(g.firstColour, &index, &rgb, &flags) != 0) {
    SetStepStatus(context, AppendImportRecord(rule, SigHorizontalRule, kRuleLength, context));
    return;
  }
  PutU16(rule, 12, index);
  AppendImportBegin(SigHorizontalRule, kGroupVersion, context);
  std::uint8_t colour[kColourRecordLength];
  std::uint16_t secondIndex = 65535;
  // The colour record follows the rule in the chain but is built first: secondIndex comes out of
  // this call and must be in the rule's bytes before the rule is appended.
  MakeColourRecord(static_cast<std::uint8_t>(SigColor), flags, rgb, g.direction != 0 ? g.secondColour : nullptr,
                   colour, &secondIndex);
  if (g.direction != 0) {
    // Added to the flags already there, so the percent and noshade bits survive.
    PutU32(rule, 4, GetU32(rule, 4) | kGradientFlag);
    PutU16(rule, 14, secondIndex);
  }
  SetStepStatus(context, AppendImportRecord(rule, SigHorizontalRule, kRuleLength, context));
  SetStepStatus(context, AppendImportRecord(colour, SigColor, kColourRecordLength, context));
  // Closes the group opened above, with the same signature and version. The path without a colour
  // opens none and so ends none.
  AppendImportEnd(SigHorizontalRule, kGroupVersion, context);
}

}  // namespace

// The gradient values live in the frame, which other steps share: clearing them first keeps an
// earlier element's colour out of this rule, and clearing them last keeps this rule's colour out
// of what follows. RuleColours must run before WriteRule, which reads them.
StepEnd ConvertHorizontalRule(ConvertFrame& f) {
  ClearGradient(&f.table);
  const char* cls = GetNodeAttributeValue(f.node, "class");
  // The first nine characters are compared, case included, so any class that begins this way
  // matches. Such a rule leaves no record and no empty runs.
  if (cls != nullptr && std::strncmp(cls, "RTSection", 9) == 0) return StepEnd::kTail;
  EmptyRun(f);
  RuleColours(f);
  std::uint8_t rule[kRuleLength] = {};
  MakeRule(f, rule);
  WriteRule(f, rule);
  EmptyRun(f);
  ClearGradient(&f.table);
  return StepEnd::kTail;
}

}  // namespace vorta
