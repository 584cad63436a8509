/*
 * Turns a list paragraph into the start tags of its list and its item. The open lists form a stack
 * in the block state (listLevels and listDepth), kept in step with the end tags pushed on the tag
 * stack. A paragraph is compared with that stack by first-line margin, kind and numbering style,
 * which decides whether it continues a list, closes levels or opens a new one. The styles come
 * from the texts filed by definition id, so a definition's text has to be written before its
 * paragraphs are rendered.
 */
#include "render/para/lists.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "foundation/elements/colors/colors.h"
#include "foundation/elements/properties/record_signatures.h"
#include "platform/text/ascii_case.h"
#include "render/base/context_checks.h"
#include "render/base/records.h"
#include "render/base/tag_stack.h"
#include "render/base/utilities.h"
#include "render/base/output_text.h"
#include "render/para/pab_style.h"
#include "render/base/pab_tables.h"
#include "render/base/render_work.h"
#include "render/base/direction.h"
#include "render/text/text_run_style.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {
namespace {

constexpr std::string_view kTypeDecl = "list-style-type: ";

bool Preset(const RenderContext* c) { return HasBit(c->flags2, rf2::kMireldaPreset); }
bool TypeAttributes(const RenderContext* c) {
  return AttributeMode(c) || Preset(c) || HasBit(c->flags5, rf5::kPlimLinksPreset);
}
bool XPage(const RenderContext* c) { return HasBit(c->flags5, rf5::kXPage); }

std::uint16_t Flags(const RecordNode* d) { return RecordWord(d, pab::kFlags); }
bool Numbered(const RecordNode* d) { return (Flags(d) & pab::kNumbered) != 0; }
bool Bulleted(const RecordNode* d) { return (Flags(d) & pab::kBullet) != 0; }
// Nesting is measured by the first-line margin, in twips, and not by the left margin.
std::uint16_t Margin(const RecordNode* d) { return RecordWord(d, pab::kFirstLeft); }
// The level's id is remapped before the comparison, so `id` has to be a remapped one too; merged
// definitions then count as the same.
bool SameDefinition(RenderContext* c, const RecordNode* level, std::uint16_t id) {
  return level != nullptr && RemapPabId(c, RecordWord(level, pab::kId)) == id;
}
// The list-style type the definition's style text names ("decimal",
// "upper-roman", "disc", ...), or empty.
std::string_view ListStyleType(RenderContext* c, const RecordNode* d);

// One list goes on: the same indent, the same kind and the same numbering
// or bullet style. A roman list after a decimal one starts its own count.
bool SameList(RenderContext* c, const RecordNode* a, const RecordNode* b) {
  // Two definitions without a style text both give an empty type and count as equal here.
  return a != nullptr && b != nullptr && Margin(a) == Margin(b) &&
         ((Numbered(a) && Numbered(b)) || (Bulleted(a) && Bulleted(b))) && ListStyleType(c, a) == ListStyleType(c, b);
}

// The value after the style text's "list-style-type: ", or empty.
std::string_view TypeValue(std::string_view style) {
  // Returns the whole rest of the text, not the value alone: "list-style-type: square; margin-top:
  // 0;" gives "square; margin-top: 0;". Callers cut it or test its start.
  const std::size_t at = style.find(kTypeDecl);
  return at == std::string_view::npos ? std::string_view() : style.substr(at + kTypeDecl.size());
}

bool Starts(std::string_view value, std::string_view prefix) { return value.substr(0, prefix.size()) == prefix; }

std::string_view ListStyleType(RenderContext* c, const RecordNode* d) {
  const char* style = FindStyleText(c, RemapPabId(c, RecordWord(d, pab::kId)));
  const std::string_view v = TypeValue(style != nullptr ? style : "");
  // With no delimiter the search gives npos and substr takes the whole rest, so a value at the
  // very end of the text works too.
  return v.substr(0, v.find_first_of("; "));
}

// The type attribute of a list or item by the style text's list type.
std::string TypeAttribute(RenderContext* c, std::string_view style, bool bulletTable, bool numberTable) {
  const std::string_view v = TypeValue(style);
  // A text without the declaration gives no attribute at all, while an unknown value under the
  // bullet table ends as disc.
  if (style.find(kTypeDecl) == std::string_view::npos) return {};
  if (numberTable) {
    if (Starts(v, "decimal")) return " type=\"1\"";
    if (Starts(v, "upper-alpha")) return " type=\"A\"";
    if (Starts(v, "lower-alpha")) return " type=\"a\"";
    if (Starts(v, "upper-roman")) return " type=\"I\"";
    if (Starts(v, "lower-roman")) return " type=\"i\"";
    // A list passes one table and an item passes both. With both, a value that is no number style,
    // such as "square", falls through to the bullet names.
    if (!bulletTable) return {};
  }
  // The image tells a check box from a plain bullet: circle with an image is marked unchecked,
  // disc with an image checked.
  const bool checkImage = Preset(c) && style.find("list-style-image:") != std::string_view::npos;
  if (Starts(v, "square")) return " type=\"square\"";
  if (Starts(v, "circle")) return std::string(" type=\"circle\"") + (checkImage ? " class=\"unchecked\"" : "");
  return std::string(" type=\"disc\"") + (checkImage ? " class=\"checked\"" : "");
}

// Closes the top level: its list, then the item enclosing it. The level
// goes either way, since a list that is no longer open cannot be closed later.
void CloseLevel(RenderContext* c, BlockState* b, const RecordNode* level) {
  std::uint32_t closed = 0;
  if (Numbered(level)) closed = CloseInList(c, "</ol>");
  else if (Bulleted(level)) closed = CloseInList(c, "</ul>");
  // The item is looked for after the list has been closed, because the list was nested inside it.
  // The depth tested here is still the one before the pop.
  if (closed != 0 && b->listDepth > 0 && IsTagOpen(c, 0, "</li>", true) != 0) CloseInList(c, "</li>");
  if (b->listDepth > 0) {
    --b->listDepth;
    b->listLevels[b->listDepth] = nullptr;
  }
}

std::string ListLineHeight(RenderContext* c, const RecordNode* ref) { return SmallFontLineHeight(c, ref); }

void OpenList(RenderContext* c, RenderWork* w, const RecordNode* ref, ParagraphTurn* t) {
  BlockState& b = w->block;
  // The pointer is kept beside the view because the indent helper receives null when no text was
  // filed, which the view would turn into an empty string.
  const char* found = FindStyleText(c, t->id);
  const std::string_view style = found != nullptr ? found : "";
  const bool bullet = t->listKind == 2;
  std::string tag = bullet ? "<ul" : "<ol";
  tag += DirAttribute(c, (RecordWord(t->listDefinition, pab::kFlags2) & pab::kRightToLeft) != 0, w->para.rtlWritten != 0);
  if (TypeAttributes(c)) tag += TypeAttribute(c, style, bullet, !bullet);
  if (AttributeMode(c) || (bullet && Preset(c) && XPage(c))) {
    tag += ">";
  } else if (!InlineMode(c)) {
    tag += " class=\"pabid" + std::to_string(t->id) + "\"";
    // Notes on the turn that the class is already out, on the list tag.
    t->classWritten = 1;
    std::string inner;
    // A nonzero result replaces whatever was appended with a fixed 0.25in padding and the
    // definition's own text. In a table or layer the left margin is set to zero as well.
    if (AppendListIndentStyle(c, ref, found, &inner) != 0)
      inner = (w->tableDepth > 0 || w->layerDepth > 0 ? "margin-left: 0.0in; padding-left: 0.25in; "
                                                      : "padding-left: 0.25in; ") +
              std::string(style);
    inner += ListLineHeight(c, ref);
    tag += inner.empty() ? ">" : " style=\"" + inner + "\">";
  } else {
    if (!bullet && Preset(c) && XPage(c)) tag += " class=\"zuzudu-par-list\" ";
    std::string inner;
    AppendListIndentStyle(c, ref, found, &inner);
    inner += ListLineHeight(c, ref);
    if (found != nullptr && (!style.empty() || b.listDepth != 0)) inner += style;
    // The configured braces enclose the whole set of declarations, so everything has to be in
    // `inner` by now.
    tag += std::string(" style=\"") + (c->braceOpen != nullptr ? c->braceOpen : "") + inner +
           (c->braceClose != nullptr ? c->braceClose : "") + "\">";
  }
  Emit(c, tag);
  b.listLevels[b.listDepth] = t->listDefinition;
  ++b.listDepth;
  // The depth stops at kListLevels - 1, which is then the highest slot the store above can write.
  if (b.listDepth >= kListLevels) b.listDepth = kListLevels - 1;
  // CloseLevel looks for this same end tag by the definition's flags, so the two must agree on the
  // kind.
  PushTag(c, 0, bullet ? "</ul>" : "</ol>");
}

// Writes the li tag. Its own style or type is added where the paragraph lies at the indent of the
// innermost list; elsewhere the tag stays plain.
void WriteItem(RenderContext* c, RenderWork* w, const RecordNode* ref, ParagraphTurn* t) {
  BlockState& b = w->block;
  // A paragraph that opens with a table or picture goes on in the item open
  // before it; it is an item of its own only when none is open.
  if (OpensWithBlockObject(ref->next) && IsTagOpenInScope(c, 0, "</li>", "</ul>", "</ol>", "</td>") != 0) return;
  // An item still open ends before the next one starts.
  if (IsTagOpen(c, 0, "</li>", true) != 0) CloseInList(c, "</li>");
  std::string tag = "<li" + DirAttribute(c, w->block.rightToLeft != 0, w->para.rtlWritten != 0);
  // For a list just opened this is the paragraph's own definition, as OpenList has already stored
  // it.
  const RecordNode* top = b.listDepth > 0 ? b.listLevels[b.listDepth - 1] : nullptr;
  // A blank bullet paragraph keeps its item but shows no marker. A blank numbered one goes through
  // the branches below.
  if (t->listKind == 2 && IsBlankParagraphRest(ref)) {
    tag += " style=\"list-style-type: none;\">";
  } else if (top == nullptr || Margin(t->listDefinition) != Margin(top) ||
             (Flags(top) & pab::kList) == 0 || (Flags(t->listDefinition) & pab::kList) == 0) {
    tag += ">";
  } else {
    const char* found = FindStyleText(c, t->id);
    const std::string_view style = found != nullptr ? found : "";
    if (TypeAttributes(c)) tag += TypeAttribute(c, style, true, true);
    if ((Preset(c) && XPage(c) && c->mimeMode != 0) || AttributeMode(c)) {
      tag += ">";
    } else {
      std::string inner;
      const std::size_t at = style.find(kTypeDecl);
      // The definition's text has its margins and indents before the list type. Cutting from the
      // type on leaves those to the list and keeps the type, the list image and the tab stops.
      if (at != std::string_view::npos) inner += style.substr(at);
      const RecordNode* d = t->listDefinition;
      const std::uint16_t spacing = RecordWord(d, pab::kLineSpacing);
      if (spacing == 2) inner += "line-height: 200%; ";
      else if (spacing != 0) inner += "line-height: 150%; ";
      const bool pTags = HasBit(c->flags4, rf4::kUsePTags);
      // The same scale serves both sides: 2 is one em, another nonzero value half an em, and 0 is
      // written just with P tags on. Before 2 and after 1 give "margin-top: 1em; margin-bottom:
      // 0.5em; ".
      for (const auto& [offset, name] : {std::pair{pab::kSpaceBefore, "margin-top"}, std::pair{pab::kSpaceAfter, "margin-bottom"}}) {
        const std::uint16_t v = RecordWord(d, offset);
        if (v == 2) inner += std::string(name) + ": 1em; ";
        else if (v == 0 && pTags) inner += std::string(name) + ": 0em; ";
        else if (v != 0) inner += std::string(name) + ": 0.5em; ";
      }
      AppendListItemFont(c, ref, &inner);
      if (!inner.empty())
        tag += std::string(" style=\"") + (c->braceOpen != nullptr ? c->braceOpen : "") + inner +
               (c->braceClose != nullptr ? c->braceClose : "") + "\"";
      tag += ">";
    }
  }
  Emit(c, tag);
  PushTag(c, 0, "</li>");
}

void AppendStyleNumber(std::string* s, const char* format, double value) {
  // snprintf cuts a longer result to 47 characters and still ends it with a null.
  char text[48];
  std::snprintf(text, sizeof text, format, value);
  *s += text;
}

}  // namespace

// Compares the paragraph's first text run with the base font and writes the differences. The four
// font bytes are face, attributes, colour index and point size, in that order.
void AppendListItemFont(RenderContext* c, const RecordNode* ref, std::string* style) {
  RenderWork* w = RunWork(c);
  if (w == nullptr || ref == nullptr) return;
  const RecordNode* run = nullptr;
  const std::uint8_t* font = nullptr;
  for (const RecordNode* r = ref->next; r != nullptr; r = r->next) {
    // A font override met before the run takes the place of the run's own font, and the last one
    // wins. Eight bytes are needed, as the font lies at offsets 4 to 7.
    if (r->signature == SigFontOverride && r->length >= 8) font = r->data + 4;
    if (IsTextRunSignature(r->signature) && r->length >= 8) {
      run = r;
      break;
    }
  }
  if (run == nullptr) return;
  if (font == nullptr) font = run->data + 4;
  // The colour record counts only directly after the run, and needs seven bytes for the three
  // colour bytes at offset 4.
  const RecordNode* colour = run->next != nullptr && run->next->signature == SigColor && run->next->length >= 7
                                 ? run->next
                                 : nullptr;
  const std::uint8_t* base = c->run.baseFont;
  const bool forced = c->forceFontFace != 0 || c->forceFontSize != 0 || c->forceFontColor != 0;
  if (colour == nullptr && !forced && std::memcmp(font, base, 4) == 0) return;
  const bool alt = run->signature == SigAltTextRun;
  // When the open span already has this font, the item needs no style of its own, unless a colour
  // or a direction has to be written.
  const std::uint8_t* open = w->lastFont;
  if (IsTagOpen(c, 0, "</span>", true) != 0 && colour == nullptr && std::memcmp(font, open, 4) == 0 && !alt &&
      w->para.rtlWritten == 0)
    return;
  const std::uint8_t size = font[3];
  // A relative size is written even when it equals the base size, and percent goes before em if
  // both are set. Size 12 becomes 1.2em, size 15 becomes 150%.
  const bool relative = HasBit(c->flags5, rf5::kRelativePtSize) || HasBit(c->flags5, rf5::kRelativePtPercent);
  if (c->forceFontSize != 0 || size != base[3] || relative) {
    if (HasBit(c->flags5, rf5::kRelativePtPercent)) {
      *style += "font-size: " + std::to_string(static_cast<long>(size / 10.0 * 100.0)) + "%; ";
    } else if (HasBit(c->flags5, rf5::kRelativePtSize)) {
      AppendStyleNumber(style, "font-size: %3.1fem; ", static_cast<float>(size / 10.0));
    } else {
      *style += "font-size: " + std::to_string(size) + "pt; ";
    }
  }
  const std::uint16_t flags = colour != nullptr ? RecordWord(colour, 2) : 0;
  // The top three bits choose a highlight and the highest one set wins: 0x6000 gives the 0x4000
  // colour.
  if ((flags & 0xE000) != 0) {
    const bool rgba = (c->css3Features & render_css3::kRgba) != 0;
    *style += "background: ";
    if ((flags & 0x8000) != 0) *style += rgba ? "rgba(255,255,194,0.7);" : "#ffffc2;";
    else if ((flags & 0x4000) != 0) *style += rgba ? "rgba(255,224,230,0.7);" : "#ffe0e6;";
    else *style += rgba ? "rgba(224,255,255,0.7);" : "#e0ffff;";
  }
  if (c->forceFontColor != 0 || font[2] != base[2]) {
    *style += "color: ";
    const std::uint8_t* rgb = colour != nullptr ? colour->data + 4 : nullptr;
    // A black triple beside a nonzero colour index is passed over and the index decides. With
    // index 0, black is taken as it stands.
    if (rgb != nullptr && (flags & 1) != 0 && (font[2] == 0 || rgb[0] + rgb[1] + rgb[2] != 0)) {
      *style += "rgb(" + std::to_string(rgb[0]) + "," + std::to_string(rgb[1]) + "," + std::to_string(rgb[2]) + ")";
    } else {
      char text[kColorTextSize] = {};
      ColorIndexToText(font[2], text, kColorTextRgb);
      *style += text;
    }
    *style += "; ";
  }
  // Underline and strike are the two attributes handled here; a difference in another bit adds
  // nothing.
  if (font[1] != base[1]) {
    const bool underline = (font[1] & font_attr::kUnderline) != 0, strike = (font[1] & font_attr::kStrike) != 0;
    if (underline && strike) *style += "text-decoration: underline line-through; ";
    else if (underline) *style += "text-decoration: underline; ";
    else if (strike) *style += "text-decoration: line-through; ";
  }
  if ((c->forceFontFace != 0 || font[0] != base[0]) && !HasBit(c->flags3, rf3::kSuppressFace)) {
    w->symbolFontTable = 0;
    *style += "font-family: " + FaceNameFor(c, font[0], true) + "; ";
  }
  if (alt || w->block.rightToLeft != 0) {
    if (DirectionInStyles(c)) *style += "direction: rtl;";
    // Set even where the direction is not written as a style. From then on a left-to-right item
    // states its direction, so that it does not inherit the other one.
    w->para.rtlWritten = 1;
  } else if (w->para.rtlWritten != 0 && DirectionInStyles(c)) {
    *style += "direction: ltr;";
  }
}

// Ends in one of two ways: an item in a list that is already open, or a new list with its first
// item. Levels the paragraph has left are closed before that.
void OpenListParagraph(RenderContext* c, const RecordNode* ref, ParagraphTurn* t) {
  RenderWork* w = RunWork(c);
  if (w == nullptr || t->listDefinition == nullptr) return;
  BlockState& b = w->block;
  const RecordNode* top = b.listDepth > 0 ? b.listLevels[b.listDepth - 1] : nullptr;
  if (b.listDepth > 0 && (top == nullptr || SameDefinition(c, top, t->id))) {
    // A paragraph opening with a table or picture leaves the item open, so that WriteItem can find
    // it and go on inside it.
    if (!OpensWithBlockObject(ref->next)) CloseInList(c, "</li>");
    WriteItem(c, w, ref, t);
    return;
  }
  // 1 puts the item into the open list, 0 opens a list for it. With no list open the value does
  // not matter.
  std::uint32_t continueList = 1;
  if (b.listDepth > 0) {
    const std::uint16_t mine = Margin(t->listDefinition), theirs = Margin(top);
    // A larger first-line margin nests: 2160 under an open level of 1800 opens an inner list.
    if (mine > theirs) continueList = 0;
    else if (mine == theirs)
      continueList = SameList(c, top, t->listDefinition) ? 1 : 0;
  }
  if (b.listDepth > 0) {
    if (SameList(c, top, t->listDefinition)) {
      CloseInList(c, "</li>");
    } else {
      // The nearest level that is not deeper than the paragraph. With open margins 1440, 1800 and
      // 2160, a paragraph at 1800 gets index 1 and the 2160 level is closed. With -1 no level is
      // closed.
      int target = -1;
      for (int i = b.listDepth - 1; i >= 0; --i) {
        const RecordNode* level = b.listLevels[i];
        if (level == nullptr) continue;
        if (SameDefinition(c, level, t->id) || Margin(level) <= Margin(t->listDefinition)) {
          target = i;
          break;
        }
      }
      if (target >= 0) {
        while (b.listDepth > static_cast<std::uint16_t>(target + 1)) CloseLevel(c, &b, b.listLevels[b.listDepth - 1]);
        const RecordNode* level = b.listLevels[target];
        // A list of another kind or style at the same indent ends this
        // one; only a deeper item nests inside it.
        const bool stays = SameDefinition(c, level, t->id) || SameList(c, level, t->listDefinition) ||
                           Margin(level) < Margin(t->listDefinition);
        // This happens only at equal margins, since a deeper level was not chosen and a shallower
        // one stays.
        if (!stays) {
          // Needed when the paragraph came back from a deeper level, because the comparison with
          // the old top left the value at 1.
          continueList = 0;
          CloseLevel(c, &b, level);
        }
      }
    }
  }
  if (b.listDepth != 0 && continueList == 1) {
    WriteItem(c, w, ref, t);
    return;
  }
  // The list goes first: WriteItem then finds the paragraph's own definition on top, so the
  // margins match and the item can get its style.
  OpenList(c, w, ref, t);
  WriteItem(c, w, ref, t);
}

}  // namespace vorta
