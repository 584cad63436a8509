#include "tests/script/failing_new.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <cstdlib>
#include <new>

namespace vorta::testing {
namespace {

// Plain words: the allocator may not allocate to keep them.
const void* gModuleBase = nullptr;
const void* gProgramBase = nullptr;
const void* gRuntimeBase = nullptr;  // libstdc++, which allocates for its callers
bool gArmed = false;
long gIndex = 0;
long gFrom = 0;
long gFailed = 0;

const void* BaseOf(const void* address) {
  Dl_info info;
  return dladdr(address, &info) != 0 ? info.dli_fbase : nullptr;
}

// The module's allocation: past this program's allocator frames and the
// C++ runtime's, the first frame is the module's.
bool ModuleAllocation() {
  void* frames[32];
  const int count = backtrace(frames, 32);
  int i = 0;
  while (i < count && BaseOf(frames[i]) != gProgramBase) ++i;  // a sanitizer's unwinder
  while (i < count && BaseOf(frames[i]) == gProgramBase) ++i;
  while (i < count && BaseOf(frames[i]) == gRuntimeBase) ++i;
  return i < count && BaseOf(frames[i]) == gModuleBase;
}

bool FailsHere() {
  if (!gArmed || ++gIndex < gFrom || !ModuleAllocation()) return false;
  gArmed = false;
  gFailed = gIndex;
  return true;
}

void* Allocate(std::size_t size) {
  if (FailsHere()) throw std::bad_alloc();
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

// aligned_alloc takes whole multiples of the alignment.
void* AlignedBlock(std::size_t size, std::align_val_t alignment) {
  const auto align = static_cast<std::size_t>(alignment);
  const std::size_t whole = ((size == 0 ? 1 : size) + align - 1) / align * align;
  return std::aligned_alloc(align, whole);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  if (FailsHere()) throw std::bad_alloc();
  void* p = AlignedBlock(size, alignment);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

void WatchModule(const void* addressInModule) {
  gModuleBase = BaseOf(addressInModule);
  gProgramBase = BaseOf(reinterpret_cast<const void*>(&WatchModule));
  void* runtime = dlopen("libstdc++.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (runtime != nullptr) {
    gRuntimeBase = BaseOf(dlsym(runtime, "_ZSt9terminatev"));
    dlclose(runtime);
  }
  void* frames[4];
  backtrace(frames, 4);  // its first call loads the unwinder
}

void ArmFailingNew(long from) {
  gIndex = 0;
  gFrom = from;
  gFailed = 0;
  gArmed = true;
}

long DisarmFailingNew() {
  gArmed = false;
  return gFailed;
}

}  // namespace vorta::testing

using vorta::testing::Allocate;
using vorta::testing::AllocateAligned;

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size == 0 ? 1 : size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size == 0 ? 1 : size); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return vorta::testing::AlignedBlock(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t& nothrow) noexcept {
  return operator new(size, alignment, nothrow);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
