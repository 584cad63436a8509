// foundation/elements/names/:
// Names and small fixed lookups of the element vocabulary: the element
// kinds with the property names each accepts, the quote character of a
// property value, MIME types by file extension, JavaScript reserved words,
// names and mail addresses (formatting, abbreviation, the expansion of
// groups and recipient items), and a database's default form.
//
// Element kinds: the names that chunk definitions, chunk properties and
// exports use, and the property names per kind that the target-property
// methods accept.
#pragma once

#include <cstdint>
#include <string_view>

namespace vorta {

enum class ElementKind : std::uint16_t {
  Everything = 0,
  Table,
  Hotspot,
  Button,
  Section,
  Row,
  Column,
  File,
  Doclink,
  Text,
  StylizedText,
  RawText,
  Record,
  OleObject,
  Anchor,
  Graphic,
  Hyperlink,
  ActionHotspot,
  Popup,
  Field,
  Event,
  Paragraph,
  XML,
  Subform,
  ComputedText,
  HTML,
  XHTML,
  HR,
  PassthruHTML,
  Layer,
  LayoutRegion,
  URLLink,
  ImageMap,
  GraphicHotspot,
  Ignored,
  NonBlankText,
  ParagraphList,
  DelimitedHTML,
  PageBreak,
  TaggedText,
  TextParagraph,
  BulletList,
  NumberList,
  PreSectionParagraph,
  PreTableParagraph,
  PreRTFieldParagraph,
  RTField,
};

constexpr std::uint16_t kElementKindCount = 47;

// The kind's name; `fallback` for a number above 46.
std::string_view ElementKindName(ElementKind kind, std::string_view fallback);
// The kind whose name equals the text (case ignored); Everything when none.
ElementKind ElementKindFromName(std::string_view text);
// The kind whose name begins the text (case ignored); of several, the longest
// name wins, so "GraphicHotspot 2" is a GraphicHotspot, not a Graphic.
// Everything when none.
ElementKind ElementKindFromPrefix(std::string_view text);
// Position of the name in the kind's property list (case ignored); the
// list's count (the all selector) when absent, empty or unnamed.
std::uint16_t ElementPropertyIndex(ElementKind kind, std::string_view name);

}  // namespace vorta
