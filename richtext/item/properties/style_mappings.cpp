// Building, finding and releasing the item's style mappings.
#include "richtext/item/properties/style_mappings.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "foundation/base/copy_cut.h"
#include "foundation/base/options.h"
#include "platform/text/ascii_case.h"
#include "richtext/item/object/item_args.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/core/style_mapping_lists.h"
#include "script/session/arg_slots.h"

namespace vorta {

namespace {

constexpr std::uint16_t kTabsYes = 3;
constexpr std::uint16_t kTabsNo = 255;
constexpr long kTabsMax = 80;

void ReleaseList(StyleMapping* head) {
  while (head != nullptr) {
    StyleMapping* next = head->next;
    delete head;
    head = next;
  }
}

// A new record at the end of the list; null without memory.
StyleMapping* Append(StyleMapping*& head) {
  InstallStyleMappingRelease(&ReleaseList);
  auto* record = new (std::nothrow) StyleMapping();
  if (record == nullptr) return nullptr;
  StyleMapping** end = &head;
  while (*end != nullptr) end = &(*end)->next;
  *end = record;
  return record;
}

// The option's value, or null when the option is absent.
const char* Option(const char* options, const char* name, char* value) {
  value[0] = '\0';
  return GetOptionValue(options, name, value, kOptionValueMax) != 0 ? value : nullptr;
}

bool Is(const char* value, const char* word) { return value != nullptr && AsciiEqualNoCase(value, word); }

void ParseFont(StyleMapping* record, const char* text, const FontTable* fonts) {
  FontSpecPair specs{};
  FontSpecMaskPair masks{};
  ParseFontSpec(text, nullptr, fonts, specs, masks);
  record->fontSpec = specs[0];
  record->fontMask = masks[0];
}

std::uint16_t TabSetting(const char* value) {
  if (Is(value, "Yes")) return kTabsYes;
  if (Is(value, "No")) return kTabsNo;
  const long count = std::strtol(value, nullptr, 10);
  if (count == 0) return kTabsNo;
  const auto stored = static_cast<std::uint16_t>(count);
  return stored > kTabsMax ? static_cast<std::uint16_t>(kTabsMax) : stored;
}

std::uint32_t FirstWord(const ParsedFontSpec& spec) {
  return spec.face | (spec.attributes << 8) | (spec.color << 16) | (static_cast<std::uint32_t>(spec.pointSize) << 24);
}

}  // namespace

void AddStyleMapping(KeldoRTItem* item, const char* styleSpecs, const char* properties, const char* startString,
                     const char* endString) {
  if (item == nullptr || item->state == nullptr) return;
  StyleMapping* record = Append(item->state->styleMappings);
  if (record == nullptr) return;
  const char* options = properties != nullptr ? properties : "";
  const FontTable* fonts = &item->state->fontTable;
  char value[kOptionValueMax + 1];
  const char* restrict = Option(options, "RestrictOn=", value);
  if (Is(restrict, "Font")) {
    record->flags = style_flag::kFont;
    ParseFont(record, styleSpecs != nullptr ? styleSpecs : "", fonts);
  } else if (Is(restrict, "Paragraph")) {
    record->flags = style_flag::kParagraph;
    ParagraphSettings settings;
    ParseParagraphOptions(item->ItemBase::session, styleSpecs != nullptr ? styleSpecs : "", nullptr, &settings);
    record->paragraph = settings.Definitions[0];
    record->flagsSet = settings.flagsSet;
    record->flagsClear = settings.flagsClear;
    record->flags2Set = settings.flags2Set;
    record->flags2Clear = settings.flags2Clear;
    record->flags3Set = settings.flags3Set;
    record->flags3Clear = settings.flags3Clear;
    for (int i = 0; i < 2; ++i) {
      record->listSet[i] = settings.ListSet[i];
      record->listClear[i] = settings.ListClear[i];
    }
    record->fieldMask = settings.FieldMasks[0];
    const char* font = Option(options, "ParagraphFont=", value);
    if (font != nullptr && *font != '\0') {
      record->flags |= style_flag::kFont;
      ParseFont(record, font, fonts);
    }
  } else {
    record->flags = style_flag::kStyleName;
    CopyCut(record->styleName, styleSpecs);
  }
  const bool font = (record->flags & style_flag::kFont) != 0;
  const char* terminating = Option(options, "Terminating=", value);
  if (terminating != nullptr ? Is(terminating, "No") : font) record->flags |= style_flag::kNotTerminating;
  if (!font && Is(Option(options, "SuppressFonts=", value), "Yes")) record->flags |= style_flag::kSuppressFonts;
  const char* spaces = Option(options, "PreserveSpaces=", value);
  if (Is(spaces, "Yes")) record->flags |= style_flag::kPreserveSpaces;
  if (Is(spaces, "No")) record->flags |= style_flag::kNoPreserveSpaces;
  if (const char* tabs = Option(options, "PreserveTabs=", value)) record->tabSetting = TabSetting(tabs);
  CopyCut(record->startString, startString);
  CopyCut(record->endString, endString);
  if (const char* opening = Option(options, "OpeningGroup=", value)) CopyCut(record->openingGroup, opening);
  if (const char* closing = Option(options, "ClosingGroup=", value)) CopyCut(record->closingGroup, closing);
}

void AddRendererStyleMapping(KeldoRTItem* item, const char* name, const char* value, std::uint32_t id) {
  if (item == nullptr || item->state == nullptr) return;
  StyleMapping* record = Append(item->state->rendererStyleMappings);
  if (record == nullptr) return;
  record->flags = style_flag::kRenderer;
  record->rendererId = id;
  CopyCut(record->startString, name);
  CopyCut(record->endString, value);
}

StyleMapping* FindStyleMappingById(KeldoRTItem* item, std::uint32_t id, std::uint16_t list) {
  if (item == nullptr || item->state == nullptr) return nullptr;
  StyleMapping* record = list == 0 ? item->state->styleMappings : item->state->rendererStyleMappings;
  for (; record != nullptr; record = record->next) {
    if ((record->flags & style_flag::kRenderer) != 0 && record->rendererId == id) return record;
    if ((record->flags & style_flag::kFont) != 0 && FirstWord(record->fontSpec) == id) return record;
  }
  return nullptr;
}

void SetStyleMappingMethod(KeldoRTItem* item, RsxMethodCall* call) {
  const char* specs = FillArgSlot(item, 1, ItemMethodArg(call, 0));
  const char* properties = FillArgSlot(item, 2, ItemMethodArg(call, 1));
  const char* start = FillArgSlot(item, 3, ItemMethodArg(call, 2));
  const char* end = FillArgSlot(item, 4, ItemMethodArg(call, 3));
  AddStyleMapping(item, specs, properties, start, end);
  ReleaseArgStrings(item, 1, 4);
}

void ClearStyleMappingsMethod(KeldoRTItem* item, RsxMethodCall*) { FreeStyleMappings(item, 0); }

}  // namespace vorta
