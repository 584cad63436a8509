// Sort keys and the sort of a collection's entries.
#include "collection/core/object/coll_sort.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "collection/core/object/coll.h"
#include "collection/core/object/coll_entries.h"
#include "collection/core/object/coll_slots.h"
#include "foundation/base/charsets.h"
#include "foundation/base/datetext.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/logging.h"
#include "foundation/base/options.h"
#include "foundation/base/sortkeys.h"
#include "foundation/base/status.h"
#include "foundation/data/formula_value.h"
#include "htmlparse/streams/entities.h"
#include "platform/core/memory.h"
#include "platform/formula/formula.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "platform/text/compare.h"
#include "platform/text/platform_set.h"
#include "platform/text/xlate.h"
#include "render/text/text_convert.h"

namespace vorta {
namespace {

constexpr std::size_t kTextChars = 63;  // characters of a key's text read
// Bytes that hold kTextChars platform characters (a character beyond the
// BMP takes two of three bytes each).
constexpr std::size_t kTextRoom = kTextChars * 6 + 1;
constexpr std::size_t kConvertRoom = 4096;
constexpr std::size_t kFormulaOptionMax = 255;

bool IsFormula(const std::string& text) { return text.find_first_of("\"@(") != std::string::npos; }

// A user message: shown through the host and written to the log.
void TellSortFailure(Status status, const char* format, const std::string& formula) {
  char text[512];
  std::snprintf(text, sizeof text, format, formula.c_str());
  LogMessage(text);
  LogMessage(status, "%s", text);
}

// A key text given by the argument or else by an option (its first 255
// characters).
std::string TextOf(const char* argument, const char* options, const char* option) {
  if (argument != nullptr) return argument;
  char value[kOptionValueMax + 1];
  if (GetOption(options, option, value) == 0) return {};
  value[kFormulaOptionMax] = '\0';
  return value;
}

// One key's source: a started formula, or an item name.
struct KeySource {
  std::string text;
  ComputeHandle compute = 0;
  ~KeySource() {
    if (compute != 0) FormulaEnd(compute);
  }
};

struct Messages {
  const char* compile;
  const char* corrupt;
};
constexpr Messages kTitleMessages = {"VORTA: Title formula '%s' failed to compile.",
                                     "VORTA: Title formula '%s' may be corrupted."};
constexpr Messages kCategoryMessages = {"VORTA: Category formula '%s' failed to compile.",
                                        "VORTA: Category formula '%s' may be corrupted."};
constexpr Messages kCategory2Messages = {"VORTA: Category 2 formula '%s' failed to compile.",
                                         "VORTA: Category 2 formula '%s' may be corrupted."};

// Compiles and starts the source when it is a formula; every run compiles
// anew, so a formula is never read as an item name.
Status PrepareSortKeys(KeySource* source, const Messages& messages) {
  if (!IsFormula(source->text)) return 0;
  // As the script wrote it; the compiler reads the platform's set.
  const std::string text = ToPlatform(source->text);
  if (text.size() > kFormulaMaxText) {
    TellSortFailure(lib::kNoRoom, messages.compile, source->text);
    return lib::kNoRoom;
  }
  MemHandle compiled = 0;
  std::uint16_t length = 0;
  if (Status s = FormulaCompile(text.data(), static_cast<std::uint16_t>(text.size()), nullptr, &compiled, &length,
                                nullptr);
      s != 0) {
    TellSortFailure(s, messages.compile, source->text);
    return s;
  }
  Status s = 0;
  {
    MemLockGuard lock(compiled);
    s = FormulaStart(lock.get(), length, &source->compute);
  }
  MemFree(compiled);
  if (s != 0) {
    source->compute = 0;
    TellSortFailure(s, messages.corrupt, source->text);
  }
  return s;
}

struct KeyOptions {
  bool allowBlanks = true;
  bool charset = false;
  std::uint16_t charsetId = 0;
  std::uint16_t isoMode = 0;
  bool responseHierarchy = false;
};

KeyOptions ReadKeyOptions(const char* options) {
  KeyOptions o;
  char shortValue[kOptionShortMax + 1];
  o.allowBlanks = GetOptionYesNo(options, "AllowBlanks=", shortValue, 1) != 0;
  char value[kOptionValueMax + 1];
  if (GetOption(options, "Charset=", value) != 0 && value[0] != '\0' && !AsciiEqualNoCase(value, "XHTML")) {
    o.charset = true;
    o.charsetId = CharsetIdFromName(value, 32);
  }
  if (GetOption(options, "ISODate=", value) != 0 && value[0] >= '0' && value[0] <= '7' && value[1] == '\0')
    o.isoMode = static_cast<std::uint16_t>(value[0] - '0');
  o.responseHierarchy = GetOptionYesNo(options, "ResponseHierarchy=", shortValue, 0) != 0;
  return o;
}

// A formula result as the key's text: a text's zero bytes dropped at its
// ends and made spaces inside; a time in the ISO form first.
std::string ResultText(const std::uint8_t* v, std::uint32_t length, std::uint16_t isoMode) {
  if (length < 2) return {};
  const std::uint16_t type = GetU16(v, 0);
  if (type == item_type::kText) {
    std::string text(reinterpret_cast<const char*>(v + 2), length - 2);
    const std::size_t first = text.find_first_not_of('\0');
    if (first == std::string::npos) return {};
    text = text.substr(first, text.find_last_not_of('\0') - first + 1);
    std::replace(text.begin(), text.end(), '\0', ' ');
    return text;
  }
  if (type == item_type::kTime && length >= 10) {
    TimeDate td;
    td.w[0] = GetU32(v, 2);
    td.w[1] = GetU32(v, 6);
    char iso[128] = {};
    std::uint16_t n = 0;
    if (FormatIsoDateTime(&td, iso, &n, isoMode) != 0 && n != 0) return std::string(iso, n);
  }
  return FormulaResultText(v, length);
}

// The length of a cut at `most` bytes that splits no UTF-8 character.
std::size_t CharCut(std::string_view text, std::size_t most) {
  if (text.size() <= most) return text.size();
  std::size_t n = most;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return n;
}

// The bytes of the first `chars` characters of platform text; a character
// beyond the BMP (two platform characters) counts as one and stays whole.
std::size_t PlatformCharsCut(std::string_view text, std::size_t chars) {
  std::size_t at = 0;
  for (std::size_t n = 0; n < chars && at < text.size(); ++n) {
    // A byte that is a character of its own needs no reading.
    if (TextLeadLength(static_cast<std::uint8_t>(text[at])) == 1) {
      ++at;
      continue;
    }
    std::uint32_t length = 0;
    TextCodePoint(text.substr(at), &length);
    at += length != 0 ? length : 1;
  }
  return std::min(at, text.size());
}

bool EntityChar(char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '#'; }

// A guard on the key's length: an entity the cut would split goes whole.
std::size_t KeyCut(std::string_view key) {
  constexpr std::size_t most = kSortKeySize - 1;
  if (key.size() <= most) return key.size();
  const std::size_t amp = key.rfind('&', most - 1);
  if (amp != std::string_view::npos) {
    std::size_t end = amp + 1;
    while (end < key.size() && EntityChar(key[end])) ++end;
    if (end < key.size() && key[end] == ';' && end >= most && end > amp + 1) return amp;
  }
  return CharCut(key, most);
}

// A key counts characters: a character converts to one character of the
// set or one entity, so the first 62 characters of the text make a key of
// 62 characters, none of them split.
std::string MakeKey(KeldoSession* session, std::string_view text, const KeyOptions& o) {
  text = text.substr(0, PlatformCharsCut(text, kSortKeyChars));
  // Only the start is cleared: the entity form appends to the text there.
  char converted[kConvertRoom];
  converted[0] = '\0';
  std::size_t length = 0;
  if (o.charset) {
    length = ConvertToCharset(session, text.data(), static_cast<std::uint16_t>(text.size()), converted,
                              sizeof converted, o.charsetId, 0);
  } else if (TextToHtmlEntities(session, 0, text, converted, sizeof converted, false, false, false)) {
    length = std::strlen(converted);
  }
  return std::string(converted, KeyCut(std::string_view(converted, length)));
}

// The items an entry's keys are read from when none is a formula: the
// title's, the categories' and, for the fallback, Title and Subject.
enum ItemKey : std::size_t { kTitleItem, kCategory1Item, kCategory2Item, kFallbackTitle, kFallbackSubject, kItemKeys };

// An entry's items: those of its open note, or, when no key is a formula,
// their stored values alone (by ItemKey).
struct EntryItems {
  NoteHandle note = 0;
  const std::vector<std::string>* values = nullptr;

  std::span<const std::uint8_t> Value(ItemKey key) const {
    const std::string& v = (*values)[key];
    return {reinterpret_cast<const std::uint8_t*>(v.data()), v.size()};
  }
  // The item's text, list entries joined by commas.
  std::uint16_t Joined(ItemKey key, const std::string& name, char* buf, std::uint16_t max) const {
    return note != 0 ? ItemGetTextJoined(note, name, buf, max, ',') : ValueGetTextJoined(Value(key), buf, max, ',');
  }
  // The item's first text.
  std::uint16_t First(ItemKey key, const char* name, char* buf, std::uint16_t max) const {
    return note != 0 ? ItemGetText(note, name, buf, max) : ValueGetText(Value(key), buf, max);
  }
};

// A title for an entry without one: its Title or Subject, or its number.
std::string Fallback(const EntryItems& items, std::uint32_t documentNumber) {
  char value[kTextRoom] = {};
  if (items.First(kFallbackTitle, "Title", value, sizeof value) != 0 && value[0] != '\0') return value;
  if (items.First(kFallbackSubject, "Subject", value, sizeof value) != 0 && value[0] != '\0') return value;
  std::snprintf(value, sizeof value, "Document %u", documentNumber);
  return value;
}

// The category list is made anew each run; entries are taken out of the
// old one first, so none keeps a category that is gone.
void ClearCategories(KeldoCollection* c) {
  CollectionEntryList& list = c->entries;
  for (CollectionEntry* e = list.first; e != nullptr; e = e->next) {
    if (e->key == nullptr) continue;
    e->key->category = nullptr;
    e->key->nextInCategory = nullptr;
  }
  list.firstCategory = nullptr;
  list.lastCategory = nullptr;
  list.categoryBlocks.Clear();
}

using CategoryMap = std::unordered_map<std::string, CollectionCategory*>;

void JoinCategory(KeldoCollection* c, CategoryMap* map, CollectionEntry* e, const std::string& key1,
                  const std::string& key2) {
  std::string both = key1 + '\0' + key2;
  CollectionCategory*& cat = (*map)[both];
  if (cat == nullptr) {
    CollectionEntryList& list = c->entries;
    cat = list.categoryBlocks.Take();
    *cat = CollectionCategory{};
    cat->key1 = key1;
    cat->key2 = key2;
    cat->firstEntry = e;
    if (list.lastCategory != nullptr) list.lastCategory->next = cat;
    else list.firstCategory = cat;
    list.lastCategory = cat;
  } else {
    cat->lastEntry->key->nextInCategory = e;
  }
  cat->lastEntry = e;
  e->key->category = cat;
  e->key->nextInCategory = nullptr;
}

struct KeyRun {
  KeldoCollection* c;
  KeyOptions options;
  KeySource title, category1, category2;
  CategoryMap categories;
  std::uint32_t documentNumber = 0;
  DbReadScope reads;  // on the database of the entry read last
  // No source is a formula: the entries' items are read, their notes not
  // opened.
  bool itemsOnly = false;
  std::string_view names[kItemKeys];
  std::vector<std::string> values;
};

// The source's text: its formula's result over the note, or its item's
// text with list entries joined by commas.
std::string SourceText(const KeySource& source, const EntryItems& items, ItemKey key, const KeyOptions& o) {
  if (source.compute != 0) {
    MemHandle result = 0;
    std::uint32_t length = 0;
    if (FormulaEvaluate(source.compute, items.note, &result, &length, nullptr, nullptr, nullptr) != 0 ||
        result == 0)
      return {};
    std::string text;
    {
      MemLockGuard lock(result);
      if (lock.get() != nullptr) text = ResultText(lock.as<const std::uint8_t>(), length, o.isoMode);
    }
    MemFree(result);
    return text;
  }
  if (source.text.empty()) return {};
  char value[kTextRoom] = {};
  const std::uint16_t n = items.Joined(key, source.text, value, sizeof value);
  return std::string(value, n);
}

void ComputeEntryKeys(KeyRun* run, CollectionEntry* e) {
  KeldoCollection* c = run->c;
  if (e->key == nullptr || CollectionSelectDatabase(c, e->identity.replica, 1) == 0) return;
  const DbHandle db = CurrentCollectionDatabase(c);
  if (db == 0) return;
  run->reads.Hold(db);
  EntryItems items;
  if (run->itemsOnly) {
    if (NoteItemValues(db, e->noteId, e->identity.note, run->names, &run->values) != 0) return;
    items.values = &run->values;
  } else if (OpenCollectionEntryNote(db, e, 0, &items.note) != 0) {
    return;
  }
  ++run->documentNumber;
  std::string title = SourceText(run->title, items, kTitleItem, run->options);
  if (title.empty() && run->title.compute == 0 && !run->options.allowBlanks)
    title = Fallback(items, run->documentNumber);
  e->key->titleKey = MakeKey(c->session(), title, run->options);
  // Looked up as asked; responses keep their place in the sorted order.
  if (run->options.responseHierarchy && items.note != 0) ItemExists(items.note, "$REF");
  if (!run->category1.text.empty()) {
    const std::string key1 =
        MakeKey(c->session(), SourceText(run->category1, items, kCategory1Item, run->options), run->options);
    const std::string key2 =
        run->category2.text.empty()
            ? std::string()
            : MakeKey(c->session(), SourceText(run->category2, items, kCategory2Item, run->options), run->options);
    if (!key1.empty()) JoinCategory(c, &run->categories, e, key1, key2);
  }
  if (items.note != 0) NoteClose(items.note);
}

// ---- the sort ----

std::string_view SortTitleOf(const CollectionEntry* e) {
  return e->key != nullptr ? std::string_view(e->key->titleKey) : std::string_view();
}

// A key made ready once for the many comparisons of a sort: its text with
// capitals folded unless the case counts, or its number; and, when the
// level collates and some key goes beyond ASCII, its collation key.
struct PreparedKey {
  std::string_view text;
  double number = 0;
  bool plain = true;  // ASCII characters alone
  bool collated = false;
  std::string collation;
};

// The code of the reference at `at` in a key as HtmlTextToCharacters reads
// it (its ';' at most ten bytes on), with the reference's end; 0 when the
// '&' stands for itself.
std::uint32_t ReferenceAt(std::string_view text, std::size_t at, std::size_t* semi) {
  *semi = text.find(';', at);
  if (*semi == std::string_view::npos || *semi - at > 10) return 0;
  const std::uint32_t code = EntityCode(text.substr(at, *semi - at));
  return code != 0 && code < 0x110000 && (code < 0xD800 || code > 0xDFFF) ? code : 0;
}

// Whether the key's characters, its references read, are ASCII alone.
bool IsPlainKey(const SortLevel& level, std::string_view key) {
  if (!level.collate || level.numeric) return true;
  for (std::size_t i = 0; i < key.size(); ++i) {
    std::size_t semi = 0;
    if (key[i] == '&') {
      if (const std::uint32_t code = ReferenceAt(key, i, &semi); code != 0) {
        // ASCII's printable characters and blanks are the same bytes in the
        // platform set.
        const bool same = (code >= 0x20 && code < 0x80) || code == 0x09 || code == 0x0A || code == 0x0D;
        if (!same)
          for (const char ch : CodePointToPlatform(code))
            if (static_cast<unsigned char>(ch) >= 0x80) return false;
        i = semi;
        continue;
      }
    }
    if (static_cast<unsigned char>(key[i]) >= 0x80) return false;
  }
  return true;
}

// The folded text goes at the end of `folded`, whose room must hold it, so
// that the keys prepared before stay where they are.
PreparedKey PrepareKey(const SortLevel& level, std::string_view key, std::string* folded) {
  PreparedKey p;
  if (level.numeric) {
    p.number = SortKeyNumber(key.data(), static_cast<std::uint16_t>(key.size()));
    return p;
  }
  p.plain = IsPlainKey(level, key);
  if (level.caseSensitive) {
    p.text = key;
    return p;
  }
  const std::size_t at = folded->size();
  folded->resize(at + key.size());
  char* out = folded->data() + at;
  for (std::size_t i = 0; i < key.size(); ++i) out[i] = key[i] >= 'A' && key[i] <= 'Z' ? static_cast<char>(key[i] + 32) : key[i];
  p.text = std::string_view(out, key.size());
  return p;
}

void Collate(const SortLevel& level, std::string_view key, PreparedKey* p) {
  const std::uint32_t flags = kTextRespectAccents | (level.caseSensitive ? kTextRespectCase : 0);
  AppendTextCollationKey(HtmlTextToCharacters(key), flags, &p->collation);
  p->collated = true;
}

int ComparePrepared(const SortLevel& level, const PreparedKey& a, const PreparedKey& b) {
  if (level.off) return 0;
  if (level.numeric) return b.number < a.number ? 1 : (b.number > a.number ? -1 : 0);
  if (a.collated && b.collated && !(a.plain && b.plain)) {
    const int r = a.collation.compare(b.collation);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
  }
  const std::size_t n = std::min(a.text.size(), b.text.size());
  if (const int r = n != 0 ? std::memcmp(a.text.data(), b.text.data(), n) : 0; r != 0) return r < 0 ? -1 : 1;
  return a.text.size() == b.text.size() ? 0 : (a.text.size() < b.text.size() ? -1 : 1);
}

// Whether a comes before b at the level, with its direction applied.
int Directed(const SortLevel& level, std::string_view a, std::string_view b) {
  const int r = CompareSortLevel(level, a, b);
  return level.descending ? -r : r;
}

SortLevel LevelOption(const char* options, const char* name) {
  char value[kOptionValueMax + 1];
  if (GetOption(options, name, value) == 0) return {};
  return ParseSortLevel(value);
}

// A stable sort gives the order that repeated adjacent swaps of the
// out-of-order neighbours give.
void SortByTitle(std::vector<CollectionEntry*>* entries, const SortLevel& level) {
  if (level.off) return;
  struct Item {
    PreparedKey key;
    CollectionEntry* entry;
  };
  std::vector<Item> items;
  items.reserve(entries->size());
  std::string folded;
  std::size_t room = 0;
  for (const CollectionEntry* e : *entries) room += SortTitleOf(e).size();
  folded.reserve(room);
  for (CollectionEntry* e : *entries) items.push_back({PrepareKey(level, SortTitleOf(e), &folded), e});
  // Collation keys only when some key goes beyond ASCII: then every key
  // has one, so that any two compare.
  if (std::any_of(items.begin(), items.end(), [](const Item& i) { return !i.key.plain; }))
    for (Item& i : items) Collate(level, SortTitleOf(i.entry), &i.key);
  // The keys stay where they were made; the sort moves their indexes.
  const int direction = level.descending ? -1 : 1;
  std::vector<std::uint32_t> order(items.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    return direction * ComparePrepared(level, items[a].key, items[b].key) < 0;
  });
  for (std::size_t i = 0; i < order.size(); ++i) (*entries)[i] = items[order[i]].entry;
}

void Relink(KeldoCollection* c, const std::vector<CollectionEntry*>& order) {
  CollectionEntryList& list = c->entries;
  list.first = order.empty() ? nullptr : order.front();
  list.last = order.empty() ? nullptr : order.back();
  for (std::size_t i = 0; i < order.size(); ++i) order[i]->next = i + 1 < order.size() ? order[i + 1] : nullptr;
  RebuildCollectionEntryIndex(c);
}

void SortCategorized(KeldoCollection* c, const SortLevel& title, const SortLevel& cat1, const SortLevel& cat2) {
  CollectionEntryList& list = c->entries;
  std::vector<CollectionCategory*> cats;
  for (CollectionCategory* k = list.firstCategory; k != nullptr; k = k->next) cats.push_back(k);
  std::stable_sort(cats.begin(), cats.end(), [&](const CollectionCategory* a, const CollectionCategory* b) {
    const int first = Directed(cat1, a->key1, b->key1);
    return first != 0 ? first < 0 : Directed(cat2, a->key2, b->key2) < 0;
  });
  std::vector<CollectionEntry*> order;
  order.reserve(c->count);
  std::vector<CollectionEntry*> chain;
  for (std::size_t i = 0; i < cats.size(); ++i) {
    CollectionCategory* k = cats[i];
    k->next = i + 1 < cats.size() ? cats[i + 1] : nullptr;
    chain.clear();
    for (CollectionEntry* e = k->firstEntry; e != nullptr; e = e->key->nextInCategory) chain.push_back(e);
    SortByTitle(&chain, title);
    for (std::size_t j = 0; j < chain.size(); ++j)
      chain[j]->key->nextInCategory = j + 1 < chain.size() ? chain[j + 1] : nullptr;
    k->firstEntry = chain.front();
    k->lastEntry = chain.back();
    order.insert(order.end(), chain.begin(), chain.end());
  }
  list.firstCategory = cats.empty() ? nullptr : cats.front();
  list.lastCategory = cats.empty() ? nullptr : cats.back();
  // Entries without a category stay, after the categories, in title order.
  chain.clear();
  for (CollectionEntry* e = list.first; e != nullptr; e = e->next)
    if (e->key == nullptr || e->key->category == nullptr) chain.push_back(e);
  SortByTitle(&chain, title);
  order.insert(order.end(), chain.begin(), chain.end());
  Relink(c, order);
}

}  // namespace

SortLevel ParseSortLevel(std::string_view words) {
  std::string lower(words);
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  SortLevel level;
  if (lower.find("no") != std::string::npos) {
    level.off = true;
    return level;
  }
  level.descending = lower.find("desc") != std::string::npos;
  level.caseSensitive = lower.find("case") != std::string::npos || lower.find("sens") != std::string::npos;
  level.numeric = lower.find("num") != std::string::npos;
  return level;
}

int CompareSortLevel(const SortLevel& level, std::string_view a, std::string_view b) {
  std::string folded;
  folded.reserve(a.size() + b.size());
  PreparedKey x = PrepareKey(level, a, &folded);
  PreparedKey y = PrepareKey(level, b, &folded);
  if (!x.plain || !y.plain) {
    Collate(level, a, &x);
    Collate(level, b, &y);
  }
  return ComparePrepared(level, x, y);
}

Status ComputeSortKeys(KeldoCollection* c, const char* titleFormula, const char* category1Formula,
                       const char* category2Formula, const char* options) {
  if (c == nullptr || c->entries.first == nullptr) return lib::kMissing;
  for (CollectionEntry* e = c->entries.first; e != nullptr; e = e->next)
    if (AttachEntryKeyRecord(e) == 0) return lib::kInvalid;
  KeyRun run{c, ReadKeyOptions(options), {}, {}, {}, {}, 0, {}, false, {}, {}};
  run.title.text = TextOf(titleFormula, options, "Title=");
  if (category1Formula == nullptr) {
    run.category1.text = TextOf(nullptr, options, "Category1=");
    run.category2.text = category2Formula == nullptr ? TextOf(nullptr, options, "Category2=") : category2Formula;
  } else {
    run.category1.text = category1Formula;
    run.category2.text = category2Formula != nullptr ? category2Formula : "";
  }
  if (run.category1.text.empty()) run.category2.text.clear();
  if (Status s = PrepareSortKeys(&run.title, kTitleMessages); s != 0) return s;
  if (Status s = PrepareSortKeys(&run.category1, kCategoryMessages); s != 0) return s;
  if (Status s = PrepareSortKeys(&run.category2, kCategory2Messages); s != 0) return s;
  ClearCategories(c);
  run.itemsOnly = run.title.compute == 0 && run.category1.compute == 0 && run.category2.compute == 0;
  // An empty source's value is never read: SourceText answers no text for it.
  const auto name = [](const KeySource& source) { return std::string_view(source.text); };
  run.names[kTitleItem] = name(run.title);
  run.names[kCategory1Item] = name(run.category1);
  run.names[kCategory2Item] = name(run.category2);
  run.names[kFallbackTitle] = "Title";
  run.names[kFallbackSubject] = "Subject";
  for (CollectionEntry* e = c->entries.first; e != nullptr; e = e->next) ComputeEntryKeys(&run, e);
  return 0;
}

int SortCollectionEntries(KeldoCollection* c, const char* titleFormula, const char* category1Formula,
                          const char* category2Formula, const char* options) {
  if (c == nullptr) return 0;
  ComputeSortKeys(c, titleFormula, category1Formula, category2Formula, options);
  if (c->status != 0) return 0;
  char value[kOptionValueMax + 1];
  if (GetOption(options, "Sort=", value) != 0 && !AsciiEqualNoCase(value, "Yes")) return 1;
  // Keys a Charset= wrote in another set compare by their bytes.
  const bool collate = !ReadKeyOptions(options).charset;
  SortLevel title = LevelOption(options, "TitleSort=");
  title.collate = collate;
  if (c->entries.firstCategory != nullptr) {
    SortLevel cat1 = LevelOption(options, "Cat1Sort="), cat2 = LevelOption(options, "Cat2Sort=");
    cat1.collate = cat2.collate = collate;
    SortCategorized(c, title, cat1, cat2);
    return 1;
  }
  std::vector<CollectionEntry*> order;
  order.reserve(c->count);
  for (CollectionEntry* e = c->entries.first; e != nullptr; e = e->next) order.push_back(e);
  SortByTitle(&order, title);
  Relink(c, order);
  return 1;
}

std::string HtmlTextToCharacters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::size_t semi = 0;
    if (text[i] == '&') {
      if (const std::uint32_t code = ReferenceAt(text, i, &semi); code != 0) {
        out += CodePointToPlatform(code);
        i = semi;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace vorta
