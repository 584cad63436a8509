#include "platform/view/view_index.h"
#include "platform/view/view_design.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "platform/formula/formula.h"
#include "platform/ods/ods.h"
#include "platform/store/bytes.h"
#include "platform/store/db.h"
#include "platform/store/handle_table.h"
#include "platform/store/item.h"
#include "platform/store/item_text.h"
#include "platform/store/note.h"

namespace vorta {
using namespace store;

namespace {

constexpr std::uint16_t kClassDocument = 1;
constexpr std::uint16_t kClassView = 8;
constexpr std::uint16_t kDesignClasses = 0x7FFE;

struct Entry {
  NoteId id = 0;
  std::string key;  // folded to lower case for the order and the find
};

struct ViewIndex {
  std::uint32_t handle = 0;
  DbHandle viewDb = 0;
  DbHandle dataDb = 0;
  NoteId viewNote = 0;
  std::vector<Entry> entries;
};

std::mutex gMutex;
HandleTable<ViewIndex> gIndexes(1, 0xFFFF);

std::string Fold(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// An item's value bytes (type word first); empty when absent.
std::vector<std::uint8_t> ItemBytes(NoteHandle note, const char* name, std::uint16_t* type) {
  BlockId value{};
  std::uint32_t length = 0;
  std::uint16_t t = 0;
  if (ItemInfo(note, name, static_cast<std::uint16_t>(std::char_traits<char>::length(name)), nullptr, &t, &value,
               &length) != 0)
    return {};
  const auto* p = static_cast<const std::uint8_t*>(ValueLock(value));
  if (p == nullptr) return {};
  std::vector<std::uint8_t> out(p, p + length);
  ValueUnlock(value);
  if (type != nullptr) *type = t;
  return out;
}

struct Build {
  DbHandle db = 0;
  std::vector<Entry>* entries = nullptr;
  ViewSortColumn column;
  ComputeHandle compute = 0;
  bool design = false;
};

std::string EntryKey(Build& b, NoteId id) {
  NoteHandle note = 0;
  if (NoteOpen(b.db, id, 0, &note) != 0) return {};
  std::string key;
  if (b.design) {
    char title[256] = {};
    ItemGetEntry(note, "$TITLE", 0, title, sizeof title);
    key = title;
  } else if (b.compute != 0) {
    MemHandle result = 0;
    std::uint32_t length = 0;
    if (FormulaEvaluate(b.compute, note, &result, &length, nullptr, nullptr, nullptr) == 0) {
      {
        MemLockGuard lock(result);
        if (lock.get() != nullptr) ValueText({lock.as<const std::uint8_t>(), length}, ';', false, &key);
      }
      MemFree(result);
    }
  } else if (!b.column.itemName.empty()) {
    std::vector<std::uint8_t> value = ItemBytes(note, b.column.itemName.c_str(), nullptr);
    if (!value.empty()) ValueText(value, ';', false, &key);
  }
  NoteClose(note);
  return Fold(key);
}

Status AddSelected(void* context, const FormulaSearchMatch* match, const void*) {
  auto* b = static_cast<Build*>(context);
  if ((match->matchFlags & kSearchMatch) == 0) return 0;
  b->entries->push_back({match->id, b->column.sorted ? EntryKey(*b, match->id) : std::string()});
  return 0;
}

Status AddDesign(NoteId id, const OriginatorId&, std::uint16_t, void* context) {
  auto* b = static_cast<Build*>(context);
  b->entries->push_back({id, EntryKey(*b, id)});
  return 0;
}

Status BuildDesignCollection(DbHandle db, std::vector<Entry>* entries) {
  Build b;
  b.db = db;
  b.entries = entries;
  b.design = true;
  entries->clear();
  if (DbScanNotes(db, kDesignClasses, &AddDesign, &b) != 0) entries->clear();
  std::sort(entries->begin(), entries->end(), [](const Entry& x, const Entry& y) { return x.id < y.id; });
  return 0;
}

Status BuildView(DbHandle viewDb, DbHandle dataDb, NoteId viewNote, std::vector<Entry>* entries) {
  NoteHandle note = 0;
  if (Status s = NoteOpen(viewDb, viewNote, 0, &note); s != 0) return s;
  if ((NoteGetClass(note) & 0x7FFF) != kClassView) {
    NoteClose(note);
    return st::kViewNotView;
  }
  std::uint16_t type = 0;
  const std::vector<std::uint8_t> selection = ItemBytes(note, "$Formula", &type);
  std::vector<ViewSortColumn> columns;
  Status s = ReadViewFormatColumns(ItemBytes(note, "$ViewFormat", nullptr), &columns);
  std::string collated;
  bool collatedDescending = false;
  if (s == 0) s = ReadCollationName(ItemBytes(note, "$Collation", nullptr), &collated, &collatedDescending);
  NoteClose(note);
  if (s != 0) return s;

  Build b;
  b.db = dataDb;
  b.entries = entries;
  for (const ViewSortColumn& c : columns) {
    const bool named = !collated.empty() && Fold(c.itemName) == Fold(collated);
    if (named || (collated.empty() && c.sorted)) {
      b.column = c;
      b.column.sorted = true;
      if (named) b.column.descending = collatedDescending;
      break;
    }
  }
  if (!b.column.formula.empty() &&
      FormulaStart(b.column.formula.data(), static_cast<std::uint16_t>(b.column.formula.size()), &b.compute) != 0)
    b.compute = 0;
  entries->clear();
  const bool hasSelection = type == item_type::kFormula && selection.size() > 2;
  s = FormulaSearch(dataDb, hasSelection ? selection.data() + 2 : nullptr,
                    hasSelection ? static_cast<std::uint16_t>(selection.size() - 2) : 0, kClassDocument,
                    &AddSelected, &b);
  if (b.compute != 0) FormulaEnd(b.compute);
  if (s != 0) {
    entries->clear();
    return s;
  }
  std::sort(entries->begin(), entries->end(), [](const Entry& x, const Entry& y) { return x.id < y.id; });
  if (b.column.sorted) {
    const bool down = b.column.descending;
    std::stable_sort(entries->begin(), entries->end(),
                     [down](const Entry& x, const Entry& y) { return down ? y.key < x.key : x.key < y.key; });
  }
  return 0;
}

Status Rebuild(ViewIndex& index) {
  if (index.viewNote == kDesignCollection) return BuildDesignCollection(index.dataDb, &index.entries);
  return BuildView(index.viewDb, index.dataDb, index.viewNote, &index.entries);
}

}  // namespace

Status ViewIndexOpen(DbHandle viewDb, DbHandle dataDb, NoteId viewNote, std::uint32_t, ViewIndexHandle* out) {
  if (out == nullptr || viewDb == 0 || dataDb == 0) return st::kBadArgument;
  auto index = std::make_unique<ViewIndex>();
  index->viewDb = viewDb;
  index->dataDb = dataDb;
  index->viewNote = viewNote;
  if (Status s = Rebuild(*index); s != 0) return s;
  std::lock_guard<std::mutex> lock(gMutex);
  *out = static_cast<ViewIndexHandle>(gIndexes.Add(std::move(index), &ViewIndex::handle));
  return 0;
}

Status ViewIndexUpdate(ViewIndexHandle handle) {
  std::lock_guard<std::mutex> lock(gMutex);
  Status s = 0;
  ViewIndex* index = gIndexes.Find(handle, &s);
  if (index == nullptr) return s;
  return Rebuild(*index);
}

Status ViewIndexClose(ViewIndexHandle handle) {
  std::lock_guard<std::mutex> lock(gMutex);
  return gIndexes.Remove(handle) ? 0 : st::kBadHandle;
}

std::uint32_t ViewIndexCount(ViewIndexHandle handle) {
  std::lock_guard<std::mutex> lock(gMutex);
  Status s = 0;
  const ViewIndex* index = gIndexes.Find(handle, &s);
  return index != nullptr ? static_cast<std::uint32_t>(index->entries.size()) : 0;
}

Status ViewIndexRead(ViewIndexHandle handle, std::uint32_t* position, std::uint32_t capacity, NoteId* ids,
                     std::uint32_t* returned, std::uint16_t* signal) {
  if (position == nullptr || returned == nullptr || (ids == nullptr && capacity != 0)) return st::kBadArgument;
  *returned = 0;
  if (signal != nullptr) *signal = 0;
  std::lock_guard<std::mutex> lock(gMutex);
  Status s = 0;
  const ViewIndex* index = gIndexes.Find(handle, &s);
  if (index == nullptr) return s;
  const std::size_t total = index->entries.size();
  if (*position == 0 || *position > total) return st::kNotFound;
  std::size_t at = *position - 1;
  while (*returned < capacity && at < total) ids[(*returned)++] = index->entries[at++].id;
  *position = static_cast<std::uint32_t>(at + 1);
  if (signal != nullptr && at < total) *signal = kSignalMore;
  return 0;
}

Status ViewIndexFindByKey(ViewIndexHandle handle, std::string_view key, std::uint32_t, std::uint32_t* position,
                          std::uint32_t* matches) {
  if (position == nullptr || matches == nullptr) return st::kBadArgument;
  *matches = 0;
  std::lock_guard<std::mutex> lock(gMutex);
  Status s = 0;
  const ViewIndex* index = gIndexes.Find(handle, &s);
  if (index == nullptr) return s;
  const std::string folded = Fold(key);
  const auto& e = index->entries;
  for (std::size_t i = 0; i < e.size(); ++i) {
    if (e[i].key != folded) continue;
    std::size_t j = i;
    while (j < e.size() && e[j].key == folded) ++j;
    *position = static_cast<std::uint32_t>(i + 1);
    *matches = static_cast<std::uint32_t>(j - i);
    return 0;
  }
  return st::kNotFound;
}

}  // namespace vorta
