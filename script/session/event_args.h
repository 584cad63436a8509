// The argument records of one raised script event: values, and references
// to targets whose answers the raiser reads back. The strings still in the
// records when the object ends are given back to the runtime. An object
// without a runtime context makes no strings (no script hears it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/runtime/rsx.h"
#include "script/session/rsx_base.h"

namespace vorta {

class ScriptEventArguments {
 public:
  ScriptEventArguments(const RSXBase* owner, std::size_t count) : owner_(owner), args_(count), targets_(count) {
    for (std::size_t i = 0; i < count; ++i) {
      RsxClear(args_[i]);
      RsxClear(targets_[i]);
    }
  }
  ~ScriptEventArguments() {
    // The strings still in the records are the module's after the raise.
    for (std::size_t i = 0; i < args_.size(); ++i) {
      ReleaseString(args_[i]);
      ReleaseString(targets_[i]);
    }
  }
  ScriptEventArguments(const ScriptEventArguments&) = delete;
  ScriptEventArguments& operator=(const ScriptEventArguments&) = delete;

  void Value(std::size_t i, const char* text, std::uint32_t length) {
    RsxSetString(args_[i], MakeString(text, length));
  }
  void ObjectValue(std::size_t i, void* object, const RsxClassId* classId) {
    RsxSetObject(args_[i], object, classId);
  }
  void TextReference(std::size_t i, const char* text, std::uint32_t length) {
    if (text != nullptr) {
      RsxSetString(targets_[i], MakeString(text, length));
    } else {
      RsxClear(targets_[i]);
      targets_[i].type = rsx_type::kString;  // no string
    }
    Refer(i);
  }
  void IntegerReference(std::size_t i, std::int16_t n) {
    RsxSetInteger(targets_[i], n);
    Refer(i);
  }
  RsxValue* data() { return args_.data(); }
  std::uint16_t count() const { return static_cast<std::uint16_t>(args_.size()); }
  // A target a handler left without a String reads as no answer.
  bool HasAnswer(std::size_t i) const {
    return targets_[i].type == rsx_type::kString && targets_[i].v.string != nullptr;
  }
  std::int16_t Integer(std::size_t i) const { return targets_[i].v.integer; }
  // The answer as a runtime text (null for no string); the string goes.
  char* TakeText(std::size_t i) {
    RsxContext* context = owner_->context();
    if (!HasAnswer(i) || context == nullptr) return nullptr;
    char* text = context->services->textOfString(context, targets_[i].v.string, kRsxToNul, kRsxModeText);
    ReleaseString(targets_[i]);
    return text;
  }

 private:
  RsxString MakeString(const char* text, std::uint32_t length) {
    RsxContext* context = owner_->context();
    if (context == nullptr) return nullptr;
    return context->services->makeString(context, text != nullptr ? text : "", length, kRsxModeText);
  }
  void Refer(std::size_t i) {
    RsxClear(args_[i]);
    args_[i].v.ref = &targets_[i];
    args_[i].type = static_cast<std::uint16_t>(rsx_type::kByRef | targets_[i].type);
  }
  void ReleaseString(RsxValue& value) {
    RsxContext* context = owner_->context();
    if (value.type == rsx_type::kString && value.v.string != nullptr && context != nullptr)
      context->services->release(context, value.v.string);
    if ((value.type & rsx_type::kByRef) == 0) RsxClear(value);
  }

  const RSXBase* owner_;
  std::vector<RsxValue> args_;
  std::vector<RsxValue> targets_;
};

}  // namespace vorta
