// The element-kind descriptor table: for every element kind of the chunk
// definitions (1 to 46; Everything has none), the record signatures that
// start, end and frame its elements and the further tests of a start record.
//
// Empty slots hold 0. Offsets count from the first byte of a record in
// memory form. The operation engine reads the end and framing signatures
// too.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/elements/names/element_kinds.h"

namespace vorta {

struct ElementKindDescriptor {
  ElementKind kind = ElementKind::Everything;
  std::uint16_t start[4] = {};  // records that can start an element
  std::uint16_t begun[4] = {};  // a BEGIN starts one only when it begins one of these
  std::uint16_t ordinalByte = 0;  // non-zero: the ordinal is this byte of the start record, plus 1
  std::uint16_t typeOffset = 0;   // hotspot type word
  std::uint16_t typeCount = 0;
  std::uint16_t typeValues[4] = {};
  std::uint32_t excludedOffset = 0;  // hotspot flags that must all be clear
  std::uint16_t excludedCount = 0;
  std::uint32_t excluded[3] = {};
  std::uint32_t requiredOffset = 0;  // hotspot flags of which one must be set
  std::uint16_t requiredCount = 0;
  std::uint32_t required[4] = {};
  const char* startMarker = nullptr;        // the start run's text begins with it (case ignored)
  const char* endMarkers[2] = {nullptr, nullptr};  // the end run's text ends with one
  std::uint16_t end[7] = {};
  std::uint16_t framing[8] = {};  // records of the element's frame rather than its content
  std::uint32_t singleRecord = 0; // one record makes a whole element
  std::uint32_t endsBefore = 0;   // the record that ends an element is not part of it
};

// The 46 descriptors in kind order: entry k - 1 describes kind k.
extern const std::array<ElementKindDescriptor, 46> kElementKindTable;

// The descriptor of a kind; null for Everything and for numbers above 46.
// (Here, with the kind groups below, because the dispatch asks for them at
// every record.)
inline const ElementKindDescriptor* DescriptorOfKind(ElementKind kind) {
  const auto k = static_cast<std::uint16_t>(kind);
  if (k == 0 || k > kElementKindTable.size()) return nullptr;
  return &kElementKindTable[k - 1];
}

// Membership of a signature in one of a descriptor's lists (0 never matches).
template <std::size_t N>
constexpr bool SignatureIn(const std::uint16_t (&list)[N], std::uint16_t signature) {
  if (signature == 0) return false;
  for (std::uint16_t s : list) {
    if (s == signature) return true;
  }
  return false;
}

// Kind groups.
// 21, 36, 40-45
constexpr bool IsParagraphKind(ElementKind kind) {
  switch (kind) {
    case ElementKind::Paragraph:
    case ElementKind::ParagraphList:
    case ElementKind::TextParagraph:
    case ElementKind::BulletList:
    case ElementKind::NumberList:
    case ElementKind::PreSectionParagraph:
    case ElementKind::PreTableParagraph:
    case ElementKind::PreRTFieldParagraph:
      return true;
    default:
      return false;
  }
}
// The paragraph kinds whose elements end at the records of
// ParagraphEndsAt (or a span's end): the others end by their end lists.
constexpr bool EndsLikeParagraph(ElementKind kind) {
  return kind == ElementKind::Paragraph || kind == ElementKind::ParagraphList ||
         kind == ElementKind::TextParagraph || kind == ElementKind::BulletList || kind == ElementKind::NumberList;
}
// Text, StylizedText, NonBlankText
constexpr bool IsTextKind(ElementKind kind) {
  return kind == ElementKind::Text || kind == ElementKind::StylizedText || kind == ElementKind::NonBlankText;
}
// The text kinds and XML, HTML, XHTML, DelimitedHTML
constexpr bool IsTextLikeKind(ElementKind kind) {
  return IsTextKind(kind) || kind == ElementKind::XML || kind == ElementKind::HTML || kind == ElementKind::XHTML ||
         kind == ElementKind::DelimitedHTML;
}

}  // namespace vorta
