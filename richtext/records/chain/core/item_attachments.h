// The item's attachment list: the files its rich text refers to, by name,
// with the names an attachment hotspot shows and stores. Entries are made
// with new; the list's owner frees them with FreeItemAttachmentList.
#pragma once

#include <cstdint>

#include "richtext/records/chain/core/item_state.h"

namespace vorta {

constexpr std::size_t kItemAttachmentNameSize = 256;

struct ItemAttachment {
  char fileName[kItemAttachmentNameSize] = {};
  char attachmentName[kItemAttachmentNameSize] = {};
  char displayName[kItemAttachmentNameSize] = {};
  char referencedName[kItemAttachmentNameSize] = {};
  std::uint32_t used = 0;
  std::uint32_t shownAsIcon = 0;  // the MIME export drew it as an icon
  ItemAttachment* next = nullptr;
};

inline void FreeItemAttachmentList(ItemStateBlock* state) {
  if (state == nullptr) return;
  for (ItemAttachment* entry = state->attachments; entry != nullptr;) {
    ItemAttachment* next = entry->next;
    delete entry;
    entry = next;
  }
  state->attachments = nullptr;
}

}  // namespace vorta
