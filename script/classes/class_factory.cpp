#include "script/classes/class_factory.h"

#include "script/classes/class_ids.h"

namespace vorta {
namespace {

const ScriptClassFactory* gFactories[RSXGetLastClassId() + 1] = {};

}  // namespace

void InstallClassFactories(std::span<const ScriptClassFactory> factories) {
  for (const ScriptClassFactory& f : factories) {
    if (f.classNumber > class_number::kSession && f.classNumber <= RSXGetLastClassId() && f.construct != nullptr) {
      gFactories[f.classNumber] = &f;
    }
  }
}

const ScriptClassFactory* FindClassFactory(std::uint16_t classNumber) {
  return classNumber <= RSXGetLastClassId() ? gFactories[classNumber] : nullptr;
}

}  // namespace vorta
