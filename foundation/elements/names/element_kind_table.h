// The element-kind vocabulary: the names of the 47 element kinds and the
// property names that the target-property methods accept per kind.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace vorta {

inline constexpr std::array<std::string_view, 47> kElementKindNames = {
    "Everything",
    "Table",
    "Hotspot",
    "Button",
    "Section",
    "Row",
    "Column",
    "File",
    "Doclink",
    "Text",
    "StylizedText",
    "RawText",
    "Record",
    "OleObject",
    "Anchor",
    "Graphic",
    "Hyperlink",
    "ActionHotspot",
    "Popup",
    "Field",
    "Event",
    "Paragraph",
    "XML",
    "Subform",
    "ComputedText",
    "HTML",
    "XHTML",
    "HR",
    "PassthruHTML",
    "Layer",
    "LayoutRegion",
    "URLLink",
    "ImageMap",
    "GraphicHotspot",
    "Ignored",
    "NonBlankText",
    "ParagraphList",
    "DelimitedHTML",
    "PageBreak",
    "TaggedText",
    "TextParagraph",
    "BulletList",
    "NumberList",
    "PreSectionParagraph",
    "PreTableParagraph",
    "PreRTFieldParagraph",
    "RTField",
};

inline constexpr std::array<std::string_view, 29> kTablePropertyNames = {
    "TableWidth",
    "RowDisplay",
    "RowCycleMilliseconds",
    "Transition",
    "CellBorderStyle",
    "CellBorderColor",
    "TableColorStyle",
    "TableColor",
    "TableBodyColor",
    "BorderStyle",
    "BorderColor",
    "BorderEffects",
    "BorderShadow",
    "BorderThicknessLeft",
    "BorderThicknessTop",
    "BorderThicknessRight",
    "BorderThicknessBottom",
    "R4Spacing",
    "TableName",
    "TableHTMLId",
    "TableHTMLClass",
    "TableHTMLStyle",
    "TableHTMLTitle",
    "TableHTMLOther",
    "TableHTMLName",
    "TabSide",
    "TabsEqual",
    "TabsIndent",
    "TabFont",
};

inline constexpr std::array<std::string_view, 17> kSectionPropertyNames = {
    "BorderColor",      "BorderStyle",      "BorderInvisible",     "ExpandEditing",
    "ExpandPreview",    "ExpandPrinting",   "ExpandReading",       "Expanded",
    "PreviewOnly",      "EditorsOnly",      "TitleHiddenExpanded", "SectionHTMLId",
    "SectionHTMLClass", "SectionHTMLStyle", "SectionHTMLTitle",    "SectionHTMLOther",
    "SectionHTMLName",
};

// Eight names, then nine empty slots (the count stays 17).
inline constexpr std::array<std::string_view, 17> kGraphicPropertyNames = {
    "AltText",          "Caption",          "GraphicHTMLId",    "GraphicHTMLClass",
    "GraphicHTMLStyle", "GraphicHTMLTitle", "GraphicHTMLOther", "GraphicHTMLName",
};

inline constexpr std::array<std::string_view, 12> kHRPropertyNames = {
    "FitToWindow", "HRHTMLId",   "HRHTMLClass", "HRHTMLStyle", "HRHTMLTitle", "HRHTMLOther",
    "HRHTMLName",  "No3DShadow", "UseColor",    "UseGradient", "Width",       "Height",
};

inline constexpr std::array<std::string_view, 17> kLayerPropertyNames = {
    "Top",
    "Left",
    "LayerHTMLId",
    "LayerHTMLClass",
    "LayerHTMLStyle",
    "LayerHTMLTitle",
    "LayerHTMLOther",
    "LayerHTMLName",
    "Scheme",
    "ZIndex",
    "BrowserLeftOffset",
    "BrowserRightOffset",
    "BackgroundImage",
    "BackgroundRepeat",
    "BackgroundColor",
    "Width",
    "Height",
};

// One row per element kind: its property count and names (empty when the
// kind has a count but no names).
struct ElementPropertyRow {
  std::uint16_t count = 0;
  std::span<const std::string_view> names;
};

inline constexpr std::array<ElementPropertyRow, 47> kElementPropertyRows = [] {
  std::array<ElementPropertyRow, 47> rows{};
  rows[1] = {29, kTablePropertyNames};
  rows[4] = {17, kSectionPropertyNames};
  rows[15] = {17, kGraphicPropertyNames};
  rows[27] = {12, kHRPropertyNames};
  rows[29] = {17, kLayerPropertyNames};
  rows[32] = {1, {}};
  rows[33] = {8, {}};
  return rows;
}();

}  // namespace vorta
