// Creating a ParsedItem: the item's note and name, then the body read.
#include <new>

#include "foundation/base/logging.h"
#include "foundation/base/memory.h"
#include "platform/core/log.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/reader/body_reader.h"

namespace vorta {

ParsedItem* CreateParsedItem(ItemBase* item, std::uint32_t dropTextGroups, std::uint32_t passThrough,
                             ParsedItem* into, std::uint32_t textExtras, std::uint32_t translateText,
                             NoteHandle noteHandle, const char* itemName) {
  const std::uint16_t debug = item != nullptr ? GetDebugLevel(item->session) : 0;
  if (debug > 2) LogMessage(0, "SIAR - IN");
  if (item == nullptr) return nullptr;
  if (debug > 2) LogMessage(0, "SIAR - Step 1");
  const NoteHandle note = noteHandle != 0 ? noteHandle : item->noteHandle;
  const char* name = noteHandle != 0 ? itemName : item->fieldName;
  if (note == 0 || name == nullptr || name[0] == '\0') return nullptr;
  if (debug > 2) LogMessage(0, "SIAR - Step 2");
  ParsedItem* parsed = into;
  if (parsed == nullptr) {
    void* memory = KeldoAllocate(item->session, __LINE__, "rtproc2", sizeof(ParsedItem), 1);
    if (memory == nullptr) return nullptr;
    parsed = new (memory) ParsedItem();
  }
  if (debug > 2) LogMessage(0, "SIAR - Step 3");
  parsed->noteHandle = note;
  parsed->itemName = name;
  if (debug > 2) LogMessage(0, "SIAR - Step 4");
  // A read that stopped early keeps what it read; its status stays with the
  // ParsedItem, so that no caller takes the chain for the whole item.
  const Status status = ScanBodyRecords(item, dropTextGroups, passThrough, textExtras, translateText, parsed);
  parsed->readStatus = status;
  if (status != 0 && parsed->lossStatus == 0) parsed->lossStatus = status;
  if (debug > 2) LogMessage(0, "SIAR - OUT");
  return parsed;
}

}  // namespace vorta
