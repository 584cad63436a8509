// The converter's steps that change the running text: font elements and
// their stack, line breaks, images, and the page colour of the body.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/base/le_bytes.h"
#include "foundation/elements/colors/colors.h"
#include "foundation/elements/fonts/fontspec.h"
#include "htmlimport/context/import_chain.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/convert/convert_frame.h"
#include "htmlimport/convert/convert_support.h"
#include "htmlimport/css/node_queries.h"
#include "htmlimport/handlers/element_handlers.h"
#include "htmlimport/styles/css_units.h"
#include "htmlimport/styles/font_rules.h"
#include "htmlparse/tree/html_node.h"
#include "htmlparse/tree/tag_dictionary.h"
#include "platform/store/core/item.h"
#include "platform/text/ascii_case.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/record_convert.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/chain/writeback/deferred_write.h"

namespace vorta {

namespace {

// Changes the running text as the walk meets font, br, img and body elements, with the import
// context as the shared state. A font's start step pushes a font on the context's stack and its
// end step steps back down, so the two must run in pairs around the element's children. Both put
// the font in force into the text template. The body step also stores the page colour in the
// context and in the note's items.
constexpr std::uint16_t kDeepestFont = import_html::kFontStackSize - 1;
constexpr std::int32_t kParagraphTextLimit = 16000;
constexpr std::uint16_t SigPageColor = 210;
constexpr char kPaperColorEx[] = "$PaperColorEx";
constexpr char kPaperColor[] = "$PaperColor";

// A font change writes no record of its own here: it only overwrites the font id 4 bytes into the
// current text template.
void SetTemplateFont(ConvertFrame& f, const FontId& font) { WriteFontId(CurrentTextTemplate(f.op, f.context) + 4, font); }

void SetColourText(ImportHtmlContext* context, const char* value) {
  // The value goes through "%s" so that a percent sign in it is plain text, and a value longer
  // than the buffer is cut and still terminated.
  std::snprintf(context->fontColourText, sizeof context->fontColourText, "%s", value);
}

// A signed size is relative to the current one: "+2" passes 2 with '+', while "4" passes 4 with
// '4' as the character. The sign is left out of the number because "-2" read whole would become
// 65534 in 16 bits. Text without digits gives 0.
std::uint8_t FontSizeFromAttribute(const ImportHtmlContext* context, const char* value, std::uint8_t current) {
  if (value[0] == '+' || value[0] == '-')
    return HtmlFontSizeToPoints(context, static_cast<std::uint16_t>(std::atoi(value + 1)), value[0], current);
  return HtmlFontSizeToPoints(context, static_cast<std::uint16_t>(std::atoi(value)), value[0], current);
}

// Compares with whatever element name is given, not just font: the br check asks for span and div.
bool IsFontNamed(const HtmlNode* n, const char* name) { return ElementNamed(n, name); }

// The cases in which a br ends nothing visible: the last child of a div
// (also inside a span that is), or right before a paragraph block.
bool BreakShowsNothing(const HtmlNode* br) {
  const HtmlNode* parent = br->parent;
  if (IsFontNamed(parent, "span") && IsFontNamed(parent->parent, "div") && br->next == nullptr && parent->next == nullptr)
    return true;
  if (IsFontNamed(parent, "div") && br->next == nullptr) return true;
  return HasModel(br->next, ModelParaBreak);
}

// Gives 0 when the state has no item.
NoteHandle ItemNote(OperationState* op) {
  const ItemBase* item = StateItem(op);
  return item != nullptr ? item->noteHandle : 0;
}

}  // namespace

// Starts from a copy of the enclosing font, so attributes that are absent keep its face and size.
// From level 0 the new font goes into slot 1, and the end step returns to slot 0, which was never
// altered.
StepEnd ConvertFontStart(ConvertFrame& f) {
  ImportHtmlContext* context = f.context;
  context->fontColourText[0] = '\0';
  // The level is an index into the stack, so it is bounded before the read.
  context->fontLevel = std::min(context->fontLevel, kDeepestFont);
  FontId font = context->fontStack[context->fontLevel];
  for (const HtmlAttrValue* a = f.node->attributes; a != nullptr; a = a->next) {
    if (a->name == nullptr || a->value == nullptr) continue;
    if (AsciiEqualNoCase(a->name, "face")) {
      font.face = FaceFromAttribute(f.op, context, a->value, font.face);
    } else if (AsciiEqualNoCase(a->name, "size")) {
      font.pointSize = FontSizeFromAttribute(context, a->value, font.pointSize);
    } else if (AsciiEqualNoCase(a->name, "color")) {
      SetColourText(context, a->value);
    }
  }
  // At the last slot the level stays put and the new font replaces the one there.
  context->fontLevel = std::min<std::uint16_t>(static_cast<std::uint16_t>(context->fontLevel + 1), kDeepestFont);
  context->fontStack[context->fontLevel] = font;
  SetTemplateFont(f, font);
  return StepEnd::kTail;
}

void ConvertFontEnd(ConvertFrame& f) {
  ImportHtmlContext* context = f.context;
  if (context->fontLevel > 0) --context->fontLevel;
  context->fontLevel = std::min<std::uint16_t>(context->fontLevel, kDeepestFont - 1);
  SetTemplateFont(f, context->fontStack[context->fontLevel]);
  context->fontColourText[0] = '\0';
  // The stack holds no colour, so the colour text is found again from the nearest enclosing font
  // that has a non-empty one. If none has, it stays empty.
  for (const HtmlNode* up = f.node->parent; up != nullptr && context->fontColourText[0] == '\0'; up = up->parent) {
    if (!IsFontNamed(up, "font")) continue;
    for (const HtmlAttrValue* a = up->attributes; a != nullptr; a = a->next)
      if (a->name != nullptr && a->value != nullptr && AsciiEqualNoCase(a->name, "color"))
        SetColourText(context, a->value);
  }
}

StepEnd ConvertLineBreak(ConvertFrame& f) {
  ImportHtmlContext* context = f.context;
  // This test comes first, so past the limit even a br that would show nothing starts a paragraph.
  // A count of 16000 still gets an ordinary break, 16001 does not.
  if (static_cast<std::int32_t>(context->textSizeCount) > kParagraphTextLimit) {
    // The paragraph has grown too large for one: the break starts a new one.
    WriteParagraphRecord(f);
    WritePabReferenceRecord(f);
    WriteEmptyTextRun(f);
    return StepEnd::kTail;
  }
  if (BreakShowsNothing(f.node)) {
    const RecordNode* at = context->insertPoint;
    // The break itself is dropped, but an empty run is still written when the insertion point is
    // at a record other than a text run.
    if (at != nullptr && !IsTextRunSignature(at->signature)) WriteEmptyTextRun(f);
    return StepEnd::kTail;
  }
  AppendImportLineBreak(f);
  return StepEnd::kTail;
}

StepEnd ConvertImageStart(ConvertFrame& f) {
  // The skip flag counts for one image only and is cleared by the image it suppresses.
  if (f.context->skipNextImage != 0) {
    f.context->skipNextImage = 0;
    return StepEnd::kTail;
  }
  SetStepStatus(f.context, ConvertHtmlImage(f.op, f.context, f.node, static_cast<std::uint16_t>(f.level + 1)));
  return StepEnd::kTail;
}

StepEnd ConvertBodyStart(ConvertFrame& f) {
  ImportHtmlContext* context = f.context;
  context->inHead = 0;
  const char* value = GetNodeAttributeValue(f.node, "bgcolor");
  if (value == nullptr || value[0] == '\0' || AsciiEqualNoCase(value, "transparent")) return StepEnd::kTail;
  std::uint16_t index = 0, flags = 0;
  std::uint32_t rgb = 0;
  // A colour that cannot be parsed leaves the context's page colour and the note's items as they
  // were.
  if (ParseColor(value, &index, &rgb, &flags) != 0) return StepEnd::kTail;
  std::uint8_t record[8] = {static_cast<std::uint8_t>(SigPageColor), 8, 0, 0, 0, 0, 0, 0};
  PutU16(record, 2, flags);
  // The colour goes in low byte first: 0x00112233 is stored as 33, 22, 11, and the last byte of
  // the record stays 0.
  record[4] = static_cast<std::uint8_t>(rgb);
  record[5] = static_cast<std::uint8_t>(rgb >> 8);
  record[6] = static_cast<std::uint8_t>(rgb >> 16);
  std::uint32_t length = sizeof record;
  const std::uint8_t* stored = RecordToCanonical(StateItem(f.op), record, SigPageColor, &length);
  // The conversion may change the length, so it is checked against the context's buffer before the
  // copy.
  if (stored == nullptr || length > sizeof context->paperColorRecord) return StepEnd::kTail;
  std::memcpy(context->paperColorRecord, stored, length);
  context->paperColorLength = 8;
  context->paperColorNumber = index;
  const NoteHandle note = ItemNote(f.op);
  // The note's page colour items change as the item's own change, so that
  // the item's write-back is not refused as a change by another object. A
  // second import replaces the page colour rather than adding a second one.
  ChangeNoteItems(StateItem(f.op), note, [&] {
    // The result of the delete is not recorded, so it does not count as a failed step. The names
    // are passed without their terminating zero, hence the size less one.
    ItemDelete(note, kPaperColorEx, sizeof kPaperColorEx - 1);
    SetStepStatus(context,
                  ItemAppend(note, 4, kPaperColorEx, sizeof kPaperColorEx - 1, 1, context->paperColorRecord, length));
    SetStepStatus(context, ItemSetNumber(note, kPaperColor, context->paperColorNumber));
    return static_cast<Status>(context->lastStatus);
  });
  return StepEnd::kTail;
}

}  // namespace vorta
