/*
 * Turns a run's four-byte font (face, attribute bits, colour index, point size) into opening HTML,
 * leaving out what matches the base font. WriteTextRunStyle picks font elements (WriteFontTags) or
 * a styled span or button (CssForm), gathers the markup in one string and emits it or hands it
 * back. End tags go onto the shared tag stack while the start tags are made, so both must stay in
 * step. The work record carries lastFont, for comparison by the next run, and symbolFontTable, for
 * the character writer. Markup that depends on font and conditions alone is cached, and a cache
 * hit repeats its side effects.
 */
#include "render/text/text_run_style.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "foundation/elements/colors/colors.h"
#include "foundation/elements/properties/record_signatures.h"
#include "platform/text/ascii_case.h"
#include "render/base/records.h"
#include "render/base/tag_stack.h"
#include "richtext/records/chain/core/signatures.h"
#include "render/base/output_text.h"
#include "render/base/render_work.h"
#include "render/base/direction.h"
#include "render/base/font_markup.h"
#include "render/text/text_convert.h"
#include "richtext/records/scan/scan_signatures.h"

namespace vorta {
namespace {

// With the effect bit set, the super and sub bits no longer mean raised or lowered text: SpanStyle
// reads them as the choice of text shadow. Both tests therefore require that bit to be clear.
bool IsSuper(std::uint8_t a) { return (a & font_attr::kSuper) != 0 && (a & font_attr::kEffect) == 0; }
bool IsSub(std::uint8_t a) { return (a & font_attr::kSub) != 0 && (a & font_attr::kEffect) == 0; }

// Gives 0 when there is no current record, so callers can compare signatures without a null check
// of their own.
std::uint16_t CurrentSignature(const RenderContext* c) {
  return c->run.currentRecord != nullptr ? c->run.currentRecord->signature : 0;
}

void Append(std::string* s, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Append(std::string* s, const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  // vsnprintf returns the length the whole text would have had, which can exceed the buffer. The
  // append below is therefore capped at the 255 bytes really written, and a negative result adds
  // nothing.
  const int n = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (n > 0) s->append(text, static_cast<std::size_t>(n) < sizeof text ? n : sizeof text - 1);
}

// The text-properties colour counts unless the font names a colour and
// the properties give black.
bool PropertiesColour(const TextRunStyleArgs& a) {
  // Layout of the properties: bytes 0 and 1 are flags, bytes 2 to 4 are red, green and blue. With
  // font colour index 3, the values 200,0,0 win over the palette, while 0,0,0 leave the palette
  // colour standing. The sum is made in int, so it is zero for black alone and cannot wrap.
  const std::uint8_t* p = a.textProperties;
  if (p == nullptr || (p[0] & 0x01) == 0) return false;
  return !(a.font[2] != 0 && p[2] + p[3] + p[4] == 0);
}

std::string PaletteText(std::uint8_t index, std::uint32_t form) {
  // The zero fill keeps the buffer a valid, empty string should the conversion put nothing in it.
  char text[kColorTextSize] = {};
  ColorIndexToText(index, text, form);
  return text;
}

// Ends the inline tags for attributes that the last run had and this one lacks. Bits set in both
// runs are left alone, so neighbouring bold runs share one element.
void Closing(RenderContext* c, std::uint8_t last, std::uint8_t now, std::string* text) {
  auto closeEither = [&](std::uint8_t bit, const char* a, const char* b) {
    if ((last & bit) == 0 || (now & bit) != 0) return;
    // The open element may have either spelling, depending on the flags it was written under. A
    // result of 0 for the first spelling leads to a try with the second.
    if (CloseTagsTo(c, 0, a, kWriteFound, text) == 0) CloseTagsTo(c, 0, b, kWriteFound, text);
  };
  closeEither(font_attr::kBold, "</b>", "</strong>");
  closeEither(font_attr::kItalic, "</i>", "</em>");
  if (IsSuper(last) && !IsSuper(now)) CloseTagsTo(c, 0, "</sup>", kWriteFound, text);
  if (IsSub(last) && !IsSub(now)) CloseTagsTo(c, 0, "</sub>", kWriteFound, text);
}

void OpenTag(RenderContext* c, std::string* text, const char* open, const char* close) {
  *text += open;
  // The end tag is pushed as soon as the start tag joins the pending text, before anything is
  // emitted. A start tag added without its push would never be closed by the stack.
  PushTag(c, 0, close);
}

// The language of the current text property; a name that is not a plain
// language tag (letters, digits, "-" and "_") is left out of the markup.
std::string LangAttribute(const RenderWork* w) {
  // An empty result has a second use: CssForm takes it as a sign that the span does not depend on
  // the language and may be cached.
  const std::string& name = w->textPropertyText;
  if (w->textPropertyActive == 0 || name.empty()) return {};
  for (char ch : name)
    if (!IsAsciiAlnum(ch) && ch != '-' && ch != '_') return {};
  // The trailing blank lets the attribute stand directly before the style attribute, as in
  // lang="de" style=".
  return "lang=\"" + name + "\" ";
}

// The opening markup of a span, a button or a control's style: the element
// and its style attribute, up to the closing of the attribute.
std::string SpanStyle(RenderContext* c, const TextRunStyleArgs& a, RenderWork* w, bool button) {
  // The result stops inside the open style value; CssForm adds the closing brace text, the quote
  // and the bracket. With propertiesOnly, and no button, there is no element at all and the result
  // is bare declarations.
  const std::uint8_t* f = a.font;
  const std::uint8_t* base = c->run.baseFont;
  const std::uint32_t suppress = c->flags3;
  std::string style;
  if (button) {
    style = (c->flags6 & rf6::kTextButtons) != 0
                ? "<div class='buttonbg' bgcolor='#e4e4e4'><span "
                : "<button disabled=\"disabled\" type=\"button\" title=\"Button disabled\" ";
    style += LangAttribute(w);
    Append(&style, "style=\"%sbackground-color:#e4e4e4;", c->braceOpen != nullptr ? c->braceOpen : "");
    // The button form is requested by CssForm when the current record is a SigButton, so the
    // cursor points at a record here. The length test covers bytes 4 and 5, which hold the flags,
    // low byte first.
    const RecordNode* r = c->run.currentRecord;
    if (r->length >= 6) {
      const std::uint16_t flags = static_cast<std::uint16_t>(r->data[4] | (r->data[5] << 8));
      if ((flags & 0x1000) != 0) style += "border-radius: 6px;";
      else if ((flags & 0x2000) != 0) style += "border-radius: 0px;";
    }
  } else if (!a.propertiesOnly) {
    Append(&style, "<span %sstyle=\"%s", LangAttribute(w).c_str(), c->braceOpen != nullptr ? c->braceOpen : "");
  }
  const bool script = IsSuper(f[1]) || IsSub(f[1]);
  // A size equal to the base is left out unless it is forced. Raised or lowered text still gets 80
  // percent of it, cut to whole points: a base of 12 gives 9pt.
  if (f[3] == base[3] && c->forceFontSize == 0 && !a.forceSize) {
    if (script) Append(&style, "font-size:%dpt; ", static_cast<int>(base[3] * 0.8));
  } else if ((c->flags5 & rf5::kRelativePtPercent) != 0) {
    // The relative forms treat 10 points as the whole: a 12 point font becomes 120% here and 1.2em
    // in the next branch.
    Append(&style, "font-size:%ld%%; ", static_cast<long>(f[3] * 10));
  } else if ((c->flags5 & rf5::kRelativePtSize) != 0) {
    Append(&style, "font-size:%3.1fem; ", f[3] / 10.0);
  } else {
    Append(&style, "font-size:%dpt; ", script ? static_cast<int>(f[3] * 0.8) : f[3]);
  }
  const bool rgba = (c->css3Features & render_css3::kRgba) != 0;
  if (const std::uint8_t* p = a.textProperties) {
    // The highest of the three highlight bits wins when several are set, so 0xC000 gives the
    // 0x8000 background.
    const std::uint16_t flags = static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    if ((flags & 0x8000) != 0) style += rgba ? "background:rgba(255,255,194,0.7);" : "background:#ffffc2;";
    else if ((flags & 0x4000) != 0) style += rgba ? "background:rgba(255,224,230,0.7);" : "background:#ffe0e6;";
    else if ((flags & 0x2000) != 0) style += rgba ? "background:rgba(224,255,255,0.7);" : "background:#e0ffff;";
  }
  if (c->forceFontColor != 0 || f[2] != base[2]) {
    style += "color:";
    if (PropertiesColour(a)) Append(&style, "rgb(%d,%d,%d)", a.textProperties[2], a.textProperties[3], a.textProperties[4]);
    else style += PaletteText(f[2], kColorTextRgb);
    style += "; ";
  }
  if (a.buttonColor != nullptr)
    Append(&style, "background-color: rgb(%d,%d,%d);", a.buttonColor[2], a.buttonColor[3], a.buttonColor[4]);
  const bool underline = (f[1] & font_attr::kUnderline) != 0;
  const bool strike = (f[1] & font_attr::kStrike) != 0;
  // Attributes equal to the base need no declaration, except inside a link, where browsers
  // underline by default and text without the underline bit has to say so.
  if (f[1] == base[1]) {
    if (w->insideLink != 0 && !underline) style += "text-decoration:none;";
  } else {
    if (!a.noDecoration) {
      if (underline && strike) style += "text-decoration:underline line-through; ";
      else if (underline) style += "text-decoration:underline; ";
      else if (strike) style += "text-decoration:line-through; ";
      else if (w->insideLink != 0) style += "text-decoration:none; ";
    }
    // Shadows need both the effect bit and the CSS3 text feature. The super bit is tested before
    // the sub bit, and an effect with neither gets the plain drop shadow.
    if ((c->css3Features & render_css3::kText) != 0 && (f[1] & font_attr::kEffect) != 0) {
      if ((c->flags4 & rf4::kLogImprovements) != 0) ++w->improvementCount;
      if ((f[1] & font_attr::kSuper) != 0)
        Append(&style, "text-shadow:1px 0px 1px %s,-1px 1px 1px %s;", rgba ? "rgba(0,0,0,.4)" : "#888888",
               rgba ? "rgba(0,0,0,.4)" : "#888888");
      else if ((f[1] & font_attr::kSub) != 0)
        Append(&style, "text-shadow: -2px -1px 1px %s;", rgba ? "rgba(0,0,0,.4)" : "#888888");
      else
        Append(&style, "text-shadow:2px 2px 1px %s;", rgba ? "rgba(0,0,0,.3)" : "#888888");
    }
  }
  if ((c->forceFontFace != 0 || f[0] != base[0]) && (suppress & rf3::kSuppressFace) == 0)
    style += "font-family: " + FaceNameFor(c, f[0], false) + ";";
  // Direction goes into the markup either as a dir attribute or as a style declaration. A
  // right-to-left run sets forceDirection in both forms, so that later left-to-right runs state
  // their direction too instead of inheriting the wrong one.
  if (!DirectionInStyles(c)) {
    // Before the style attribute; a control's style alone has no element.
    const std::size_t at = style.find("style=\"");
    // Read before forceDirection is set below, so the attribute reflects the state the run started
    // in.
    const std::string dir = DirAttribute(c, a.rightToLeft, c->run.forceDirection != 0);
    // The first character is dropped and a blank added at the end, because the attribute is placed
    // in front of style= and not after another attribute.
    if (at != std::string::npos && !dir.empty()) style.insert(at, dir.substr(1) + " ");
    if (a.rightToLeft) c->run.forceDirection = 1;
  } else if (a.rightToLeft) {
    style += "direction:rtl;";
    c->run.forceDirection = 1;
  } else if (c->run.forceDirection != 0) {
    style += "direction:ltr;";
  }
  return style;
}

// What a text run's own font markup depends on beside its font.
FontMarkupKey MarkupKey(const RenderContext* c, const TextRunStyleArgs& a, const RenderWork* w, std::uint8_t form) {
  // Every input that the cached builders read from the arguments or the work record must be in
  // this key or be ruled out by the caller, as text properties and button colours are. Otherwise
  // one run would receive another's markup.
  FontMarkupKey key;
  std::memcpy(key.font, a.font, 4);
  std::memcpy(key.base, c->run.baseFont, 4);
  namespace fc = font_markup_condition;
  key.conditions = static_cast<std::uint8_t>(form | (a.forceSize ? fc::kForceSize : 0) |
                                             (a.rightToLeft ? fc::kRightToLeft : 0) |
                                             (c->run.forceDirection != 0 ? fc::kDirectionForced : 0) |
                                             (w->insideLink != 0 ? fc::kInsideLink : 0) |
                                             (a.noDecoration ? fc::kNoDecoration : 0));
  return key;
}

// The run's markup for `key`: made by `make` the first time, written from
// the cache after, with what making it changed done again.
template <typename Make>
const std::string& MarkupFor(RenderContext* c, const TextRunStyleArgs& a, RenderWork* w, const FontMarkupKey& key,
                             Make make) {
  // A hit skips FaceNameFor, and WriteTextRunStyle has just cleared symbolFontTable. Without
  // restoring the table here, a symbol run served from the cache would have its characters written
  // without conversion.
  if (const FontMarkup* kept = w->fontMarkup.Find(c, key)) {
    if (kept->symbolTable != 0) w->symbolFontTable = kept->symbolTable;
    w->improvementCount = static_cast<std::uint16_t>(w->improvementCount + kept->improvements);
    if (a.rightToLeft) c->run.forceDirection = 1;
    return kept->text;
  }
  // The counter is sampled before the markup is made, so that the entry keeps the increase from
  // this one build and not the running total.
  const std::uint16_t before = w->improvementCount;
  FontMarkup made;
  made.text = make();
  made.symbolTable = w->symbolFontTable;
  made.improvements = static_cast<std::uint16_t>(w->improvementCount - before);
  w->fontMarkup.Keep(key, std::move(made));
  return w->fontMarkup.Find(c, key)->text;
}

void CssForm(RenderContext* c, const TextRunStyleArgs& a, RenderWork* w, std::string* text) {
  const std::uint8_t* f = a.font;
  const std::uint8_t* base = c->run.baseFont;
  const std::uint8_t* last = w->lastFont;
  // A button colour alone is enough for the button form, but the current record must also be a
  // button. On an embedded control the same colour leads to a self-closed element, which pushes no
  // end tag.
  const bool button = (a.button || a.buttonColor != nullptr) && CurrentSignature(c) == SigButton;
  const bool selfClosed = a.buttonColor != nullptr && CurrentSignature(c) == SigEmbeddedControl;
  const std::uint32_t suppress = c->flags3;
  // An open span can serve on only while face, colour and size match the last run. Text properties
  // force a close because lastFont holds the palette index and not the properties' colour.
  // Suppressed aspects are not compared.
  if (!a.propertiesOnly && IsInlineTagOpen(c, InlineTag::kSpan)) {
    const bool faceDiffers = (suppress & rf3::kSuppressFace) == 0 && f[0] != last[0];
    const bool colourDiffers = (suppress & rf3::kSuppressColor) == 0 && (f[2] != last[2] || a.textProperties != nullptr);
    const bool sizeDiffers = (suppress & rf3::kSuppressSize) == 0 && f[3] != last[3];
    if (faceDiffers || colourDiffers || sizeDiffers) CloseTagsTo(c, 0, "</span>", kWriteFound, nullptr);
  }
  const bool needs = button || f[2] != base[2] || a.textProperties != nullptr || c->forceFontFace != 0 ||
                     c->forceFontSize != 0 || c->forceFontColor != 0 || a.forceSize || f[0] != base[0] ||
                     f[1] != base[1] || f[3] != base[3];
  // The open span is reused when all four font bytes match the last run and neither properties nor
  // direction come into play; a second identical span would add nothing.
  const bool same = !button && IsTagOpen(c, 0, "</span>", true) != 0 && std::memcmp(f, last, 4) == 0 &&
                    a.textProperties == nullptr && !a.rightToLeft && c->run.forceDirection == 0;
  // A plain text run's span depends on its font and conditions alone.
  const bool plainSpan = !button && !selfClosed && !a.propertiesOnly && a.textProperties == nullptr &&
                         a.buttonColor == nullptr && LangAttribute(w).empty();
  if (needs && !same && plainSpan) {
    const std::string& span = MarkupFor(c, a, w, MarkupKey(c, a, w, 0), [&] {
      std::string style = SpanStyle(c, a, w, false);
      // The bare opening <span style=" has 13 characters, so fewer than 15 means that no
      // declaration followed. The empty string is cached as well, which spares later runs with
      // this key the same work.
      if (style.size() < 15) return std::string();
      style += c->braceClose != nullptr ? c->braceClose : "";
      style += "\">";
      return style;
    });
    if (!span.empty()) {
      *text += span;
      PushTag(c, 0, "</span>");
    }
  } else if (needs && !same) {
    // This path is for markup that the cache key cannot describe. A language attribute makes the
    // text longer than 15 characters by itself, so a span is written for the language even without
    // declarations.
    std::string style = SpanStyle(c, a, w, button);
    if (style.size() >= 15) {
      if (!a.propertiesOnly) {
        style += c->braceClose != nullptr ? c->braceClose : "";
        style += '"';
        if (selfClosed) {
          style += " />";
        } else if (button) {
          style += '>';
          if ((c->flags6 & rf6::kTextButtons) != 0) {
            // The div is pushed first because the stack closes in reverse order: the span inside
            // it has to end before it.
            PushTag(c, 0, "</div>");
            PushTag(c, 0, "</span>");
          } else {
            PushTag(c, 0, "</button>");
          }
        } else {
          style += '>';
          PushTag(c, 0, "</span>");
        }
      }
      *text += style;
    }
  }
  // Bare declarations belong to an element the caller writes, so no inline tags are closed or
  // opened for them.
  if (a.propertiesOnly) return;
  Closing(c, last[1], f[1], text);
  // With this flag the colour is repeated in a font element inside the span, for text runs only.
  if ((c->flags4 & rf4::kAddFontColor) != 0 && IsTextRunSignature(CurrentSignature(c)) &&
      (c->forceFontColor != 0 || f[2] != base[2])) {
    *text += "<font color='";
    if (PropertiesColour(a)) Append(text, "#%02x%02x%02x", a.textProperties[2], a.textProperties[3], a.textProperties[4]);
    else *text += PaletteText(f[2], kColorTextHex);
    *text += "'>";
    PushTag(c, 0, "</font>");
  }
  if (f[1] == base[1]) return;
  const bool wai = (c->flags1 & rf1::kWaiCompliant) != 0;
  // Both spellings are checked, so bold that is already open is not nested a second time,
  // whichever element opened it. The same holds for italic below.
  if ((f[1] & font_attr::kBold) != 0 && !IsInlineTagOpen(c, InlineTag::kBold) && !IsInlineTagOpen(c, InlineTag::kStrong))
    OpenTag(c, text, wai ? "<strong>" : "<b>", wai ? "</strong>" : "</b>");
  if ((f[1] & font_attr::kItalic) != 0 && !IsInlineTagOpen(c, InlineTag::kItalic) && !IsInlineTagOpen(c, InlineTag::kEm))
    OpenTag(c, text, wai ? "<em>" : "<i>", wai ? "</em>" : "</i>");
  if (IsSuper(f[1]) && !IsInlineTagOpen(c, InlineTag::kSup)) OpenTag(c, text, "<sup>", "</sup>");
  if (IsSub(f[1]) && !IsInlineTagOpen(c, InlineTag::kSub)) OpenTag(c, text, "<sub>", "</sub>");
}

// The font element's start tag for the run, or nothing when the font needs
// none.
std::string FontElement(RenderContext* c, const TextRunStyleArgs& a) {
  const std::uint8_t* f = a.font;
  const std::uint8_t* base = c->run.baseFont;
  const std::uint32_t s = c->flags3;
  const bool colour = (s & rf3::kSuppressColor) == 0 &&
                      (c->forceFontColor != 0 || f[2] != base[2] || a.textProperties != nullptr);
  const bool face = (s & rf3::kSuppressFace) == 0 && (c->forceFontFace != 0 || f[0] != base[0]);
  // Sizes are compared as HTML levels and not as points. With the default thresholds, 9 and 10
  // points are both level 2, so a 9 point run on a 10 point base needs no size.
  const bool size = (s & rf3::kSuppressSize) == 0 &&
                    (c->forceFontSize != 0 || a.forceSize || FontSizeLevel(c, f[3]) != FontSizeLevel(c, base[3]));
  if (!colour && !face && !size) return {};
  std::string text = "<font";
  if ((s & rf3::kSuppressColor) == 0 && (c->forceFontColor != 0 || f[2] != base[2])) {
    text += " color='";
    if (PropertiesColour(a)) Append(&text, "#%02x%02x%02x", a.textProperties[2], a.textProperties[3], a.textProperties[4]);
    else text += PaletteText(f[2], kColorTextHex);
    text += "'";
  }
  if (size) Append(&text, " size='%d'", FontSizeLevel(c, f[3]));
  if (face) text += " face='" + FaceNameFor(c, f[0], true) + "'";
  // A right-to-left run marks the state for those after it, which then carry an explicit ltr.
  if (a.rightToLeft) {
    text += " dir='rtl'";
    c->run.forceDirection = 1;
  } else if (c->run.forceDirection != 0) {
    text += " dir='ltr'";
  }
  text += ">";
  return text;
}

}  // namespace

std::uint16_t FontSizeLevel(const RenderContext* c, std::uint8_t points) {
  static constexpr std::uint16_t kDefaults[6] = {8, 10, 12, 14, 18, 24};
  // A nonzero first threshold switches to the context's whole table; single entries are not mixed
  // with the defaults. By default 11 points gives level 3 and anything above 24 gives 7, the
  // largest HTML font size.
  const bool given = c->fontSizeThresholds[0] != 0;
  for (std::uint16_t i = 0; i < 6; ++i)
    if (points <= (given ? c->fontSizeThresholds[i] : kDefaults[i])) return static_cast<std::uint16_t>(i + 1);
  return 7;
}

std::string FaceNameFor(RenderContext* c, std::uint8_t face, bool substituteAll) {
  std::string name;
  // A face index beyond the table, or an entry without a name, leaves the name empty.
  if (c->run.faceNames != nullptr && face < c->run.faceNameCount && c->run.faceNames[face] != nullptr)
    name = c->run.faceNames[face];
  RenderWork* w = RunWork(c);
  if ((c->flags6 & rf6::kReplaceWingdings) != 0) {
    std::uint16_t table = 0;
    // The prefix match takes in the numbered variants: a name holding 2 selects table 2, one
    // holding 3 selects table 3, and the rest table 1.
    if (AsciiStartsWithNoCase(name, "Wingding"))
      table = name.find('2') != std::string::npos ? 2 : name.find('3') != std::string::npos ? 3 : 1;
    else if (AsciiEqualNoCase(name, "Webdings")) table = 4;
    else if (AsciiEqualNoCase(name, "Symbol")) table = 5;
    if (table != 0) {
      // Besides returning a name, this call changes the work record: WriteRunText later passes the
      // table to its character conversion. The name is then replaced from slot 5, which the loop
      // below does not use.
      if (w != nullptr) w->symbolFontTable = table;
      name = c->substituteFonts[5];
    }
  }
  for (int i = 0; i < 5; ++i) {
    if (c->initialFonts[i][0] == '\0') break;
    if (AsciiEqualNoCase(name, c->initialFonts[i])) {
      name = c->substituteFonts[i];
      // With substituteAll the scan continues with the replaced name, so a later entry may replace
      // it again: A to B followed by B to C gives C. The CSS form stops at B.
      if (!substituteAll) break;
    }
  }
  // The table's names are platform text; the page gets them in its own set.
  std::string html;
  AppendTextAsHtml(c, name, TextHtmlOptions{}, &html);
  return html;
}

void WriteFontTags(RenderContext* c, const TextRunStyleArgs& a, std::string* text) {
  const std::uint8_t* f = a.font;
  const std::uint32_t s = c->flags3;
  // Without text properties the font element depends on the font and the
  // run's conditions alone.
  RenderWork* w = RunWork(c);
  // One arm is a reference into the cache and the other a temporary, so the conditional yields a
  // string of its own, whose lifetime the reference extends. Later changes to the cache do not
  // touch it.
  const std::string& font = w != nullptr && a.textProperties == nullptr
                                ? MarkupFor(c, a, w, MarkupKey(c, a, w, font_markup_condition::kFontTags),
                                            [&] { return FontElement(c, a); })
                                : FontElement(c, a);
  if (!font.empty()) {
    *text += font;
    PushTag(c, 0, "</font>");
  }
  // Attributes are measured against itemDefaultFont here, whereas CssForm measures them against
  // baseFont.
  if (f[1] == c->run.itemDefaultFont[1] || (s & rf3::kSuppressAttributes) != 0) return;
  const bool strong = (c->flags1 & rf1::kWaiCompliant) != 0 || (c->flags4 & rf4::kHybridFontTags) != 0;
  if ((f[1] & font_attr::kBold) != 0 && !IsInlineTagOpen(c, InlineTag::kBold) && !IsInlineTagOpen(c, InlineTag::kStrong))
    OpenTag(c, text, strong ? "<strong>" : "<b>", strong ? "</strong>" : "</b>");
  if ((f[1] & font_attr::kItalic) != 0 && !IsInlineTagOpen(c, InlineTag::kItalic) && !IsInlineTagOpen(c, InlineTag::kEm))
    OpenTag(c, text, strong ? "<em>" : "<i>", strong ? "</em>" : "</i>");
  if ((f[1] & font_attr::kUnderline) != 0 && !IsInlineTagOpen(c, InlineTag::kUnderline)) OpenTag(c, text, "<u>", "</u>");
  if ((f[1] & font_attr::kStrike) != 0 && !IsInlineTagOpen(c, InlineTag::kStrike) && !IsInlineTagOpen(c, InlineTag::kS))
    OpenTag(c, text, "<strike>", "</strike>");
  if (IsSuper(f[1]) && !IsInlineTagOpen(c, InlineTag::kSup)) OpenTag(c, text, "<sup>", "</sup>");
  if (IsSub(f[1]) && !IsInlineTagOpen(c, InlineTag::kSub)) OpenTag(c, text, "<sub>", "</sub>");
}

Status WriteTextRunStyle(RenderContext* c, const TextRunStyleArgs& a, std::string* kept) {
  RenderWork* w = RunWork(c);
  if (w == nullptr || a.font == nullptr) return 0;
  // Cleared for each run, so a table set by an earlier symbol face does not affect ordinary text.
  w->symbolFontTable = 0;
  // The run's markup is made in the work's buffer, whose room the next run
  // takes again (a run written amid this one starts from an empty one).
  std::string text = std::move(w->styleText);
  text.clear();
  const std::uint32_t all = rf3::kSuppressFace | rf3::kSuppressSize | rf3::kSuppressAttributes | rf3::kSuppressColor;
  // Styling is skipped only when all four suppress bits are set; a button still needs its element
  // then.
  const bool suppressed = (c->flags3 & all) == all && CurrentSignature(c) != SigButton;
  if (!suppressed) {
    if ((c->flags1 & rf1::kStandardFontTags) != 0 || (c->flags4 & rf4::kHybridFontTags) != 0)
      WriteFontTags(c, a, &text);
    else
      CssForm(c, a, w, &text);
  }
  if (a.keepInBuffer) {
    // Copied and not moved, since the buffer goes back to the work record below. The end tags are
    // already on the stack, so the caller has to write this text before they are closed.
    if (kept != nullptr) *kept = text;
  } else {
    Emit(c, text);
  }
  // Must follow the calls above, which compare against the previous run's font. It is updated even
  // when styling was suppressed.
  std::memcpy(w->lastFont, a.font, 4);
  w->styleText = std::move(text);
  return 0;
}

}  // namespace vorta
