// The flat UNID table of a collection's entries.
#include "collection/core/base/unid_index.h"

#include <algorithm>
#include <bit>

namespace vorta {

std::size_t UnidIndex::Hash(const Unid& u) {
  // splitmix64 finishing of the four words, so that ids differing in any
  // word spread over the table.
  const std::uint64_t high = (std::uint64_t{u.w[2]} << 32) | u.w[3];
  std::uint64_t x = ((std::uint64_t{u.w[0]} << 32) | u.w[1]) ^ (high * 0x9E3779B97F4A7C15ull);
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return static_cast<std::size_t>(x ^ (x >> 31));
}

void UnidIndex::Rehash(std::size_t capacity) {
  std::vector<Slot> old;
  old.swap(slots_);
  slots_.assign(capacity, Slot{});
  used_ = 0;
  for (const Slot& s : old)
    if (s.entry != nullptr) InsertIfAbsent(s.unid, s.entry);
}

void UnidIndex::Reserve(std::size_t count) {
  const std::size_t wanted = std::bit_ceil(count * 2 + 16);
  if (wanted > slots_.size()) Rehash(wanted);
}

CollectionEntry* UnidIndex::Find(const Unid& unid) const {
  if (slots_.empty()) return nullptr;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = Hash(unid) & mask;; i = (i + 1) & mask) {
    const Slot& s = slots_[i];
    if (s.entry == nullptr) return nullptr;
    if (s.unid == unid) return s.entry;
  }
}

void UnidIndex::InsertIfAbsent(const Unid& unid, CollectionEntry* entry) {
  if ((used_ + 1) * 2 > slots_.size()) Rehash(slots_.empty() ? 64 : slots_.size() * 2);
  Place(Hash(unid) & (slots_.size() - 1), unid, entry);
}

void UnidIndex::InsertRun(const std::vector<Item>& run) {
  if (run.empty()) return;
  Reserve(used_ + run.size());
  const std::size_t mask = slots_.size() - 1;
  // A stable counting sort of the run by the leading bits of its home
  // slots: each bucket then lands in one short stretch of the table.
  const int tableBits = std::countr_zero(slots_.size());
  const int shift = tableBits - std::min(tableBits, 12);
  std::vector<std::size_t> next((mask >> shift) + 2, 0);
  std::vector<std::size_t> homes(run.size());
  for (std::size_t i = 0; i < run.size(); ++i) {
    homes[i] = Hash(run[i].unid) & mask;
    ++next[(homes[i] >> shift) + 1];
  }
  for (std::size_t b = 1; b < next.size(); ++b) next[b] += next[b - 1];
  struct Placed {
    std::size_t home;
    Item item;
  };
  std::vector<Placed> sorted(run.size());
  for (std::size_t i = 0; i < run.size(); ++i) sorted[next[homes[i] >> shift]++] = {homes[i], run[i]};
  for (const Placed& p : sorted) Place(p.home, p.item.unid, p.item.entry);
}

void UnidIndex::Place(std::size_t home, const Unid& unid, CollectionEntry* entry) {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = home;; i = (i + 1) & mask) {
    Slot& s = slots_[i];
    if (s.entry == nullptr) {
      s.unid = unid;
      s.entry = entry;
      ++used_;
      return;
    }
    if (s.unid == unid) return;
  }
}

void UnidIndex::Clear() {
  for (Slot& s : slots_) s = Slot{};
  used_ = 0;
}

}  // namespace vorta
