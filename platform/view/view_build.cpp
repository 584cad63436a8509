// Building a view index: the documents the selection selects, their
// categories, their order and their response threads, as rows in display
// order.
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/core/memory.h"
#include "platform/formula/formula.h"
#include "platform/store/base/bytes.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/item_text.h"
#include "platform/store/core/note.h"
#include "platform/text/compare.h"
#include "platform/view/view_index.h"
#include "platform/view/view_tree.h"

namespace vorta::view {

namespace {

constexpr std::uint16_t kClassDocument = 1;
constexpr std::uint16_t kClassView = 8;
constexpr std::uint16_t kDesignClasses = 0x7FFE;
// One document under at most this many category paths (list values).
constexpr std::size_t kMaxPaths = 1024;
// More columns than a summary table of u16 lengths can hold is damage.
constexpr std::size_t kMaxColumns = 1024;

// Order of column values: empty, numbers, times, texts (folded).
struct SortKey {
  std::uint8_t kind = 0;
  double number = 0;
  std::string text;
};

// Fields that a kind does not use keep their defaults and compare equal, so numbers and times are
// settled by number and texts by text.
int CompareSortKeys(const SortKey& a, const SortKey& b) {
  if (a.kind != b.kind) return a.kind < b.kind ? -1 : 1;
  if (a.number != b.number) return a.number < b.number ? -1 : 1;
  return a.text.compare(b.text);
}

SortKey KeyOf(std::span<const std::uint8_t> value) {
  SortKey k;
  if (value.size() < 2) return k;
  const std::uint16_t type = store::GetU16(value.data());
  // A single number lies at offset 2, after the type word, so 10 bytes are needed. A range has a
  // count at offset 2 and its first number at offset 6, so 14; it sorts by that first entry, and
  // with a count of 0 it goes on to the text branch.
  if ((type == item_type::kNumber && value.size() >= 10) ||
      (type == item_type::kNumberRange && value.size() >= 14 && store::GetU16(value.data() + 2) > 0)) {
    k.kind = 1;
    std::uint64_t bits = 0;
    const std::uint8_t* p = value.data() + (type == item_type::kNumber ? 2 : 6);
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | p[i];
    std::memcpy(&k.number, &bits, sizeof bits);
    return k;
  }
  if ((type == item_type::kTime && value.size() >= 10) ||
      (type == item_type::kTimeRange && value.size() >= 14 && store::GetU16(value.data() + 2) > 0)) {
    k.kind = 2;
    const std::uint8_t* p = value.data() + (type == item_type::kTime ? 2 : 6);
    const std::uint32_t ticks = store::GetU32(p);
    const std::uint32_t day = store::GetU32(p + 4) & 0x00FFFFFFu;
    // Each day has 8,640,001 places: 0 for a date without a time, then ticks + 1. Midnight is 1
    // and the last hundredth, 8,639,999, is 8,640,000, just below the next day. So a date-only
    // value sorts before the times of its day, the reverse of TimeCompare. Even the largest 24-bit
    // day stays near 1.45e14, which a double holds exactly.
    k.number = static_cast<double>(day) * 8640001.0 + (ticks == 0xFFFFFFFFu ? 0.0 : ticks + 1.0);
    return k;
  }
  std::string text;
  if (store::ValueText(value, ';', false, &text) && !text.empty()) {
    k.kind = 3;
    k.text = TextFoldCase(text);
  }
  return k;
}

struct Doc {
  NoteId id = 0;
  Unid unid;
  std::uint16_t noteClass = 0;
  std::uint32_t parent = kNone;  // index into the documents
};

// The column values of a document, read only for a view that orders,
// categorizes or finds by them.
struct Keys {
  SortKey sort;
  std::string findKey;
  std::vector<std::vector<std::string>> categories;  // per level, the entries
};

struct Design {
  std::vector<std::uint8_t> selection;  // compiled, type word dropped
  int findColumn = -1;   // the first sorted column: find-by-key
  int sortColumn = -1;   // the first sorted column that is no category
  bool findDescending = false;
  bool sortDescending = false;
  std::vector<int> categoryColumns;
};

// An item's value bytes (type word first); empty when absent.
std::vector<std::uint8_t> ItemBytes(NoteHandle note, const char* name) {
  BlockId value{};
  std::uint32_t length = 0;
  if (ItemInfo(note, name, 0, nullptr, nullptr, &value, &length) != 0) return {};
  const auto* p = static_cast<const std::uint8_t*>(ValueLock(value));
  if (p == nullptr) return {};
  // Copied, so that the bytes outlive the lock and the note: ReadDesign uses the selection after
  // NoteClose.
  std::vector<std::uint8_t> out(p, p + length);
  ValueUnlock(value);
  return out;
}

// Reads the items first and closes the note once, before looking at errors. When a later formula
// fails to start, the handles already pushed stay in *columns, and the caller has to end them with
// Clear.
Status ReadDesign(DbHandle viewDb, NoteId viewNote, Design* d, Columns* columns) {
  NoteHandle note = 0;
  if (Status s = NoteOpen(viewDb, viewNote, 0, &note); s != 0) return s;
  if ((NoteGetClass(note) & 0x7FFF) != kClassView) {
    NoteClose(note);
    return st::kViewNotView;
  }
  std::vector<std::uint8_t> selection = ItemBytes(note, "$Formula");
  Status s = ReadViewFormatColumns(ItemBytes(note, "$ViewFormat"), &columns->list);
  std::string collated;
  bool collatedDescending = false;
  if (s == 0) s = ReadCollationName(ItemBytes(note, "$Collation"), &collated, &collatedDescending);
  NoteClose(note);
  if (s != 0) return s;
  // Another type, or a type word with nothing after it, leaves the selection empty, which
  // BuildTree takes as every document.
  if (selection.size() > 2 && store::GetU16(selection.data()) == item_type::kFormula)
    d->selection.assign(selection.begin() + 2, selection.end());

  const auto& list = columns->list;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const ViewIndexColumn& c = list[i];
    const bool named = !collated.empty() && TextFoldCase(c.itemName) == TextFoldCase(collated);
    // With a collation name, the first column of that name serves find-by-key in the collation's
    // direction; a name that matches none leaves findColumn at -1. Without one, the first sorted
    // column serves, and it may be a category, which sortColumn below may not. With a sorted
    // category at 0, a sorted plain column at 1 and no collation, findColumn is 0 and sortColumn
    // 1.
    if (d->findColumn < 0 && (named || (collated.empty() && c.sorted()))) {
      d->findColumn = static_cast<int>(i);
      d->findDescending = named ? collatedDescending : c.descending();
    }
    if (c.categorized()) d->categoryColumns.push_back(static_cast<int>(i));
    else if (d->sortColumn < 0 && (named || c.sorted())) {
      d->sortColumn = static_cast<int>(i);
      d->sortDescending = named ? collatedDescending : c.descending();
    }
  }
  if (d->categoryColumns.size() > kMaxDepth || list.size() > kMaxColumns) return st::kViewBadFormat;
  for (const ViewIndexColumn& c : list) {
    ComputeHandle h = 0;
    if (!c.formula.empty()) {
      if (c.formula.size() > 0xFFFF) return st::kViewBadFormat;
      if (Status f = FormulaStart(c.formula.data(), static_cast<std::uint16_t>(c.formula.size()), &h); f != 0)
        return f;
    }
    // Pushed also when 0, so that compute[i] belongs to list[i].
    columns->compute.push_back(h);
  }
  return 0;
}

struct Select {
  std::vector<Doc>* docs;
};

Status AddSelected(void* context, const FormulaSearchMatch* match, const void*) {
  if ((match->matchFlags & kSearchMatch) == 0) return 0;
  Doc d;
  d.id = match->id;
  d.unid = match->originator.unid;
  d.noteClass = kClassDocument;
  static_cast<Select*>(context)->docs->push_back(std::move(d));
  return 0;
}

Status AddListed(NoteId id, const OriginatorId& oid, std::uint16_t noteClass, void* context) {
  Doc d;
  d.id = id;
  d.unid = oid.unid;
  d.noteClass = noteClass;
  static_cast<Select*>(context)->docs->push_back(std::move(d));
  return 0;
}

struct Response {
  NoteId id;
  Unid parent;
};

Status AddResponse(NoteId id, const Unid& parent, void* context) {
  static_cast<std::vector<Response>*>(context)->push_back({id, parent});
  return 0;
}

bool UnidLess(const Unid& a, const Unid& b) {
  for (int w = 0; w < 4; ++w)
    if (a.w[w] != b.w[w]) return a.w[w] < b.w[w];
  return false;
}

// Responses whose parent is selected too; a "$REF" loop is cut where the
// walk from the lowest note id first closes it. The documents come in
// note-id order.
Status LinkResponses(DbHandle db, std::vector<Doc>* docs) {
  std::vector<Response> responses;
  if (Status s = DbScanParents(db, &AddResponse, &responses); s != 0) return s;
  if (responses.empty()) return 0;
  // Sorting an index instead of docs leaves the documents in note-id order, which the search for
  // the child needs.
  std::vector<std::uint32_t> byUnid(docs->size());
  for (std::uint32_t i = 0; i < byUnid.size(); ++i) byUnid[i] = i;
  std::sort(byUnid.begin(), byUnid.end(),
            [docs](std::uint32_t a, std::uint32_t b) { return UnidLess((*docs)[a].unid, (*docs)[b].unid); });
  for (const Response& r : responses) {
    const auto child = std::lower_bound(docs->begin(), docs->end(), r.id,
                                        [](const Doc& d, NoteId id) { return d.id < id; });
    const auto up = std::lower_bound(byUnid.begin(), byUnid.end(), r.parent, [docs](std::uint32_t i, const Unid& u) {
      return UnidLess((*docs)[i].unid, u);
    });
    // A response that is not selected is skipped; one whose parent is not selected keeps kNone and
    // is shown as a main document.
    if (child == docs->end() || child->id != r.id || up == byUnid.end() || !((*docs)[*up].unid == r.parent)) continue;
    if (&(*docs)[*up] != &*child) child->parent = *up;
  }
  std::vector<std::uint8_t> state(docs->size(), 0);  // 0 new, 1 on the walk, 2 settled
  std::vector<std::uint32_t> walk;
  for (std::uint32_t i = 0; i < docs->size(); ++i) {
    walk.clear();
    std::uint32_t at = i;
    while (at != kNone && state[at] == 0) {
      state[at] = 1;
      walk.push_back(at);
      at = (*docs)[at].parent;
    }
    // State 1 can only come from this walk, so a loop has just closed and its last document loses
    // its parent. With 0 under 1, 1 under 2 and 2 under 0, the walk 0, 1, 2 returns to 0 and
    // document 2 becomes the main one. Uncut, no document of the loop would be a main document,
    // and none would get a row.
    if (at != kNone && state[at] == 1) (*docs)[walk.back()].parent = kNone;
    for (std::uint32_t w : walk) state[w] = 2;
  }
  return 0;
}

// The column values the order, the categories and find-by-key need.
Status ReadKeys(DbHandle db, const Design& d, const Columns& columns, const std::vector<Doc>& docs,
                std::vector<Keys>* keys) {
  // *keys stays empty then: Emitter::KeysOf answers with a shared empty record, and Run skips its
  // sort.
  if (d.findColumn < 0 && d.sortColumn < 0 && d.categoryColumns.empty()) return 0;
  keys->resize(docs.size());
  for (std::size_t i = 0; i < docs.size(); ++i) {
    const Doc& doc = docs[i];
    Keys& k = (*keys)[i];
    NoteHandle note = 0;
    if (NoteOpen(db, doc.id, 0, &note) != 0) {  // deleted or unreadable: no values
      // One empty entry per level, because AddLeaves and Emitter::Entry index into every level.
      // The document still gets its row.
      k.categories.assign(d.categoryColumns.size(), std::vector<std::string>(1));
      continue;
    }
    auto value = [&](int c) {
      return ColumnValue(note, columns.list[static_cast<std::size_t>(c)], columns.compute[static_cast<std::size_t>(c)]);
    };
    if (d.findColumn >= 0) {
      std::string text;
      const std::vector<std::uint8_t> v = value(d.findColumn);
      if (!v.empty()) store::ValueText(v, ';', false, &text);
      k.findKey = TextFoldCase(text);
    }
    if (d.sortColumn >= 0) k.sort = KeyOf(value(d.sortColumn));
    for (int c : d.categoryColumns) {
      std::vector<std::string> entries;
      const std::vector<std::uint8_t> v = value(c);
      // A level must have at least one entry, so a document without a value stands under the empty
      // category text.
      if (v.empty() || !store::ValueEntries(v, &entries) || entries.empty()) entries.assign(1, std::string());
      k.categories.push_back(std::move(entries));
    }
    NoteClose(note);
  }
  return 0;
}

// A main document under one category path; the path (per level, an
// index into the document's entries) lies in a shared array.
struct Leaf {
  std::uint32_t doc;
  std::uint32_t pathAt;
};

// The category paths of a main document: every combination of its entries.
void AddLeaves(const Keys& doc, std::uint32_t index, std::vector<Leaf>* leaves, std::vector<std::uint32_t>* paths) {
  const std::size_t levels = doc.categories.size();
  std::vector<std::uint32_t> path(levels, 0);
  // Counts like an odometer, the last level fastest: with 2 entries on level 0 and 3 on level 1
  // the paths are 00, 01, 02, 10, 11, 12. A level that runs out goes back to 0 and carries to the
  // one above; when level 0 runs out, all are made. Beyond kMaxPaths the remaining combinations
  // are left out.
  for (std::size_t made = 0; made < kMaxPaths; ++made) {
    leaves->push_back({index, static_cast<std::uint32_t>(paths->size())});
    paths->insert(paths->end(), path.begin(), path.end());
    std::size_t level = levels;
    while (level > 0) {
      --level;
      if (++path[level] < doc.categories[level].size()) break;
      path[level] = 0;
      if (level == 0) return;
    }
    if (levels == 0) return;
  }
}

// Turns linked documents into rows. The constructor groups the responses by parent and sorts each
// group; Run sorts the main documents, opens category rows where the path changes and adds each
// thread below them. With a find column, every row added also adds one key, so rows and keys share
// their indexes. The arguments are held by reference and must outlive the object.
class Emitter {
 public:
  Emitter(const Design& d, const Columns& columns, const std::vector<Doc>& docs, const std::vector<Keys>& keys,
          Tree* tree)
      : d_(d), columns_(columns), docs_(docs), keys_(keys), tree_(tree) {
    for (std::uint32_t i = 0; i < docs.size(); ++i)
      if (docs[i].parent != kNone) responses_[docs[i].parent].push_back(i);
    for (auto& [parent, kids] : responses_)
      std::stable_sort(kids.begin(), kids.end(), [this](std::uint32_t a, std::uint32_t b) { return Before(a, b); });
  }

  // Orders documents by the sort column, then by note id.
  bool Before(std::uint32_t a, std::uint32_t b) const {
    const int c = CompareSortKeys(KeysOf(a).sort, KeysOf(b).sort);
    // Descending reverses the keys alone; documents with equal keys stay in ascending note-id
    // order.
    if (c != 0) return d_.sortDescending ? c > 0 : c < 0;
    return docs_[a].id < docs_[b].id;
  }

  void Run() {
    std::vector<Leaf> leaves;
    leaves.reserve(docs_.size());
    // Responses get no leaf of their own: they follow their main document, once under each of its
    // category paths.
    for (std::uint32_t i = 0; i < docs_.size(); ++i)
      if (docs_[i].parent == kNone) AddLeaves(KeysOf(i), i, &leaves, &paths_);
    // Without keys the documents stand in note-id order already.
    if (!keys_.empty())
      std::stable_sort(leaves.begin(), leaves.end(), [this](const Leaf& a, const Leaf& b) { return LeafBefore(a, b); });
    const std::size_t levels = d_.categoryColumns.size();
    std::vector<std::string> open;  // folded texts of the open category rows
    tree_->rows.reserve(leaves.size());
    for (const Leaf& leaf : leaves) {
      const Keys& doc = KeysOf(leaf.doc);
      // Counts the leading category levels shared with the leaf before; deeper ones are closed and
      // new rows opened from there. With Sales and East open, a leaf under Sales and West keeps
      // one level and adds a row for West alone. The comparison is folded, so entries that differ
      // just in case share a row, which shows the text met first.
      std::size_t same = 0;
      while (same < open.size() && open[same] == TextFoldCase(Entry(doc, leaf, same))) ++same;
      open.resize(same);
      for (std::size_t level = same; level < levels; ++level) {
        const std::string& text = Entry(doc, leaf, level);
        AddCategory(text, static_cast<std::uint16_t>(d_.categoryColumns[level]), static_cast<std::uint16_t>(level));
        open.push_back(TextFoldCase(text));
      }
      AddThread(leaf.doc, static_cast<std::uint16_t>(levels), LeafKey(doc, leaf));
    }
    LinkRows(tree_);
  }

 private:
  const Keys& KeysOf(std::uint32_t doc) const {
    static const Keys kNoKeys;
    return keys_.empty() ? kNoKeys : keys_[doc];
  }

  const std::string& Entry(const Keys& doc, const Leaf& leaf, std::size_t level) const {
    return doc.categories[level][paths_[leaf.pathAt + level]];
  }

  // A document under a category of the find column is found by that
  // category's text.
  std::string LeafKey(const Keys& doc, const Leaf& leaf) const {
    // With entries A and B in the find column, the leaf under A is keyed by A and the one under B
    // by B, whereas findKey holds both, joined by a semicolon.
    for (std::size_t level = 0; level < d_.categoryColumns.size(); ++level)
      if (d_.categoryColumns[level] == d_.findColumn) return TextFoldCase(Entry(doc, leaf, level));
    return doc.findKey;
  }

  // The first level that differs decides, in its column's direction. Texts are compared folded, as
  // in Run, so that equal categories stand together and get one row.
  bool LeafBefore(const Leaf& a, const Leaf& b) const {
    for (std::size_t level = 0; level < d_.categoryColumns.size(); ++level) {
      const int c =
          TextFoldCase(Entry(KeysOf(a.doc), a, level)).compare(TextFoldCase(Entry(KeysOf(b.doc), b, level)));
      const bool down = columns_.list[static_cast<std::size_t>(d_.categoryColumns[level])].descending();
      if (c != 0) return down ? c > 0 : c < 0;
    }
    return Before(a.doc, b.doc);
  }

  void AddCategory(const std::string& text, std::uint16_t column, std::uint16_t depth) {
    Row row;
    row.category = static_cast<std::uint32_t>(tree_->categories.size());
    row.id = kCategoryBit | (row.category & 0x7FFFFFFFu);
    row.depth = depth;
    tree_->categories.push_back({text, column});
    tree_->rows.push_back(row);
    if (d_.findColumn >= 0) tree_->keys.push_back(TextFoldCase(text));
  }

  void AddDoc(std::uint32_t index, std::uint16_t depth, std::uint16_t indent, const std::string& key) {
    const Doc& doc = docs_[index];
    Row row;
    row.id = doc.id;
    row.unid = doc.unid;
    row.noteClass = doc.noteClass;
    row.depth = depth;
    row.indent = indent;
    tree_->rows.push_back(row);
    if (d_.findColumn >= 0) tree_->keys.push_back(key);
  }

  // A main document and its responses below it, each one level deeper
  // (kept at the deepest level a position can name).
  void AddThread(std::uint32_t root, std::uint16_t depth, const std::string& key) {
    if (responses_.empty()) {  // no threads: the document alone
      AddDoc(root, depth, 0, key);
      return;
    }
    std::vector<Step>& stack = stack_;
    stack.assign(1, {root, 0});
    // An explicit stack, so a long chain of responses does not deepen the call stack. The loop
    // ends because LinkResponses has cut the parent loops.
    while (!stack.empty()) {
      const Step step = stack.back();
      stack.pop_back();
      // The depth stops at kMaxDepth, while indent goes on counting the response levels.
      AddDoc(step.doc, static_cast<std::uint16_t>(std::min<int>(depth + step.indent, kMaxDepth)), step.indent,
             step.indent == 0 ? key : KeysOf(step.doc).findKey);
      const auto kids = responses_.find(step.doc);
      if (kids == responses_.end()) continue;
      // Pushed in reverse, so that the first response is popped first and its own responses come
      // before its next sibling.
      for (auto k = kids->second.rbegin(); k != kids->second.rend(); ++k)
        stack.push_back({*k, static_cast<std::uint16_t>(std::min<int>(step.indent + 1, 0xFFFF))});
    }
  }

  const Design& d_;
  const Columns& columns_;
  const std::vector<Doc>& docs_;
  const std::vector<Keys>& keys_;
  Tree* tree_;
  std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> responses_;
  std::vector<std::uint32_t> paths_;
  struct Step {
    std::uint32_t doc;
    std::uint16_t indent;
  };
  std::vector<Step> stack_;  // of AddThread, kept between documents
};

// Every design note in note-id order, keyed by its first "$TITLE" entry.
Status BuildDesignCollection(DbHandle db, Tree* tree) {
  std::vector<Doc> docs;
  Select sel{&docs};
  // A failed scan gives an empty collection, not an error.
  if (DbScanNotes(db, kDesignClasses, &AddListed, &sel) != 0) docs.clear();
  std::vector<Keys> keys(docs.size());
  for (std::size_t i = 0; i < docs.size(); ++i) {
    NoteHandle note = 0;
    if (NoteOpen(db, docs[i].id, 0, &note) != 0) continue;
    char title[256] = {};
    ItemGetEntry(note, "$TITLE", 0, title, sizeof title);
    keys[i].findKey = TextFoldCase(title);
    NoteClose(note);
  }
  Design d;
  // Any index from 0 up makes Emitter store keys. There is no sort column and no category, so the
  // rows stay in note-id order, flat, and the empty Columns is never indexed.
  d.findColumn = 0;  // the title
  Columns none;
  Emitter(d, none, docs, keys, tree).Run();
  return 0;
}

}  // namespace

Columns::~Columns() { Clear(); }

void Columns::Clear() {
  // 0 stands for a column without a formula. Emptying both lists makes a second call, such as the
  // destructor's, do nothing.
  for (ComputeHandle h : compute)
    if (h != 0) FormulaEnd(h);
  compute.clear();
  list.clear();
}

std::vector<std::uint8_t> ColumnValue(NoteHandle note, const ViewIndexColumn& column, ComputeHandle compute) {
  if (compute != 0) {
    MemHandle result = 0;
    std::uint32_t length = 0;
    std::vector<std::uint8_t> out;
    if (FormulaEvaluate(compute, note, &result, &length, nullptr, nullptr, nullptr) == 0) {
      {
        // Scoped so that the lock is released before MemFree.
        MemLockGuard lock(result);
        const auto* p = lock.as<const std::uint8_t>();
        if (p != nullptr && length <= MemSize(result)) out.assign(p, p + length);
      }
      MemFree(result);
    }
    return out;
  }
  if (column.itemName.empty()) return {};
  return ItemBytes(note, column.itemName.c_str());
}

// Expects rows in display order, parents before children. open holds the chain of rows above the
// current one; a row leaves it when a row of the same or a lesser depth comes, whose index is its
// end. Depths 0, 1, 1, 0 give the ends 3, 2, 3, 4. Row 0 has two children, so topAt is 2 and kids
// is 1, 2, 0, 3: first the children of row 0, then the two top rows.
void LinkRows(Tree* tree) {
  auto& rows = tree->rows;
  std::vector<std::uint32_t> open;  // the current row of each depth
  std::uint32_t top = 0;
  for (std::uint32_t i = 0; i < rows.size(); ++i) {
    Row& row = rows[i];
    while (open.size() > row.depth) {
      rows[open.back()].end = i;
      open.pop_back();
    }
    // A depth kept at the deepest level sits beside its parent there.
    row.depth = static_cast<std::uint16_t>(open.size());
    row.parent = open.empty() ? kNone : open.back();
    if (row.parent == kNone) row.ordinal = ++top;
    else row.ordinal = ++rows[row.parent].kidsCount;
    open.push_back(i);
  }
  for (std::uint32_t r : open) rows[r].end = static_cast<std::uint32_t>(rows.size());
  // Child lists: each row's children in order, the top rows last.
  std::uint32_t at = 0;
  for (Row& row : rows) {
    row.kidsAt = at;
    at += row.kidsCount;
  }
  tree->topAt = at;
  tree->topCount = top;
  tree->kids.assign(at + top, 0);
  for (std::uint32_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    const std::uint32_t slot = row.parent == kNone ? tree->topAt : rows[row.parent].kidsAt;
    tree->kids[slot + row.ordinal - 1] = i;
  }
}

Status BuildTree(DbHandle viewDb, DbHandle dataDb, NoteId viewNote, Tree* tree, Columns* columns) {
  *tree = Tree{};
  columns->Clear();
  // The design collection is listed from dataDb; viewDb is not used and *columns stays empty.
  if (viewNote == kDesignCollection) return BuildDesignCollection(dataDb, tree);
  Design d;
  Status s = ReadDesign(viewDb, viewNote, &d, columns);
  std::vector<Doc> docs;
  if (s == 0) {
    // Without a selection every document is in the view: the note listing
    // alone, with no formula search and its copy of that listing.
    Select sel{&docs};
    if (d.selection.empty())
      s = DbScanNotes(dataDb, kClassDocument, &AddListed, &sel);
    else
      s = FormulaSearch(dataDb, d.selection.data(),
                        static_cast<std::uint16_t>(std::min<std::size_t>(d.selection.size(), 0xFFFF)),
                        kClassDocument, &AddSelected, &sel);
  }
  std::vector<Keys> keys;
  // Both ways of filling docs must yield ascending note ids, which LinkResponses searches by.
  // Afterwards docs must not be reordered, since parents are stored as indexes into it.
  if (s == 0) s = LinkResponses(dataDb, &docs);
  if (s == 0) s = ReadKeys(dataDb, d, *columns, docs, &keys);
  if (s != 0) {
    // Ends the formulas ReadDesign started; *tree is still empty here. On success they stay open
    // in *columns, which then owns them.
    columns->Clear();
    return s;
  }
  Emitter(d, *columns, docs, keys, tree).Run();
  return 0;
}

}  // namespace vorta::view

namespace vorta {

// Reads the format alone and starts no formula, unlike ReadDesign. *columns stays empty when the
// note cannot be opened or is no view.
Status ReadViewColumnsOfNote(DbHandle db, NoteId viewNote, std::vector<ViewIndexColumn>* columns) {
  columns->clear();
  NoteHandle note = 0;
  if (Status s = NoteOpen(db, viewNote, 0, &note); s != 0) return s;
  const bool view = (NoteGetClass(note) & 0x7FFF) == view::kClassView;
  const Status s = view ? ReadViewFormatColumns(view::ItemBytes(note, "$ViewFormat"), columns) : st::kViewNotView;
  NoteClose(note);
  return s;
}

}  // namespace vorta
