// Style mappings: what the HTML renderer wraps around paragraphs or text
// runs of the item. List 0 holds the script's mappings (SetStyleMapping),
// list 1 the renderer's own entries, each under a numeric id. Records are
// zeroed heap records owned by the item, kept in order of creation.
#pragma once

#include <cstdint>

#include "foundation/elements/fonts/fontspec.h"
#include "richtext/records/para/pab_definition.h"

namespace vorta {

class KeldoRTItem;
struct RsxMethodCall;

namespace style_flag {
constexpr std::uint16_t kStyleName = 1;       // the style name is the criterion
constexpr std::uint16_t kParagraph = 2;       // the paragraph fields are
constexpr std::uint16_t kFont = 4;            // the font spec and mask are
constexpr std::uint16_t kNotTerminating = 8;
constexpr std::uint16_t kRenderer = 16;       // a renderer entry (list 1)
constexpr std::uint16_t kSuppressFonts = 32;
constexpr std::uint16_t kPreserveSpaces = 64;
constexpr std::uint16_t kNoPreserveSpaces = 128;
}  // namespace style_flag

constexpr std::size_t kStyleNameSize = 36;
constexpr std::size_t kStartStringSize = 128;
constexpr std::size_t kEndStringSize = 32;

struct StyleMapping {
  ParsedFontSpec fontSpec;
  FontSpecMask fontMask;
  PabDefinition paragraph;
  std::uint16_t flagsSet = 0, flagsClear = 0;
  std::uint16_t flags2Set = 0, flags2Clear = 0;
  std::uint16_t flags3Set = 0, flags3Clear = 0;
  ListTypeMask listSet[2] = {0, 0};
  ListTypeMask listClear[2] = {0, 0};
  PabFieldMask fieldMask;
  char styleName[kStyleNameSize] = {};
  char startString[kStartStringSize] = {};  // a renderer entry: its name
  char endString[kEndStringSize] = {};      // a renderer entry: its value
  char openingGroup[kStartStringSize] = {};
  char closingGroup[kEndStringSize] = {};
  std::uint16_t tabSetting = 0;  // 0 not given, 3 yes, 255 no, else 1 to 80
  std::uint16_t flags = 0;
  std::uint32_t rendererId = 0;  // the id of a renderer entry
  StyleMapping* next = nullptr;
};

// Appends a mapping to list 0 from the four script texts.
void AddStyleMapping(KeldoRTItem* item, const char* styleSpecs, const char* properties, const char* startString,
                     const char* endString);
// Appends a renderer entry (flags 16) to list 1.
void AddRendererStyleMapping(KeldoRTItem* item, const char* name, const char* value, std::uint32_t id);
// The first record of list 0 (`list` 0) or 1 (any other) with bit 4 or 16
// whose id is `id`; null when none.
StyleMapping* FindStyleMappingById(KeldoRTItem* item, std::uint32_t id, std::uint16_t list);

// Script methods: SetStyleMapping (StyleSpecs, Properties, StartString,
// EndString) and ClearStyleMappings (list 0 only). Neither reports an error.
void SetStyleMappingMethod(KeldoRTItem* item, RsxMethodCall* call);
void ClearStyleMappingsMethod(KeldoRTItem* item, RsxMethodCall* call);

}  // namespace vorta
