#include "foundation/base/sortkeys.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/text/ascii_case.h"
#include "platform/text/compare.h"

namespace vorta {

std::uint32_t SortCollationFlags = 0;

namespace {

std::int32_t Sign(long v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Pinned rows first, in chain order; 0 when neither is pinned.
bool ComparePinned(const SortEntry* a, const SortEntry* b, std::int32_t* out) {
  if (a->pinned == 0 && b->pinned == 0) return false;
  if (a->pinned != 0 && b->pinned != 0) {
    *out = a->position < b->position ? -1 : (a->position > b->position ? 1 : 0);
  } else {
    *out = a->pinned != 0 ? -1 : 1;
  }
  return true;
}

std::int32_t ByPosition(const SortEntry* a, const SortEntry* b) {
  return a->position < b->position ? -1 : (a->position > b->position ? 1 : 0);
}

std::string_view Key(const SortEntry* e) {
  return e->key == nullptr ? std::string_view{} : std::string_view{e->key, e->keyLength};
}

// The order of two unpinned entries whose keys compare as `keys`.
std::int32_t KeyOrder(const SortEntry* a, const SortEntry* b, std::int32_t keys, bool reverse) {
  const std::int32_t r = reverse ? -keys : keys;
  return r != 0 ? r : ByPosition(a, b);
}

std::int32_t Text(const SortEntry* a, const SortEntry* b, bool reverse) {
  std::int32_t r;
  if (ComparePinned(a, b, &r)) return r;
  return KeyOrder(a, b, Sign(TextCollate(Key(a), Key(b), SortCollationFlags)), reverse);
}

// An entry as the text sort orders it: where its collation key lies in
// the keys, and the first eight bytes after the prefix that every key
// shares, as a number, which settles most comparisons.
struct CollatedEntry {
  std::uint64_t head;
  std::uint32_t keyAt;
  std::uint32_t keyLength;
  std::uint32_t position;
  std::uint32_t index;
};

std::uint64_t KeyHead(std::string_view key) {
  std::uint64_t head = 0;
  // Most keys are longer than a head: one load, with no test per byte.
  if (key.size() >= 8) {
    for (std::size_t i = 0; i < 8; ++i) head = (head << 8) | static_cast<unsigned char>(key[i]);
    return head;
  }
  for (std::size_t i = 0; i < 8; ++i)
    head = (head << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
  return head;
}

// The memory of the text sort, kept from one sort to the next: a sort of
// many entries would otherwise take fresh pages for it every time.
struct CollationScratch {
  std::string keys;
  std::vector<CollatedEntry> order;
  std::vector<CollatedEntry> spare;
  std::vector<SortEntry> sorted;
};

// The first `n` elements of a scratch vector. It only grows: sorts of
// different sizes one after another would otherwise fill it again each time.
template <class T>
T* Room(std::vector<T>& v, std::size_t n) {
  if (v.size() < n) v.resize(n);
  return v.data();
}

// Kept only up to this size; a larger one goes after its sort.
constexpr std::size_t kKeptScratchBytes = std::size_t{4} << 20;

CollationScratch& Scratch() {
  thread_local CollationScratch scratch;
  return scratch;
}

void TrimScratch(CollationScratch& scratch) {
  const std::size_t kept = scratch.keys.capacity() +
                           (scratch.order.capacity() + scratch.spare.capacity()) * sizeof(CollatedEntry) +
                           scratch.sorted.capacity() * sizeof(SortEntry);
  if (kept <= kKeptScratchBytes) return;
  std::string().swap(scratch.keys);
  std::vector<CollatedEntry>().swap(scratch.order);
  std::vector<CollatedEntry>().swap(scratch.spare);
  std::vector<SortEntry>().swap(scratch.sorted);
}

// Every key into `keys`, entry i's where order[i] says. Plain keys are
// quicker to make; they serve when every text is plain.
void CollationKeys(const SortEntry* entries, std::size_t count, CollationScratch& scratch) {
  std::string& keys = scratch.keys;
  CollatedEntry* order = scratch.order.data();
  std::size_t room = 0;
  for (std::size_t i = 0; i < count; ++i) room += PlainCollationKeyRoom(entries[i].keyLength, SortCollationFlags);
  // Room for every plain key, each written in place; the buffer only grows.
  if (keys.size() < room) keys.resize(room);
  std::size_t used = 0;
  bool plain = true;
  for (std::size_t i = 0; i < count && plain; ++i) {
    const std::size_t n = WritePlainCollationKey(Key(&entries[i]), SortCollationFlags, keys.data() + used);
    plain = n != kNotPlainKey;
    order[i].keyAt = static_cast<std::uint32_t>(used);
    order[i].keyLength = static_cast<std::uint32_t>(plain ? n : 0);
    used += plain ? n : 0;
  }
  if (plain) return;
  keys.clear();
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = keys.size();
    AppendTextCollationKey(Key(&entries[i]), SortCollationFlags, &keys);
    scratch.order[i].keyAt = static_cast<std::uint32_t>(at);
    scratch.order[i].keyLength = static_cast<std::uint32_t>(keys.size() - at);
  }
}

// The length of the prefix that every key shares: comparisons start after it.
std::size_t SharedPrefix(const CollationScratch& scratch, std::size_t count) {
  const char* first = scratch.keys.data() + scratch.order[0].keyAt;
  std::size_t shared = scratch.order[0].keyLength;
  for (std::size_t i = 1; i < count && shared != 0; ++i) {
    const char* key = scratch.keys.data() + scratch.order[i].keyAt;
    const std::size_t n = std::min<std::size_t>(shared, scratch.order[i].keyLength);
    std::size_t same = 0;
    while (same < n && key[same] == first[same]) ++same;
    shared = same;
  }
  return shared;
}

// From this many entries on, heads are sorted by radix: comparisons of
// heads that differ at random mispredict about every other branch.
constexpr std::size_t kRadixSortFrom = 4096;

// Entries into the order of their heads (highest first when `reverse`),
// equal heads keeping their order: a radix sort by byte, lowest first,
// that skips the bytes every head shares.
void SortByHeads(CollatedEntry* entries, std::size_t count, bool reverse, std::vector<CollatedEntry>& spare) {
  const std::uint64_t flip = reverse ? ~std::uint64_t{0} : 0;
  std::array<std::array<std::uint32_t, 256>, 8> counts{};
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t head = entries[i].head ^ flip;
    for (std::size_t b = 0; b < 8; ++b) ++counts[b][(head >> (8 * b)) & 0xFF];
  }
  CollatedEntry* from = entries;
  CollatedEntry* to = Room(spare, count);
  for (std::size_t b = 0; b < 8; ++b) {
    std::array<std::uint32_t, 256>& at = counts[b];
    if (std::find(at.begin(), at.end(), count) != at.end()) continue;
    std::uint32_t next = 0;
    for (std::uint32_t& n : at) next += std::exchange(n, next);
    for (std::size_t i = 0; i < count; ++i) to[at[((from[i].head ^ flip) >> (8 * b)) & 0xFF]++] = from[i];
    std::swap(from, to);
  }
  if (from != entries) std::copy(from, from + count, entries);
}

// A text sort with each key collated once: the order of Text, by the
// entries' collation keys. Pinned entries come first, in chain order.
void SortByCollationKeys(SortEntry* entries, std::size_t count, bool reverse) {
  CollationScratch& scratch = Scratch();
  CollatedEntry* const order = Room(scratch.order, count);
  CollatedEntry* const orderEnd = order + count;
  CollationKeys(entries, count, scratch);
  const std::size_t shared = SharedPrefix(scratch, count);
  const char* keys = scratch.keys.data();
  for (std::size_t i = 0; i < count; ++i) {
    CollatedEntry& e = order[i];
    e.keyAt = static_cast<std::uint32_t>(e.keyAt + shared);
    e.keyLength = static_cast<std::uint32_t>(e.keyLength - shared);
    e.head = KeyHead({keys + e.keyAt, e.keyLength});
    e.position = entries[i].position;
    e.index = static_cast<std::uint32_t>(i);
  }
  CollatedEntry* const unpinned = std::partition(order, orderEnd,
                                       [entries](const CollatedEntry& e) { return entries[e.index].pinned != 0; });
  std::sort(order, unpinned,
            [](const CollatedEntry& a, const CollatedEntry& b) { return a.position < b.position; });
  const auto before = [reverse, keys](const CollatedEntry& a, const CollatedEntry& b) {
    int r = a.head < b.head ? -1 : (a.head > b.head ? 1 : 0);
    if (r == 0) r = std::string_view(keys + a.keyAt, a.keyLength).compare(std::string_view(keys + b.keyAt, b.keyLength));
    if (r != 0) return reverse ? r > 0 : r < 0;
    return a.position < b.position;
  };
  const std::size_t sorted = static_cast<std::size_t>(orderEnd - unpinned);
  if (sorted < kRadixSortFrom) {
    std::sort(unpinned, orderEnd, before);
  } else {
    // By heads, then each run of equal heads by the whole order.
    SortByHeads(unpinned, sorted, reverse, scratch.spare);
    for (CollatedEntry* run = unpinned; run != orderEnd;) {
      CollatedEntry* end = run + 1;
      while (end != orderEnd && end->head == run->head) ++end;
      if (end - run > 1) std::sort(run, end, before);
      run = end;
    }
  }
  // Gathered, then copied back: each load stands alone, where moving the
  // entries along the cycles of the order waits on one load after another.
  SortEntry* const gathered = Room(scratch.sorted, count);
  for (std::size_t i = 0; i < count; ++i) gathered[i] = entries[order[i].index];
  std::copy(gathered, gathered + count, entries);
  TrimScratch(scratch);
}

std::int32_t Numeric(const SortEntry* a, const SortEntry* b, bool reverse) {
  std::int32_t r;
  if (ComparePinned(a, b, &r)) return r;
  const double x = SortKeyNumber(a->key, a->keyLength);
  const double y = SortKeyNumber(b->key, b->keyLength);
  return KeyOrder(a, b, x < y ? -1 : (x > y ? 1 : 0), reverse);
}

}  // namespace

double SortKeyNumber(const char* key, std::uint16_t length) {
  if (key == nullptr) return 0;
  std::size_t i = 0;
  while (i < length && (key[i] == ' ' || key[i] == '\t')) ++i;
  bool negative = false;
  if (i < length && (key[i] == '+' || key[i] == '-')) negative = key[i++] == '-';
  const std::size_t start = i;
  std::size_t digits = 0;
  while (i < length && IsAsciiDigit(key[i])) ++i, ++digits;
  if (i < length && key[i] == '.') {
    ++i;
    while (i < length && IsAsciiDigit(key[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < length && (key[i] == 'e' || key[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < length && (key[j] == '+' || key[j] == '-')) ++j;
    if (j < length && IsAsciiDigit(key[j])) {
      while (j < length && IsAsciiDigit(key[j])) ++j;
      i = j;
    }
  }
  double v = 0;
  std::from_chars(key + start, key + i, v, std::chars_format::general);
  return negative ? -v : v;
}

std::int32_t CompareSortKeysText(const SortEntry* a, const SortEntry* b) { return Text(a, b, false); }
std::int32_t CompareSortKeysTextReverse(const SortEntry* a, const SortEntry* b) {
  return Text(a, b, true);
}
std::int32_t CompareSortKeysNumeric(const SortEntry* a, const SortEntry* b) {
  return Numeric(a, b, false);
}
std::int32_t CompareSortKeysNumericReverse(const SortEntry* a, const SortEntry* b) {
  return Numeric(a, b, true);
}

void SortEntriesInOrder(SortEntry* entries, std::size_t count, SortOrderFn compare) {
  if (entries == nullptr || count < 2) return;
  if (compare == &CompareSortKeysText || compare == &CompareSortKeysTextReverse)
    return SortByCollationKeys(entries, count, compare == &CompareSortKeysTextReverse);
  std::sort(entries, entries + count, [compare](const SortEntry& a, const SortEntry& b) { return compare(&a, &b) < 0; });
}

}  // namespace vorta
