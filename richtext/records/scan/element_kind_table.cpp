// The element-kind descriptor table.
#include "richtext/records/scan/element_kind_table.h"

#include <initializer_list>

namespace vorta {

namespace {

template <std::size_t N>
constexpr void Fill(std::uint16_t (&list)[N], std::initializer_list<std::uint16_t> values) {
  std::size_t i = 0;
  for (std::uint16_t v : values) {
    if (i < N) list[i++] = v;
  }
}

// Signature lists shared by several kinds.
constexpr std::initializer_list<std::uint16_t> kHotspotBegins = {0xFFAD, 0xFFA9, 0xFF7E, 0xFF74};
constexpr std::initializer_list<std::uint16_t> kHotspotEnds = {174, 170};
constexpr std::initializer_list<std::uint16_t> kHotspotFrame = {0xFFAD, 0xFFA9, 174, 170};
constexpr std::initializer_list<std::uint16_t> kTextStart = {0xFF85, 0xFFC3, 0xFFE4, 0xFFE5};
constexpr std::initializer_list<std::uint16_t> kTextRuns = {0xFF85, 0xFFE4};
constexpr std::initializer_list<std::uint16_t> kParagraphStart = {129, 131};
constexpr std::initializer_list<std::uint16_t> kParagraphEnd = {165, 209, 164, 208};
constexpr std::initializer_list<std::uint16_t> kParagraphFrame = {129, 131, 0xFF82, 188, 0xFFBB};
constexpr std::initializer_list<std::uint16_t> kFieldStart = {0xFF8A, 0xFFFE, 0xFFF7};
constexpr std::initializer_list<std::uint16_t> kFieldBegun = {0xFF8A, 0xFFF7, 0xFFFE};
constexpr std::initializer_list<std::uint16_t> kFieldEnd = {0xFF8A, 0xFFB0, 0xFFFE, 0xFFF7};

constexpr std::uint16_t kHotspotTypeOffset = 4;
constexpr std::uint32_t kHotspotFlagsOffset = 8;

constexpr void Hotspot(ElementKindDescriptor& d, std::initializer_list<std::uint16_t> types) {
  Fill(d.start, kHotspotBegins);
  Fill(d.begun, kHotspotBegins);
  Fill(d.end, kHotspotEnds);
  Fill(d.framing, kHotspotFrame);
  if (types.size() != 0) {
    d.typeOffset = kHotspotTypeOffset;
    d.typeCount = static_cast<std::uint16_t>(types.size());
    Fill(d.typeValues, types);
  }
}

constexpr void Text(ElementKindDescriptor& d, std::uint32_t single) {
  Fill(d.start, kTextStart);
  Fill(d.begun, kTextRuns);
  Fill(d.end, kTextRuns);
  Fill(d.framing, kTextRuns);
  d.singleRecord = single;
  d.endsBefore = 1;
}

constexpr void Marked(ElementKindDescriptor& d, const char* start, const char* end1, const char* end2) {
  Fill(d.start, kTextStart);
  Fill(d.begun, kTextRuns);
  Fill(d.end, kTextRuns);
  Fill(d.framing, kTextRuns);
  d.startMarker = start;
  d.endMarkers[0] = end1;
  d.endMarkers[1] = end2;
}

constexpr void Paragraph(ElementKindDescriptor& d) {
  Fill(d.start, kParagraphStart);
  Fill(d.end, kParagraphEnd);
  Fill(d.framing, kParagraphFrame);
  d.endsBefore = 1;
}

constexpr void Same(ElementKindDescriptor& d, std::initializer_list<std::uint16_t> start,
                    std::initializer_list<std::uint16_t> end, std::initializer_list<std::uint16_t> framing) {
  Fill(d.start, start);
  Fill(d.begun, start);
  Fill(d.end, end);
  Fill(d.framing, framing);
}

constexpr std::array<ElementKindDescriptor, 46> BuildTable() {
  std::array<ElementKindDescriptor, 46> t{};
  for (std::size_t i = 0; i < t.size(); ++i) t[i].kind = static_cast<ElementKind>(i + 1);
  auto at = [&t](ElementKind k) -> ElementKindDescriptor& { return t[static_cast<std::size_t>(k) - 1]; };
  using K = ElementKind;

  Same(at(K::Table), {163, 0xFFFB, 207}, {165, 209}, {163, 165, 164, 0xFFFB, 207, 208, 209, 211});
  Hotspot(at(K::Hotspot), {});
  Hotspot(at(K::Button), {3});
  Hotspot(at(K::Section), {12, 7, 13});
  Fill(at(K::Section).framing, {0xFFAD, 0xFFA9, 174, 170, 0xFFAC});
  for (K k : {K::Row, K::Column}) {
    Same(at(k), {164, 208}, {164, 165, 208, 209}, {164, 208});
    at(k).endsBefore = 1;
  }
  at(K::Row).ordinalByte = 2;
  at(K::Column).ordinalByte = 3;
  Hotspot(at(K::File), {4});
  Same(at(K::Doclink), {0xFF92, 0xFF91}, {0xFF92, 0xFF91}, {});
  at(K::Doclink).singleRecord = 1;
  at(K::Doclink).endsBefore = 1;
  Text(at(K::Text), 1);
  Text(at(K::StylizedText), 0);
  Same(at(K::RawText), kTextRuns, kTextRuns, kTextRuns);
  at(K::RawText).singleRecord = 1;
  at(K::RawText).endsBefore = 1;
  at(K::Record).singleRecord = 1;
  Same(at(K::OleObject), {0xFFA7}, {0xFFA8}, {0xFFA7, 0xFFA8});
  Same(at(K::Anchor), {0xFFCB}, {0xFFCB}, {0xFFCB});
  at(K::Anchor).singleRecord = 1;
  at(K::Anchor).endsBefore = 1;
  Same(at(K::Graphic), {153}, {153, 0xFF85, 129, 170, 174, 0xFFF4, 0xFF68}, {});
  at(K::Graphic).endsBefore = 1;
  Hotspot(at(K::Hyperlink), {11, 32});
  Hotspot(at(K::ActionHotspot), {2});
  Hotspot(at(K::Popup), {1, 22});
  at(K::Popup).excludedOffset = kHotspotFlagsOffset;
  at(K::Popup).excludedCount = 1;
  at(K::Popup).excluded[0] = 0x40000;
  Fill(at(K::Field).start, kFieldStart);
  Fill(at(K::Field).begun, kFieldBegun);
  Fill(at(K::Field).end, kFieldEnd);
  Fill(at(K::Field).framing, kFieldEnd);
  at(K::Field).singleRecord = 1;
  Same(at(K::Event), {0xFFF9}, {222, 0xFF8A, 0xFFF7, 0xFF85, 0xFFF5, 0xFFE4}, {});
  at(K::Event).endsBefore = 1;
  Paragraph(at(K::Paragraph));
  Marked(at(K::XML), "<?xml", "<!-- /xml", "</xml>");
  Fill(at(K::XML).framing, kTextStart);
  Hotspot(at(K::Subform), {14});
  Hotspot(at(K::ComputedText), {1});
  at(K::ComputedText).requiredOffset = kHotspotFlagsOffset;
  at(K::ComputedText).requiredCount = 1;
  at(K::ComputedText).required[0] = 0x40000;
  Marked(at(K::HTML), "<html", "</html>", nullptr);
  Marked(at(K::XHTML), "<!DOCTYPE xhtml ", "</html>", nullptr);
  Same(at(K::HR), {0xFFC9}, {0xFFC9}, {0xFFC9});
  at(K::HR).singleRecord = 1;
  at(K::HR).endsBefore = 1;
  Same(at(K::PassthruHTML), {0xFFCC}, {0xFFCD}, {0xFFCC, 0xFFCD});
  Same(at(K::Layer), {108}, {108}, {108, 0xFF7A, 107, 106, 114, 99});
  Same(at(K::LayoutRegion), {183}, {185}, {183, 185});
  Hotspot(at(K::URLLink), {11, 32});
  at(K::URLLink).requiredOffset = kHotspotFlagsOffset;
  at(K::URLLink).requiredCount = 1;
  at(K::URLLink).required[0] = 0x1000;
  Same(at(K::ImageMap), {0xFFF4}, {0xFFF4}, {0xFFF4});
  Same(at(K::GraphicHotspot), {0xFFF5}, {0xFFF5}, {0xFFF5});
  Same(at(K::Ignored), {89}, {89}, {89});
  Text(at(K::NonBlankText), 1);
  Paragraph(at(K::ParagraphList));
  Marked(at(K::DelimitedHTML), "<html", ">]", nullptr);
  Fill(at(K::PageBreak).start, {129});
  at(K::PageBreak).singleRecord = 1;
  at(K::PageBreak).endsBefore = 1;
  Fill(at(K::TaggedText).start, {111});
  Fill(at(K::TaggedText).end, {110});
  Paragraph(at(K::TextParagraph));
  Paragraph(at(K::BulletList));
  Paragraph(at(K::NumberList));
  Paragraph(at(K::PreSectionParagraph));
  Fill(at(K::PreSectionParagraph).end, {165, 209, 164, 208, 221, 0xFFA9, 0xFFAD});
  Fill(at(K::PreSectionParagraph).framing, {129, 131, 0xFF82, 188, 0xFFBB, 221, 0xFFA9, 0xFFAD});
  Paragraph(at(K::PreTableParagraph));
  Fill(at(K::PreTableParagraph).end, {165, 209, 164, 208, 0xFFFB, 163, 207});
  Fill(at(K::PreTableParagraph).framing, {129, 131, 0xFF82, 188, 0xFFBB, 0xFFFB, 163, 207});
  Paragraph(at(K::PreRTFieldParagraph));
  Fill(at(K::PreRTFieldParagraph).end, {165, 209, 164, 208, 0xFFFB, 163, 207});
  Fill(at(K::PreRTFieldParagraph).framing, {129, 131, 0xFF82, 188, 0xFFBB, 0xFFFB, 163, 211});
  Fill(at(K::RTField).start, kFieldStart);
  Fill(at(K::RTField).begun, kFieldBegun);
  Fill(at(K::RTField).end, kFieldEnd);
  Fill(at(K::RTField).framing, kFieldEnd);
  at(K::RTField).singleRecord = 1;
  return t;
}

}  // namespace

constinit const std::array<ElementKindDescriptor, 46> kElementKindTable = BuildTable();

}  // namespace vorta
