// How the instance factory makes objects of classes 2 to 5.
//
// The script layer sits below the class subsystems, so it cannot name their
// classes. Each class is described by a factory entry (its object size and a
// constructor that builds it in place); the module entry of libvorta.so,
// which links every subsystem, installs the entries before the runtime
// sends its first message. A class without an entry cannot be created.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <span>

#include "platform/runtime/rsx.h"

namespace vorta {

class RSXBase;
struct KeldoSession;

// Builds the object in `memory` for `session`; the creation message's
// parameter (the New arguments, or null) is handed on unchanged. The
// object reports a failure through its construction status.
using ScriptObjectConstructor = RSXBase* (*)(void* memory, KeldoSession* session, RsxMethodCall* parameter);

struct ScriptClassFactory {
  std::uint16_t classNumber;
  std::size_t size;
  ScriptObjectConstructor construct;
};

// Installs the entries (classes 2 to 5; others are ignored). The table must
// outlive the library's use.
void InstallClassFactories(std::span<const ScriptClassFactory> factories);
// The entry of a class, or null.
const ScriptClassFactory* FindClassFactory(std::uint16_t classNumber);

// The entry of a class T constructed as T(session, parameter).
template <typename T>
RSXBase* ConstructScriptObject(void* memory, KeldoSession* session, RsxMethodCall* parameter) {
  return new (memory) T(session, parameter);
}
template <typename T>
constexpr ScriptClassFactory ClassFactoryOf(std::uint16_t classNumber) {
  // Object memory follows an 8-byte header.
  static_assert(alignof(T) <= 8);
  return ScriptClassFactory{classNumber, sizeof(T), &ConstructScriptObject<T>};
}

}  // namespace vorta
