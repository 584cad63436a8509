/*
 * Turns the current rule record into one hr element, built up in a string and emitted in a single
 * call. Size goes into attributes when standard font tags are in use outside EPUB, and into the
 * style otherwise; colour goes into the style in both cases. Alignment comes from the paragraph
 * definition before the rule, and the colours from a colour record just after it.
 */
#include "render/para/rule.h"

#include <string>

#include "foundation/elements/colors/colors.h"
#include "foundation/elements/properties/record_signatures.h"
#include "render/base/records.h"
#include "render/base/output_text.h"
#include "render/base/pab_tables.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {
namespace {

constexpr std::uint32_t kRuleSize = 16;
// The percent flag concerns the width only; the height is converted to pixels either way.
constexpr std::uint32_t kColourSet = 0x01, kGradient = 0x02, kPercent = 0x04, kNoShadow = 0x08;

std::string Rgb(const std::uint8_t* p) {
  return "rgb(" + std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + ")";
}

// Walks back to the nearest paragraph reference, then further back to the definition with the same
// remapped id. If either is missing, or the justification is another value, no attribute is
// written. For right-to-left paragraphs 0 and 1 swap sides.
const char* RuleAlign(RenderContext* c, const RecordNode* rule) {
  const RecordNode* ref = rule->previous;
  while (ref != nullptr && ref->signature != SigPabReference) ref = ref->previous;
  if (ref == nullptr) return "";
  const std::uint16_t id = RemapPabId(c, RecordWord(ref, 2));
  const RecordNode* d = ref->previous;
  while (d != nullptr && !(d->signature == SigPabDefinition && RemapPabId(c, RecordWord(d, pab::kId)) == id))
    d = d->previous;
  if (d == nullptr) return "";
  const bool rtl = (RecordWord(d, pab::kFlags2) & pab::kRightToLeft) != 0;
  switch (RecordWord(d, pab::kJustify)) {
    case 0: return rtl ? " align='right'" : " align='left'";
    case 1: return rtl ? " align='left'" : " align='right'";
    case 3: return " align='center'";
    default: return "";
  }
}

}  // namespace

Status WriteHorizontalRule(RenderContext* c) {
  const RecordNode* r = c->run.currentRecord;
  if (r == nullptr || r->length < kRuleSize) return 0;
  const std::uint32_t flags = RecordLong(r, 4);
  const std::uint16_t width = RecordWord(r, 8), height = RecordWord(r, 10), index = RecordWord(r, 12);
  const bool epub = (c->flags5 & rf5::kEpubPage) != 0;
  const bool attributes = (c->flags1 & rf1::kStandardFontTags) != 0 && !epub;
  const bool percent = (flags & kPercent) != 0;
  // 1440 units make 96 pixels, and the division truncates: 1440 gives 96, while 100 gives 6.
  const int widthPx = width * 96 / 1440, heightPx = height * 96 / 1440;
  std::string tag = "<hr";
  if (!epub) tag += RuleAlign(c, r);
  if (attributes) {
    tag += percent ? " width=\"" + std::to_string(width) + "%\"" : " width=\"" + std::to_string(widthPx) + "\"";
    tag += " size=\"" + std::to_string(heightPx) + "\"";
  }
  if ((flags & kNoShadow) != 0 && !epub && c->mimeMode == 0) tag += " noshade='noshade'";
  const RecordNode* colour = nullptr;
  if ((flags & kColourSet) != 0) {
    // The colour record is looked for among the next two records only. It needs 13 bytes because
    // the second colour occupies bytes 10 to 12.
    const RecordNode* n = r->next;
    for (int i = 0; i < 2 && n != nullptr && colour == nullptr; ++i, n = n->next)
      if (n->signature == SigColor && n->length >= 13) colour = n;
  }
  const std::uint16_t first = colour != nullptr ? RecordWord(colour, 2) : 0;
  const std::uint8_t* c1 = colour != nullptr ? colour->data + 4 : nullptr;
  const std::uint8_t* c2 = colour != nullptr ? colour->data + 10 : nullptr;
  bool styled = true;
  // Without a second colour (bit 0x10) a gradient rule falls through to the solid branch. The
  // start is transparent white if bit 0x04 is set and rgba is available, the first colour if
  // neither 0x04 nor 0x08 is set, and light grey otherwise; 0x14 without rgba gives grey.
  if ((flags & kGradient) != 0 && colour != nullptr && (first & 0x10) != 0) {
    if ((c->css3Features & render_css3::kRgba) != 0 && (first & 0x04) != 0)
      tag += " style=\"background:linear-gradient(to bottom, rgba(255,255,255,.0), " + Rgb(c2) + ");";
    else if ((first & 0x0C) == 0)
      tag += " style=\"background:linear-gradient(to bottom, " + Rgb(c1) + ", " + Rgb(c2) + ");";
    else
      tag += " style=\"background:linear-gradient(to bottom, rgb(240,240,240), " + Rgb(c2) + ");";
  } else if ((flags & kColourSet) != 0) {
    tag += " style=\"background-color:";
    // A black first colour is used only when the index is 0; with any other index the indexed
    // colour is written instead.
    if (colour != nullptr && (first & 0x01) != 0 && (index == 0 || c1[0] + c1[1] + c1[2] != 0)) {
      tag += Rgb(c1);
    } else {
      char text[kColorTextSize] = {};
      ColorIndexToText(index, text, kColorTextRgb);
      tag += text;
    }
    tag += ";";
  } else if (!attributes) {
    // Opens the style for the size alone, as this rule has no colour to write.
    tag += " style=\"";
  } else {
    styled = false;
  }
  if (!attributes) {
    tag += percent ? "width: " + std::to_string(width) + "%;" : "width: " + std::to_string(widthPx) + "px;";
    tag += "height: " + std::to_string(heightPx) + "px;";
  }
  // Closes the quote only if one of the branches above opened a style.
  if (styled) tag += "\"";
  tag += c->dialect == render_dialect::kXhtml ? " />" : ">";
  Emit(c, tag);
  return 0;
}

}  // namespace vorta
