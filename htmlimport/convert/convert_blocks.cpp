// Paragraph blocks (div, p, pre, blockquote, center): whether an element
// opens a paragraph, its definition from the element's CSS, and the
// follow-on paragraph at its end.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "foundation/base/le_bytes.h"
#include "foundation/base/logging.h"
#include "foundation/base/session.h"
#include "foundation/elements/fonts/fontspec.h"
#include "foundation/elements/properties/option_readers.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/context/paragraph_option_reads.h"
#include "htmlimport/context/style_value.h"
#include "htmlimport/convert/convert_frame.h"
#include "htmlimport/convert/convert_support.h"
#include "htmlimport/convert/step_records.h"
#include "htmlimport/css/node_queries.h"
#include "htmlimport/styles/attribute_lookups.h"
#include "htmlimport/styles/border_options.h"
#include "htmlimport/styles/font_rules.h"
#include "htmlimport/styles/paragraph_spacing.h"
#include "htmlparse/tree/attribute_dictionary.h"
#include "htmlparse/tree/html_node.h"
#include "htmlparse/tree/tag_dictionary.h"
#include "platform/text/ascii_case.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/para/pab_definition.h"

namespace vorta {

namespace {

// Size of each working copy here. Copies are taken whole from the definition in force, so that
// buffer must hold at least this much.
constexpr std::uint32_t kBlockPabBytes = kPabLengthFull;
constexpr std::uint16_t kTableFlagsInCells = 134;  // KEEP_WITH_NEXT, KEEP_TOGETHER, DISPLAY_RIGHT
// Bits 1 to 10 of the flag word at offset 62. A new block drops them from the definition it copies
// and gets its own from the parsed options.
constexpr std::uint16_t kClearedOnCopy = 0x07FE;
constexpr std::size_t kMaxTabTokens = kPabMaxTabs;  // positions kept
// Matched character for character: with a space after the colon the style no longer counts as
// plain.
constexpr char kPlainStyle[] = "line-height:normal;";

bool Named(const HtmlNode* n, const char* name) { return ElementNamed(n, name); }
bool IsFirstChild(const HtmlNode* n) { return n->parent != nullptr && n->parent->content == n; }
bool IsDivOrP(const HtmlNode* n) { return n->tag == gTags.div || n->tag == gTags.p; }
bool InBodyFirst(const HtmlNode* n) {
  return n->prev == nullptr && n->parent != nullptr && n->parent->type == NodeStartTag && Named(n->parent, "body");
}
bool OnlyChild(const HtmlNode* n) { return n->content != nullptr && n->content->next == nullptr; }

// The next element opens its own paragraph: a table, a paragraph block, or
// a br right before one.
bool NextOpensParagraph(const HtmlNode* n) {
  const HtmlNode* next = n->next;
  if (next == nullptr) return false;
  if (Named(next, "table") || HasModel(next, ModelParaBreak)) return true;
  // A br before anything else does not count, so the text after it still needs a follow-on
  // paragraph.
  return next->tag == gTags.br && HasModel(next->next, ModelParaBreak);
}

bool NextOrPreviousIsTable(const HtmlNode* n) { return Named(n->next, "table") || Named(n->prev, "table"); }

// The parsed-options words as a new block definition starts them.
void ResetParsedOptions(ConvertFrame& f) {
  // The settings live in f.op and outlast a block. Without this reset the shifts and flags of an
  // earlier block would be applied to the next definition.
  ParagraphSettings& s = f.op->paragraphSettings;
  s.flagsSet = f.context->tableLevel > 0 ? kTableFlagsInCells : 0;
  s.flagsClear = 0;
  s.flags2Set = s.flags2Clear = 0;
  s.flags3Set = pab_flag3::LayerUsesRm;
  s.flags3Clear = 0;
  s.ListSet[0] = s.ListClear[0] = 0;
  s.shiftLeftOffset = s.shiftRightOffset = s.shiftLeftPercent = s.shiftRightPercent = 0;
}

void ParseOptions(ConvertFrame& f, const char* text) {
  // Reads into the settings already there, so a caller must first clear what should not carry
  // over.
  ReadParagraphOptions(f.context, f.context->session, text, &f.op->paragraphSettings);
  f.context->lastStatus = 0;  // an unreadable option text changes nothing
}

void ApplyOptions(ConvertFrame& f, std::uint8_t* pab) {
  // Unpacks the bytes, applies the parsed settings and packs them back into the same buffer.
  PabDefinition d = PabFromBytes(pab, kBlockPabBytes);
  PabApplySettings(&d, &f.op->paragraphSettings, true, true);
  PabToBytes(d, pab);
}

// A copy of the definition in force under the next id.
void CopyCurrentPab(ConvertFrame& f, std::uint8_t* copy) {
  // Takes an id on each call, even if the block later reuses an equal definition and leaves this
  // id unused.
  std::memcpy(copy, CurrentPabBytes(f.op), kBlockPabBytes);
  PutU16(copy, 4, TakeNextPabId(f.op, f.context));
}

std::uint16_t PabRecordLength(const std::uint8_t* pab) { return GetU16(pab, 2); }


void RestoreHeadingFont(ConvertFrame& f) {
  ImportHtmlContext* context = f.context;
  // Clearing the flag below makes the restore happen once per saved font.
  if (context->headingFontSaved == 0) return;
  WriteFontId(CurrentTextTemplate(f.op, context) + 4, context->savedFont);
  context->headingFontSaved = 0;
  context->savedColorRgb = 0;
}

// A cell's own definition, written by the table builder ahead of its
// content, gives way to the block's.
void DropCellSkeletonPab(ConvertFrame& f) {
  ImportHtmlContext* context = f.context;
  const HtmlNode* parent = f.node->parent;
  // Applies to the first child of a td or th, as later children have content before them that may
  // rely on the cell's definition.
  if (context->tableLevel == 0 || context->insertPoint == nullptr || !IsFirstChild(f.node) ||
      !(Named(parent, "td") || Named(parent, "th")))
    return;
  for (RecordNode* n = context->insertPoint; n != nullptr; n = n->previous) {
    // Reaching the cell's record means it has no definition; reaching a text run means the text
    // may already use the definition, so nothing is removed.
    if (IsTableCellSignature(n->signature) || IsTextRunSignature(n->signature)) return;
    if (n->signature == SigPabDefinition) {
      RemoveChainRecord(context, n);
      return;
    }
  }
}

// The column width the table builder recorded for the cell the insertion
// point is in, or 0.
std::uint16_t CellColumnWidth(ConvertFrame& f) {
  ImportHtmlContext* context = f.context;
  const std::int32_t level = static_cast<std::int32_t>(context->tableLevel);
  // Tracks table depth while walking backwards. At level 1, passing the end of a finished nested
  // table raises the count to 2, so its cells are skipped; one of the two signatures tested by
  // number lowers it to 1 again, and the next cell record is the right one.
  std::int32_t count = level;
  for (const RecordNode* n = context->insertPoint; n != nullptr; n = n->previous) {
    if (IsTableEndSignature(n->signature)) {
      ++count;
    } else if (n->signature == 163 || n->signature == 207) {
      --count;
    } else if (IsTableCellSignature(n->signature) && count == level) {
      // A record of three bytes or fewer has no column byte and counts as column 0.
      const std::uint8_t column = n->length > 3 ? n->data[3] : 0;
      const SessionState* s = context->session != nullptr ? context->session->state : nullptr;
      // Both indices are checked before the array is read, and a missing session gives 0 as well.
      if (s == nullptr || level < 1 || level > static_cast<std::int32_t>(kTableLevels) || column >= kTableColumns)
        return 0;
      return s->columnWidthAtLevel[level - 1][column];
    }
  }
  return 0;
}

// Page breaks before the block, or asked for after it.
void ApplyPageBreak(ConvertFrame& f, std::uint8_t* pab) {
  ImportHtmlContext* context = f.context;
  // A break asked for by an earlier block's page-break-after lands here. It is used up by this
  // block, whose own page-break properties are then not read.
  if (context->pageBreakPending != 0) {
    PutU16(pab, 62, static_cast<std::uint16_t>(GetU16(pab, 62) | pab_flag::PaginateBefore));
    context->pageBreakPending = 0;
    return;
  }
  // With no rule store passed, the break is read from the style attribute and not from the style
  // sheet.
  const StyleValue before = NodeStyle(f.node, "page-break-before", nullptr);
  if (before.has()) {
    if (std::strstr(before.c_str(), "always") != nullptr)
      PutU16(pab, 62, static_cast<std::uint16_t>(GetU16(pab, 62) | pab_flag::PaginateBefore));
    context->pageBreakPending = 0;
    return;
  }
  const StyleValue after = NodeStyle(f.node, "page-break-after", nullptr);
  if (after.has()) {
    // The break is carried in the context to the next block that writes a definition.
    if (std::strstr(after.c_str(), "always") != nullptr) context->pageBreakPending = 1;
    return;
  }
  context->pageBreakPending = 0;
}

// The renderer's tab stops: "L1 R2.5 C3" (type letter, inches).
void ApplyTabStops(ConvertFrame& f, std::uint8_t* pab) {
  if ((f.context->importFlags & import_html::kRoundtripFlag) == 0) return;
  const StyleValue stops = NodeStyle(f.node, "--didozevis", nullptr);
  if (!stops.has()) return;
  std::string_view rest = stops.view();
  // Two bits per tab, ORed into the word already there. "L1 R2.5 C3" gives positions 1440, 3600
  // and 4320 and, from an empty word with room for three types, 0x34.
  std::uint32_t types = GetU32(pab, 64);
  std::size_t n = 0;
  while (!rest.empty() && n < kMaxTabTokens) {
    const std::size_t start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    rest.remove_prefix(start);
    // The last token has no space after it; the minimum turns "not found" into the rest of the
    // text.
    const std::size_t end = std::min(rest.find(' '), rest.size());
    const std::string token(rest.substr(0, end));
    rest.remove_prefix(end);
    std::uint32_t type = 0;
    switch (token[0]) {
      case 'R': type = 1; break;
      case 'C': type = 3; break;
      case 'D': type = 2; break;
      default: type = 0;
    }
    // Tabs past the typed ones keep their position but get no type, since the shift would run out
    // of the word.
    if (n < kPabTypedTabs) types |= type << (2 * n);
    // Positions past what the word holds are held at its ends.
    const double twips = std::strtod(token.c_str() + 1, nullptr) * 1440.0;
    // Negative and not-a-number positions fail the comparison and become 0, so the cast to 16 bits
    // stays defined.
    const double held = twips > 0 ? std::min(twips, 65535.0) : 0.0;
    PutU16(pab, 22 + 2 * n, static_cast<std::uint16_t>(held));
    ++n;
  }
  PutU32(pab, 64, types);
  PutU16(pab, 20, static_cast<std::uint16_t>(n));
}

// The font size of the block (or of its first span) into the current font.
void ApplyBlockFontSize(ConvertFrame& f) {
  ImportHtmlContext* context = f.context;
  StyleValue size = NodeStyle(f.node, "font-size", context->ruleStore);
  // Asks the first child when the block has no size of its own, provided that child is a span.
  if (!size.has() && f.node->content != nullptr && f.node->content->tag == gTags.span)
    size = NodeStyle(f.node->content, "font-size", context->ruleStore);
  if (!size.has()) return;
  std::uint8_t* header = CurrentTextTemplate(f.op, context);
  FontId font = ReadFontId(header + 4);
  SizeRules rules;
  // Set from the font before its size is replaced, so a percentage is measured against the size in
  // force.
  rules.percentBase = font.pointSize;
  font.pointSize = CssSizeToPoints(context, size.view(), font, rules);
  WriteFontId(header + 4, font);
}

// In <div><p>text</p></div> the div opens nothing and the p opens the paragraph. Opening in both
// would give an empty paragraph ahead of the text.
bool LeavesParagraphToChild(const HtmlNode* n) {
  const HtmlNode* child = n->content;
  return IsDivOrP(n) && OnlyChild(n) &&
         (child->tag == gTags.div || child->tag == gTags.p || child->tag == gTags.ol || child->tag == gTags.ul);
}

bool IsPlainBlock(const HtmlNode* n) {
  return IsDivOrP(n) && AttributesAreOnly(n, "align", "left", "dir", "ltr", "style", kPlainStyle, true);
}

// The cases in which a block converts its children into the paragraph in
// force.
bool OpensNoParagraph(ConvertFrame& f) {
  // The tests run in order and the first match decides. A block matching none of them gets its own
  // paragraph in WriteBlockParagraph.
  const HtmlNode* n = f.node;
  const HtmlNode* parent = n->parent;
  const HtmlNode* child = n->content;
  if (child == nullptr && IsFirstChild(n) && parent != nullptr && Named(parent, "body")) return true;
  if (OpensListItem(n)) return true;
  if (LeavesParagraphToChild(n)) return true;
  const bool plain = IsPlainBlock(n);
  // An empty plain block, or one that begins with a table, has no text of its own to put in a
  // paragraph.
  if (plain && (child == nullptr || child->tag == gTags.table)) return true;
  // A first child joins its parent's paragraph, but opens its own where
  // the parent left the opening to it: the text before the parent would
  // run into its own.
  if (plain && IsFirstChild(n) &&
      (((Named(parent, "div") || Named(parent, "p")) && !LeavesParagraphToChild(parent)) || Named(parent, "td") ||
       Named(parent, "th") || (Named(parent, "center") && n->next != nullptr)))
    return true;
  if (f.context->wordDocument != 0 && n->tag == gTags.p && IsFirstChild(n) && Named(parent, "div")) return true;
  // The body's first block with no more than default alignment uses the paragraph already in
  // force.
  return IsDivOrP(n) && n->prev == nullptr && parent != nullptr && Named(parent, "body") &&
         HasOnlyDefaultAlignAttrs(n);
}

void DropPlainLineHeight(HtmlNode* node) {
  // Changes the tree itself: the attribute is gone for later readers too. It touches a block
  // without a parent or the first child of the body.
  if (!(node->parent == nullptr || (IsFirstChild(node) && Named(node->parent, "body")))) return;
  HtmlAttrValue* style = FindNodeAttribute(node, "style");
  if (style != nullptr && style->value != nullptr && std::strcmp(style->value, kPlainStyle) == 0)
    RemoveAttribute(node, style);
}

// The block's own definition, reused when an equal one comes before.
void WriteBlockParagraph(ConvertFrame& f) {
  // The steps depend on their order: options are reset and parsed, applied to a copy of the
  // current definition, and the finished copy is compared with earlier ones before a record is
  // written.
  ImportHtmlContext* context = f.context;
  ResetParsedOptions(f);
  ApplyParagraphSpacing(ParagraphSpacingFromHTML(context, f.node), &f.op->paragraphSettings);
  context->lastStatus = 0;
  std::uint8_t copy[kBlockPabBytes];
  CopyCurrentPab(f, copy);
  // Done before ApplyOptions, which would otherwise have its newly set flags wiped.
  PutU16(copy, 62, static_cast<std::uint16_t>(GetU16(copy, 62) & ~kClearedOnCopy));
  DropCellSkeletonPab(f);
  ApplyOptions(f, copy);
  ApplyPageBreak(f, copy);
  ApplyTabStops(f, copy);
  // No second paragraph record is written when the insertion point already stands on one. The
  // body's first block gets none either, and firstBlockUnstarted notes that.
  if (!InBodyFirst(f.node) && !(context->insertPoint != nullptr && context->insertPoint->signature == SigParagraph))
    WriteParagraphRecord(f);
  else if (InBodyFirst(f.node))
    context->firstBlockUnstarted = 1;
  SetCurrentPabId(f.op, GetU16(copy, 4));
  // In a table the copy is moved out of the table margins, and a 0 at offset 16 is filled with the
  // cell's column width.
  if (context->tableLevel > 0 && PabRecordLength(copy) > 72) {
    ShiftOutOfTableMargins(copy);
    if (GetU16(copy, 16) == 0) PutU16(copy, 16, CellColumnWidth(f));
  }
  // Searched after the last change to the copy, as an earlier match could differ from the final
  // definition.
  const RecordNode* equal = FindReusablePab(context, copy);
  if (equal != nullptr) {
    SetCurrentPabId(f.op, GetU16(equal->data, 4));
  } else {
    WritePabDefinitionRecord(f, copy);
  }
  // Comes after the current id is settled, whether it is the reused one or the new one.
  WritePabReferenceRecord(f);
  WriteElementBorder(f);
  ApplyBlockFontSize(f);
  WriteEmptyTextRun(f);
}

// The definition in force, when it reads the other way from the element
// around the block, again in that element's order: an equal one before,
// else a copy under the next id.
void WriteOrderAround(ConvertFrame& f) {
  std::uint8_t copy[kBlockPabBytes];
  std::memcpy(copy, CurrentPabBytes(f.op), kBlockPabBytes);
  // When the order already fits, nothing is written and no id is taken.
  if (!TakeOrderAround(f, copy)) return;
  if (const RecordNode* equal = FindReusablePab(f.context, copy)) {
    SetCurrentPabId(f.op, GetU16(equal->data, 4));
    return;
  }
  // The id is taken only after the search for an equal definition fails.
  PutU16(copy, 4, TakeNextPabId(f.op, f.context));
  SetCurrentPabId(f.op, GetU16(copy, 4));
  WritePabDefinitionRecord(f, copy);
}

void EndParagraphBlock(ConvertFrame& f) {
  ImportHtmlContext* context = f.context;
  RestoreHeadingFont(f);
  if (EndsWithinListItem(f)) return;
  // The base definition is in force again even when no follow-on paragraph is written below.
  SetCurrentPabId(f.op, context->basePabId);
  const HtmlNode* n = f.node;
  // Nothing follows, or a table or paragraph block is next to it, so no paragraph is needed for
  // loose text.
  if (n->next == nullptr || NextOrPreviousIsTable(n) || HasModel(n->next, ModelParaBreak)) return;
  // What follows the block is in a paragraph of its own, the body's
  // first block's too.
  WriteParagraphRecord(f);
  // Keeps the index into pabIdAtLevel, which is the level less one, within the array.
  if (context->tableLevel > 0 && context->tableLevel <= static_cast<std::uint32_t>(kTableGridLevels)) {
    const std::uint16_t id = context->pabIdAtLevel[context->tableLevel - 1];
    SetCurrentPabId(f.op, LoadPabIntoCurrent(context, f.op, id));
    std::uint8_t* current = CurrentPabBytes(f.op);
    // When the shift changes the loaded bytes they no longer match their id, so they get a new id
    // and record; storing it for the level lets the next block end there start from the shifted
    // definition.
    if (context->lastStatus == 0 && ShiftOutOfTableMargins(current)) {
      const std::uint16_t newId = TakeNextPabId(f.op, context);
      PutU16(current, 4, newId);
      context->pabIdAtLevel[context->tableLevel - 1] = newId;
      SetCurrentPabId(f.op, newId);
      WritePabDefinitionRecord(f, current);
    }
  }
  WriteOrderAround(f);
  WritePabReferenceRecord(f);
  WriteEmptyTextRun(f);
}

void EndPreformatted(ConvertFrame& f) {
  ImportHtmlContext* context = f.context;
  context->preformatted = 0;
  context->skipChildren = 0;
  // Resets the justification at offset 6 of the definition in force, before the returns, so that
  // it holds for list items too.
  PutU16(CurrentPabBytes(f.op), 6, 0);
  ResetParsedOptions(f);
  if (EndsWithinListItem(f)) return;
  const HtmlNode* n = f.node;
  if (n->next == nullptr || NextOrPreviousIsTable(n) || NextOpensParagraph(n)) return;
  WriteFollowOnParagraph(f, true);
}

void EndBlockquote(ConvertFrame& f) {
  ImportHtmlContext* context = f.context;
  RestoreHeadingFont(f);
  ParagraphSettings& s = f.op->paragraphSettings;
  // Clears the shifts left by the block, so that the two values parsed next are the ones applied.
  s.shiftLeftOffset = s.shiftRightOffset = s.shiftLeftPercent = s.shiftRightPercent = 0;
  ParseOptions(f, "ShiftLeftOffset='-0.25' ShiftRightOffset='0.25'");
  std::uint8_t copy[kBlockPabBytes];
  CopyCurrentPab(f, copy);
  ApplyOptions(f, copy);
  // Runs after the options, so the reading order is adjusted on the final indents.
  TakeOrderAround(f, copy);
  // What follows the block is in a paragraph of its own, the body's
  // first block's too.
  WriteParagraphRecord(f);
  if (context->tableLevel > 0) ShiftOutOfTableMargins(copy);
  WritePabDefinitionRecord(f, copy);
  SetCurrentPabId(f.op, GetU16(copy, 4));
  WritePabReferenceRecord(f);
  WriteEmptyTextRun(f);
}

void EndDiv(ConvertFrame& f) {
  const HtmlNode* n = f.node;
  // A section the div's start wrote is closed whatever the div holds.
  if (f.section.opened) {
    ConvertSectionEnd(f);
    return;
  }
  // A div around nothing but a table leaves the justification and the parsed options as they are.
  if (OnlyChild(n) && Named(n->content, "table")) return;
  const char* cls = GetNodeAttributeValue(n, "class");
  if (cls != nullptr && cls[0] != '\0') {
    const std::string_view c(cls);
    // The same class names are tested in ConvertBlockStart, which opens no paragraph for them, so
    // there is none to end.
    if (c.find("sctnh-") != std::string_view::npos || c.starts_with("sctnc")) return;
    if (c.starts_with("RTSection")) {
      ConvertSectionEnd(f);
      return;
    }
  }
  PutU16(CurrentPabBytes(f.op), 6, 0);
  ResetParsedOptions(f);
  if (EndsWithinListItem(f)) return;
  // In Word documents a div that begins with a p leaves the follow-on paragraph out.
  if (n->next == nullptr || NextOrPreviousIsTable(n) ||
      (f.context->wordDocument != 0 && n->content != nullptr && n->content->tag == gTags.p) || NextOpensParagraph(n))
    return;
  WriteFollowOnParagraph(f, true);
}

}  // namespace

// Sorts out special classes, then layers and sections, then blocks that open no paragraph, then
// list items; what is left gets a paragraph. Each return ends the start step, and kSkipChildren is
// returned for two kinds of class.
StepEnd ConvertBlockStart(ConvertFrame& f) {
  ImportHtmlContext* context = f.context;
  HtmlNode* node = f.node;
  const char* cls = GetNodeAttributeValue(node, "class");
  if (cls != nullptr && cls[0] != '\0') {
    const std::string_view v(cls);
    // Tested before the skipping classes, so a class that matches both tests keeps its children.
    if (v.starts_with("sctnc")) return StepEnd::kTail;
    if (v.find("sctnh-") != std::string_view::npos || AsciiEqualNoCase(v, "RTTabUL")) return StepEnd::kSkipChildren;
  }
  // Stays set while the element's children are converted and is cleared in EndPreformatted.
  if (node->tag == gTags.pre) context->preformatted = 1;
  if (DebugLevel > 2) LogMessage(0, "%s: Step 1", node->element);
  DecideDirection(f);
  if (node->tag == gTags.div && ConvertLayerOrSection(f)) return StepEnd::kTail;
  // Must precede OpensNoParagraph, whose checks look at the attributes that remain.
  DropPlainLineHeight(node);
  if (OpensNoParagraph(f)) return StepEnd::kTail;
  // A block that continues a list item becomes a line break inside that item instead of a new
  // paragraph.
  if (ContinuesListItem(node)) {
    AppendImportLineBreak(f);
    return StepEnd::kTail;
  }
  WriteBlockParagraph(f);
  return StepEnd::kTail;
}

// Dispatches on the tag alone; a center element matches no branch and has no end step here.
void ConvertBlockEnd(ConvertFrame& f) {
  const TagDef* t = f.node->tag;
  if (t == gTags.p) EndParagraphBlock(f);
  else if (t == gTags.pre) EndPreformatted(f);
  else if (t == gTags.blockquote) EndBlockquote(f);
  else if (t == gTags.div) EndDiv(f);
}

}  // namespace vorta
