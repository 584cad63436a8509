#include "platform/graphic/gd_library.h"

#include <dlfcn.h>

#include <cstdarg>

namespace vorta {
namespace {

void Quiet(int, const char*, va_list) {}

GdLibrary OpenGd() {
  GdLibrary gd;
  void* handle = dlopen(VORTA_GD_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return gd;
  bool whole = true;
#define VORTA_GD_ENTRY(name)                                               \
  gd.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name)); \
  whole = whole && gd.name != nullptr;
  VORTA_GD_ENTRIES(VORTA_GD_ENTRY)
#undef VORTA_GD_ENTRY
  // A library without every entry is not used; its handle stays open, as a
  // loaded one does.
  if (!whole) return GdLibrary{};
  gd.gdSetErrorMethod(&Quiet);
  return gd;
}

const GdLibrary& GdEntries() {
  static const GdLibrary gd = OpenGd();
  return gd;
}

}  // namespace

const GdLibrary* LoadGd() {
  const GdLibrary& gd = GdEntries();
  return gd.gdImageCreate != nullptr ? &gd : nullptr;
}

const GdLibrary& Gd() { return GdEntries(); }

}  // namespace vorta
