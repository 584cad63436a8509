// The session's tracked memory: a pool of reusable blocks per session.
//
// Every request names the session, the caller's source line and module, so
// each block in use is labelled with its holder. Given-back blocks stay in
// the pool for the next request of a fitting size; the session's end frees
// all of them. Blocks up to 65,406 bytes take their memory from platform
// memory handles, larger ones from the heap.
//
// Plain memory: KeldoAllocate / KeldoStrDup, given back with KeldoFree.
// Block records: KeldoAllocateSmallBlock / KeldoAllocateBlock, given back with
// KeldoReleaseBlock. Failures are null results and log lines, never a block
// smaller than asked for.
#pragma once

#include <cstdint>

#include "foundation/base/status.h"
#include "platform/core/memory.h"

namespace vorta {

struct KeldoSession;
struct OptionIndex;
struct KeldoPoolIndex;

// The largest block served from a platform memory handle.
constexpr std::uint32_t kPlatformBlockMax = 65406;
// Requests at or above this size are refused.
constexpr std::uint32_t kBlockRequestLimit = 0xFFFFFFBFu;

enum class BlockKind : std::uint16_t {
  None = 0,
  PlatformOld = 1,      // the platform's classic handle family
  PlatformCurrent = 2,  // the platform's current handle family
  Heap = 3,
  SharedByte = 4,       // the shared one-byte zero area
};

struct KeldoBlock {
  std::uint32_t size = 0;      // capacity; the size class, always even
  std::uint32_t useCount = 0;  // hand-outs since creation
  std::uint16_t line = 0;      // holder's source line; 0 while free
  BlockKind kind = BlockKind::None;
  char owner[10] = {};         // holder's module tag; empty while free
  std::uint32_t platformSized = 0;
  KeldoSession* session = nullptr;
  MemHandle handle = 0;
  void* data = nullptr;        // null while a platform block is unlocked
  KeldoBlock* next = nullptr;  // pool list, descending size

  // Pool bookkeeping.
  KeldoBlock* prev = nullptr;
  std::uint64_t serial = 0;     // creation order
  std::uint32_t slot = 0;       // its place among the blocks of its size class
  std::int8_t sizeClass = -1;   // index of its size class; -1 for heap and shared blocks

  bool InUse() const { return owner[0] != '\0'; }
};

// Per-session pool state, kept in SessionState.
struct KeldoPool {
  KeldoBlock* list = nullptr;    // every block but the shared one, largest first
  KeldoBlock* shared = nullptr;  // the kind-4 block, made on the first 1-byte request
  std::uint32_t oldMemoryModel = 0;
  std::uint32_t keepLocked = 1;
  KeldoPoolIndex* index = nullptr;  // size-class and address index of the list
};

// Size class that KeldoAllocateSmallBlock uses for a request (0 for 0 bytes,
// 1 for the shared block, 65,406 for anything above 49,152).
std::uint32_t SmallBlockClass(std::uint32_t size);
// Size that KeldoAllocateBlock uses for a request above 65,406 bytes; 0 when
// the request is refused.
std::uint32_t LargeBlockSize(std::uint32_t size);
// Owner tag of a source module name (at most 9 characters and a NUL).
void OwnerTag(const char* source, char out[10]);

// `zero`: 1 clears the block; 0 leaves a reused block as it was (fresh
// platform memory comes cleared); kFilledWhole clears not even fresh memory,
// for a buffer its caller overwrites before reading.
constexpr std::uint32_t kFilledWhole = 2;
void* KeldoAllocate(KeldoSession* session, std::uint32_t line, const char* source,
                    std::uint32_t size, std::uint32_t zero);
KeldoBlock* KeldoAllocateBlock(KeldoSession* session, std::uint32_t line, const char* source,
                               std::uint32_t size, std::uint32_t zero);
// Serves at most 65,406 bytes; a larger request fails (null, logged).
KeldoBlock* KeldoAllocateSmallBlock(KeldoSession* session, std::uint32_t line,
                                    const char* source, std::uint32_t size, std::uint32_t zero);
void KeldoReleaseBlock(KeldoSession* session, KeldoBlock* block);
void KeldoFree(KeldoSession* session, std::uint32_t line, const char* source, void* pointer);
// Copy of at most `length` bytes (0 = up to the NUL), NUL-terminated.
char* KeldoStrDup(KeldoSession* session, std::uint32_t line, const char* source,
                  const char* text, std::uint32_t length);
// Pooled copy of an option's value; null when absent or empty.
char* KeldoDupOption(KeldoSession* session, std::uint32_t line, const char* source,
                     const char* options, const char* name);
char* KeldoDupIndexedOption(KeldoSession* session, std::uint32_t line, const char* source,
                            const OptionIndex& index, const char* name);
void KeldoFreeUpExcess(KeldoSession* session, std::uint32_t all, std::uint32_t sizeLimit);
void KeldoDeallocateAll(KeldoSession* session, std::uint32_t onlyIfInUse);
// Stores, through each pointer that is not null, the number of blocks on the
// pool list, their total size, the number of blocks in use and their total
// size.
void KeldoPoolStatistics(KeldoSession* session, std::uint32_t* blocks, std::uint32_t* bytes,
                         std::uint32_t* blocksInUse, std::uint32_t* bytesInUse);
// Logs one line for each block in use: its number on the list, size, line
// and owner.
void KeldoListBlocksInUse(KeldoSession* session);

// Session set-up of the pool: reads the two memory settings and warms the
// pool with one free block of the largest class.
void KeldoPoolSetUp(KeldoSession* session);

// Owns plain pooled memory; gives it back on destruction.
class KeldoMemory {
 public:
  KeldoMemory() = default;
  KeldoMemory(KeldoSession* session, void* p) : session_(session), p_(p) {}
  KeldoMemory(const KeldoMemory&) = delete;
  KeldoMemory& operator=(const KeldoMemory&) = delete;
  ~KeldoMemory() { reset(); }
  void* get() const { return p_; }
  template <typename T>
  T* as() const {
    return static_cast<T*>(p_);
  }
  void reset() {
    if (p_ != nullptr) KeldoFree(session_, __LINE__, __FILE_NAME__, p_);
    p_ = nullptr;
  }

 private:
  KeldoSession* session_ = nullptr;
  void* p_ = nullptr;
};

}  // namespace vorta
