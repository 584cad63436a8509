#include "foundation/base/sortkeys.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/base/ascii_case.h"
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

// An entry as the text sort orders it: its collation key, and the first
// eight bytes of that key as a number, which settles most comparisons.
struct CollatedEntry {
  std::uint64_t head;
  std::string_view key;
  std::uint32_t position;
  std::uint32_t pinned;
  std::uint32_t index;
};

std::uint64_t KeyHead(std::string_view key) {
  std::uint64_t head = 0;
  for (std::size_t i = 0; i < 8; ++i)
    head = (head << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
  return head;
}

// Every key into `keys`, entry i's from starts[i] to starts[i + 1]. Plain
// keys are quicker to make; they serve when every text is plain.
void CollationKeys(const SortEntry* entries, std::size_t count, std::string* keys, std::vector<std::size_t>* starts) {
  for (std::size_t i = 0; i < count; ++i) {
    (*starts)[i] = keys->size();
    if (!AppendPlainCollationKey(Key(&entries[i]), SortCollationFlags, keys)) {
      keys->clear();
      for (std::size_t j = 0; j < count; ++j) {
        (*starts)[j] = keys->size();
        AppendTextCollationKey(Key(&entries[j]), SortCollationFlags, keys);
      }
      break;
    }
  }
  (*starts)[count] = keys->size();
}

// A text sort with each key collated once: the order of Text, by the
// entries' collation keys.
void SortByCollationKeys(SortEntry* entries, std::size_t count, bool reverse) {
  std::string keys;
  std::vector<std::size_t> starts(count + 1);
  CollationKeys(entries, count, &keys, &starts);
  std::vector<CollatedEntry> order(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view key = std::string_view(keys).substr(starts[i], starts[i + 1] - starts[i]);
    order[i] = {KeyHead(key), key, entries[i].position, entries[i].pinned, static_cast<std::uint32_t>(i)};
  }
  std::sort(order.begin(), order.end(), [reverse](const CollatedEntry& a, const CollatedEntry& b) {
    if (a.pinned != 0 || b.pinned != 0) return a.pinned != 0 && b.pinned != 0 ? a.position < b.position : a.pinned != 0;
    int r = a.head < b.head ? -1 : (a.head > b.head ? 1 : 0);
    if (r == 0) r = a.key.compare(b.key);
    if (r != 0) return reverse ? r > 0 : r < 0;
    return a.position < b.position;
  });
  std::vector<SortEntry> sorted(count);
  for (std::size_t i = 0; i < count; ++i) sorted[i] = entries[order[i].index];
  std::copy(sorted.begin(), sorted.end(), entries);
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
