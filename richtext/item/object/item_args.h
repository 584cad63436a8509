// Argument helpers shared by the item's script method files.
#pragma once

#include "platform/runtime/rsx.h"

namespace vorta {

// The argument at `index`; null past the arguments the call holds.
inline const RsxValue* ItemMethodArg(const RsxMethodCall* call, int index) {
  return call->args != nullptr && index < call->count ? &call->args[index] : nullptr;
}

// A missing text counts as empty.
inline bool NoItemText(const char* text) { return text == nullptr || *text == '\0'; }

}  // namespace vorta
