/*
 * Renders collapsible sections: RenderSection reads the current record into a Section and writes
 * either the table-styled or the legacy markup, leaving the content division open for the records
 * that follow. The legacy script layout registers its division on the open-tag stack with the
 * hotspot depth as its value. The table-styled layout writes its container and content divisions
 * outside the stack and marks them in a slot of SectionState for that depth. CloseHotspotSections
 * ends the sections of the current depth, and CloseOpenSections ends whatever table-styled ones
 * are still marked. Stack tags have to close before those unregistered divisions do.
 */
#include "render/para/section.h"

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "foundation/base/options.h"
#include "foundation/elements/colors/colors.h"
#include "foundation/elements/properties/record_signatures.h"
#include "platform/text/ascii_case.h"
#include "platform/text/xlate.h"
#include "render/base/context_checks.h"
#include "render/base/formula_text.h"
#include "render/base/records.h"
#include "render/base/tag_stack.h"
#include "render/base/output_text.h"
#include "render/base/pab_tables.h"
#include "render/base/render_work.h"
#include "render/base/direction.h"
#include "render/text/text_run_style.h"
#include "render/text/char_html.h"
#include "render/text/text_convert.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {
namespace {

constexpr std::uint16_t kSigTitleBarVariant = 98;
constexpr std::uint16_t kVariantType = 128;
constexpr std::uint32_t kExpanded = 0x2, kAutoExpand = 0x10, kAutoCollapse = 0x100;
constexpr std::uint32_t kFormulaTitle = 0x2000, kTitleHiddenExpanded = 0x4000, kColourWord = 0x4000000;
// Flags at 4 to 7 and font bytes at 8 to 11 must be present; a title is optional.
constexpr std::uint32_t kFixedPart = 12;
// The HTML title is staged in a 4,096-byte work text.
constexpr std::size_t kTitleLimit = 4095;
constexpr std::size_t kSectionOptionRoom = 4096;

// One section as read from its record. The title is a view into the record's data, so a Section
// must not outlive the record chain.
struct Section {
  const RecordNode* record = nullptr;
  std::uint32_t flags = 0;
  std::uint8_t font[4] = {};
  std::uint32_t fontId = 0;
  std::string_view title;  // platform text without its NUL
  bool hasTitle = false;
  bool expanded = true;
  // 0 to 7 from the flags; a title bar variant record can replace it with 7 to 10. It indexes the
  // style tables below.
  std::uint32_t style = 0;
  // Ties the elements of one section together. In table-styled markup section 3 has the container
  // sctn3, the header sctn3h, the content sctn3c and, where written with ids, the arrow sctnc3c
  // and the title sctnt3c.
  int number = 1;
  const RecordNode* colourRecord = nullptr;
  std::string colour;
};

bool SectionTextHas(std::string_view text, std::string_view part) {
  for (std::size_t i = 0; i + part.size() <= text.size(); ++i)
    if (AsciiStartsWithNoCase(text.substr(i), part)) return true;
  return false;
}

const char* Nbsp(const RenderContext* c) { return c->nbsp != nullptr ? c->nbsp : "&nbsp;"; }

// When the lookup returns 0 the result is false and *value is left untouched, so callers can keep
// a default.
bool SectionOption(const RenderContext* c, const char* name, std::string* value) {
  char text[kSectionOptionRoom + 1] = {};
  if (GetIndexedOptionValue(c->optionNames, c->optionLengths, c->optionCount, name, text, kSectionOptionRoom) == 0)
    return false;
  *value = text;
  return true;
}

// An EPUB page has no script to show a title by: its static sections keep
// the title unless the caller says otherwise.
bool IncludeTitle(const RenderContext* c) {
  std::string value;
  if (!SectionOption(c, "SectionIncludeTitle=", &value)) return IsEpubRun(c);
  // Once the option is given, anything but YES in any letter case leaves the title out, in an EPUB
  // run too.
  return AsciiEqualNoCase(value, "YES");
}

// The caller must have checked that the record holds at least kFixedPart bytes, since the font
// bytes are read without a test.
Section ReadSection(RenderContext* c, const RenderWork* w) {
  Section s;
  const RecordNode* r = c->run.currentRecord;
  s.record = r;
  s.flags = RecordLong(r, 4);
  for (int i = 0; i < 4; ++i) s.font[i] = r->data[8 + i];
  s.fontId = RecordLong(r, 8);
  // The colour flag means two more bytes before the title, which then starts at 14 instead of 12.
  const std::uint32_t at = HasBit(s.flags, kColourWord) ? 14 : 12;
  if (r->length > at) {
    // Up to the NUL the length counts, or the record's end for a cut title.
    std::string_view rest(reinterpret_cast<const char*>(r->data) + at, r->length - at);
    s.title = rest.substr(0, rest.find('\0'));
    s.hasTitle = true;
  }
  // The style sits in bits 28 to 30: flags of 0x20000002 give style 2 with the expanded bit set.
  s.style = (s.flags >> 28) & 7;
  // Without script support a collapsed section could not be opened, so it counts as expanded.
  // Otherwise auto-collapse beats both other bits: 0x112 is collapsed although auto-expand and
  // expanded are set.
  if ((c->flags6 & rf6::kExpandAll) != 0 || (c->flags2 & rf2::kSectionsInCss) == 0) s.expanded = true;
  else if (HasBit(s.flags, kAutoCollapse)) s.expanded = false;
  else s.expanded = HasBit(s.flags, kAutoExpand) || HasBit(s.flags, kExpanded);
  // RenderSection raises the count only after the section is written, so the first section gets
  // number 1.
  s.number = w->section.count + 1;
  if (r->next != nullptr && r->next->signature == SigColor) s.colourRecord = r->next;
  return s;
}

// The title as HTML, cut at a whole character or reference to the work
// text's room.
std::string TitleHtml(RenderContext* c, const Section& s, bool dropBreaks, bool formula) {
  // Declared outside the branch because `text` may point into it until the end of the function.
  std::string value;
  std::string_view text = s.title;
  if (formula) {
    value = FormulaTextValue(text, c->run.currentNote, kTitleLimit);
    text = value;
  }
  TextHtmlOptions o;
  o.dropBreaks = dropBreaks;
  std::string html;
  AppendTextAsHtml(c, text, o, &html);
  if (html.size() <= kTitleLimit) return html;
  // Too long: as many whole characters as fit.
  html.clear();
  // Converting one character at a time keeps a reference such as &amp; whole. With 4,093 bytes
  // written its 5 bytes would make 4,098, above the limit, so the title ends before it.
  std::string piece;
  while (!text.empty()) {
    // The length is cut to what is left, for a title that ends inside a multi-byte character.
    const std::size_t n = PlatformCharLength(text) < text.size() ? PlatformCharLength(text) : text.size();
    piece.clear();
    AppendTextAsHtml(c, text.substr(0, n), o, &piece);
    if (html.size() + piece.size() > kTitleLimit) break;
    html += piece;
    text.remove_prefix(n);
  }
  return html;
}

// The nearest paragraph reference before the section: its stored id.
std::uint16_t CurrentPabId(const RecordNode* r) {
  for (const RecordNode* p = r->previous; p != nullptr; p = p->previous)
    if (p->signature == SigPabReference) return RecordWord(p, 2);
  return 0;
}

// Both calls must find the span, so that a span lying outside the enclosing cell, division,
// paragraph or link is not closed from within the header.
void CloseSpan(RenderContext* c) {
  if (IsTagOpenInScope(c, 0, "</span>", "</td>", "</th>", "</div>") != 0 &&
      IsTagOpenInScope(c, 0, "</span>", "</p>", "</a>", nullptr) != 0)
    CloseOpenTags(c, 0, "</span>", CloseRequest{true, true});
}

// What the header's font style left open above `mark` closes before the
// header division ends, so that its elements nest.
void CloseAbove(RenderContext* c, const OpenTagEntry* mark) {
  RenderWork* w = RunWork(c);
  if (w == nullptr || w->tags[0] == mark) return;
  std::string text;
  CloseTagsAbove(c, 0, mark, &text);
  Emit(c, text);
}

void TitleFontStyle(RenderContext* c, const Section& s) {
  TextRunStyleArgs a;
  a.font = s.font;
  WriteTextRunStyle(c, a);
}

// ---- legacy markup ----

const char* IconUrl(const RenderContext* c, const char* given, const char* name) {
  static thread_local std::string url;
  if (given != nullptr) return given;
  url = (c->localSymbols != 0 ? "icons/" : "/icons/") + std::string(name);
  return url.c_str();
}

// With the pseudo-script flag the section number travels in the class name and no onclick is
// written.
void SectionAnchor(RenderContext* c, const Section& s) {
  if ((c->flags6 & rf6::kPseudoJavaScript) != 0)
    EmitFormat(c, "<a href=\"#\" class=\"expandCollapseSection_%d\">\n", s.number);
  else
    EmitFormat(c, "<a href=\"#\" onclick=\"expandCollapseSection(%d)\">\n", s.number);
}

// Three layouts: the caller's own opening text, a static rule and heading, or a pair of headers
// for script. In the script layout the expand header is complete in itself, and only the division
// with the collapse header and the content stays open.
void LegacySection(RenderContext* c, RenderWork* w, const Section& s) {
  const bool script = (c->flags2 & rf2::kSectionsInCss) != 0;
  const char* end = c->emptyCloser != nullptr ? c->emptyCloser : "";
  std::string openTag, closeTag;
  const bool customOpen = SectionOption(c, "SectionOpenTag=", &openTag);
  const bool customClose = SectionOption(c, "SectionCloseTag=", &closeTag);
  bool withTitle = true;
  if (customOpen) {
    Emit(c, openTag);
    withTitle = IncludeTitle(c);
  } else if (!script) {
    withTitle = IncludeTitle(c);
    Emit(c, withTitle ? "<hr /><h3>" : "<hr />");
  } else {
    if (IsTagOpen(c, 0, "</div>", true) != 0) CloseOpenTags(c, 0, "</div>", CloseRequest{true, true});
    // The expand header shows while the section is collapsed; with a
    // caller's closing text no collapse header follows, so it always shows.
    const bool shown = customClose || !s.expanded;
    EmitFormat(c, "\n<div id=\"sctnt%dc\" style=\"display:%s;\">\n", s.number, shown ? "block" : "none");
    SectionAnchor(c, s);
    EmitFormat(c, "<h3><img src='%s' alt='expand section' border='0'%s>\n",
               IconUrl(c, w->section.expandIcon, "expand.gif"), end);
  }
  const std::string title = s.hasTitle ? TitleHtml(c, s, false, false) : std::string();
  if (withTitle) Emit(c, title);
  if (customClose) {
    Emit(c, closeTag);
  } else if (!script) {
    if (IncludeTitle(c)) Emit(c, "</h3>");
  } else {
    Emit(c, "</h3></a></div>\n");
    // The opposite display of the expand header above, unless a custom closing text is given:
    // collapsed section 1 shows sctnt1c and hides sctn1c.
    EmitFormat(c, "<div id=\"sctn%dc\" style=\"display:%s;\">\n", s.number, s.expanded ? "block" : "none");
    SectionAnchor(c, s);
    EmitFormat(c, "<h3><img src='%s' alt='collapse section' border='0'%s>\n",
               IconUrl(c, w->section.collapseIcon, "collapse.gif"), end);
    Emit(c, title);
    Emit(c, "</h3></a>\n");
    // The depth stored here is what CloseHotspotSections compares with the current hotspot depth
    // to recognise the division as its own.
    PushOpenTag(c, 0, "</div>", w->section.hotspotDepth);
  }
}

// ---- table-styled markup ----

bool BlankText(std::string_view text) {
  while (!text.empty()) {
    if (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n') {
      text.remove_prefix(1);
    } else if (text.starts_with("&nbsp;") || text.starts_with("&#160;")) {
      // Both spellings of the non-breaking space are six characters long.
      text.remove_prefix(6);
    } else {
      return false;
    }
  }
  return true;
}

// The start tag of the block that holds the section, when nothing but
// empty inline markup follows it in the pending output; null otherwise.
// Text is never passed over: reusing the block would erase it.
char* ReusableBlock(RenderContext* c, std::string_view start, std::string_view ownEnd) {
  char* low = c->run.outputBuffer + c->run.keptLength;
  char* textEnd = c->run.outputPosition;
  for (char* p = c->run.outputPosition; p > low + 1;) {
    --p;
    if (*p != '<') continue;
    char* gt = p;
    while (gt < textEnd && *gt != '>') ++gt;
    if (gt == textEnd) return nullptr;
    if (!BlankText(std::string_view(gt + 1, static_cast<std::size_t>(textEnd - gt - 1)))) return nullptr;
    const std::string_view tag(p, static_cast<std::size_t>(gt + 1 - p));
    if (AsciiStartsWithNoCase(tag, start)) return p;
    if (!AsciiStartsWithNoCase(tag, "<span") && !AsciiStartsWithNoCase(tag, "</span") &&
        !AsciiStartsWithNoCase(tag, ownEnd))
      return nullptr;
    // The next round checks only the text between the previous tag and this one, as the rest is
    // already known to be blank.
    textEnd = p;
  }
  return nullptr;
}

void ContainerDivision(RenderContext* c, const Section& s) {
  const bool pTags = (c->flags4 & rf4::kUsePTags) != 0;
  const char* block = pTags ? "</p>" : "</div>";
  // The open block closes first, so that its end tag is in the pending output when ReusableBlock
  // looks back over it.
  if (IsTagOpen(c, 0, block, false) != 0) CloseOpenTags(c, 0, block, CloseRequest{true, true});
  CloseAutoLink(c);
  const char* align = PabAlignAttribute(c, CurrentPabId(s.record), 0);
  char* found = ReusableBlock(c, pTags ? "<p " : "<div", pTags ? "</p" : "</div");
  if (found != nullptr && !pTags) {
    const std::string_view tag(found, static_cast<std::size_t>(c->run.outputPosition - found));
    const std::size_t gt = tag.find('>');
    // A division that already has a class is kept, since a second class attribute on it would not
    // count; the section then gets a division of its own.
    if (gt == std::string_view::npos || tag.substr(0, gt).find("class=") != std::string_view::npos) {
      found = nullptr;
    } else {
      // Output resumes on the old '>', so everything after it is overwritten:
      // "<div><span></span></div>" becomes "<div class='RTSection2' id='sctn1'>" when there is no
      // alignment.
      c->run.outputPosition = found + gt;
      EmitFormat(c, " class='RTSection%u' id='sctn%d'%s>", s.style, s.number, align);
      return;
    }
  }
  // An empty paragraph is replaced as a whole, because its start tag is cut off together with what
  // follows.
  if (found != nullptr) c->run.outputPosition = found;
  EmitFormat(c, "<div class='RTSection%u' id='sctn%d'%s>", s.style, s.number, align);
}

// Leaves the start tag unfinished; the header function that runs next has to write the '>', with
// or without a style in front of it.
void HeaderStart(RenderContext* c, const Section& s) {
  const bool css = (c->flags2 & rf2::kSectionsInCss) != 0;
  const bool pseudo = (c->flags6 & rf6::kPseudoJavaScript) != 0;
  EmitFormat(c, "<div id='sctn%dh' ", s.number);
  if (css && pseudo) EmitFormat(c, "class='expandCollapseSection_%d ", s.number);
  else if (css) EmitFormat(c, "onclick=\"expandCollapseSection(%d)\" ", s.number);
  // In the pseudo-script case the class attribute is already open, and the colour class joins it
  // as a second name: for section 3, "class='expandCollapseSection_3 sctnh-ff0000" followed by the
  // font id.
  if (!(css && pseudo)) Emit(c, "class='");
  const RecordNode* k = s.colourRecord;
  if (k != nullptr && k->length >= 7 && (RecordWord(k, 2) & 1) != 0)
    EmitFormat(c, "sctnh-%02x%02x%02x%lu' ", k->data[4], k->data[5], k->data[6], static_cast<unsigned long>(s.fontId));
  else
    EmitFormat(c, "sctnh-000000%lu'", static_cast<unsigned long>(s.fontId));
}

// A title that is hidden while expanded gets a span with an id, so that it can be shown again on
// collapse. Pseudo-script runs start with it visible.
void Title(RenderContext* c, const Section& s, const std::string& title) {
  if (!HasBit(s.flags, kTitleHiddenExpanded)) {
    Emit(c, title);
    return;
  }
  const bool hidden = s.expanded && (c->flags6 & rf6::kPseudoJavaScript) == 0;
  EmitFormat(c, "<span style=\"display:%s;\" id=\"sctnt%dc\">", hidden ? "none" : "inline", s.number);
  Emit(c, title);
  Emit(c, "</span>");
}

// If the title is hidden while expanded, the arrow is replaced by a non-breaking space as well.
const char* ExpandedTwisty(const RenderContext* c, const Section& s) {
  return HasBit(s.flags, kTitleHiddenExpanded) ? Nbsp(c) : "&#x25BC;";
}

// Indexed by styles 0 to 6. These are format strings: every entry takes the colour as its one
// argument and ends the header's start tag.
constexpr const char* kHeaderStyles[] = {
    " style=\"border-style:solid; border-color: %s; padding:1px 2px 2px 1px; border-width:1px 2px 2px 1px;\">",
    " style=\"border-style:none none dashed none; border-color:%s; padding:0 0 1px 0; border-width:0 0 1px 0;\">",
    " style=\"border-style:none none solid none; border-color:%s; padding:0 0 1px 0; border-width:0 0 1px 0;\">",
    " style=\"border-style:none none solid none; border-color: %s; padding:0 0 1px 0; border-width:0 0 2px 0;\">",
    " style=\"border-style:none none solid none; border-color: %s; padding:0 0 1px 0; border-width:0 0 3px 0;\">",
    " style=\"border-style:none none double none; border-color:%s; padding:0 0 1px 0; border-width:0 0 3px 0;\">",
    " style=\"background-color:%s;\">",
};

void PlainHeader(RenderContext* c, const Section& s, const std::string& title) {
  const char* colour = s.colour.c_str();
  if (s.style == 1 && (c->flags6 & rf6::kSuppressSectionLines) != 0) Emit(c, ">");
  else EmitFormat(c, kHeaderStyles[s.style], colour);
  // Taken before the font style is written, so that CloseAbove can undo exactly what the style
  // leaves on the stack.
  const OpenTagEntry* mark = RunWork(c)->tags[0];
  TitleFontStyle(c, s);
  if ((c->flags2 & rf2::kSectionsInCss) != 0)
    EmitFormat(c, "<span style=\"color:%s;\" id=\"sctnc%dc\">%s</span>", colour, s.number,
               s.expanded ? "&#x25BC;" : "&#x25B6;");
  else
    EmitFormat(c, "<span style=\"color:%s;\">&#x25BC;</span>", colour);
  Title(c, s, title);
  CloseSpan(c);
  CloseAbove(c, mark);
  Emit(c, "</div>");
}

void GradientHeader(RenderContext* c, RenderWork* w, const Section& s, const std::string& title) {
  const char* colour = s.colour.c_str();
  Emit(c, ">");
  EmitFormat(c,
             "<table class='RTSection%u' cellspacing='0' cellpadding='0' style='width:95%%;border:none;padding:0;"
             "border-spacing:0;border-collapse:collapse;'><tr style='vertical-align:top;'><td",
             s.style);
  const char* direction = w->block.rightToLeft != 0 ? "to left" : "to right";
  // A white section fades to black, since a fade from white to white would not be seen.
  const bool white = SectionTextHas(s.colour, "ffffff");
  EmitFormat(c,
             white ? " bgcolor='%s' style=\"background:linear-gradient(%s, %s, #000000); background-color:%s;\">"
                   : "  bgcolor='%s' style=\"background:linear-gradient(%s, %s, #ffffff); background-color:%s;\">",
             colour, direction, colour, colour);
  const OpenTagEntry* mark = w->tags[0];
  TitleFontStyle(c, s);
  const char* twisty = s.expanded ? ExpandedTwisty(c, s) : "&#x25B6;";
  if ((c->flags2 & rf2::kSectionsInCss) != 0) EmitFormat(c, "<span id=\"sctnc%dc\">%s</span>", s.number, twisty);
  else Emit(c, ExpandedTwisty(c, s));
  Title(c, s, title);
  CloseSpan(c);
  CloseAbove(c, mark);
  Emit(c, "</td></tr></table></div>");
}

void TabHeader(RenderContext* c, RenderWork* w, const Section& s, const std::string& title) {
  const char* colour = s.colour.c_str();
  const bool rtl = w->block.rightToLeft != 0;
  Emit(c, ">");
  std::string declarations;
  TextRunStyleArgs a;
  a.font = s.font;
  a.rightToLeft = rtl;
  // Asks for declarations instead of tags, because the font goes into the style attribute of the
  // cells below.
  a.propertiesOnly = true;
  a.keepInBuffer = true;
  WriteTextRunStyle(c, a, &declarations);
  // The title length, at least 16, matters for style 9 only, where it sets the thickness of the
  // slanted edge. A formula title is measured by its HTML, the stored text being the formula
  // itself.
  double width = 0;
  if (HasBit(s.flags, kFormulaTitle)) width = static_cast<double>(title.size() + 1);
  else width = static_cast<double>(FromPlatform(s.title).size());
  if (width < 16) width = 16;
  EmitFormat(c,
             "<table class='RTSection%u'%s cellspacing='0' cellpadding='0' style=\"border:none;padding:0;"
             "border-spacing:0;width:40%%;",
             s.style, DirAttribute(c, rtl, false).c_str());
  if (rtl) Emit(c, DirectionInStyles(c) ? "direction: rtl;text-align: right;" : "text-align: right;");
  Emit(c, "\">");
  EmitFormat(c, "<tr><td bgcolor='%s' style='%sborder: none; background-color:%s;'>&#x25BC;", colour,
             declarations.c_str(), colour);
  const OpenTagEntry* mark = w->tags[0];
  Title(c, s, title);
  CloseSpan(c);
  CloseAbove(c, mark);
  Emit(c, "</td>");
  if (s.style == 9) {
    // A length of 16 gives (16 / 60 + 1) * 1.5, written as 1.9em; a length of 60 gives 3.0em.
    const float thickness = static_cast<float>((width / 60 + 1) * 1.5);
    EmitFormat(c,
               "<td style=\"%swidth:10%%; border-bottom: %2.1fem solid %s;border-%s: 30px solid transparent;\">"
               "</td></tr></table></div>",
               declarations.c_str(), static_cast<double>(thickness), colour, rtl ? "left" : "right");
  } else {
    Emit(c, "</tr></table></div>");
  }
}

void ReplyHeader(RenderContext* c, RenderWork* w, const Section& s, const std::string& title) {
  const char* colour = s.colour.c_str();
  std::string_view parts[3];
  std::string_view rest = title;
  int count = 0;
  // Splits the title at the first two "---" only: "A---B---C---D" gives A, B and "C---D" with a
  // count of 3, and a title without a separator gives a count of 1. The parts are views into
  // `title`.
  for (; count < 3; ++count) {
    const std::size_t cut = count < 2 ? rest.find("---") : std::string_view::npos;
    parts[count] = rest.substr(0, cut);
    if (cut == std::string_view::npos) {
      ++count;
      break;
    }
    rest.remove_prefix(cut + 3);
  }
  Emit(c, " style=\"margin-top:2px;\">");
  if (count == 3) w->section.replyHeaderMode = 1;
  Emit(c, "<table class='sctnht' style='width:100%; border-spacing:0;border-collapse:collapse;'>");
  Emit(c, "<tr style='vertical-align:middle;'><td ");
  EmitFormat(c,
             "style='width:16px;padding:0.0000in 0.0403in; border-color:%s;border-style:solid none solid solid; "
             "border-width:1px 0 1px 1px;'>",
             colour);
  // The same mark serves both styled cells, because CloseAbove brings the stack back to it before
  // the second one starts.
  const OpenTagEntry* mark = w->tags[0];
  TitleFontStyle(c, s);
  const char* twisty = s.expanded ? ExpandedTwisty(c, s) : "&#x25B6;";
  if ((c->flags2 & rf2::kSectionsInCss) != 0)
    EmitFormat(c, "<span style=\"color:%s;\" id=\"sctnc%dc\">%s</span>", colour, s.number, twisty);
  else
    EmitFormat(c, "<span style=\"color:%s;\">%s</span>", colour, ExpandedTwisty(c, s));
  CloseSpan(c);
  CloseAbove(c, mark);
  WriteLineBreak(c, false, false);
  EmitFormat(c,
             "</td><td width='22%%' style='padding: 0.0000in 0.0403in; border-color:%s;border-style: solid solid "
             "solid none; ",
             colour);
  Emit(c, "border-width:1px 1px 1px 0;'>");
  TitleFontStyle(c, s);
  Emit(c, parts[0]);
  CloseSpan(c);
  CloseAbove(c, mark);
  Emit(c, "</td><td width='53%' style='padding: 0.0000in 0.0403in; ");
  EmitFormat(c, "border: 1px solid %s; border-right: none;vertical-align:middle;' ", colour);
  Emit(c, "bgcolor='#e0f1ff'>");
  Emit(c, "<span style='font-size: ");
  if ((c->flags5 & rf5::kRelativePtPercent) != 0) Emit(c, "100%");
  else if ((c->flags5 & rf5::kRelativePtSize) != 0) Emit(c, "1em");
  else Emit(c, "10pt");
  Emit(c, "; color: rgb(66,66,130); font-family: sans-serif; '>");
  // The third part goes into the wide middle cell and the second into the right one, so the order
  // on the page is first, third, second. Missing parts leave their cells empty.
  if (count == 3) Emit(c, parts[2]);
  EmitFormat(c,
             "</span></td><td width='192' style='padding: 0.0000in 0.0403in; border:1px solid %s;border-left:none;"
             "vertical-align:middle;' ",
             colour);
  Emit(c,
       "bgcolor='#e0f1ff'><div align='right'><span style='font-size: 10pt; color: rgb(66,66,130); "
       "font-family: sans-serif; '>");
  if (count >= 2) Emit(c, parts[1]);
  Emit(c, "</span></div></td></tr></table>");
  Emit(c, "</div>");
}

// Indexed by styles 0 to 10. Entries continue a style attribute that ContentDivision has opened,
// so they close the quote and the tag. Entry 7 takes two margins besides the colour and needs its
// own call.
constexpr const char* kContentStyles[] = {
    "border-style:none none solid none; border-color: %s; padding:0px 0 2px 0; border-width:0px 0 2px 0;"
    "margin-bottom:8px;\" >",
    "border-style:none none dashed none; border-color:%s; padding:0 0 1px 0; border-width:0 0 1px 0;"
    "margin-bottom:8px;\" >",
    "border-style:none none solid none; border-color:%s; padding:0 0 1px 0; border-width:0 0 1px 0;"
    "margin-bottom:8px;\" >",
    "border-style:none none solid none; border-color: %s; padding:0 0 1px 0; border-width:0 0 2px 0;"
    "margin-bottom:8px;\" >",
    "border-style:none none solid none; border-color: %s; padding:0 0 1px 0; border-width:0 0 3px 0;"
    "margin-bottom:8px;\" >",
    "border-style:none none double none; border-color:%s; padding:0 0 1px 0; border-width:0 0 3px 0;"
    "margin-bottom:8px;\" >",
    "border-style:none none dashed none; border-color: %s; margin:0 0 0px 0; padding:0 0 1px 0; "
    "border-width:1px 0 1px 0;\" >",
    "border-style:none none solid none;border-color:%s; margin:1px %dpx 0px %dpx;padding:1px 2px 1px 0px;"
    "border-width:0px 0px 1px 0px;\" >",
    "border-style:none none dashed none;border-color: %s; padding:0 0 2px 0; border-width:0 0 2px 0;"
    "margin-bottom:8px;\" >",
    "border-style:none none dashed none;border-color: %s; padding:0 0 2px 0; border-width:0 0 2px 0;"
    "margin-bottom:8px;\" >",
    "border-style:none none dashed none; border-color: %s; margin: 0px 0 3px 0; padding:0px 0 1px 0; "
    "border-width:0px 0 1px 0;\" >",
};

void ContentDivision(RenderContext* c, RenderWork* w, const Section& s) {
  if ((c->flags2 & rf2::kSectionsInCss) != 0)
    EmitFormat(c, "<div class='sctnc%u' id='sctn%dc' style=\"display:%s;", s.style, s.number,
               s.expanded ? "block" : "none");
  else
    EmitFormat(c, "<div class='sctnc%u' id='sctn%dc' style=\"", s.style, s.number);
  const char* colour = s.colour.c_str();
  if (s.style == 1 && (c->flags6 & rf6::kSuppressSectionLines) != 0) {
    Emit(c, "border-style:none; padding:0 0 2px 0; border-width:0;margin-bottom:8px;\" >");
  } else if (s.style == 7) {
    const bool rtl = w->block.rightToLeft != 0;
    // The margin of 50 pixels is on the right for left-to-right text and on the left for
    // right-to-left text.
    EmitFormat(c, kContentStyles[7], colour, rtl ? 0 : 50, rtl ? 50 : 0);
  } else {
    EmitFormat(c, kContentStyles[s.style], colour);
  }
}

void TableStyledSection(RenderContext* c, RenderWork* w, Section& s) {
  if ((c->flags4 & rf4::kLogImprovements) != 0) ++w->improvementCount;
  std::string title;
  // With no script to switch it, a title that is hidden while expanded is reduced to a
  // non-breaking space.
  if ((c->flags2 & rf2::kSectionsInCss) == 0 && s.expanded && HasBit(s.flags, kTitleHiddenExpanded))
    title = Nbsp(c);
  else if (s.hasTitle)
    title = TitleHtml(c, s, true, HasBit(s.flags, kFormulaTitle));
  if (const RecordNode* k = s.colourRecord; k != nullptr && k->length >= 7) {
    // Room for '#', six hexadecimal digits and the NUL.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", k->data[4], k->data[5], k->data[6]);
    s.colour = text;
  } else {
    char text[kColorTextSize] = {};
    ColorIndexToText(s.font[2], std::span<char>(text), kColorTextHex);
    s.colour = text;
  }
  // A variant record among the next two overrides the style from the flags: its low three bits 0,
  // 1 and 2 give 7, 8 and 9, and 3 to 7 give 10. This has to happen before ContainerDivision,
  // which writes the style into the class name.
  const RecordNode* next = s.record->next;
  for (int i = 0; i < 2 && next != nullptr; ++i, next = next->next)
    if (next->signature == kSigTitleBarVariant && RecordWord(next, 4) == kVariantType) {
      const std::uint32_t variant = RecordLong(next, 12) & 7;
      s.style = variant <= 2 ? 7 + variant : 10;
      break;
    }
  ContainerDivision(c, s);
  HeaderStart(c, s);
  if (s.style <= 6) PlainHeader(c, s, title);
  else if (s.style == 7) GradientHeader(c, w, s, title);
  else if (s.style <= 9) TabHeader(c, w, s, title);
  else ReplyHeader(c, w, s, title);
  // The slot is the only trace of the two divisions left open here; both closing functions look at
  // it to decide whether to write their end tags.
  if (w->section.hotspotDepth < kHotspotDepths) w->section.open[w->section.hotspotDepth] = s.record;
  ContentDivision(c, w, s);
}

}  // namespace

// Moves past the record itself, so the caller must not. A record that is too short is skipped
// without output and uses up no section number.
Status RenderSection(RenderContext* c, std::uint16_t) {
  RenderWork* w = RunWork(c);
  RecordNode* r = c->run.currentRecord;
  if (w == nullptr || r == nullptr) return kRenderNoMemory;
  if (r->data != nullptr && r->length >= kFixedPart) {
    Section s = ReadSection(c, w);
    if ((c->flags5 & rf5::kPlimSections) != 0) TableStyledSection(c, w, s);
    else LegacySection(c, w, s);
    ++w->section.count;
  }
  c->run.currentRecord = r->next;
  return 0;
}

Status CloseHotspotSections(RenderContext* c) {
  RenderWork* w = RunWork(c);
  if (w == nullptr) return kRenderNoMemory;
  SectionState& st = w->section;
  const bool script = (c->flags2 & rf2::kSectionsInCss) != 0;
  const bool tableStyled = (c->flags5 & rf5::kPlimSections) != 0;
  // True when the division on the stack carries the current hotspot depth, so divisions opened at
  // another depth are left alone. Open attachment blocks and anchors hold the closing back.
  auto legacyOpen = [&] {
    return (script || tableStyled) && st.attachmentBlockOpen == 0 && st.anchorOpen == 0 &&
           GetOpenTagValue(c, 0, "</div>", false) == st.hotspotDepth;
  };
  if (legacyOpen()) {
    while (IsTagOpen(c, 0, "</div>", false) != 0 && CloseOpenTags(c, 0, "</div>", CloseRequest{true, true}) != 0) {
      // Tests again after each close, as several sections may have been opened at the same depth;
      // at depth 0 only one is closed.
      if (st.hotspotDepth == 0 || !legacyOpen()) break;
    }
  }
  if (tableStyled && st.hotspotDepth > 0 && st.hotspotDepth < kHotspotDepths && st.open[st.hotspotDepth] != nullptr) {
    if (st.attachmentBlockOpen == 0) {
      // Closes blocks still open on the stack within the current cell, one at a time and starting
      // the name list over after each, so that they end inside the section. The loop stops when no
      // name is found or a close fails.
      for (;;) {
        const char* found = nullptr;
        for (const char* name : {"</div>", "</p>", "</ol>", "</ul>"})
          if (IsTagOpenInScope(c, 0, name, "</td>", "</th>", nullptr) != 0) {
            found = name;
            break;
          }
        if (found == nullptr || CloseOpenTags(c, 0, found, CloseRequest{true, true}) == 0) break;
        const bool list = found[2] == 'l';
        if (list && w->block.listDepth > 0) {
          --w->block.listDepth;
          w->block.listLevels[w->block.listDepth] = nullptr;
        }
      }
    }
    // Ends the content division and then the container, neither of which is on the stack. Clearing
    // the slot keeps them from being closed twice.
    Emit(c, "</div></div>");
    st.open[st.hotspotDepth] = nullptr;
  }
  return 0;
}

void CloseOpenSections(RenderContext* c) {
  RenderWork* w = RunWork(c);
  if (w == nullptr) return;
  // Counts and clears the slots together, so a second call finds nothing and writes nothing.
  std::uint16_t open = 0;
  for (const RecordNode*& slot : w->section.open)
    if (slot != nullptr) ++open, slot = nullptr;
  if (open == 0) return;
  // The stack is closed first, so that the end tags of inner elements come before the two section
  // divisions written below for each marked slot.
  if (IsTagOpen(c, 0, "</body>", false) != 0) CloseTagsTo(c, 0, "</body>", CloseRequest{true, true, true}, nullptr);
  else CloseOpenTags(c, 0, kCloseAll, CloseRequest{true});
  for (; open > 0; --open) Emit(c, "</div></div>");
}

}  // namespace vorta
