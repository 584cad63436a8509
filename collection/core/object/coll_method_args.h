// The string parameters of the collection's script methods.
#pragma once

#include "collection/core/object/coll.h"
#include "platform/runtime/rsx.h"
#include "script/session/arg_slots.h"

namespace vorta {

// The text of parameter `place` (1 based; element 0 is the result) in
// argument slot `place`, or null when it is absent or no string.
inline const char* MethodArgText(KeldoCollection* c, RsxMethodCall* call, int place) {
  if (call->count <= place) return nullptr;
  return FillArgSlot(c, place, &call->args[place]);
}

}  // namespace vorta
