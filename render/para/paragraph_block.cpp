#include "render/para/paragraph_block.h"

#include <cstring>
#include <string>
#include <string_view>

#include "files/codecs/escape.h"
#include "foundation/base/session.h"
#include "foundation/elements/fonts/fontspec.h"
#include "foundation/elements/properties/record_signatures.h"
#include "platform/text/ascii_case.h"
#include "render/base/context_checks.h"
#include "render/base/records.h"
#include "render/base/tag_stack.h"
#include "render/base/output_text.h"
#include "render/para/hidden.h"
#include "render/para/lists.h"
#include "render/para/pab_style.h"
#include "render/base/pab_tables.h"
#include "render/base/render_work.h"
#include "render/styles/border_style.h"
#include "render/base/direction.h"
#include "render/text/char_html.h"
#include "richtext/item/properties/style_mappings.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/para/pab_definition.h"
#include "richtext/records/scan/scan_signatures.h"

namespace vorta {
namespace {

constexpr std::size_t kElementNameLimit = 32;

std::uint32_t Close(RenderContext* c, const char* tag) { return CloseOpenTags(c, 0, tag, kWriteFound); }

bool UsePTags(const RenderContext* c) { return HasBit(c->flags4, rf4::kUsePTags); }
const char* BraceOpen(const RenderContext* c) { return c->braceOpen != nullptr ? c->braceOpen : ""; }
const char* BraceClose(const RenderContext* c) { return c->braceClose != nullptr ? c->braceClose : ""; }

bool IsTextRun(const RecordNode* r) { return r != nullptr && IsTextRunSignature(r->signature); }
bool IsEmptyRun(const RecordNode* r) { return IsTextRun(r) && r->length == 8; }
bool IsNeutral(std::uint16_t s) {
  return s == SigSpan || s == SigParagraph || s == SigPabDefinition || s == SigNamedStyle || s == SigHideFormulaRef;
}
bool IsTableOrExtensionBegin(const RecordNode* r) {
  return r != nullptr && (IsTableBeginSignature(r->signature) || r->signature == SigTableExtension ||
                          (r->signature == SigBegin && ConstructOf(r) == SigTableExtension));
}
bool IsListKind(const RecordNode* d) {
  return d != nullptr &&
         ((RecordWord(d, pab::kFlags) & pab::kList) != 0 || (RecordWord(d, pab::kFlags2) & 0x3802) != 0);
}

RecordNode* const* Definitions(const RenderContext* c) {
  return static_cast<RecordNode* const*>(c->run.paragraphDefinitions);
}
const RecordNode* DefinitionAt(const RenderContext* c, std::uint16_t index) {
  const auto* defs = Definitions(c);
  return defs != nullptr && index < c->run.paragraphDefinitionCount ? defs[index] : nullptr;
}

// A tag name a named style may give: letters, digits and '-', from a letter.
bool IsSafeElementName(std::string_view name) {
  if (name.empty() || name.size() > kElementNameLimit) return false;
  if (!((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'))) return false;
  for (char ch : name)
    if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-'))
      return false;
  return true;
}

// Document text inside a quoted attribute value.
std::string AttributeText(std::string_view text) {
  std::string out;
  char piece[8];
  for (unsigned char ch : text) {
    if (ch < 0x20) continue;
    const std::uint32_t n = XmlEscapeChar(ch, piece);
    out.append(piece, n);
  }
  return out;
}

// The named style of the reference's id (RestoreCSSRefs=).
void FindStyleRule(RenderContext* c, BlockState* b, std::uint16_t id) {
  b->hasRule = 0;
  b->ruleElement.clear();
  b->ruleClass.clear();
  if (!HasBit(c->flags5, rf5::kRestoreCssRefs)) return;
  for (const RecordNode* r : b->styleNames) {
    if (RemapPabId(c, RecordWord(r, 8)) != id) continue;
    const char* name = reinterpret_cast<const char*>(r->data) + 10;
    const std::string_view styleName(name, strnlen(name, r->length - 10));
    if (styleName.empty() || styleName[0] == '[') continue;
    const StyleSelectorName parts = SplitStyleName(styleName);
    b->hasRule = 1;
    if (IsSafeElementName(parts.element)) b->ruleElement.assign(parts.element);
    b->ruleClass = AttributeText(parts.className);
    return;
  }
}

const RecordNode* StyleNameBefore(RenderContext* c, const BlockState& b, const RecordNode* ref, std::uint16_t id) {
  for (auto it = b.styleNames.rbegin(); it != b.styleNames.rend(); ++it)
    if ((*it)->recordNumber < ref->recordNumber && RemapPabId(c, RecordWord(*it, 8)) == id) return *it;
  return nullptr;
}

std::string_view StyleNameOf(const RecordNode* r) {
  if (r == nullptr || r->length <= 10) return {};
  const char* name = reinterpret_cast<const char*>(r->data) + 10;
  return {name, strnlen(name, r->length - 10)};
}

// The first-line margin, as the list rules compare it.
std::uint16_t FirstMargin(const RecordNode* d) { return RecordWord(d, pab::kFirstLeft); }

bool KeepBlocks(RenderContext* c, RenderWork* w, const RecordNode* ref) {
  const std::uint16_t depth = w->tableDepth;
  if (HasBit(c->flags2, rf2::kTabbedTablesInCss) && depth < kMaxTableDepth && w->block.tabbedTable[depth] != 0 &&
      GetOpenTagValue(c, 0, "</div>", true) != 0 && IsTagOpen(c, 0, "</td>", false) != 0) {
    for (const RecordNode* r = ref->previous; r != nullptr; r = r->previous) {
      if (r->signature == SigPabReference) break;
      if (IsTableCellSignature(r->signature)) {
        if (r->length > 3 && r->data[3] == 0) return true;
        break;
      }
    }
  }
  if (w->layerDepth > 0) {
    for (const RecordNode* r = ref->previous; r != nullptr; r = r->previous) {
      const std::uint16_t s = r->signature;
      if (s == SigPabReference || IsTableEndSignature(s) || s == SigLayer) break;
      if (s == kSigBoxSize || s == SigPositioning) return true;
    }
  }
  return HasBit(c->flags2, rf2::kSectionsInCss) && GetOpenTagValue(c, 0, "</div>", true) != 0;
}

// The records before the reference hold no paragraph start before the last
// block opened: an empty "<div></div>" may be removed.
bool EmptyBlockCheck(const RecordNode* ref) {
  bool check = true;
  for (const RecordNode* r = ref->previous; r != nullptr; r = r->previous) {
    if (r->signature == SigParagraph) check = false;
    else if (!IsNeutral(r->signature) && !IsEmptyRun(r)) break;
  }
  return check;
}

void CloseDivBlock(RenderContext* c, RenderWork* w, const RecordNode* ref, std::uint16_t nestedKind) {
  const bool check = EmptyBlockCheck(ref);
  if (w->floatClearPending != 0) {
    w->floatClearPending = 0;
  } else if (nestedKind == SigHotspotBegin && IsTagOpen(c, 0, "</a>", false) != 0) {
    Close(c, "</a>");
    WriteLineBreak(c, false, false);
  }
  CloseInList(c, "</div>");
  static constexpr std::string_view kEmpty = "<div></div>";
  if (check && PendingLength(c) == kEmpty.size() && std::string_view(c->run.outputBuffer, kEmpty.size()) == kEmpty) {
    std::memset(c->run.outputBuffer, 0, kEmpty.size());
    c->run.outputPosition = c->run.outputBuffer;
  }
}

// The first record before the reference that is not neutral.
const RecordNode* WalkBack(const RecordNode* ref) {
  const RecordNode* r = ref->previous;
  while (r != nullptr && IsNeutral(r->signature)) r = r->previous;
  return r;
}

// An empty list paragraph (an empty run, then a paragraph start) is passed over.
bool EmptyParagraphPassOver(RenderContext* c, const RecordNode* ref) {
  const RecordNode* n = ref->next;
  if (!IsEmptyRun(n) || n->next == nullptr || n->next->signature != SigParagraph) return false;
  c->run.currentRecord = ref->next;
  return true;
}

// Answers true when the paragraph was passed over.
bool OrderedListRules(RenderContext* c, RenderWork* w, const RecordNode* ref, ParagraphTurn* t) {
  const RecordNode* back = WalkBack(ref);
  if (back != nullptr && IsTableEndSignature(back->signature) && EmptyParagraphPassOver(c, ref)) return true;
  t->listDefinition = FindListPab(c, t->id);
  if (t->listDefinition != nullptr) {
    if (EmptyParagraphPassOver(c, ref)) return true;
  } else if (CloseInList(c, "</ol>") != 0) {
    DropListLevel(c);
  }
  BlockState& b = w->block;
  if (b.previousParagraphId == t->id) return false;
  const RecordNode* top = b.listDepth > 0 ? b.listLevels[b.listDepth - 1] : nullptr;
  if (t->listDefinition != nullptr && top != nullptr && FirstMargin(top) == FirstMargin(t->listDefinition) &&
      IsListKind(top) && IsListKind(t->listDefinition)) {
    CloseInList(c, "</li>");
    return false;
  }
  if (t->listDefinition != nullptr) return false;
  CloseListsInScope(c, "</td>", "</th>");
  return false;
}

bool UnorderedListRules(RenderContext* c, RenderWork* w, const RecordNode* ref, ParagraphTurn* t) {
  const RecordNode* back = WalkBack(ref);
  if (back != nullptr && IsTableEndSignature(back->signature) && EmptyParagraphPassOver(c, ref)) return true;
  t->listDefinition = FindListPab(c, t->id);
  BlockState& b = w->block;
  if (b.previousParagraphId == t->id) return false;
  for (;;) {
    const RecordNode* top = b.listDepth > 0 ? b.listLevels[b.listDepth - 1] : nullptr;
    if (t->listDefinition != nullptr && top != nullptr && FirstMargin(t->listDefinition) >= FirstMargin(top))
      return false;
    if (!CloseInnermostList(c, "</td>", "</th>")) return false;
  }
}

// Answers true when the paragraph was passed over.
bool CloseBlocks(RenderContext* c, RenderWork* w, const RecordNode* ref, std::uint16_t nestedKind, ParagraphTurn* t) {
  if (IsTagOpen(c, 0, "</div>", false) != 0 && IsTagOpenInScope(c, 0, "</div>", "</p>", "</ol>", "</ul>") != 0) {
    CloseDivBlock(c, w, ref, nestedKind);
    return false;
  }
  if (UsePTags(c) && IsTagOpenInScope(c, 0, "</p>", "</div>", "</ol>", "</ul>") != 0) {
    CloseInList(c, "</p>");
    return false;
  }
  if (IsTagOpen(c, 0, "</li>", true) != 0 && IsTableOrExtensionBegin(ref->next) &&
      (RecordWord(DefinitionAt(c, w->block.currentPab), pab::kFlags) & pab::kList) != 0)
    return false;
  if (IsTagOpenInScope(c, 0, "</ol>", "</ul>", nullptr, nullptr) != 0) return OrderedListRules(c, w, ref, t);
  if (IsTagOpenInScope(c, 0, "</ul>", "</ol>", nullptr, nullptr) != 0) return UnorderedListRules(c, w, ref, t);
  return false;
}

// The first run of the paragraph, for a font-restricted mapping.
const RecordNode* FirstRun(RenderContext* c, const RecordNode* ref, std::uint16_t id) {
  for (const RecordNode* r = ref->next; r != nullptr; r = r->next) {
    if (r->signature == SigFontOverride || IsTextRun(r)) return r;
    if (r->signature == SigPabDefinition) return nullptr;
    if (r->signature == SigPabReference && RemapPabId(c, RecordWord(r, 2)) != id) return nullptr;
  }
  return nullptr;
}

bool MappingMatches(RenderContext* c, const StyleMapping& m, const RecordNode* ref, const RecordNode* definition,
                    std::uint16_t id) {
  const bool byFont = (m.flags & style_flag::kFont) != 0;
  const bool byParagraph = (m.flags & style_flag::kParagraph) != 0;
  if (byFont && !byParagraph) return false;
  if ((m.flags & style_flag::kStyleName) != 0) {
    const RecordNode* named = StyleNameBefore(c, RunWork(c)->block, ref, id);
    if (m.styleName[0] != '\0' ? (named == nullptr || StyleNameOf(named) != m.styleName) : named != nullptr)
      return false;
  }
  if (!byParagraph) return true;
  if (definition != nullptr) {
    const PabDefinition d = PabFromBytes(definition->data, definition->length);
    if (!PabMatchesCriteria(d, m.paragraph, m.listSet[0], m.listClear[0], m.fieldMask)) return false;
  }
  if (!byFont) return true;
  const RecordNode* run = FirstRun(c, ref, id);
  return run != nullptr && run->length >= 8 && FontMatchesSpec(ReadFontId(run->data + 4), m.fontSpec, m.fontMask) != 0;
}

// Answers true when a mapping took the paragraph's place.
bool ApplyStyleMappings(RenderContext* c, RenderWork* w, const RecordNode* ref, std::uint16_t id) {
  BlockState& b = w->block;
  const RecordNode* previous = DefinitionAt(c, b.previousPab);
  const RecordNode* current = DefinitionAt(c, b.currentPab);
  if (b.activeMapping != nullptr) {
    CloseOpenTags(c, 0, b.activeMapping->endString, kWriteFound);
    const bool both = previous != nullptr && current != nullptr;
    if (both && IsListKind(previous) && !IsListKind(current)) {
      CloseOpenTags(c, 0, b.activeMapping->closingGroup, kWriteFound);
      b.activeMapping = nullptr;
    }
    if (!(both && IsListKind(previous) && IsListKind(current))) b.activeMapping = nullptr;
  }
  for (const StyleMapping* m = c->run.styleMappings; m != nullptr; m = m->next) {
    if (!MappingMatches(c, *m, ref, b.definitionMissing != 0 ? nullptr : current, id)) continue;
    if (m != b.activeMapping && m->openingGroup[0] != '\0') {
      Emit(c, m->openingGroup);
      PushTag(c, 0, m->closingGroup);
    }
    Emit(c, m->startString);
    PushTag(c, 0, m->endString);
    b.activeMapping = m;
    return true;
  }
  return false;
}

// --- the opening of a block ---

bool SuppressOpening(RenderContext* c, RenderWork* w, const RecordNode* ref) {
  if (HasBit(c->flags1, rf1::kForceParagraphs)) return false;
  const RecordNode* r = ref->previous;
  if (r != nullptr && r->signature == SigPabDefinition && r->previous != nullptr) r = r->previous;
  if (r != nullptr && r->signature == SigParagraph) r = r->previous;
  if (r != nullptr && r->signature == SigSpan) r = r->previous;
  if (r == nullptr) return true;
  if (!IsTableCellSignature(r->signature)) return false;
  (void)w;
  return AttributeMode(c) || CellStartsPlainParagraph(c, r) != 0 || (r->length > 11 && (r->data[11] & 0x0C) != 0);
}

const RecordNode* FindAttributesRecord(const RecordNode* ref) {
  for (const RecordNode* r = ref->next; r != nullptr; r = r->next) {
    const std::uint16_t s = r->signature;
    if (s == SigHtmlAttributes) return r;
    if (s == SigHotspotBegin || s == SigPabReference || s == SigPicture || IsTableBeginSignature(s) ||
        IsTableCellSignature(s) || IsTableEndSignature(s) || (s == SigBegin && ConstructOf(r) != SigTextRun))
      return nullptr;
  }
  return nullptr;
}

const RecordNode* FindBorderRecord(const RecordNode* ref) {
  for (const RecordNode* r = ref->next; r != nullptr; r = r->next) {
    const std::uint16_t s = r->signature;
    if (s == SigBorder) return r;
    if (s == SigTextRun || s == SigBegin || s == SigPabReference || IsTableBeginSignature(s)) return nullptr;
  }
  return nullptr;
}

// The class text of an attributes record, safe in a quoted value.
std::string AttributesClass(const RecordNode* a) {
  if (a == nullptr || a->length < 26) return {};
  const std::uint32_t idLength = RecordWord(a, 4), classLength = RecordWord(a, 6);
  if (26u + idLength + classLength > a->length) return {};
  return AttributeText({reinterpret_cast<const char*>(a->data) + 26 + idLength, classLength});
}

// The border and clear declarations of the paragraph.
std::string BorderStyle(RenderContext* c, RenderWork* w, const RecordNode* border) {
  std::string style;
  if (border != nullptr && WriteBorderStyle(border, c, 0) == 0) {
    style = c->run.session != nullptr ? c->run.session->ScratchText : "";
    if (style.size() <= 1) style.clear();
  }
  if (w->floatClearPending != 0) style += "clear:both;";
  return style;
}

std::string SpacingAttributes(const RecordNode* border) {
  if (border == nullptr) return {};
  std::string out;
  const std::uint16_t top = RecordWord(border, 36), left = RecordWord(border, 38);
  const std::uint16_t bottom = RecordWord(border, 40), right = RecordWord(border, 42);
  if (top != 0 || bottom != 0) out += " vspace=\"" + std::to_string(top > bottom ? top : bottom) + "\"";
  if (left != 0 || right != 0) out += " hspace=\"" + std::to_string(left > right ? left : right) + "\"";
  return out;
}

bool NoAlignPlace(const RenderContext* c, const RecordNode* ref) {
  if (Definitions(c) == nullptr || DefinitionAt(c, RunWork(const_cast<RenderContext*>(c))->block.currentPab) == nullptr)
    return true;
  const RecordNode* p = ref->previous;
  return p == nullptr || (p->signature == SigPabDefinition && p->previous == nullptr);
}

std::string AlignAttribute(RenderContext* c, RenderWork* w, const RecordNode* ref, bool classMode) {
  if (NoAlignPlace(c, ref)) return {};
  if (classMode && w->block.definitionMissing != 0) return " align='left'";
  const RecordNode* d = DefinitionAt(c, w->block.currentPab);
  const bool rtl = (RecordWord(d, pab::kFlags2) & pab::kRightToLeft) != 0;
  switch (RecordWord(d, pab::kJustify)) {
    case 0: return rtl ? " align='right'" : " align='left'";
    case 1: return rtl ? " align='left'" : " align='right'";
    case 2: return " align='justify'";
    case 3: return " align='center'";
    default: return {};
  }
}

std::string LineHeightAttribute(RenderContext* c, const RecordNode* ref) {
  const std::string decl = SmallFontLineHeight(c, ref);
  return decl.empty() ? decl : " style=\"" + decl + "\"";
}

// After a bare "<div": a table or hotspot shortly after the first run.
bool TableLookAhead(const RecordNode* ref) {
  const RecordNode* run = ref->next;
  if (!IsTextRun(run)) return false;
  int seen = 0;
  for (const RecordNode* r = run->next; r != nullptr && seen < 7; r = r->next, ++seen) {
    if (IsTextRun(r)) return false;
    if (IsTableOrExtensionBegin(r) || r->signature == SigHotspotBegin ||
        (r->signature == SigBegin && ConstructOf(r) == SigHotspotBegin))
      return true;
  }
  return false;
}

struct OpenTag {
  std::string text;
  std::string closer;
};

// A named element of the paragraph's style rule.
bool NamedElement(const BlockState& b, OpenTag* tag, ParagraphTurn* t) {
  if (b.hasRule == 0 || b.ruleElement.empty()) return false;
  tag->text = "<" + b.ruleElement;
  if (!b.ruleClass.empty()) {
    tag->text += " class=\"" + b.ruleClass + "\"";
    t->classWritten = 1;
  }
  tag->closer = "</" + b.ruleElement + ">";
  return true;
}

// The paragraph's direction as the attribute a package's page takes.
std::string ParagraphDir(RenderContext* c, const RenderWork* w) {
  const BlockState& b = w->block;
  const bool rtl =
      b.definitionMissing == 0 && (RecordWord(DefinitionAt(c, b.currentPab), pab::kFlags2) & pab::kRightToLeft) != 0;
  return DirAttribute(c, rtl, w->para.rtlWritten != 0);
}

void Finish(RenderContext* c, const OpenTag& tag) {
  Emit(c, tag.text);
  PushTag(c, 0, tag.closer.c_str());
}

void OpenClassMode(RenderContext* c, RenderWork* w, const RecordNode* ref, ParagraphTurn* t) {
  BlockState& b = w->block;
  const RecordNode* attrs = HasBit(c->flags4, rf4::kCheckParaIds) ? FindAttributesRecord(ref) : nullptr;
  const RecordNode* border = FindBorderRecord(ref);
  const std::string style = BorderStyle(c, w, border);
  OpenTag tag;
  if (!NamedElement(b, &tag, t)) {
    const char* element = UsePTags(c) ? "p" : "div";
    const std::string attrClass = AttributesClass(attrs);
    const char* clear = w->floatClearPending != 0 ? " style=\"clear:both;\"" : "";
    tag.text = std::string("<") + element;
    if (!attrClass.empty()) {
      tag.text += " class=\"" + attrClass + "\"" + clear;
      t->classWritten = 1;
    } else if (b.hasRule != 0 && !b.ruleClass.empty()) {
      tag.text += " class=\"" + b.ruleClass + "\"" + clear;
      t->classWritten = 1;
    } else if (style.size() > 1) {
      tag.text += std::string(" style=\"") + BraceOpen(c) + style + BraceClose(c) + "\"";
    }
    tag.closer = std::string("</") + element + ">";
    w->floatClearPending = 0;
  }
  if (!IsEpubRun(c)) tag.text += SpacingAttributes(border) + AlignAttribute(c, w, ref, true);
  tag.text += ParagraphDir(c, w);
  const char* styleText = FindStyleText(c, t->id);
  if (b.definitionMissing == 0 && !HasBit(c->flags4, rf4::kSuppressDivInfo) && t->classWritten == 0 && b.hasRule == 0 &&
      (styleText == nullptr || *styleText != '\0'))
    tag.text += " class=\"pabid" + std::to_string(t->id) + "\">";
  else
    tag.text += ">";
  Finish(c, tag);
}

// The style text with a default left margin dropped (div forms only).
std::string DropDefaultMargin(RenderContext* c, RenderWork* w, std::string_view text, bool* onlyMargin) {
  *onlyMargin = false;
  std::size_t m = std::string_view::npos;
  for (std::size_t i = 0; i + 13 <= text.size(); ++i)
    if (AsciiStartsWithNoCase(text.substr(i), "margin-left: ")) {
      m = i;
      break;
    }
  if (m == std::string_view::npos) return std::string(text);
  const char* droppable = w->tableDepth == 0 ? "margin-left: 0.00in;" : "margin-left: 1.00in;";
  if (m + 20 > text.size() || !AsciiEqualNoCase(text.substr(m, 20), droppable)) return std::string(text);
  std::size_t after = m + 20;
  if (after < text.size() && text[after] == ' ') ++after;
  if (m + 20 == text.size()) *onlyMargin = true;
  (void)c;
  return std::string(text.substr(0, m)) + std::string(text.substr(after));
}

void OpenInlineMode(RenderContext* c, RenderWork* w, const RecordNode* ref, ParagraphTurn* t) {
  BlockState& b = w->block;
  const char* found = FindStyleText(c, t->id);
  const std::string_view text = found != nullptr ? found : "";
  bool onlyMargin = false;
  const std::string divText = DropDefaultMargin(c, w, text, &onlyMargin);
  const bool noStyleText = text.empty() || onlyMargin;
  const RecordNode* border = FindBorderRecord(ref);
  const bool pTags = UsePTags(c);
  const char* element = pTags ? "p" : "div";
  OpenTag tag;
  auto clearAttr = [&] {
    if (w->floatClearPending == 0) return std::string();
    w->floatClearPending = 0;
    return std::string(" style=\"clear:both;\"");
  };
  if (noStyleText && !HasBit(c->flags4, rf4::kAllowEmptyDivs) && border == nullptr) {
    if (ref->next != nullptr && ref->next->signature == SigParagraph) w->paragraphBreakPending = 1;
    return;
  }
  const std::string style = BorderStyle(c, w, border);
  if (NamedElement(b, &tag, t)) {
    if (t->classWritten != 0) tag.text += clearAttr();
  } else {
    tag.text = std::string("<") + element;
    tag.closer = std::string("</") + element + ">";
    if (b.hasRule != 0 && !b.ruleClass.empty()) {
      tag.text += " class=\"" + b.ruleClass + "\"";
      t->classWritten = 1;
      if (noStyleText && !pTags) {
        const std::string lh = SmallFontLineHeight(c, ref);
        if (w->floatClearPending != 0) tag.text += " style=\"clear:both;" + lh + "\"";
        else if (!lh.empty()) tag.text += " style=\"" + lh + "\"";
      } else {
        tag.text += clearAttr();
      }
    } else if (!noStyleText) {
      tag.text += std::string(" style=\"") + BraceOpen(c) + (pTags ? std::string(text) : divText) + style +
                  BraceClose(c) + "\"";
    } else if (style.size() <= 1) {
      if (!pTags) {
        if (TableLookAhead(ref)) {
          tag.text += " style=\"line-height:normal;\"";
          b.lineHeightSet = 0;
        } else {
          tag.text += LineHeightAttribute(c, ref);
        }
      }
    } else {
      tag.text += std::string(" style=\"") + BraceOpen(c) + style + (pTags ? "" : SmallFontLineHeight(c, ref)) +
                  BraceClose(c) + "\"";
    }
    w->floatClearPending = 0;
  }
  if (!IsEpubRun(c)) tag.text += SpacingAttributes(border);
  tag.text += ParagraphDir(c, w) + AlignAttribute(c, w, ref, false) + ">";
  Finish(c, tag);
  if (ref->next != nullptr && ref->next->signature == SigParagraph) w->paragraphBreakPending = 1;
}

void LineBreakHere(RenderContext* c, RenderWork* w, bool clearAllowed) {
  WriteLineBreak(c, clearAllowed, false);
  if (w->tableDepth < kMaxTableDepth) w->cellJustOpened[w->tableDepth] = 0;
}

void OpenAttributeMode(RenderContext* c, RenderWork* w, const RecordNode* ref) {
  if (IsTagOpen(c, 0, "</p>", true) != 0) CloseTagsTo(c, 0, "</p>", kWriteFound, nullptr);
  if (NoAlignPlace(c, ref)) return;
  BlockState& b = w->block;
  const RecordNode* d = DefinitionAt(c, b.currentPab);
  const bool rtl = (RecordWord(d, pab::kFlags2) & pab::kRightToLeft) != 0;
  const std::uint16_t j = b.definitionMissing != 0 ? 0 : RecordWord(d, pab::kJustify);
  OpenTag tag{{}, "</div>"};
  if (j == 1) {
    const std::string lh = SmallFontLineHeight(c, ref);
    tag.text = "<div align='right'";
    tag.text += rtl ? " style='direction: rtl;" + lh + "'>" : (lh.empty() ? "" : " style=\"" + lh + "\"") + std::string(">");
    Finish(c, tag);
    return;
  }
  if (j == 2 || j == 3) {
    tag.text = j == 3 ? "<div align='center'" : "<div align='justify'";
    tag.text += rtl ? " style='direction: rtl;'>" : ">";
    Finish(c, tag);
    return;
  }
  if (j > 3) {
    LineBreakHere(c, w, true);
    return;
  }
  const bool bare = HasBit(c->flags4, rf4::kAllowEmptyDivs) && !IsEpubRun(c);
  const char* element = UsePTags(c) ? "p" : "div";
  tag.closer = std::string("</") + element + ">";
  if (rtl && (!UsePTags(c) || b.definitionMissing == 0)) {
    tag.text = std::string("<") + element + " style='direction: rtl;" + SmallFontLineHeight(c, ref) + "' align='right'>";
  } else {
    tag.text = std::string("<") + element + (bare ? "" : " align='left'") + LineHeightAttribute(c, ref) + ">";
  }
  Finish(c, tag);
  LineBreakHere(c, w, false);
}

void OpenBlock(RenderContext* c, RenderWork* w, const RecordNode* ref, ParagraphTurn* t) {
  if (SuppressOpening(c, w, ref)) return;
  if (AttributeMode(c)) OpenAttributeMode(c, w, ref);
  else if (InlineMode(c)) OpenInlineMode(c, w, ref, t);
  else OpenClassMode(c, w, ref, t);
}

}  // namespace

const RecordNode* CurrentDefinition(const RenderContext* c) {
  const RenderWork* w = c->run.work;
  return w == nullptr || w->block.definitionMissing != 0 ? nullptr : DefinitionAt(c, w->block.currentPab);
}

bool OpensWithBlockObject(const RecordNode* n) {
  if (n == nullptr) return false;
  auto object = [](std::uint16_t s) { return IsTableBeginSignature(s) || s == SigTableExtension || s == SigPicture; };
  return object(n->signature) || (n->signature == SigBegin && object(ConstructOf(n)));
}

std::string SmallFontLineHeight(RenderContext* c, const RecordNode* ref) {
  RenderWork* w = RunWork(c);
  if (w == nullptr) return {};
  const RecordNode* n = ref != nullptr ? ref->next : nullptr;
  if (IsTextRun(n) && n->length >= 8) {
    const std::uint8_t size = n->data[7];
    if (size == 0) return {};
    if (size < 4) {
      w->block.lineHeightSet = 1;
      return "line-height:" + std::to_string(3 * size - 2) + "px;";
    }
  }
  if (w->block.lineHeightSet == 0) return {};
  w->block.lineHeightSet = 0;
  return "line-height:normal;";
}

void DropListLevel(RenderContext* c) {
  RenderWork* w = RunWork(c);
  if (w == nullptr || w->block.listDepth == 0) return;
  --w->block.listDepth;
  w->block.listLevels[w->block.listDepth] = nullptr;
}

// Innermost first: closing an outer list pops the lists inside it too, and
// each of them is a level.
bool CloseInnermostList(RenderContext* c, const char* barrier1, const char* barrier2) {
  std::uint32_t popped = 0;
  if (IsTagOpenInScope(c, 0, "</ul>", "</ol>", barrier1, barrier2) != 0) popped = CloseInList(c, "</ul>");
  else if (IsTagOpenInScope(c, 0, "</ol>", "</ul>", barrier1, barrier2) != 0) popped = CloseInList(c, "</ol>");
  if (popped == 0) return false;
  DropListLevel(c);
  return true;
}

void CloseListsInScope(RenderContext* c, const char* barrier1, const char* barrier2) {
  while (CloseInnermostList(c, barrier1, barrier2)) {
  }
}

void CollectStyleNames(RenderContext* c, const RecordNode* first) {
  RenderWork* w = RunWork(c);
  if (w == nullptr) return;
  w->block.styleNames.clear();
  for (const RecordNode* r = first; r != nullptr; r = r->next)
    if (r->signature == SigNamedStyle && r->length > 10) w->block.styleNames.push_back(r);
}

ParagraphEnd RenderParagraph(RenderContext* c, std::uint16_t nestedKind, std::uint16_t level) {
  RenderWork* w = RunWork(c);
  if (w == nullptr) return ParagraphEnd::kSkipped;
  BlockState& b = w->block;
  b.previousPab = b.currentPab;
  w->para.paragraphId = RemapPabId(c, RecordWord(c->run.currentRecord, 2));
  if (!SkipHiddenParagraphs(c)) return ParagraphEnd::kSkipped;
  const RecordNode* ref = c->run.currentRecord;
  ParagraphTurn t;
  t.id = RemapPabId(c, RecordWord(ref, 2));
  w->para.paragraphId = t.id;
  const std::uint16_t depth = w->tableDepth;
  if (depth > 0 && depth < kMaxTableDepthSlots && w->para.currentCells[depth] == nullptr) {
    for (const RecordNode* r = ref->previous; r != nullptr; r = r->previous) {
      if (IsTableBeginSignature(r->signature)) break;
      if (IsTableCellSignature(r->signature)) {
        w->para.currentCells[depth] = r;
        break;
      }
    }
  }
  b.currentPab = 0;
  b.definitionMissing = 1;
  if (const std::int32_t i = LatestPabDefinition(c, t.id, ref->recordNumber); i >= 0) {
    b.currentPab = static_cast<std::uint16_t>(i);
    b.definitionMissing = 0;
  }
  if (b.hasRule != 0 && !b.ruleElement.empty()) CloseInList(c, ("</" + b.ruleElement + ">").c_str());
  FindStyleRule(c, &b, t.id);
  if (!KeepBlocks(c, w, ref) && CloseBlocks(c, w, ref, nestedKind, &t)) return ParagraphEnd::kSkipped;
  const RecordNode* current = DefinitionAt(c, b.currentPab);
  b.rightToLeft = b.definitionMissing == 0 && (RecordWord(current, pab::kFlags2) & pab::kRightToLeft) != 0;
  if (!ApplyStyleMappings(c, w, ref, t.id)) {
    if (HasBit(c->flags1, rf1::kForceParagraphs)) CloseOpenTags(c, 0, "</p>", kWriteFound);
    t.listKind = 0;
    t.listDefinition = nullptr;
    if (const RecordNode* n = FindNumberedListPab(c, t.id); n != nullptr) {
      t.listKind = 1;
      t.listDefinition = n;
    } else if (const RecordNode* u = FindBulletListPab(c, t.id); u != nullptr) {
      t.listKind = 2;
      t.listDefinition = u;
    }
    if (t.listKind == 0) OpenBlock(c, w, ref, &t);
    else OpenListParagraph(c, ref, &t);
  }
  b.previousParagraphId = t.id;
  c->run.currentRecord = ref->next;
  (void)level;
  return ParagraphEnd::kEnded;
}

}  // namespace vorta
