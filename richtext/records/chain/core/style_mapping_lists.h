// The item's two style-mapping lists as the record layer sees them: heads
// in the state block that a reset and the item's end empty. The records
// themselves belong to the item class (richtext/item/properties/style_mappings.h),
// which installs how a list is released when it makes its first record.
#pragma once

#include <cstdint>

namespace vorta {

struct ItemBase;
struct StyleMapping;

using StyleMappingListRelease = void (*)(StyleMapping* head);
void InstallStyleMappingRelease(StyleMappingListRelease release);

// Frees every record of list 0 (the script's) or 1 (the renderer's) and
// leaves its head null; nothing without a state block.
void FreeStyleMappings(ItemBase* item, std::uint16_t list);

}  // namespace vorta
