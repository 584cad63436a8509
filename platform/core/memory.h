// Platform memory handles.
//
// Every buffer the platform hands out (item values, compiled formulas,
// results, text lists, read buffers, ...) is a memory handle: a small
// positive number from one process-wide table. A handle is locked to get its
// address, unlocked, and freed with the one free call. Two families exist;
// the installation settings choose which one the library uses. The classic
// family is limited to 65,535 bytes per block.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/status.h"

namespace vorta {

using MemHandle = std::uint32_t;  // 0 = none

enum class MemFamily : std::uint8_t { Classic = 1, Current = 2 };

constexpr std::uint16_t kMemTypeDefault = 0x8000;
constexpr std::uint32_t kClassicMemLimit = 65535;

// Allocate `size` bytes (zero-filled). Size 0 is allowed (an empty block).
Status MemAlloc(MemFamily family, std::uint16_t type, std::uint32_t size, MemHandle* out);
inline Status MemAlloc(std::uint16_t type, std::uint32_t size, MemHandle* out) {
  return MemAlloc(MemFamily::Current, type, size, out);
}
// The same, not cleared: for a block its holder overwrites before reading.
Status MemAllocUncleared(MemFamily family, std::uint16_t type, std::uint32_t size, MemHandle* out);
// Resize; the contents up to the smaller size are kept. Fails while locked.
Status MemRealloc(MemHandle h, std::uint32_t size);
// Lock: the address stays valid until the matching unlock. Locks nest.
void* MemLock(MemHandle h);
Status MemUnlock(MemHandle h);
// Free; a handle that is still locked is freed too (its lock count dropped).
Status MemFree(MemHandle h);
std::uint32_t MemSize(MemHandle h);
bool MemValid(MemHandle h);

// Allocate a handle holding a copy of `data`.
Status MemFromBytes(const void* data, std::uint32_t size, MemHandle* out);

// Owns a handle; frees it on destruction.
class MemOwner {
 public:
  MemOwner() = default;
  explicit MemOwner(MemHandle h) : h_(h) {}
  MemOwner(const MemOwner&) = delete;
  MemOwner& operator=(const MemOwner&) = delete;
  MemOwner(MemOwner&& o) noexcept : h_(o.release()) {}
  MemOwner& operator=(MemOwner&& o) noexcept {
    if (this != &o) reset(o.release());
    return *this;
  }
  ~MemOwner() { reset(); }
  MemHandle get() const { return h_; }
  MemHandle* out() {
    reset();
    return &h_;
  }
  MemHandle release() {
    MemHandle h = h_;
    h_ = 0;
    return h;
  }
  void reset(MemHandle h = 0) {
    if (h_ != 0) MemFree(h_);
    h_ = h;
  }

 private:
  MemHandle h_ = 0;
};

// Locks a handle for a scope.
class MemLockGuard {
 public:
  explicit MemLockGuard(MemHandle h) : h_(h), p_(MemLock(h)) {}
  MemLockGuard(const MemLockGuard&) = delete;
  MemLockGuard& operator=(const MemLockGuard&) = delete;
  ~MemLockGuard() {
    if (p_ != nullptr) MemUnlock(h_);
  }
  void* get() const { return p_; }
  template <typename T>
  T* as() const {
    return static_cast<T*>(p_);
  }

 private:
  MemHandle h_;
  void* p_;
};

}  // namespace vorta
