// The tag dictionary: every element the cleaner knows, with its HTML
// versions, content model, element parser and attribute checker; the
// well-known definitions are kept in fixed places and compared by identity.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "htmlparse/runtime/cleaner_state.h"
#include "htmlparse/tree/html_node.h"

namespace vorta {

// Version bits.
constexpr std::uint32_t kVersionHtml20 = 1, kVersionHtml32 = 2, kVersionHtml40Strict = 4, kVersionHtml40Loose = 8,
                        kVersionFrames = 16, kVersionXml = 32, kVersionProprietary = 448, kVersionAll = 0x1F;

// Content-model bits.
constexpr std::uint32_t ModelEmpty = 0x1, ModelHtml = 0x2, ModelHead = 0x4, ModelBlock = 0x8, ModelInline = 0x10,
                        ModelList = 0x20, ModelDefList = 0x40, ModelTable = 0x80, ModelRowGroup = 0x100,
                        ModelRow = 0x200, ModelField = 0x400, ModelObject = 0x800, ModelParam = 0x1000,
                        ModelFrames = 0x2000, ModelHeading = 0x4000, ModelOptEnd = 0x8000, ModelImage = 0x10000,
                        ModelMixed = 0x20000, ModelNoIndent = 0x40000, ModelObsolete = 0x80000, ModelNew = 0x100000,
                        ModelOptStart = 0x200000, ModelParaBreak = 0x400000, ModelOffice = 0x800000;

constexpr std::uint32_t kTagBuckets = 397;

// The fixed places of the well-known elements, set by InitTags.
struct WellKnownTags {
  const TagDef *html, *head, *body, *frameset, *frame, *noframes, *meta, *title, *base, *hr, *pre, *listing, *h1,
      *h2, *h3, *h4, *h5, *h6, *p, *ul, *ol, *dir, *li, *dl, *dt, *dd, *td, *th, *tr, *col, *br, *a, *abbr,
      *acronym, *link, *button, *b, *i, *strong, *em, *var, *dfn, *big, *small, *param, *option, *optgroup, *img,
      *map, *area, *input, *nobr, *wbr, *font, *tt, *samp, *code, *kbd, *spacer, *layer, *center, *style, *script,
      *noscript, *table, *caption, *form, *textarea, *blockquote, *applet, *object, *div, *span, *tbody, *thead,
      *tfoot, *colgroup, *vImageData, *wWrap;
  const TagDef* xml;  // the tag of every element while input-xml is set
};

void InitTags();
// Undoes the DefineNew*Tag declarations since the last call, newest first:
// the tags they added go, the entries they changed get their values back.
void ForgetDeclaredTags();
void FreeTags();
std::uint32_t TagHash(std::string_view name);
const TagDef* FindTagDef(std::string_view name);
TagDef* DefineTag(const char* name, std::uint32_t versions, std::uint32_t model, ElementParser parser,
                  ElementChecker checker);
bool FindTag(HtmlNode* node);
ElementParser FindTagParser(const HtmlNode* node);
TagDef* DefineNewEmptyTag(const char* name);
TagDef* DefineNewInlineTag(const char* name);
TagDef* DefineNewBlockTag(const char* name);
TagDef* DefineNewPreTag(const char* name);
// Whether the run declares an element that no table knows as a
// user-defined inline tag (DeclareUnknownTag) instead of refusing it:
// browsers read such an element as an ordinary one. Off at start-up.
void TakeUnknownTags(bool take);
bool TakesUnknownTags();
// The new tag of an unknown element, or null when the run does not take them.
const TagDef* DeclareUnknownTag(const char* name);
// The names DeclareUnknownTag declared in the run, first declared first.
std::vector<std::string_view> UnknownTagsDeclared();
// A name of the static table (case-sensitive); works before start-up.
bool IsKnownTagName(std::string_view name);

// Tag tests of a node.
inline bool HasModel(const HtmlNode* node, std::uint32_t bits) {
  return node != nullptr && node->tag != nullptr && (node->tag->model & bits) != 0;
}
inline bool IsTag(const HtmlNode* node, const TagDef* tag) {
  return node != nullptr && tag != nullptr && node->tag == tag;
}

}  // namespace vorta
