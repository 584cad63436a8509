// The section shapes, tried in order: two whose twistie is a character
// (U+25BC expanded, U+25B6 collapsed, matched as UTF-8 bytes in the
// document text) and three whose twistie is an image.
#include "htmlimport/tables/section_markup.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/elements/colors/rgb_text.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/css/node_queries.h"
#include "htmlimport/tables/table_markup.h"
#include "htmlparse/tree/html_node.h"
#include "htmlparse/tree/tag_dictionary.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

constexpr char kExpanded[] = "\xE2\x96\xBC";
constexpr char kCollapsed[] = "\xE2\x96\xB6";
constexpr std::uint32_t kTwistieBytes = 3;
constexpr char kHeaderClass[] = "sctnh-";
constexpr std::size_t kColourCodeEnd = 12;  // "sctnh-" and six hexadecimal digits
constexpr char kFirstDefault[] = "Unknown";
constexpr char kTitleDefault[] = "No subject";

struct Outputs {
  char* firstText;
  char* title;
  char* thirdText;
  std::uint32_t* titleFont;
  std::uint32_t* titleColour;
  bool any() const { return firstText != nullptr || title != nullptr || thirdText != nullptr; }
};

bool IsSectionCell(const HtmlNode* node) { return IsTag(node, gTags.td) || IsTag(node, gTags.th); }

HtmlNode* TwistieText(const ImportHtmlContext* context, HtmlNode* header) {
  if (HtmlNode* t = FindLeadingTextNode(context->lexer, header, nullptr, kExpanded, 1)) return t;
  return FindLeadingTextNode(context->lexer, header, nullptr, kCollapsed, 1);
}

// The title of a header whose twistie text is `t`: the rest of that text,
// or the next text when the twistie stands alone in a font or span.
bool TakeTwistieTitle(ImportHtmlContext* context, HtmlNode* header, HtmlNode* t, char* title) {
  if (t->end - t->start > kTwistieBytes) {
    ExtractNodeText(context, t, title, kSectionTitleSize, kTitleDefault, 1, kTwistieBytes);
    return true;
  }
  if (!IsTag(t->parent, gTags.font) && !IsTag(t->parent, gTags.span)) return false;
  if (HtmlNode* next = FindNonBlankTextNode(context->lexer, header, t, t->end))
    ExtractNodeText(context, next, title, kSectionTitleSize, kTitleDefault, 1, 0);
  return true;
}

void ReadHeaderClass(const char* code, const Outputs& out) {
  const std::size_t length = std::strlen(code);
  if (out.titleColour != nullptr && length >= kColourCodeEnd) {
    std::string colour = "#000000";
    colour.replace(1, 6, code + sizeof kHeaderClass - 1, 6);
    *out.titleColour = ParseRgbColor(colour.c_str(), nullptr);
  }
  if (out.titleFont != nullptr && length > kColourCodeEnd + 1)
    *out.titleFont = static_cast<std::uint32_t>(std::strtoul(code + kColourCodeEnd, nullptr, 10));
}

enum class HeaderShape { Yes, No, Next };

HeaderShape HeaderDivShape(ImportHtmlContext* context, HtmlNode* n, const Outputs& out) {
  HtmlNode* header = n->content;
  if (!IsTag(header, gTags.div)) return HeaderShape::Next;
  HtmlAttrValue* cls = FindNodeAttributeNoCase(header, "class");
  const char* code = cls != nullptr && cls->value != nullptr ? std::strstr(cls->value, kHeaderClass) : nullptr;
  if (code == nullptr) return HeaderShape::Next;
  HtmlNode* t = TwistieText(context, header);
  if (t == nullptr || FindEnclosingElement(t, "div") != header || out.title == nullptr) return HeaderShape::Next;
  context->attributeCursor = cls;
  ReadHeaderClass(code, out);
  return TakeTwistieTitle(context, header, t, out.title) ? HeaderShape::Yes : HeaderShape::Next;
}

HeaderShape HeaderTableShape(ImportHtmlContext* context, HtmlNode* n, const Outputs& out) {
  if (!IsTag(n->content, gTags.table) || out.title == nullptr) return HeaderShape::Next;
  HtmlNode* cell = FindDescendantWithTag(n, gTags.td, 4, 1);
  HtmlNode* t = cell != nullptr ? TwistieText(context, cell) : nullptr;
  if (t == nullptr || FindEnclosingElement(t, "table") != n->content) return HeaderShape::Next;
  return TakeTwistieTitle(context, cell, t, out.title) ? HeaderShape::Yes : HeaderShape::Next;
}

HtmlNode* CollapseImage(ImportHtmlContext* context, HtmlNode* start) {
  if (HtmlNode* img = FindElementWithAttribute(context, start, "img", "src", "_a_collapse", 1)) return img;
  HtmlNode* img = FindElementWithAttribute(context, start, "img", "alt", "Inactive - section collapsed", 1);
  const char* alt = img != nullptr ? GetNodeAttributeValue(img, "alt") : nullptr;
  return alt != nullptr && AsciiEqualNoCase(alt, "Inactive - section collapsed") ? img : nullptr;
}

void CellText(ImportHtmlContext* context, HtmlNode* cell, char* buffer, std::uint16_t size, const char* fallback) {
  ExtractNodeText(context, FindNonBlankTextNode(context->lexer, cell, nullptr, 0), buffer, size, fallback, 1, 0);
}

bool NextCell(HtmlNode*& current) {
  if (current == nullptr || !IsTag(current->next, gTags.td)) return false;
  current = current->next;
  return true;
}

HeaderShape ImageTableShape(ImportHtmlContext* context, HtmlNode* n, const Outputs& out) {
  if (!IsTag(n->content, gTags.table)) return HeaderShape::Next;
  HtmlNode* marker = CollapseImage(context, n->content->content);
  if (marker == nullptr) return HeaderShape::Next;
  HtmlNode* current = nullptr;
  if (IsSectionCell(marker->parent)) current = marker->parent;
  else if (marker->parent != nullptr && IsSectionCell(marker->parent->parent)) current = marker->parent->parent;
  if (current == nullptr) return out.any() ? HeaderShape::No : HeaderShape::Yes;
  if (out.firstText != nullptr && NextCell(current))
    CellText(context, current, out.firstText, kSectionFirstTextSize, kFirstDefault);
  if (out.title != nullptr) {
    NextCell(current);
    CellText(context, current, out.title, kSectionTitleSize, kTitleDefault);
  }
  if (out.thirdText != nullptr && NextCell(current))
    CellText(context, current, out.thirdText, kSectionThirdTextSize, nullptr);
  return HeaderShape::Yes;
}

// A twistie image followed by the title text, searched from `start`.
bool ImageThenText(ImportHtmlContext* context, HtmlNode* start, const Outputs& out) {
  HtmlNode* marker = CollapseImage(context, start);
  if (marker == nullptr || marker->parent == nullptr) return false;
  const std::uint32_t after = marker->end > 1 ? marker->end - 1 : 0;
  HtmlNode* text = FindNonBlankTextNode(context->lexer, marker->parent, nullptr, after);
  if (text == nullptr) return false;
  if (out.firstText != nullptr) out.firstText[0] = '\0';
  if (out.title != nullptr) ExtractNodeText(context, text, out.title, kSectionTitleSize, kTitleDefault, 1, 0);
  if (out.thirdText != nullptr) out.thirdText[0] = '\0';
  return true;
}

// The node that holds the header: a table inside its section div stands
// for the div; an empty span before the header div is passed over.
HtmlNode* SectionNode(HtmlNode* n) {
  if (n == nullptr || n->content == nullptr) return nullptr;
  if (IsTag(n, gTags.table)) {
    HtmlNode* div = n->parent;
    if (!IsTag(div, gTags.div) || FindDescendantWithTag(div, gTags.table, 2, 1) != n) return nullptr;
    return div;
  }
  if (!IsTag(n, gTags.div)) return n;
  if (IsTag(n->content, gTags.img) && IsTag(n->parent, gTags.div) && n->parent->content == n) return n;
  HtmlNode* first = n->content;
  if (IsTag(first, gTags.span) && first->content == nullptr && IsTag(first->next, gTags.div)) return first->next;
  return n;
}

}  // namespace

bool ParseSectionMarkup(ImportHtmlContext* context, HtmlNode* node, char* firstText, char* title, char* thirdText,
                        std::uint32_t* titleFont, std::uint32_t* titleColour) {
  if (context == nullptr || context->lexer == nullptr) return false;
  context->attributeCursor = nullptr;
  HtmlNode* n = SectionNode(node);
  if (n == nullptr || n->content == nullptr) return false;
  const Outputs out{firstText, title, thirdText, titleFont, titleColour};
  for (auto shape : {&HeaderDivShape, &HeaderTableShape, &ImageTableShape}) {
    const HeaderShape r = shape(context, n, out);
    if (r != HeaderShape::Next) return r == HeaderShape::Yes;
  }
  HtmlNode* first = n->content;
  if (!IsTag(first, gTags.p) && !IsTag(first, gTags.div)) return ImageThenText(context, first, out);
  return ImageThenText(context, first->content, out);
}

HtmlNode* FindEnclosingElement(const HtmlNode* node, const char* name) {
  if (node == nullptr || name == nullptr) return nullptr;
  for (HtmlNode* up = node->parent; up != nullptr; up = up->parent)
    if (ElementNamed(up, name)) return up;
  return nullptr;
}

}  // namespace vorta
