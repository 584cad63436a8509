// Emptying the item's style-mapping lists.
#include "richtext/records/chain/core/style_mapping_lists.h"

#include "platform/core/log.h"
#include "richtext/records/chain/core/item_state.h"

namespace vorta {

namespace {
StyleMappingListRelease gRelease = nullptr;
}  // namespace

void InstallStyleMappingRelease(StyleMappingListRelease release) { gRelease = release; }

void FreeStyleMappings(ItemBase* item, std::uint16_t list) {
  if (item == nullptr || item->state == nullptr) return;
  StyleMapping*& head = list == 0 ? item->state->styleMappings : item->state->rendererStyleMappings;
  StyleMapping* taken = head;
  head = nullptr;
  if (taken == nullptr) return;
  // Records exist only where their maker installed the release first.
  if (gRelease != nullptr) {
    gRelease(taken);
  } else {
    LogMessage(0, "Style mapping list %u left unreleased", list);
  }
}

}  // namespace vorta
