// The state of a collection's database slots: the databases its entries
// come from, by replica id, with their server and path, the open handle and
// the form cache. Of the 15 places at most 14 are used.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/ids.h"

namespace vorta {

constexpr std::uint16_t kSlotPlaces = 15;

// One form note cached for a database (the form lookup fills the cache),
// kept under the name it was asked for: the document's form name, the kind
// suffix and the forced form name together.
struct FormCacheNode {
  std::string formName;
  NoteId formNoteId = 0;  // 0 when no form was found or it cannot be opened
  char colour[8] = {};    // "#rrggbb"; empty when no form was found
  NoteHandle form = 0;
  FormCacheNode* next = nullptr;
};

struct CollectionDatabaseSlot {
  std::string server;  // empty for a local database
  std::string path;    // empty: located by replica id in the data directory
  DbHandle handle = 0;
  DbHandle savedHandle = 0;
  ReplicaId replicaId;
  FormCacheNode* formCache = nullptr;
};

struct CollectionDatabases {
  CollectionDatabaseSlot slots[kSlotPlaces];
  std::uint16_t slotCount = 0;
  std::uint16_t currentSlot = 0;
};

}  // namespace vorta
