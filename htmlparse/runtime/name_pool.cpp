/*
 * Keeps one copy of each distinct name, found through a hash table whose slots point at bytes held
 * in a list of chunks. PoolName makes room in the table, looks the name up and copies it into a
 * chunk only when it is new. Chunks are not moved or freed before FreeNamePool, so a returned
 * pointer stays good while the table grows, and equal names share one pointer.
 */
#include "htmlparse/runtime/name_pool.h"

#include <cstring>
#include <new>

#include "htmlparse/runtime/cleaner_runtime.h"

namespace vorta {

// Names are cut from chunks; a long name gets a chunk of its own.
struct NameChunk {
  NameChunk* next = nullptr;
  std::uint32_t used = 0;
  std::uint32_t capacity = 0;
  // The names' bytes follow the header in the same allocation.
  char* bytes() { return reinterpret_cast<char*>(this + 1); }
};

namespace {

constexpr std::uint32_t kChunkBytes = 4096 - sizeof(NameChunk);
constexpr std::uint32_t kFirstSlots = 64;

std::uint32_t Hash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h;
}

// Room for `bytes` in the newest chunk, or in a new one.
char* ChunkRoom(NamePool* pool, std::uint32_t bytes) {
  NameChunk* chunk = pool->chunks;
  if (chunk == nullptr || chunk->capacity - chunk->used < bytes) {
    const std::uint32_t capacity = bytes > kChunkBytes ? bytes : kChunkBytes;
    void* memory = CleanerAlloc(sizeof(NameChunk) + capacity);
    if (memory == nullptr) return nullptr;
    chunk = new (memory) NameChunk();
    chunk->capacity = capacity;
    // A chunk of its own goes behind, so that the newest keeps its room.
    if (bytes > kChunkBytes && pool->chunks != nullptr) {
      // With newest A before B, the list becomes A, long chunk, B. The long chunk is filled by its
      // one name, while A can still serve short ones.
      chunk->next = pool->chunks->next;
      pool->chunks->next = chunk;
    } else {
      chunk->next = pool->chunks;
      pool->chunks = chunk;
    }
  }
  char* at = chunk->bytes() + chunk->used;
  chunk->used += bytes;
  return at;
}

// Finds the name's slot or the free slot where it belongs. The mask needs a power of two as
// capacity, and the loop needs a free slot to end on a new name; Grow provides both.
NamePool::Slot* SlotFor(NamePool::Slot* slots, std::uint32_t capacity, std::uint32_t hash, std::string_view name) {
  for (std::uint32_t i = hash & (capacity - 1);; i = (i + 1) & (capacity - 1)) {
    NamePool::Slot& slot = slots[i];
    if (slot.text == nullptr) return &slot;
    if (slot.hash == hash && slot.length == name.size() && std::memcmp(slot.text, name.data(), name.size()) == 0)
      return &slot;
  }
}

// Doubles the slots once half are taken.
bool Grow(NamePool* pool) {
  // With 64 slots, 32 names fit; making room for a 33rd doubles them to 128.
  if (pool->count + 1 <= pool->capacity / 2) return true;
  const std::uint32_t capacity = pool->capacity == 0 ? kFirstSlots : pool->capacity * 2;
  // A doubling that overflows 32 bits wraps to a smaller number and is refused.
  if (capacity < pool->capacity) return false;
  auto* slots = static_cast<NamePool::Slot*>(CleanerAlloc(capacity * sizeof(NamePool::Slot)));
  if (slots == nullptr) return false;
  for (std::uint32_t i = 0; i < capacity; ++i) new (slots + i) NamePool::Slot();
  for (std::uint32_t i = 0; i < pool->capacity; ++i) {
    const NamePool::Slot& old = pool->slots[i];
    // Only the slot moves; its text pointer still leads to the same chunk bytes. The stored hash
    // saves hashing the name again.
    if (old.text != nullptr) *SlotFor(slots, capacity, old.hash, std::string_view(old.text, old.length)) = old;
  }
  CleanerFree(pool->slots);
  pool->slots = slots;
  pool->capacity = capacity;
  return true;
}

}  // namespace

const char* PoolName(NamePool* pool, std::string_view name) {
  if (const std::size_t zero = name.find('\0'); zero != std::string_view::npos) name = name.substr(0, zero);
  // Grow must come before SlotFor, since it replaces the array the slot pointer leads into. The
  // size limit keeps length + 1 within 32 bits.
  if (name.size() >= 0xFFFFFFFFu || !Grow(pool)) return nullptr;
  const std::uint32_t hash = Hash(name);
  NamePool::Slot* slot = SlotFor(pool->slots, pool->capacity, hash, name);
  if (slot->text != nullptr) return slot->text;
  const auto length = static_cast<std::uint32_t>(name.size());
  char* copy = ChunkRoom(pool, length + 1);
  // The slot is written only once the bytes exist, so a failure here leaves it free and the count
  // unchanged.
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, name.data(), length);
  copy[length] = '\0';
  *slot = NamePool::Slot{copy, hash, length};
  ++pool->count;
  return copy;
}

// Every pointer PoolName gave out for this pool is invalid afterwards.
void FreeNamePool(NamePool* pool) {
  for (NameChunk* chunk = pool->chunks; chunk != nullptr;) {
    NameChunk* next = chunk->next;
    CleanerFree(chunk);
    chunk = next;
  }
  CleanerFree(pool->slots);
  *pool = NamePool{};
}

}  // namespace vorta
