#include "foundation/base/pool_index.h"

#include <algorithm>
#include <cstdint>

namespace vorta {

const std::uint32_t kPoolClasses[kPoolClassCount] = {
    32,   128,  256,  512,   1024,  1536,  2048,  2560,  3072,  3584,
    4096, 6144, 8192, 10240, 12288, 14336, 16384, 32768, 49152, kPlatformBlockMax};

int PoolClassIndex(std::uint32_t size) {
  if (size == 32) return 0;
  if (size == 128) return 1;
  if (size == 256) return 2;
  if (size >= 512 && size <= 4096 && size % 512 == 0) return static_cast<int>(size / 512) + 2;
  if (size >= 6144 && size <= 16384 && size % 2048 == 0) return static_cast<int>(size / 2048) + 8;
  if (size == 32768) return 17;
  if (size == 49152) return 18;
  if (size == kPlatformBlockMax) return 19;
  return -1;
}

// ---- AddressMap: linear probing, deletion by backward shift ----

std::size_t AddressMap::Home(const void* p) const {
  const auto v = reinterpret_cast<std::uintptr_t>(p) >> 4;
  return static_cast<std::size_t>(v * 0x9E3779B97F4A7C15ull >> 32) & (slots_.size() - 1);
}

KeldoBlock* AddressMap::Find(const void* p) const {
  if (slots_.empty() || p == nullptr) return nullptr;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = Home(p);; i = (i + 1) & mask) {
    if (slots_[i].key == p) return slots_[i].value;
    if (slots_[i].key == nullptr) return nullptr;
  }
}

// The larger table is had first: a failure leaves the map as it was.
void AddressMap::Grow() {
  std::vector<Slot> old(slots_.empty() ? 64 : slots_.size() * 2);
  old.swap(slots_);
  used_ = 0;
  for (const Slot& s : old)
    if (s.key != nullptr) Insert(s.key, s.value);
}

void AddressMap::Reserve() {
  if (2 * (used_ + 1) > slots_.size()) Grow();
}

void AddressMap::Insert(const void* p, KeldoBlock* b) {
  if (p == nullptr) return;
  Reserve();
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = Home(p);; i = (i + 1) & mask) {
    if (slots_[i].key == p) {
      slots_[i].value = b;
      return;
    }
    if (slots_[i].key == nullptr) {
      slots_[i] = {p, b};
      ++used_;
      return;
    }
  }
}

void AddressMap::Erase(const void* p) {
  if (slots_.empty() || p == nullptr) return;
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = Home(p);
  while (slots_[i].key != p) {
    if (slots_[i].key == nullptr) return;
    i = (i + 1) & mask;
  }
  // Move later entries of the probe run back into the hole.
  for (std::size_t j = (i + 1) & mask; slots_[j].key != nullptr; j = (j + 1) & mask) {
    const std::size_t home = Home(slots_[j].key);
    const bool between = i <= j ? (home > i && home <= j) : (home > i || home <= j);
    if (!between) {
      slots_[i] = slots_[j];
      i = j;
    }
  }
  slots_[i] = Slot{};
  --used_;
}

// ---- FreeBlocks ----

namespace {
constexpr std::uint32_t kNone = 0xFFFFFFFFu;

std::uint32_t HighestBit(std::uint64_t w) { return 63u - static_cast<std::uint32_t>(__builtin_clzll(w)); }
std::uint32_t LowestBit(std::uint64_t w) { return static_cast<std::uint32_t>(__builtin_ctzll(w)); }

std::uint32_t Highest(const std::vector<std::uint64_t>& words, const std::vector<std::uint64_t>& bits) {
  for (std::size_t i = words.size(); i-- > 0;) {
    if (words[i] == 0) continue;
    const std::uint32_t w = static_cast<std::uint32_t>(i) * 64 + HighestBit(words[i]);
    return w * 64 + HighestBit(bits[w]);
  }
  return kNone;
}

std::uint32_t Lowest(const std::vector<std::uint64_t>& words, const std::vector<std::uint64_t>& bits) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i] == 0) continue;
    const std::uint32_t w = static_cast<std::uint32_t>(i) * 64 + LowestBit(words[i]);
    return w * 64 + LowestBit(bits[w]);
  }
  return kNone;
}
}  // namespace

namespace {
// Room for one more element, grown by half at a time.
template <typename T>
void RoomForOne(std::vector<T>& v) {
  if (v.size() == v.capacity()) v.reserve(v.capacity() < 16 ? 16 : v.capacity() + v.capacity() / 2);
}
}  // namespace

bool FreeBlocks::RenumberDue() const { return holes_ > 64 && holes_ > slots_.size() / 2; }

void FreeBlocks::Reserve() {
  if (RenumberDue()) Renumber();
  RoomForOne(slots_);
  RoomForOne(bits_);
  RoomForOne(words_);
}

void FreeBlocks::Created(KeldoBlock* b) {
  if (RenumberDue()) Renumber();
  b->slot = static_cast<std::uint32_t>(slots_.size());
  slots_.push_back(b);
  if (bits_.size() * 64 < slots_.size()) {
    bits_.push_back(0);
    if (words_.size() * 64 < bits_.size()) words_.push_back(0);
  }
}

void FreeBlocks::SetFree(KeldoBlock* b) {
  const std::uint32_t w = b->slot / 64;
  const std::uint64_t bit = std::uint64_t{1} << (b->slot % 64);
  if ((bits_[w] & bit) != 0) return;
  bits_[w] |= bit;
  words_[w / 64] |= std::uint64_t{1} << (w % 64);
  ++count_;
}

void FreeBlocks::SetInUse(KeldoBlock* b) {
  const std::uint32_t w = b->slot / 64;
  const std::uint64_t bit = std::uint64_t{1} << (b->slot % 64);
  if ((bits_[w] & bit) == 0) return;
  bits_[w] &= ~bit;
  if (bits_[w] == 0) words_[w / 64] &= ~(std::uint64_t{1} << (w % 64));
  --count_;
}

void FreeBlocks::Destroyed(KeldoBlock* b) {
  SetInUse(b);
  slots_[b->slot] = nullptr;
  ++holes_;
}

KeldoBlock* FreeBlocks::Newest() const {
  const std::uint32_t s = Highest(words_, bits_);
  return s == kNone ? nullptr : slots_[s];
}

KeldoBlock* FreeBlocks::Oldest() const {
  const std::uint32_t s = Lowest(words_, bits_);
  return s == kNone ? nullptr : slots_[s];
}

// Closes the holes of destroyed blocks, keeping the creation order. The
// list of the live ones is had before anything changes; the index then
// shrinks within the room it has.
void FreeBlocks::Renumber() {
  std::vector<KeldoBlock*> live;
  live.reserve(slots_.size() - holes_);
  for (KeldoBlock* b : slots_)
    if (b != nullptr) live.push_back(b);
  slots_.clear();
  bits_.clear();
  words_.clear();
  count_ = 0;
  holes_ = 0;
  for (KeldoBlock* b : live) {
    Created(b);
    if (!b->InUse()) SetFree(b);
  }
}

}  // namespace vorta
