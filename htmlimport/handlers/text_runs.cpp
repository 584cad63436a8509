// One text node becomes one run (or several, when its text is longer than
// a run holds), in the font that its ancestors' elements, attributes and
// CSS give it.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "foundation/base/status.h"
#include "foundation/elements/colors/colors.h"
#include "htmlimport/context/import_chain.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/context/run_styles.h"
#include "htmlimport/context/style_value.h"
#include "htmlimport/css/node_queries.h"
#include "htmlimport/handlers/text_fonts.h"
#include "htmlimport/styles/css_units.h"
#include "htmlimport/styles/font_rules.h"
#include "htmlimport/context/document_text.h"
#include "htmlparse/tree/html_node.h"
#include "htmlparse/tree/tag_dictionary.h"
#include "platform/text/ascii_case.h"
#include "richtext/engine/walk/build_common.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {

namespace {

constexpr std::uint16_t SigTextColorRecord = 0xD2;
// One byte of signature, one of length, two of flags, three of colour and a last one that stays 0.
constexpr std::uint32_t kRunColourRecordLength = 8;
constexpr std::size_t kWorkCapacity = 65342;   // the conversion work buffer
constexpr std::size_t kSourcePiece = 16384;    // source bytes converted at once: their output fits the buffer
// Point sizes by heading level, counted from 0, for levels whose heading font in the context has
// no size from 1 to 64.
constexpr std::uint8_t kRunHeadingSizes[6] = {20, 16, 12, 10, 9, 7};

// The extended colour record the run may carry.
struct ColourRecord {
  // This flag, not a nonzero rgb, makes WriteRun put the run between BEGIN and END: a record made
  // for a highlight has rgb 0.
  bool prepared = false;
  std::uint16_t flags = 0;
  std::uint32_t rgb = 0;
  void Prepare(std::uint16_t f, std::uint32_t value) {
    prepared = true;
    flags = f;
    rgb = value;
  }
};

// The state of one font computation.
struct FontWork {
  OperationState* state;
  ImportHtmlContext* context;
  HtmlNode* node;  // the context node
  FontId font{};
  // Set by the steps that find a font element or a CSS value for the run; Shorthand reads it to
  // decide whether it still has a say.
  bool found = false;
  ColourRecord record;
  // True while the record exists for the highlight alone, so RunHighlight may take it back without
  // losing a text colour.
  bool highlightMade = false;
  const RunStyles* styles = nullptr;  // of the context node's parent
  CssRuleStore* store() const { return context->ruleStore; }
  HtmlNode* parent() const { return node->parent; }
};

bool IsNamed(const HtmlNode* n, const char* name) { return ElementNamed(n, name); }
bool IsSpanOrFont(const HtmlNode* n) { return IsNamed(n, "span") || IsNamed(n, "font"); }

std::string_view RunText(const ImportHtmlContext* context, const HtmlNode* node) {
  return context->lexer != nullptr ? NodeSpan(context->lexer, node) : std::string_view();
}

// Also true for empty text, which is why ContextNode looks at the first character as well. Tabs
// and line breaks do not count as blanks.
bool AllBlanks(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

void Set(FontWork& w, std::uint8_t bits) { w.font.attributes |= bits; }
void Clear(FontWork& w, std::uint8_t bits) { w.font.attributes &= static_cast<std::uint8_t>(~bits); }

FontId DefaultFont(const ImportHtmlContext* context) { return FontId{1, 0, 0, context->basePtSize}; }

// The 8-byte text header of the target item (a local one without an item).
std::uint8_t* RunTextHeader(OperationState* state, std::uint8_t (&own)[8]) {
  // With an item, writes through the returned pointer change the item's own header, which is why
  // CalcFontFromHTML puts the default font back before it returns. The local array belongs to the
  // caller, so the pointer outlives this call.
  ItemBase* item = state != nullptr ? StateItem(state) : nullptr;
  return item != nullptr && item->state != nullptr ? item->state->defaultText : own;
}

// A run of blanks after a styled run takes that run's style.
HtmlNode* ContextNode(const ImportHtmlContext* context, HtmlNode* text) {
  // Styles are looked up from the context node's parent. Returning the first child of the
  // preceding span or font, rather than that element itself, brings the element's own style into
  // the lookup.
  const std::string_view t = RunText(context, text);
  HtmlNode* prev = text->prev;
  if (!t.empty() && t.front() == ' ' && IsSpanOrFont(prev) && prev->content != nullptr && AllBlanks(t))
    return prev->content;
  return text;
}

void Heading(FontWork& w) {
  const int level = w.styles->heading;
  if (level < 0) return;
  Set(w, kAttrBold);
  const FontId& heading = w.context->headingFonts[level];
  if (heading.pointSize >= 1 && heading.pointSize <= 64) {
    w.font.pointSize = heading.pointSize;
    // The attributes are replaced whole, so the bold set above survives this branch only if the
    // heading font has it too.
    w.font.attributes = heading.attributes;
  } else {
    w.font.pointSize = kRunHeadingSizes[level];
  }
}

// The sign travels apart from the number: "+2" is passed as 2 with '+', "5" as 5 with 0. Text
// without digits counts as 0.
void ApplyFontSize(FontWork& w, const char* value) {
  if (value[0] == '+' || value[0] == '-') {
    w.font.pointSize = HtmlFontSizeToPoints(w.context, static_cast<std::uint16_t>(std::atoi(value + 1)), value[0],
                                            w.font.pointSize);
  } else {
    w.font.pointSize = HtmlFontSizeToPoints(w.context, static_cast<std::uint16_t>(std::atoi(value)), 0,
                                            w.font.pointSize);
  }
}

void ApplyFontElement(FontWork& w, HtmlNode* element, bool& sized) {
  ImportHtmlContext* context = w.context;
  // A nested font element starts from the result of the one around it. CalcFontFromHTML sets the
  // level to 0 first, so the outermost element starts from the font that Heading left.
  if (context->fontLevel != 0) w.font = context->fontStack[std::min<std::uint16_t>(context->fontLevel, 9)];
  for (const HtmlAttrValue* a = element->attributes; a != nullptr; a = a->next) {
    if (a->name == nullptr) continue;
    const char* value = a->value != nullptr ? a->value : "";
    const bool face = AsciiEqualNoCase(a->name, "face"), size = AsciiEqualNoCase(a->name, "size");
    // The first face or size attribute in the whole chain resets the size to the base, so a
    // relative size does not build on a heading's size. Later ones build on what the earlier ones
    // gave.
    if ((face || size) && !sized) {
      w.font.pointSize = context->basePtSize;
      sized = true;
    }
    if (face) {
      // The element's own CSS font-family wins over its face attribute, but is looked at here only
      // when there is such an attribute.
      const StyleValue own = NodeStyle(element, "font-family", nullptr);
      w.font.face = FaceFromAttribute(w.state, context, own.has() ? own.view() : std::string_view(value), w.font.face);
    } else if (size) {
      ApplyFontSize(w, value);
    } else if (AsciiEqualNoCase(a->name, "color")) {
      // Kept as text for Colour to parse later. Elements are applied outermost first, so the
      // innermost colour remains; a value longer than the buffer is cut.
      std::snprintf(context->fontColourText, sizeof context->fontColourText, "%s", value);
    }
  }
  // Slot 9 is the last: the ninth nested element fills it and deeper ones overwrite it, so the
  // index stays in range while the newest font is still the one read back.
  context->fontLevel = static_cast<std::uint16_t>(std::min(context->fontLevel + 1, 9));
  context->fontStack[context->fontLevel] = w.font;
  w.found = true;
}

// The font elements among the ancestors, outermost first.
void FontElements(FontWork& w) {
  std::vector<HtmlNode*> fonts;
  // The chain is collected from the innermost element outwards and then walked in reverse, so that
  // inner elements override outer ones.
  for (const RunStyles* up = w.styles->font; up != nullptr; up = up->parent != nullptr ? up->parent->font : nullptr)
    fonts.push_back(up->node);
  bool sized = false;
  for (auto it = fonts.rbegin(); it != fonts.rend(); ++it) ApplyFontElement(w, *it, sized);
}

void Decoration(FontWork& w) {
  if (w.styles->underline) Set(w, kAttrUnderline);
  if (w.styles->strike) Set(w, kAttrStrike);
  const char* value = w.styles->decoration;
  if (value == nullptr) return;
  w.found = true;
  // "none" also removes what underline and strike elements set above, and ends the step before the
  // other words are looked for.
  if (AsciiContainsNoCase(value, "none")) {
    Clear(w, kAttrUnderline | kAttrStrike);
    return;
  }
  if (AsciiContainsNoCase(value, "underline")) Set(w, kAttrUnderline);
  if (AsciiContainsNoCase(value, "line-through")) Set(w, kAttrStrike);
}

void Shadow(FontWork& w) {
  if ((w.context->importFlags & import_html::kRoundtripFlag) == 0) return;
  const char* value = w.styles->shadow;
  if (value == nullptr) return;
  w.found = true;
  const long n = std::strtol(value, nullptr, 10);
  // Emboss is tested first because its leading number is positive, like a plain shadow's. "1px 1px
  // white,-1px -1px black" gives emboss, "-1px -1px black" extrude and "2px 2px gray" shadow; text
  // without a leading number gives 0 and sets nothing.
  if (AsciiContainsNoCase(value, ",-1px") && n >= 1) Set(w, kAttrEmboss);
  else if (n < 0) Set(w, kAttrExtrude);
  else if (n > 0) Set(w, kAttrShadow);
}

// Each Walk answers with a kind: kProperty carries a CSS value to be searched, while kFirstName
// and above say by their offset which element name matched.
void WeightStyleAndPosition(FontWork& w) {
  const FoundStyle weight = w.styles->weight.Walk();
  std::uint16_t kind = weight.kind;
  if (kind >= style_found::kFirstName) Set(w, kAttrBold);
  if (weight.has()) w.found = true;
  if (kind == style_found::kProperty) {
    // Searching for "bold" also accepts "bolder". "lighter" takes away bold that a heading may
    // have set.
    if (AsciiContainsNoCase(weight.view(), "bold")) Set(w, kAttrBold);
    else if (AsciiContainsNoCase(weight.view(), "lighter")) Clear(w, kAttrBold);
  }
  const FoundStyle style = w.styles->style.Walk();
  kind = style.kind;
  if (kind >= style_found::kFirstName) {
    Set(w, kAttrItalic);
    // Names from the third on also swap face 1 for face 0; a face chosen by a font element is left
    // alone.
    if (kind >= style_found::kFirstName + 2 && w.font.face == 1) w.font.face = 0;
  } else if (kind == style_found::kProperty) {
    w.found = true;
    if (AsciiContainsNoCase(style.view(), "italic")) Set(w, kAttrItalic);
  }
  kind = w.styles->position.Walk().kind;
  if (kind == style_found::kFirstName) Set(w, kAttrSubscript);
  else if (kind == style_found::kFirstName + 1) Set(w, kAttrSuperscript);
}

void Size(FontWork& w) {
  // A heading size in the context overrides every CSS size. The font's size field is one byte, so
  // 300 is held at 255 instead of wrapping to 44.
  if (w.context->headingPtSize != 0) {
    w.font.pointSize = static_cast<std::uint8_t>(std::min<std::uint16_t>(w.context->headingPtSize, 255));
    return;
  }
  const char* value = w.styles->size;
  if (w.styles->sizeStopped || value == nullptr) return;
  w.found = true;
  const SizeRules rules{(w.context->importFlags & import_html::kRoundtripFlag) != 0, w.font.pointSize};
  w.font.pointSize = CssSizeToPoints(w.context, value, w.font, rules);
}

void Colour(FontWork& w) {
  ImportHtmlContext* context = w.context;
  // A link's colour is its own, never an enclosing element's.
  const bool inLink = w.styles->link;
  const FoundStyle text = inLink ? w.styles->colour.here : w.styles->colour.Walk();
  if (text.has()) w.found = true;
  std::uint16_t index = 0, flags = 0;
  std::uint32_t rgb = 0;
  if (text.has() && !text.view().empty()) {
    // A colour that cannot be parsed leaves both the font and the record as they were.
    if (ParseColor(text.c_str(), &index, &rgb, &flags) != 0) return;
    // A CSS colour that comes out as rgb 0 gives way to the font element's colour, as long as the
    // font has no colour index yet.
    if (w.font.color == 0 && rgb == 0 && context->fontColourText[0] != '\0') {
      index = 0;
      flags = 0;
      if (ParseColor(context->fontColourText, &index, &rgb, &flags) != 0) return;
    }
    w.font.color = static_cast<std::uint8_t>(index);
    // With rgb 0 the index in the font is enough, and the run goes out without a colour record.
    if (rgb != 0) w.record.Prepare(flags, rgb);
    return;
  }
  // A link without a CSS colour of its own takes index 4, and the font element's colour text is
  // not consulted.
  if (inLink) {
    w.font.color = 4;
  } else if (context->fontColourText[0] != '\0' && ParseColor(context->fontColourText, &index, &rgb, &flags) == 0) {
    w.font.color = static_cast<std::uint8_t>(index);
    w.record.Prepare(flags, rgb);
  }
}

void Direction(FontWork& w) {
  // The context outlives the run, so the direction of an earlier run has to be cleared before the
  // lookup. WriteRun picks the run's signature from this field.
  w.context->rightToLeft = 0;
  const FoundStyle value = w.styles->direction.Walk();
  if (!value.has()) return;
  w.found = true;
  if (AsciiEqualNoCase(value.view(), "rtl")) w.context->rightToLeft = 1;
}

void RunFamily(FontWork& w) {
  const char* value = w.styles->family;
  const bool monospace = w.styles->monospace;
  if (value != nullptr || monospace) w.found = true;
  // Without a CSS family, monospace elements and preformatted text get face 4; otherwise the face
  // from the font elements stays.
  if (value == nullptr) {
    if (monospace || w.context->preformatted != 0) w.font.face = 4;
    return;
  }
  std::string_view v = value;
  if (v.size() >= 8 && AsciiEqualNoCase(v.substr(0, 8), "monotype")) {
    w.font.face = 4;
    return;
  }
  // Only the first family of the list is used, without its single quotes: "'Courier New',
  // monospace" is looked up as Courier New.
  std::string_view family = v.substr(0, v.find(','));
  if (family.starts_with('\'')) family.remove_prefix(1);
  if (family.size() > 1 && family.ends_with('\'')) family.remove_suffix(1);
  w.font.face = FaceFromCssFamily(w.state, w.context, family, w.font.face, true);
}

void RunHighlight(FontWork& w) {
  const char* value = w.styles->highlight;
  if (value == nullptr) return;
  w.found = true;
  // Colour has run by now, so an unprepared record means the text has no RGB colour and the record
  // made here serves the highlight alone.
  if (!w.record.prepared) {
    w.record.Prepare(0, 0);
    w.highlightMade = true;
  }
  const std::uint16_t flags = HighlightFlags(value);
  if (flags != 0) {
    w.record.flags = flags;
  } else if (w.highlightMade) {
    // The value yielded no highlight, so the record made for it is dropped; otherwise the run
    // would be wrapped for nothing.
    w.record = ColourRecord();
    w.highlightMade = false;
  }
}

void Shorthand(FontWork& w) {
  // The shorthand is a fallback for runs where nothing was found. RunHighlight sets found itself,
  // so a record made for a highlight does not block it. Without a shorthand the context node's
  // size attribute is tried.
  if (w.found && !w.highlightMade) return;
  const FoundStyle value = w.styles->shorthand.Walk();
  if (value.has()) {
    ApplyFontShorthand(w.state, w.context, value.view(), &w.font);
  } else if (const char* size = GetNodeAttributeValue(w.node, "size")) {
    ApplyFontSize(w, size);
  }
}

// `styles`: the walk's records when the tree is being converted, else
// ones made for this run alone.
void ComputeFont(FontWork& w, RunStyleStack& styles) {
  w.styles = &styles.Of(w.parent(), w.store());
  w.font = DefaultFont(w.context);
  Heading(w);
  FontElements(w);
  Decoration(w);
  Shadow(w);
  WeightStyleAndPosition(w);
  Size(w);
  Colour(w);
  Direction(w);
  RunFamily(w);
  RunHighlight(w);
  Shorthand(w);
  // Repeated at the end because a "lighter" weight or the shorthand may have changed the
  // attributes.
  if (w.context->headingPtSize != 0) Set(w, kAttrBold);
}

// A lone blank right after a span or font whose text it follows.
bool BlankAfterStyledRun(const ImportHtmlContext* context, const HtmlNode* text, std::string_view value) {
  const HtmlNode* prev = text->prev;
  return value == " " && IsSpanOrFont(prev) && prev->content != nullptr && prev->content->type == NodeText &&
         !RunText(context, prev->content).empty();
}

// The blank after a styled run joins that run.
bool TakesFollowingBlank(const ImportHtmlContext* context, const HtmlNode* text) {
  const HtmlNode* parent = text->parent;
  return parent != nullptr && parent->last == text && IsSpanOrFont(parent) && parent->next != nullptr &&
         parent->next->type == NodeText && RunText(context, parent->next) == " ";
}

Status AppendPieces(ImportHtmlContext* context, std::string_view text, const std::uint8_t* header) {
  Status status = 0;
  // The body runs at least once, so empty text still appends one empty run. 70000 bytes go out as
  // 65342 and then 4658.
  do {
    const std::size_t n = std::min(text.size(), kWorkCapacity);
    status = AppendImportText(text.data(), static_cast<std::uint32_t>(n), header, nullptr, context);
    text.remove_prefix(n);
  } while (!text.empty());
  return status;
}

// The length of at most `limit` bytes of UTF-8 text that ends at a
// character boundary (the whole text when it is shorter).
std::size_t WholeCharacters(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text.size();
  // Steps back while the next piece would begin inside a character. With limit 4 and the bytes 61
  // 62 63 C3 A9, byte 4 is a continuation byte, so the result is 3 and C3 A9 go to the next piece
  // together.
  std::size_t n = limit;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  // If stepping back reaches 0 there is no boundary to use; returning the limit keeps
  // ConvertedText moving forward instead of looping on an empty piece.
  return n != 0 ? n : limit;
}

// The text in the platform's set, a piece at a time, so that no converted
// piece passes the work buffer.
std::string ConvertedText(ImportHtmlContext* context, std::string_view source) {
  std::string out;
  while (!source.empty()) {
    const std::size_t piece = context->charsetId == import_html::kUtf8Charset ? WholeCharacters(source, kSourcePiece)
                                                                               : std::min(source.size(), kSourcePiece);
    std::uint32_t n = 0;
    const std::size_t at = out.size();
    if (context->charsetId == import_html::kUtf8Charset) {
      // A character grows to at most four bytes; the piece's output fits the work buffer.
      const std::size_t room = std::min(kWorkCapacity, piece * 4 + 16);
      out.resize(at + room);
      n = ConvertImportText(context, source.substr(0, piece), out.data() + at, static_cast<std::uint32_t>(room));
      out.resize(at + n);
    }
    // Covers two cases: text in another character set, which is never converted here, and a
    // conversion that returned nothing. Both keep the source bytes unchanged.
    if (n == 0) out.append(source.data(), piece);
    source.remove_prefix(piece);
  }
  return out;
}

// Preformatted text: each line converted, every line break (CR or LF) a
// NUL, the record's own line break.
Status WritePreformatted(ImportHtmlContext* context, std::string_view source, const std::uint8_t* header) {
  std::string text;
  for (std::size_t end = source.find_first_of("\r\n"); end != std::string_view::npos;
       end = source.find_first_of("\r\n")) {
    text += ConvertedText(context, source.substr(0, end));
    text.push_back('\0');
    source.remove_prefix(end + 1);
  }
  // The rest after the last break is added even when empty. The lines are joined first and written
  // together, so "a", LF, "b" becomes one run with a NUL in the middle.
  text += ConvertedText(context, source);
  return AppendPieces(context, text, header);
}

// A blank joins the end when the run takes the one after it.
Status WriteConverted(ImportHtmlContext* context, HtmlNode* node, std::string_view source, const std::uint8_t* header,
                      bool* dropped) {
  std::string out = ConvertedText(context, source);
  // CalcFontFromHTML makes this test on the source text; it is repeated because text may become a
  // single blank only through conversion.
  if (BlankAfterStyledRun(context, node, out)) {
    *dropped = true;
    return 0;
  }
  if (TakesFollowingBlank(context, node)) out.push_back(' ');
  return AppendPieces(context, out, header);
}

std::string_view RunSource(const ImportHtmlContext* context, const HtmlNode* node) {
  std::string_view text = RunText(context, node);
  const HtmlNode* parent = node->parent;
  // When the byte at the parent's start is a blank, its first child's text is taken from there.
  // With the parent at 10 and the node from 11 to 15, the run gets the 5 bytes from 10. The
  // bufferSize test keeps the view inside the buffer.
  if (parent != nullptr && parent->content == node && parent->start < node->start && context->lexer != nullptr &&
      node->end <= context->lexer->bufferSize && context->lexer->buffer[parent->start] == ' ')
    text = std::string_view(context->lexer->buffer + parent->start, node->end - parent->start);
  return text;
}

Status WriteRun(FontWork& w, HtmlNode* textNode, std::uint8_t* header, bool* dropped) {
  ImportHtmlContext* context = w.context;
  // Chosen once, because BEGIN and END have to carry the same signature.
  const std::uint16_t runSignature = context->rightToLeft != 0 ? SigAltTextRun : SigTextRun;
  Status status = 0;
  if (w.record.prepared) status = AppendImportBegin(runSignature, 0, context);
  // The font id fills the last four bytes of the 8-byte header, and must be in place before the
  // text is appended with that header.
  WriteFontId(header + 4, w.font);
  if (context->preformatted != 0)
    status = WritePreformatted(context, RunText(context, textNode), header);
  else
    status = WriteConverted(context, textNode, RunSource(context, textNode), header, dropped);
  if (w.record.prepared) {
    std::uint8_t record[kRunColourRecordLength] = {static_cast<std::uint8_t>(SigTextColorRecord), kRunColourRecordLength};
    // Flags and colour are stored low byte first, whatever the machine's own byte order.
    record[2] = static_cast<std::uint8_t>(w.record.flags);
    record[3] = static_cast<std::uint8_t>(w.record.flags >> 8);
    record[4] = static_cast<std::uint8_t>(w.record.rgb);
    record[5] = static_cast<std::uint8_t>(w.record.rgb >> 8);
    record[6] = static_cast<std::uint8_t>(w.record.rgb >> 16);
    context->lastStatus = AppendImportRecord(record, SigTextColorRecord, kRunColourRecordLength, context);
    status = AppendImportEnd(runSignature, 0, context);
  }
  return status;
}

// The element builders' link texts: the import driving them is the one the
// operation's record writer names.
Status BuilderTextFont(OperationState* state, ImportBuilderView*, const ImportHtmlNode* node) {
  // Without an import named by the writer there is no context to compute a font in, so the builder
  // gets kMissing and no text is written.
  ImportHtmlContext* context = state != nullptr ? WriterImportContext(state->writer.importContext) : nullptr;
  if (context == nullptr) return lib::kMissing;
  return CalcFontFromHTML(state, context, reinterpret_cast<HtmlNode*>(const_cast<ImportHtmlNode*>(node)));
}

}  // namespace

void InstallImportTextFont() { InstallImportTextFontHook(&BuilderTextFont); }

Status CalcFontFromHTML(OperationState* state, ImportHtmlContext* context, HtmlNode* textNode) {
  if (context == nullptr) return 0;
  std::uint8_t ownHeader[8] = {0x85, 0xFF, 8, 0};
  std::uint8_t* header = RunTextHeader(state, ownHeader);
  Status status = 0;
  // A node with an empty span writes nothing and returns 0, but the default font is still put into
  // the header below.
  if (textNode != nullptr && textNode->end != 0 && textNode->end > textNode->start) {
    FontWork w{state, context, ContextNode(context, textNode), FontId{}, false, ColourRecord(), false};
    std::uint16_t savedLevel = 0;
    // Fixed font mode skips the whole computation; elements and CSS have no influence on the font,
    // and a colour record is made only for a nonzero fixedRgb.
    if (context->fixedFontMode != 0) {
      w.font = context->fixedFont;
      if (context->fixedRgb != 0) w.record.Prepare(kColorRgb, context->fixedRgb);
    } else {
      // FontElements counts this run's font elements from 0, so the level found on entry is set
      // aside first.
      savedLevel = context->fontLevel;
      context->fontLevel = 0;
      // Filled only when the walk has no records of its own. It is declared outside the call so
      // that w.styles stays valid during ComputeFont; that pointer must not be read after this
      // block.
      std::optional<RunStyleStack> own;
      ComputeFont(w, context->runStyles != nullptr ? *context->runStyles : own.emplace());
    }
    // Testing the source text first avoids converting a blank that the previous run has already
    // written.
    bool dropped = BlankAfterStyledRun(context, textNode, RunText(context, textNode));
    if (!dropped) status = WriteRun(w, textNode, header, &dropped);
    if (!dropped) {
      context->fontLevel = std::min<std::uint16_t>(context->fontLevel, 9);
      if (context->fontLevel != 0) {
        context->fontStack[context->fontLevel] = w.font;
        context->fontLevel = std::min<std::uint16_t>(savedLevel, 9);
        WriteFontId(header + 4, context->fontStack[context->fontLevel]);
      }
    }
  }
  WriteFontId(header + 4, DefaultFont(context));
  return status;
}

}  // namespace vorta
