// The state of a collection's entry list: document entries and view-range
// entries, their key records and the sorted collection's categories, and
// the blocks they come from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "collection/core/base/block_pool.h"
#include "collection/core/base/unid_index.h"
#include "platform/core/ids.h"

namespace vorta {

class KeldoCollection;
struct ViewCursor;

// An entry's identity, laid out as a platform note link.
struct EntryIdentity {
  ReplicaId replica;
  Unid view;
  Unid note;
};
static_assert(sizeof(EntryIdentity) == 40);

namespace entry_kind {
constexpr std::uint16_t kDocument = 1;
constexpr std::uint16_t kViewRange = 2;
constexpr std::uint16_t kKeyRecord = 16;  // with kDocument: the entry has its sort keys
}  // namespace entry_kind

struct CollectionEntry;

// A sort key holds at most 62 characters of its text, converted (an entity
// stands for one); each takes at most 10 bytes ("&#1114111;", "&thetasym;").
constexpr std::size_t kSortKeyChars = 62;
constexpr std::size_t kSortKeySize = kSortKeyChars * 10 + 1;

// A category of the sorted collection: its two keys and the chain of its
// entries (through their key records).
struct CollectionCategory {
  std::string key1;
  std::string key2;
  CollectionEntry* firstEntry = nullptr;
  CollectionEntry* lastEntry = nullptr;
  CollectionCategory* next = nullptr;
};

// The sort keys of a document entry, ready for output; the sort fills them.
struct EntryKeyRecord {
  std::string titleKey;
  CollectionCategory* category = nullptr;
  CollectionEntry* nextInCategory = nullptr;
  CollectionEntry* linkingEntry = nullptr;  // the entry whose links led here
};

struct CollectionEntry {
  EntryKeyRecord* key = nullptr;  // document entries
  ViewCursor* cursor = nullptr;   // view-range entries
  std::uint16_t kind = 0;
  EntryIdentity identity;
  std::uint32_t documentCount = 0;
  std::uint16_t level = 0;
  NoteId noteId = 0;  // document entries: the note id the add found, 0 when it gave none
  CollectionEntry* next = nullptr;
  KeldoCollection* collection = nullptr;
  std::uint64_t order = 0;  // place in the list, for lookups
};

struct CollectionEntryList {
  CollectionEntry* first = nullptr;
  CollectionEntry* last = nullptr;
  std::uint64_t appended = 0;
  UnidIndex documents;                       // front-most document entry per UNID
  bool deferIndex = false;                   // an unchecked add indexes its entries at its end
  CollectionEntry* firstUnindexed = nullptr;  // the first of them
  std::vector<CollectionEntry*> viewRanges;  // in list order
  CollectionCategory* firstCategory = nullptr;
  CollectionCategory* lastCategory = nullptr;
  BlockPool<CollectionEntry> entryBlocks;
  BlockPool<EntryKeyRecord> keyBlocks;
  BlockPool<CollectionCategory> categoryBlocks;
};

}  // namespace vorta
