// Headings: a paragraph of their own in a bold, larger font. The start
// keeps the font and paragraph in force, chooses the heading's size and
// opens its paragraph; the end gives the font back and opens a follow-on
// paragraph unless the next element opens its own.
#include "htmlimport/convert_headings.h"

#include <array>
#include <cstdio>
#include <string>

#include "htmlimport/border_options.h"
#include "htmlimport/convert_frame.h"
#include "htmlimport/import_context.h"
#include "htmlimport/paragraph_spacing.h"
#include "htmlimport/step_records.h"
#include "htmlparse/html_node.h"
#include "htmlparse/tag_dictionary.h"
#include "foundation/elements/option_readers.h"
#include "richtext/engine/op_state.h"
#include "richtext/records/chain/record_chain.h"
#include "richtext/records/chain/record_writer.h"
#include "richtext/records/chain/signatures.h"

namespace vorta {

namespace {

constexpr std::uint32_t kBorderRecordLength = 60;
constexpr std::uint8_t kUsableSizeMax = 64;

struct DefaultHeading {
  const char* spec;
  std::uint16_t size;
};
constexpr std::array<DefaultHeading, 6> kDefaultHeadings = {{
    {"+Bold 20pt", 20}, {"+Bold 16pt", 16}, {"+Bold 12pt", 12},
    {"+Bold 10pt", 10}, {"+Bold 9pt", 9},   {"+Bold 7pt", 7},
}};

bool Usable(const FontId& font) { return font.pointSize >= 1 && font.pointSize <= kUsableSizeMax; }

bool IsCellRecord(const RecordNode* r) { return IsTableCellSignature(r->signature); }
bool IsTextWithText(const RecordNode* r) { return IsTextRunSignature(r->signature) && r->length != kTextRunHeader; }

// A heading first in a table cell: the record that tells how the cell
// began (its cell record, its skeleton definition, or text already in it).
RecordNode* CellStartRecord(ImportHtmlContext* c, const HtmlNode* node) {
  if (c->tableLevel == 0 || !IsFirstChildOfCell(node) || c->insertPoint == nullptr) return nullptr;
  for (RecordNode* r = c->insertPoint; r != nullptr; r = r->previous)
    if (IsCellRecord(r) || IsPabDefinition(r) || IsTextWithText(r)) return r;
  return nullptr;
}

RecordNode* CellOrDefinitionBefore(RecordNode* from) {
  for (RecordNode* r = from; r != nullptr; r = r->previous)
    if (IsCellRecord(r) || IsPabDefinition(r)) return r;
  return nullptr;
}

void WriteBorder(ConvertFrame& f, std::string& options) {
  CalcBorderSetFromHTML(f.ctx, f.node, &options, border_mode::kDrawnSides);
  if (options.empty()) return;
  std::uint8_t border[kBorderRecordLength] = {};
  ParseBorderOptions(f.op->session, SigBorder, border, options.c_str(), 1);
  f.ctx->lastStatus = AppendRecord(border, SigBorder, kBorderRecordLength, &f.op->writer);
}

}  // namespace

void RestoreHeadingFont(ConvertFrame& frame) {
  ImportHtmlContext* c = frame.ctx;
  SetCurrentTextFont(frame.op, c->headingSavedFont);
  c->fixedFontMode = 0;
  c->fixedRgb = 0;
  c->headingPtSize = 0;
}

StepEnd ConvertHeadingStart(ConvertFrame& frame) {
  OperationState* op = frame.op;
  ImportHtmlContext* c = frame.ctx;
  HtmlNode* node = frame.node;
  if (!IsHeadingName(node)) return StepEnd::kTail;
  const int level = node->element[1] - '1';

  const FontId current = CurrentTextFont(op, c);
  std::snprintf(frame.heading.revert, sizeof frame.heading.revert, "%upt %s", unsigned{current.pointSize},
                (current.attributes & kAttrBold) != 0 ? "" : "-BOLD");
  c->headingSavedFont = current;
  if (!IsHeadingName(node->prev)) c->headingPabId = CurrentPabId(op);

  // A usable H%dFmt= font gives the size; the default table otherwise.
  const FontId& given = c->headingFonts[level];
  const char* spec = "";
  if (Usable(given)) {
    c->headingPtSize = given.pointSize;
  } else {
    spec = kDefaultHeadings[static_cast<std::size_t>(level)].spec;
    c->headingPtSize = kDefaultHeadings[static_cast<std::size_t>(level)].size;
  }
  // Without style sheets the heading's text takes the kept font at the
  // heading's size, in bold.
  c->fixedFontMode = NoStyleSheets(c) ? 1 : 0;
  if (c->fixedFontMode != 0) {
    c->fixedFont = current;
    c->fixedFont.pointSize = static_cast<std::uint8_t>(c->headingPtSize);
    c->fixedFont.attributes |= kAttrBold;
  }

  RecordNode* found = CellStartRecord(c, node);
  if (IsPabDefinition(found)) {
    RemoveChainRecord(c, found);
    found = nullptr;
  }
  if (found != nullptr && IsTextRunSignature(found->signature)) {
    ApplyFontSpecText(op, spec);
    if (Usable(given)) {
      FontId font = CurrentTextFont(op, c);
      font.pointSize = given.pointSize;
      font.attributes = given.attributes;
      SetCurrentTextFont(op, font);
    }
    c->headingPtSize = CurrentTextFont(op, c).pointSize;
    found = CellOrDefinitionBefore(found);
  }
  if (found != nullptr && !IsPabDefinition(found)) {
    // Text already begun in the cell: the heading starts a paragraph under
    // the definition in force.
    Status status = WriteParagraphRecord(op);
    if (Status s = WritePabReferenceRecord(op, CurrentPabId(op)); s != 0) status = s;
    ApplyFontSpecText(op, spec);
    if (node->content == nullptr)
      if (Status s = WriteEmptyTextRun(op, c); s != 0) status = s;
    c->lastStatus = status;
    c->textSizeCount = 0;
    return StepEnd::kTail;
  }

  ResetParagraphOptionWords(op, 0);
  PabDefinition target;
  if (found != nullptr) {
    target = PabOf(found);
  } else {
    target = CurrentPab(op);
    target.Id = NextImportPabId(op, c);
    SetCurrentPabId(op, target.Id);
  }
  std::string options;
  CalcParagraphSpacingFromHTML(c, node, &options);
  if (!options.empty()) {
    c->lastStatus = ParseParagraphOptions(op->session, options.c_str(), nullptr, &op->paragraphSettings);
    ApplyParsedOptions(op, &target, true);
  }
  if (found != nullptr) {
    StorePab(found, target);
    return StepEnd::kTail;
  }
  Status status = WriteParagraphRecord(op);
  if (Status s = WritePabDefinitionRecord(op, target); s != 0) status = s;
  if (Status s = WritePabReferenceRecord(op, target.Id); s != 0) status = s;
  c->lastStatus = status;
  WriteBorder(frame, options);
  return StepEnd::kTail;
}

void ConvertHeadingEnd(ConvertFrame& frame) {
  OperationState* op = frame.op;
  ImportHtmlContext* c = frame.ctx;
  HtmlNode* node = frame.node;
  if (c->fixedFontMode != 0) {
    RestoreHeadingFont(frame);
    SetCurrentPabId(op, c->headingPabId);
  } else {
    c->headingPtSize = 0;
    ApplyFontSpecText(op, frame.heading.revert);
  }
  const HtmlNode* next = node->next;
  if (next == nullptr || IsHeadingName(next)) return;
  for (const TagDef* own : {gTags.div, gTags.p, gTags.blockquote, gTags.table, gTags.center})
    if (IsTag(next, own)) return;
  WriteFollowOnParagraph(op, c);
  c->headingPabId = 0;
}

}  // namespace vorta
