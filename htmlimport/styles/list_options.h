// The list option word of a list paragraph ("+BULLET", "+NUMBERED_LIST"
// ...) from an HTML list or list item: check boxes by class or image, the
// list-style-type, list-style or type text, and the defaults by kind and
// nesting level.
#pragma once

#include <cstdint>
#include <string_view>

namespace vorta {

struct ImportHtmlContext;
struct HtmlNode;

enum class ListKind : std::uint8_t { kNone, kUnordered, kOrdered };
ListKind ListKindOf(const HtmlNode* node);

// Check boxes: the class "checked" or "unchecked" of `element`, else of
// `fallback`; else the marker of its list-style-image (with `imageFallback`
// when the element has none and the import serves the editor). Null when
// neither names a box; an image that names none is dropped.
const char* CheckboxWord(ImportHtmlContext* context, HtmlNode* element, HtmlNode* fallback,
                         HtmlNode* imageFallback);

// The word of a style text, by the list's kind; `typeLetters`: the type
// letters a, A, i and I of an ordered list's items count too. Null: none.
const char* StyleTextWord(std::string_view text, ListKind kind, bool typeLetters);
// The word of a list without any: numbers for ol, by level for ul.
const char* DefaultListWord(ListKind kind, std::uint16_t level);

// The word of a list start (the list's own level in `level`) or of an item
// (the level of its list): check boxes, style text and defaults.
const char* ListStartWord(ImportHtmlContext* context, HtmlNode* list, std::uint16_t level);
const char* ListItemWord(ImportHtmlContext* context, HtmlNode* item, std::uint16_t level);

// The word for the paragraph that goes on in `list` after the list `ended`
// inside it closed (`level`: the depth of the ended list).
const char* EnclosingListWord(ImportHtmlContext* context, HtmlNode* list, const HtmlNode* ended,
                              std::uint16_t level);

}  // namespace vorta
