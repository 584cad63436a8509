// foundation/elements/properties/:
// Element properties in the records: the signatures and field offsets of
// the records that element properties describe, CSS lengths, saturating
// conversions, the property writers that turn records into option strings
// and the option readers that carry option strings back into records, and
// keyword fields written as text. Its CMakeLists.txt also defines
// vorta_foundation_elements, every module of the element vocabulary in
// one name.
//
// Element property writers: the settings of tables, sections, graphics,
// horizontal rules, layers, image maps and map areas as option strings
// ("TableWidth=FIXED RowDisplay=BASIC ..."), for GetTableProperties and
// GetTargetProperties.
//
// Each writer reads one record in memory form and appends one entry per
// property: the keyword with its "=", the value, one blank. The option
// readers read the same keywords back. The selector is a property index of
// the element kind (element_kinds.h), or the kind's count for every
// property. Done flags (one per property index, cleared by the caller per
// request) let the first record of an element that supplies a property
// decide it. With valueOnly set, values are written bare: no keyword, no
// quotes, no blank.
//
// Every writer returns 0. A record that is missing, of another kind or too
// short writes nothing. The property text never grows past
// kPropertyTextMax; an entry that does not fit is left out whole.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "foundation/elements/fonts/font_table.h"
#include "foundation/elements/properties/record_fields.h"
#include "foundation/base/session.h"
#include "platform/core/status.h"

namespace vorta {

constexpr std::size_t kPropertyTextMax = kConvertTextSize - 1;

using PropertyDoneFlags = std::span<std::uint32_t>;

// All selectors (property counts) of the kinds the writers serve.
constexpr std::int32_t kTableAll = 29;
constexpr std::int32_t kSectionAll = 17;
constexpr std::int32_t kGraphicAll = 17;
constexpr std::int32_t kHRAll = 12;
constexpr std::int32_t kLayerAll = 17;
constexpr std::int32_t kImageMapAll = 1;
constexpr std::int32_t kMapAreaAll = 8;

// Layer: ZIndex, Scheme, BrowserLeftOffset, BrowserRightOffset, Top, Left.
Status WriteLayerProperties(std::span<const std::uint8_t> positioning, std::string& text,
                            std::int32_t selector, PropertyDoneFlags done);
// Horizontal rule: FitToWindow, No3DShadow, Color, GradientColor, Width,
// Height. `next` is the record after the rule (a colour record there
// decides "system" and "none"), or null.
Status WriteHorizontalRuleProperties(const RecordRef* rule, const RecordRef* next,
                                     std::string& text, std::int32_t selector,
                                     PropertyDoneFlags done);
Status WriteImageMapName(const RecordRef* map, std::string& text, std::int32_t selector,
                         PropertyDoneFlags done);
Status WriteHotspotShapeProperties(const RecordRef* area, std::string& text, std::int32_t selector,
                                   PropertyDoneFlags done);

// Table extension record: TableWidth, RowDisplay (with Transition and
// TabSide), TableBodyColor, TableColor, CellBorderColor, BorderEffects.
Status WriteTableProperties(std::span<const std::uint8_t> extension, std::string& text,
                            std::int32_t selector, PropertyDoneFlags done, std::uint32_t valueOnly);
// Table begin record: what the extension record left open.
Status WriteTableBeginProperties(std::span<const std::uint8_t> begin, std::string& text,
                                 std::int32_t selector, PropertyDoneFlags done,
                                 std::uint32_t valueOnly);
Status WriteRowCycleProperty(std::span<const std::uint8_t> timer, std::string& text,
                             std::int32_t selector, PropertyDoneFlags done,
                             std::uint32_t valueOnly);
// Tab data record: TabIndent, TabsEqual, TabFont (face names from `fonts`).
Status WriteTabProperties(std::span<const std::uint8_t> tabData, const FontTable* fonts,
                          std::string& text, std::int32_t selector, PropertyDoneFlags done,
                          std::uint32_t valueOnly);

Status WriteAltTextProperty(std::span<const std::uint8_t> altText, std::string& text,
                            std::int32_t selector, PropertyDoneFlags done);
Status WriteCaptionProperty(std::span<const std::uint8_t> caption, std::string& text,
                            std::int32_t selector, PropertyDoneFlags done);

// HTML attributes (id, class, style, title, other, name) as
// prefix + "HTMLId=" ...; only the first attribute record of an element.
Status WriteHtmlAttributeProperties(std::span<const std::uint8_t> attributes, std::string& text,
                                    std::string_view prefix, std::int32_t selector,
                                    std::uint16_t firstIndex, std::uint16_t allSelector,
                                    PropertyDoneFlags done, std::uint32_t valueOnly);

}  // namespace vorta
