// The twelve script argument slots: texts that the runtime made from script
// strings, held while a method body or property setter uses them.
//
// Slots are process-wide and shared by all script classes; a body uses
// slot n for its n-th text and releases every slot it filled before it
// returns. Between calls every slot is empty. An event's handler gets slots
// of its own (ArgSlotsAside), so that its calls leave the raising call's.
#pragma once

#include <cstdint>
#include <string>

#include "platform/runtime/rsx.h"
#include "script/session/rsx_base.h"

namespace vorta {

constexpr int kArgSlotCount = 12;
constexpr std::uint32_t kArgTextLimit = kRsxToNul;  // the whole string: argument texts are never cut

// The method call being served, from the runtime's message to the return:
// while it lasts, FillArgSlot hands on the texts of the member's content
// parameters (ClassMemberTable::contentParams) in the platform set, the
// one conversion they get. Scopes nest (a handler run by an event may call
// methods) and restore the outer call when they end.
class ArgCallScope {
 public:
  ArgCallScope(std::uint32_t classNumber, const RsxMethodCall* call);
  ~ArgCallScope();
  ArgCallScope(const ArgCallScope&) = delete;
  ArgCallScope& operator=(const ArgCallScope&) = delete;

 private:
  const RsxMethodCall* call_;
  std::uint32_t content_;  // bit n: argument element n is content
  ArgCallScope* outer_;
  friend bool ArgIsContent(const RsxValue* value);
};

// A method call is being served (a scope is open).
bool ArgCallServed();

// The twelve slots of one frame: a slot holds the runtime's text, or (for
// content) a converted copy of its own.
struct ArgSlotFrame {
  char* slots[kArgSlotCount + 1] = {};
  std::string converted[kArgSlotCount + 1];
  bool ownsText[kArgSlotCount + 1] = {};
};

// While an event runs the script's handler, whose calls fill and release
// slots of their own, the slots are a new frame; the raising call's texts
// stay in its frame, untouched, and come back when the event ends.
class ArgSlotsAside {
 public:
  explicit ArgSlotsAside(const RSXBase* object);
  ~ArgSlotsAside();
  ArgSlotsAside(const ArgSlotsAside&) = delete;
  ArgSlotsAside& operator=(const ArgSlotsAside&) = delete;

 private:
  const RSXBase* object_;
  ArgSlotFrame frame_;
  ArgSlotFrame* outer_;
};

// `value` (an element of the call being served, or the variable one of its
// by-reference elements points at) is a content parameter.
bool ArgIsContent(const RsxValue* value);

// Fills slot `slot` (1 to 12) with the text of `value` (a string, or a
// reference to one) through the object's context: a content parameter's
// text in the platform set, any other in the host set. Null (slot left
// empty) for a value that is not a string, a slot out of range or no text.
// The text is the slot's own: the caller may change it in place.
char* FillArgSlot(const RSXBase* object, int slot, const RsxValue* value);
// Gives the slot's text back to the runtime and empties the slot; nothing
// for an empty slot or a number outside 1 to 12.
void ReleaseArgString(const RSXBase* object, int slot);
void ReleaseArgStrings(const RSXBase* object, int first, int last);

// The 16-bit value of an integer-like argument (Integer, Long, Boolean, or a
// reference to one); `fallback` when it is absent or of another kind.
std::int32_t ArgInteger(const RsxValue* value, std::int32_t fallback);

}  // namespace vorta
