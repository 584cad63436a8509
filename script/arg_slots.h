// The twelve script argument slots: texts that the runtime made from script
// strings, held while a method body or property setter uses them.
//
// Slots are process-wide and shared by all script classes; a body uses
// slot n for its n-th text and releases every slot it filled before it
// returns. Between calls every slot is empty.
#pragma once

#include <cstdint>

#include "platform/runtime/lsx.h"
#include "script/lsx_base.h"

namespace vorta {

constexpr int kArgSlotCount = 12;
constexpr std::uint32_t kArgTextLimit = kLsxToNul;  // the whole string: argument texts are never cut

// Fills slot `slot` (1 to 12) with the text of `value` (a string, or a
// reference to one) through the object's context; null (slot left empty)
// for a value that is not a string, a slot out of range or no text.
const char* FillArgSlot(const LSXBase* object, int slot, const LsxValue* value);
// The text held in a slot, or null.
const char* ArgSlotText(int slot);
// Gives the slot's text back to the runtime and empties the slot; nothing
// for an empty slot or a number outside 1 to 12.
void ReleaseArgString(const LSXBase* object, int slot);
void ReleaseArgStrings(const LSXBase* object, int first, int last);

// The 16-bit value of an integer-like argument (Integer, Long, Boolean, or a
// reference to one); `fallback` when it is absent or of another kind.
std::int32_t ArgInteger(const LsxValue* value, std::int32_t fallback);

}  // namespace vorta
