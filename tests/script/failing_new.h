// This program's global operator new, which fails on request inside the
// loaded module only.
//
// Armed with `from`, it counts every allocation and throws std::bad_alloc at
// the first one, counting from `from`, that the module asks for. An
// allocation is the module's when the first frame of the stack outside this
// allocator and the C++ runtime lies in libvorta.so: what the program, the
// runtime stand-in or the platform allocate never fails, since a throw
// there would tell nothing about the module. The program links with its
// symbols exported, so that the dlopen'ed module binds to this operator new.
// The nothrow forms never fail.
#pragma once

namespace vorta::testing {

// Where the module is loaded: any address inside it (one of its entries).
void WatchModule(const void* addressInModule);
// Arms the allocator: the first module allocation at index `from` or later
// (1 is the next allocation) throws.
void ArmFailingNew(long from);
// Disarms it; the index of the allocation that failed, 0 when none did.
long DisarmFailingNew();

}  // namespace vorta::testing
