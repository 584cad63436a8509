/*
 * Completes the head of a rendered page and starts its body, sending text to the render context's
 * output. WriteDocumentFrame runs the steps in a fixed order: it opens a style element, runs the
 * pre-scan, then lets the later steps turn the paragraph data in RenderWork into class rules, a
 * body font and head scripts. The steps share the pending output, which some of them search or
 * shorten, and the run's base font, which one step sets and the body tag reads. Options can
 * replace several pieces, and fragments skip many of them. The last step stores style mappings in
 * the rendered item.
 */
#include "render/frame/document_frame.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/data/design_lookup.h"
#include "foundation/elements/colors/colors.h"
#include "foundation/elements/names/default_form.h"
#include "foundation/elements/properties/record_signatures.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "render/frame/head_scripts.h"
#include "render/frame/page_look.h"
#include "render/base/context_checks.h"
#include "render/base/records.h"
#include "render/base/tag_stack.h"
#include "render/base/output_text.h"
#include "render/base/pab_tables.h"
#include "render/para/prescan.h"
#include "render/base/render_work.h"
#include "render/text/text_run_style.h"
#include "richtext/item/properties/style_mappings.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {
namespace {

constexpr std::string_view kStyleOpen = "<style type=\"text/css\">";
constexpr std::uint16_t kFrameOptionRoom = 4096;

bool Fragment(const RenderContext* c) { return HasBit(c->flags1, rf1::kFragment); }
bool AsksQuotedPrintable(const RenderContext* c) { return HasBit(c->dataFlags, render_data::kQuotedPrintable); }

// An option's value; false when it is absent.
bool FrameOption(const RenderContext* c, const char* name, std::string* out) {
  // One buffer serves all calls on a thread, so the value is copied out before the next lookup
  // overwrites it. The extra byte leaves room for a terminator. When the option is absent `out`
  // keeps its old content, which HeadEnd relies on for an empty default.
  static thread_local char value[kFrameOptionRoom + 1];
  if (GetIndexedOptionValue(c->optionNames, c->optionLengths, c->optionCount, name, value, kFrameOptionRoom) == 0)
    return false;
  out->assign(value);
  return true;
}
void Verbatim(RenderContext* c, const char* name) {
  std::string v;
  if (FrameOption(c, name, &v)) Emit(c, v);
}

// Removes an empty style element left at the end of the pending output.
bool DropEmptyStyle(RenderContext* c) {
  // This succeeds just while the opening tag is still pending and nothing follows it: the last 23
  // characters must equal kStyleOpen. Text written after the tag, such as an AddStyleSheetInfo=
  // value, makes it return false and leave the output alone.
  const std::uint32_t pending = PendingLength(c);
  if (pending < kStyleOpen.size()) return false;
  char* start = c->run.outputPosition - kStyleOpen.size();
  if (std::string_view(start, kStyleOpen.size()) != kStyleOpen) return false;
  std::memset(start, 0, kStyleOpen.size());
  c->run.outputPosition = start;
  return true;
}

// Finishes the style element that WriteDocumentFrame opened, adding a rule for each style text
// that is not empty. Plain font tags get no class rules; there the element is kept for border
// classes. With hybrid font tags, or without style texts, the element is first taken back if it is
// still empty.
void ClassSheet(RenderContext* c, RenderWork* w) {
  const bool fontTags = HasBit(c->flags1, rf1::kStandardFontTags);
  const bool inlineStyles = HasBit(c->flags2, rf2::kStylesInline);
  const auto& texts = w->para.styleTexts.all();
  if (fontTags && !HasBit(c->flags4, rf4::kHybridFontTags)) {
    if (w->para.borderClasses.empty()) DropEmptyStyle(c);
    else Emit(c, "</style>");
    return;
  }
  if ((fontTags || texts.empty()) && DropEmptyStyle(c)) return;
  if (inlineStyles) return;
  const bool newlines = !AsksQuotedPrintable(c) && !Fragment(c);
  if (newlines) Emit(c, "\n");
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // At entries 0, 100, 200 and so on, output that is due goes out, so a long sheet does not pile
    // up in the buffer. DropEmptyStyle has to be tried before this loop, because it can take back
    // pending text and nothing else.
    if (i % 100 == 0 && FlushDue(c)) RunOutputProtocol(c, 0);
    if (texts[i].text == nullptr || texts[i].text[0] == '\0') continue;
    const std::uint16_t id = texts[i].id;
    // The numbered list table is asked first, so an id present in both tables gives ol. An id 7
    // found just in the bullet table gives the selector ul.pabid7; an id in neither falls to p or
    // div by the flag.
    const char* element = FindNumberedListPab(c, id) != nullptr ? "ol"
                          : FindBulletListPab(c, id) != nullptr ? "ul"
                          : HasBit(c->flags4, rf4::kUsePTags)     ? "p"
                                                                : "div";
    EmitFormat(c, "%s.pabid%u {", element, id);
    Emit(c, texts[i].text);
    Emit(c, "}");
    if (newlines) Emit(c, "\n");
  }
  if (!texts.empty()) Emit(c, "</style>");
}

// Packs the four font bytes with byte 0 lowest: {1, 0, 0, 10} becomes 0x0A000001. The last byte is
// widened before its shift, since a value of 128 or more would otherwise reach the sign bit of an
// int. RendererStyleMappings unpacks ids in the same order, so the two must change together.
std::uint32_t FontIdOf(const std::uint8_t (&font)[4]) {
  return font[0] | font[1] << 8 | font[2] << 16 | static_cast<std::uint32_t>(font[3]) << 24;
}

// The comparison is strict, so the lowest index wins a tie: 5 uses each of 1 and 4 give 1. With
// all counts at zero the result is 0.
std::uint8_t Dominant(const std::int32_t (&counts)[256]) {
  std::uint8_t best = 0;
  for (int i = 1; i < 256; ++i)
    if (counts[i] > counts[best]) best = static_cast<std::uint8_t>(i);
  return best;
}

// The declarations inside the first quoted (or braced) part of a style text.
std::string_view Declarations(const RenderContext* c, std::string_view style) {
  // Braces count as delimiters just when the context's opening brace text is exactly "{";
  // otherwise double quotes do. From a text with style="font-size:12pt" the result is
  // font-size:12pt. A missing delimiter gives an empty view. The view points into `style`, so the
  // caller's string must outlive it.
  const bool braces = c->braceOpen != nullptr && std::strcmp(c->braceOpen, "{") == 0;
  const char open = braces ? '{' : '"', close = braces ? '}' : '"';
  const std::size_t a = style.find(open);
  if (a == std::string_view::npos) return {};
  const std::size_t b = style.find(close, a + 1);
  return b == std::string_view::npos ? std::string_view() : style.substr(a + 1, b - a - 1);
}

// Takes the most used face, colour and size from the pre-scan counts as the page's base font,
// chosen separately, so no single run needs to have that combination. It must run after the
// pre-scan and before BodyStart, which reads the colour from baseFont.
void BodyFont(RenderContext* c, RenderWork* w) {
  const std::uint8_t font[4] = {Dominant(w->para.faceCounts), 0, Dominant(w->para.colorCounts),
                                Dominant(w->para.sizeCounts)};
  std::uint8_t start[4] = {1, 0, 0, 10};
  if (std::strchr(c->substituteFonts[0], ',') != nullptr) start[0] = 255;
  // The base font gets its starting value before any return below, so it is set even when no body
  // font is written.
  std::memcpy(c->run.baseFont, start, 4);
  std::string global;
  const bool hasGlobal = !Fragment(c) && FrameOption(c, "OpeningGlobalStyle=", &global);
  // The starting font {1, 0, 0, 10} needs no body rule and no style mapping, so at most the global
  // style text is written.
  if (font[0] == 1 && font[2] == 0 && font[3] == 10) {
    if (hasGlobal) Emit(c, global);
    return;
  }
  RenderWork* work = RunWork(c);
  // The current top of the tag stack is remembered so that CloseTagsAbove collects the closers of
  // just the tags that WriteTextRunStyle opens here.
  const OpenTagEntry* mark = work->tags[0];
  std::string style;
  TextRunStyleArgs args;
  args.font = font;
  args.keepInBuffer = true;
  WriteTextRunStyle(c, args, &style);
  std::string closers;
  CloseTagsAbove(c, 0, mark, &closers);
  // Forgets the font that was rendered merely to obtain its text; otherwise it would still stand
  // as the last font when real runs are written.
  std::memset(w->lastFont, 0, sizeof w->lastFont);
  if (c->run.renderedItem != nullptr)
    AddRendererStyleMapping(c->run.renderedItem, style.c_str(), closers.c_str(), FontIdOf(font));
  if (!HasBit(c->flags1, rf1::kStandardFontTags)) {
    // The caller's global style takes the place of the generated body rule. The base font is set
    // to the dominant font in either case, and also when the style text is too short to give a
    // rule.
    if (hasGlobal) {
      Emit(c, global);
    } else if (style.size() > 20) {
      Emit(c, "<style type=\"text/css\">body {");
      Emit(c, Declarations(c, style));
      Emit(c, "}</style>");
    }
    std::memcpy(c->run.baseFont, font, 4);
  } else if (Fragment(c) && style.size() > 6) {
    // A fragment with font tags has no body rule to carry the font, so an opening tag goes out
    // here and its end tag is stored in closingText to balance it.
    Emit(c, style);
    c->run.closingText = "</font>";
    std::memcpy(c->run.baseFont, font, 4);
  }
}

void LinksAndScripts(RenderContext* c) {
  if (Fragment(c)) return;
  if (c->stylesheetExport != nullptr)
    EmitFormat(c, "<link rel=\"stylesheet\" type=\"text/css\" href=\"%s\"/>\n", c->stylesheetExport);
  // Both lists end at their first null entry, so a gap hides the entries after it.
  for (const char* link : c->cssLinks) {
    if (link == nullptr) break;
    EmitFormat(c, "<link rel=\"stylesheet\" type=\"text/css\" href=\"%s\"/>\n", link);
  }
  for (const char* script : c->scripts) {
    if (script == nullptr) break;
    EmitFormat(c, "<script type=\"text/javascript\" src=\"%s\"></script>\n", script);
  }
  // This handler is the reason WriteHeadScripts writes no window.onload of its own when
  // onloadScript holds text: a second assignment would replace this one.
  if (c->onloadScript != nullptr) {
    Emit(c, "<script type=\"text/javascript\">\n<!--\nwindow.onload = function() {");
    Emit(c, c->onloadScript);
    Emit(c, "}\n//-->\n</script>\n");
  }
}

// The pending output still holds an open head (HeadTag=).
bool HeadOpen(const RenderContext* c) {
  // Looks at pending output alone; a head tag that has already been flushed counts as not open.
  const std::string_view pending(c->run.outputBuffer, PendingLength(c));
  return pending.find("<head>") != std::string_view::npos && pending.find("</head>") == std::string_view::npos;
}

void HeadEnd(RenderContext* c) {
  // A fragment with the preset flag still gets the head scripts, but without the extra script and
  // without the closing head tag.
  if (Fragment(c) && !HasBit(c->flags2, rf2::kMireldaPreset)) return;
  std::string ignored;
  // The value is not used, just its presence: with HeadTag= given, scripts and closing tag are
  // written only into a head that is still open in the pending output.
  if (FrameOption(c, "HeadTag=", &ignored) && !HeadOpen(c)) return;
  std::string extra;
  if (!Fragment(c)) FrameOption(c, "ExtraHeaderJS=", &extra);
  WriteHeadScripts(c, 1, extra);
  if (!Fragment(c)) Emit(c, "</head>");
}

// A bgcolor= value that cannot leave its attribute.
bool SafeColourValue(std::string_view v) {
  if (v.empty()) return false;
  // The control character test comes first and also catches a zero byte, which strchr would
  // otherwise match as its terminator. "#ffeecc" passes, while "red;x" is refused for its
  // semicolon.
  for (unsigned char ch : v)
    if (ch < 0x20 || ch == 0x7F || std::strchr("'\"<>&;", ch) != nullptr) return false;
  return true;
}

// An explicit note id from the options wins and is read as decimal. Otherwise the form named by
// the note is looked up, or the database's default form when the note gives no form name. A result
// of 0 means no form, which GetDocumentBackground takes as having nothing to fall back on.
NoteId FormOfNote(RenderContext* c) {
  NoteHandle note = c->run.currentNote;
  std::string id;
  if (FrameOption(c, "BackgroundImgNoteID=", &id)) return static_cast<NoteId>(std::strtoul(id.c_str(), nullptr, 10));
  if (note == 0) return 0;
  char form[132] = {};
  if (ItemGetText(note, "Form", form, 130) == 0 && GetDefaultFormName(NoteGetDb(note), form) != 0) return 0;
  NoteId found = 0;
  return FindFormNote(c->run.session, NoteGetDb(note), form, &found) != 0 ? found : 0;
}

// Whether it opened the body.
bool BodyStart(RenderContext* c) {
  if (HasBit(c->flags6, rf6::kWrapMailFields)) return false;
  std::string opening;
  // This comes before the fragment test, so a fragment can supply its own opening too. The text
  // counts as opening the body only if it contains a body tag, in upper or lower case.
  if (FrameOption(c, "OpeningBody=", &opening)) {
    Emit(c, opening);
    return AsciiContainsNoCase(opening, "<body");
  }
  if (Fragment(c)) return false;
  std::string colour;
  // An absent or refused option value falls back to the note's paper colour, which is white when
  // the note names none.
  if (!FrameOption(c, "bgcolor=", &colour) || !SafeColourValue(colour)) {
    char paper[kPaperColorTextSize];
    GetPaperColor(c->run.currentNote, paper);
    colour = paper;
  }
  Emit(c, "<body style='background-color: ");
  Emit(c, colour);
  Emit(c, ";");
  // Allocated once per thread and reused, as the text can be large. Its content is used only after
  // GetDocumentBackground returns nonzero.
  static thread_local std::vector<char> image(kBackgroundTextSize);
  if (c->run.currentNote != 0 &&
      GetDocumentBackground(c->run.session, c->run.currentNote, FormOfNote(c), c, image.data(), image.size()) != 0) {
    // Emitted whole: a data: URI is far longer than a formatted piece.
    Emit(c, "background-image:url(");
    Emit(c, image.data());
    Emit(c, ");background-repeat:no-repeat;background-size:100% 100%;");
  }
  // Colour indexes 1 to 239 are written as text colour; 0 and 240 upward declare none. Both
  // branches must end the style attribute and the tag.
  const std::uint8_t text = c->run.baseFont[2];
  if (text >= 1 && text < 240) {
    char hex[kColorTextSize] = {};
    ColorIndexToText(text, hex, kColorTextHex);
    EmitFormat(c, "color:%s;'>", hex);
  } else {
    Emit(c, "'>");
  }
  return true;
}

// Whether they opened the body.
bool BodyFirstTexts(RenderContext* c) {
  bool container = false, body = false;
  std::string ajax;
  if (Fragment(c) && FrameOption(c, "AjaxID=", &ajax) && !ajax.empty() &&
      ajax.find_first_of(" \"&'<") == std::string::npos) {
    EmitFormat(c, "<div id='%s'>", ajax.c_str());
    container = true;
  }
  // The container div rules out the preset's body tag, since a body element cannot stand inside a
  // div.
  if (!container && HasBit(c->flags5, rf5::kPlimLinksPreset)) {
    char paper[kPaperColorTextSize];
    GetPaperColor(c->run.currentNote, paper);
    EmitFormat(c, "<body style='background: %s;'>", paper);
    body = true;
  }
  if (HasBit(c->flags5, rf5::kEpubPage)) Emit(c, "<p><a id=\"_TOP_\"></a></p>");
  if (c->prependBody[0] != '\0') Emit(c, c->prependBody);
  return body || AsciiContainsNoCase(c->prependBody, "<body");
}

}  // namespace

// The style of every font the item's text runs use, kept in the rendered
// item as its renderer style mappings (one per font id).
void RendererStyleMappings(RenderContext* c, RenderWork* w) {
  // Walks the records from the current one up to and including lastRecord, or to the end of the
  // chain when that is null. Each font id is mapped once; an id that is already there, such as the
  // one BodyFont added, is skipped.
  KeldoRTItem* item = c->run.renderedItem;
  if (item == nullptr) return;
  std::uint32_t pending = 0;
  for (const RecordNode* r = c->run.currentRecord; r != nullptr; r = r->next) {
    if (c->run.lastRecord != nullptr && r->recordNumber > c->run.lastRecord->recordNumber) break;
    if (r->signature == SigFontOverride) {
      // An override replaces the font id of the next run that has text. It survives runs without
      // text in between, and 0 stands for no override.
      pending = RecordLong(r, 4);
      continue;
    }
    if (!IsTextRunSignature(r->signature) || r->length <= 8) continue;
    const std::uint32_t id = pending != 0 ? pending : RecordLong(r, 4);
    pending = 0;
    if (FindStyleMappingById(item, id, 1) != nullptr) continue;
    const std::uint8_t font[4] = {static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8),
                                  static_cast<std::uint8_t>(id >> 16), static_cast<std::uint8_t>(id >> 24)};
    // A colour record counts only if it directly follows the run and is at least 7 bytes long,
    // because its data is handed on from offset 2.
    const RecordNode* colour = r->next != nullptr && r->next->signature == SigColor && r->next->length >= 7 ? r->next
                                                                                                         : nullptr;
    const OpenTagEntry* mark = w->tags[0];
    TextRunStyleArgs args;
    args.font = font;
    args.textProperties = colour != nullptr ? colour->data + 2 : nullptr;
    args.rightToLeft = r->signature == SigAltTextRun;
    args.keepInBuffer = true;
    std::string style;
    WriteTextRunStyle(c, args, &style);
    std::string closers;
    CloseTagsAbove(c, 0, mark, &closers);
    AddRendererStyleMapping(item, style.c_str(), closers.c_str(), id);
    // Tags, last font and direction are reset after each mapping, so that the next font's style
    // text does not depend on the one before it.
    CloseOpenTags(c, 0, kCloseAll, CloseRequest{});
    std::memset(w->lastFont, 0, sizeof w->lastFont);
    c->run.forceDirection = 0;
  }
}

// `opensBody` is set to true or left alone, so the caller has to initialise it. Without work state
// nothing is written and the result is still 0.
Status WriteDocumentFrame(RenderContext* c, bool* opensBody) {
  RenderWork* w = RunWork(c);
  if (w == nullptr) return 0;
  w->tableDepth = w->layerDepth = 0;
  if (!HasBit(c->flags2, rf2::kStylesInline)) Emit(c, kStyleOpen);
  // The pre-scan must precede the steps below, which read its counts, style texts and border
  // classes from w->para.
  RunPrescan(c);
  w->para.lastCellLeft = w->para.lastCellRight = 0;
  Verbatim(c, "AddStyleSheetInfo=");
  // This closes the class sheet before BodyFont may write a style element of its own; style
  // elements cannot nest.
  ClassSheet(c, w);
  BodyFont(c, w);
  LinksAndScripts(c);
  HeadEnd(c);
  if (!Fragment(c) && HasBit(c->flags1, rf1::kLf | rf1::kCrLf) && !AsksQuotedPrintable(c)) Emit(c, "\n");
  if (BodyStart(c)) *opensBody = true;
  if (BodyFirstTexts(c)) *opensBody = true;
  RendererStyleMappings(c, w);
  return 0;
}

}  // namespace vorta
