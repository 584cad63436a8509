#include "script/session/arg_slots.h"

#include <string>

#include "platform/text/xlate.h"
#include "script/classes/member_tables.h"

namespace vorta {

namespace {

ArgSlotFrame outermost;
// The frame the slots are in: the outermost, or that of the event being
// raised innermost.
ArgSlotFrame* current = &outermost;
ArgCallScope* innermost = nullptr;

std::uint32_t ContentElements(std::uint32_t classNumber, const RsxMethodCall* call) {
  const ClassMemberTable* table = MemberTableOf(classNumber);
  const RsxMemberRecord* record = table != nullptr ? FindMethodRecord(*table, call->memberId) : nullptr;
  if (record == nullptr) return 0;
  const std::size_t first = MethodHasResult(*record) ? 1 : 0;
  std::uint32_t bits = 0;
  for (std::size_t n = first; n < call->count && n < 32; ++n) {
    if (IsContentParam(*table, call->memberId, n - first)) bits |= 1u << n;
  }
  return bits;
}

const RsxValue* Deref(const RsxValue* value) {
  if (value != nullptr && (value->type & rsx_type::kByRef) != 0) return value->v.ref;
  return value;
}

}  // namespace

ArgCallScope::ArgCallScope(std::uint32_t classNumber, const RsxMethodCall* call)
    : call_(call), content_(call != nullptr && call->args != nullptr ? ContentElements(classNumber, call) : 0),
      outer_(innermost) {
  innermost = this;
}

ArgCallScope::~ArgCallScope() { innermost = outer_; }

bool ArgCallServed() { return innermost != nullptr; }

ArgSlotsAside::ArgSlotsAside(const RSXBase* object) : object_(object), outer_(current) { current = &frame_; }

ArgSlotsAside::~ArgSlotsAside() {
  ReleaseArgStrings(object_, 1, kArgSlotCount);
  current = outer_;
}

bool ArgIsContent(const RsxValue* value) {
  const ArgCallScope* scope = innermost;
  if (value == nullptr || scope == nullptr || scope->content_ == 0) return false;
  const RsxMethodCall* call = scope->call_;
  for (std::uint16_t n = 0; n < call->count && n < 32; ++n) {
    const RsxValue& element = call->args[n];
    const bool same = &element == value || ((element.type & rsx_type::kByRef) != 0 && element.v.ref == value);
    if (same) return (scope->content_ >> n & 1u) != 0;
  }
  return false;
}

char* FillArgSlot(const RSXBase* object, int slot, const RsxValue* value) {
  if (object == nullptr || slot < 1 || slot > kArgSlotCount) return nullptr;
  ReleaseArgString(object, slot);
  const bool content = ArgIsContent(value);
  value = Deref(value);
  if (value == nullptr || (value->type & rsx_type::kString) == 0) return nullptr;
  RsxContext* context = object->context();
  if (context == nullptr || context->services == nullptr) return nullptr;
  char* text = context->services->textOfString(context, value->v.string, kArgTextLimit, kRsxModeText);
  ArgSlotFrame& f = *current;
  if (!content || text == nullptr) {
    f.slots[slot] = text;
    return text;
  }
  // The whole text, however long: a content text is never cut.
  f.converted[slot] = ToPlatform(text);
  context->services->release(context, text);
  f.ownsText[slot] = true;
  f.slots[slot] = f.converted[slot].data();
  return f.slots[slot];
}

void ReleaseArgString(const RSXBase* object, int slot) {
  ArgSlotFrame& f = *current;
  if (slot < 1 || slot > kArgSlotCount || f.slots[slot] == nullptr) return;
  char* text = f.slots[slot];
  f.slots[slot] = nullptr;
  if (f.ownsText[slot]) {
    f.ownsText[slot] = false;
    f.converted[slot].clear();
    return;
  }
  RsxContext* context = object != nullptr ? object->context() : nullptr;
  if (context != nullptr && context->services != nullptr) context->services->release(context, text);
}

void ReleaseArgStrings(const RSXBase* object, int first, int last) {
  for (int slot = first; slot <= last; ++slot) ReleaseArgString(object, slot);
}

std::int32_t ArgInteger(const RsxValue* value, std::int32_t fallback) {
  value = Deref(value);
  if (value == nullptr) return fallback;
  switch (value->type) {
    case rsx_type::kInteger: return value->v.integer;
    case rsx_type::kLong: return value->v.longValue;
    default: return fallback;
  }
}

}  // namespace vorta
