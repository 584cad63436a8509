// The argument records of one raised chunk event: values, and references
// to targets whose answers the raiser reads back. The strings still in the
// records when the object ends are given back to the runtime.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/runtime/lsx.h"
#include "richtext/chunk/rtchunk.h"

namespace vorta {

class EventArguments {
 public:
  EventArguments(KeldoRTChunk* chunk, std::size_t count) : chunk_(chunk), args_(count), targets_(count) {
    for (std::size_t i = 0; i < count; ++i) {
      LsxClear(args_[i]);
      LsxClear(targets_[i]);
    }
  }
  ~EventArguments() {
    // The strings still in the records are the module's after the raise.
    for (std::size_t i = 0; i < args_.size(); ++i) {
      ReleaseString(args_[i]);
      ReleaseString(targets_[i]);
    }
  }
  EventArguments(const EventArguments&) = delete;
  EventArguments& operator=(const EventArguments&) = delete;

  void Value(std::size_t i, const char* text, std::uint32_t length) {
    LsxSetString(args_[i], MakeString(text, length));
  }
  void TextReference(std::size_t i, const char* text, std::uint32_t length) {
    if (text != nullptr) {
      LsxSetString(targets_[i], MakeString(text, length));
    } else {
      LsxClear(targets_[i]);
      targets_[i].type = lsx_type::kString;  // no string
    }
    Refer(i);
  }
  void IntegerReference(std::size_t i, std::int16_t n) {
    LsxSetInteger(targets_[i], n);
    Refer(i);
  }
  LsxValue* data() { return args_.data(); }
  std::uint16_t count() const { return static_cast<std::uint16_t>(args_.size()); }
  bool HasAnswer(std::size_t i) const {
    return targets_[i].type == lsx_type::kString && targets_[i].v.string != nullptr;
  }
  std::int16_t Integer(std::size_t i) const { return targets_[i].v.integer; }
  // The answer as a runtime text (null for no string); the string goes.
  char* TakeText(std::size_t i) {
    LsxContext* context = chunk_->context();
    if (!HasAnswer(i) || context == nullptr) return nullptr;
    char* text = context->services->textOfString(context, targets_[i].v.string, kLsxToNul, kLsxModeText);
    ReleaseString(targets_[i]);
    return text;
  }
  // The answer into result slot `slot` (the slot takes the runtime's text).
  void IntoSlot(std::size_t i, int slot) {
    char* text = TakeText(i);
    if (text != nullptr) SetResultSlotFromRuntime(chunk_, slot, text);
  }

 private:
  // A chunk made outside a script has no runtime: its events carry no
  // strings (and no script hears them).
  LsxString MakeString(const char* text, std::uint32_t length) {
    LsxContext* context = chunk_->context();
    if (context == nullptr) return nullptr;
    return context->services->makeString(context, text != nullptr ? text : "", length, kLsxModeText);
  }
  void Refer(std::size_t i) {
    LsxClear(args_[i]);
    args_[i].v.ref = &targets_[i];
    args_[i].type = static_cast<std::uint16_t>(lsx_type::kByRef | targets_[i].type);
  }
  void ReleaseString(LsxValue& value) {
    LsxContext* context = chunk_->context();
    if (value.type == lsx_type::kString && value.v.string != nullptr && context != nullptr)
      context->services->release(context, value.v.string);
    if ((value.type & lsx_type::kByRef) == 0) LsxClear(value);
  }

  KeldoRTChunk* chunk_;
  std::vector<LsxValue> args_;
  std::vector<LsxValue> targets_;
};

}  // namespace vorta
