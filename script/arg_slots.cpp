#include "script/arg_slots.h"

namespace vorta {

namespace {

char* slots[kArgSlotCount + 1] = {};

const LsxValue* Deref(const LsxValue* value) {
  if (value != nullptr && (value->type & lsx_type::kByRef) != 0) return value->v.ref;
  return value;
}

}  // namespace

const char* FillArgSlot(const LSXBase* object, int slot, const LsxValue* value) {
  if (object == nullptr || slot < 1 || slot > kArgSlotCount) return nullptr;
  ReleaseArgString(object, slot);
  value = Deref(value);
  if (value == nullptr || (value->type & lsx_type::kString) == 0) return nullptr;
  LsxContext* context = object->context();
  if (context == nullptr || context->services == nullptr) return nullptr;
  slots[slot] = context->services->textOfString(context, value->v.string, kArgTextLimit, 2);
  return slots[slot];
}

const char* ArgSlotText(int slot) {
  if (slot < 1 || slot > kArgSlotCount) return nullptr;
  return slots[slot];
}

void ReleaseArgString(const LSXBase* object, int slot) {
  if (slot < 1 || slot > kArgSlotCount || slots[slot] == nullptr) return;
  LsxContext* context = object != nullptr ? object->context() : nullptr;
  if (context != nullptr && context->services != nullptr) context->services->release(context, slots[slot]);
  slots[slot] = nullptr;
}

void ReleaseArgStrings(const LSXBase* object, int first, int last) {
  for (int slot = first; slot <= last; ++slot) ReleaseArgString(object, slot);
}

std::int32_t ArgInteger(const LsxValue* value, std::int32_t fallback) {
  value = Deref(value);
  if (value == nullptr) return fallback;
  switch (value->type) {
    case lsx_type::kInteger: return value->v.integer;
    case lsx_type::kLong: return value->v.longValue;
    default: return fallback;
  }
}

}  // namespace vorta
