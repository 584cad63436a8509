// ScriptHost: the script runtime stand-in, one script run (one context).
//
// It loads script modules (libvorta.so, or a test module) the way the
// platform's runtime does: dlopen, MainEntryPoint, the module messages, and
// the classes each module registers through the context. The host then
// plays the script: create objects by class name, call methods and read or
// write properties by member name, and see raised errors as values. Names
// compare without regard to case, as in scripts.
//
// Not thread-safe: one run is used on one thread (several runs may exist in
// a process, one after the other on the same thread).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/status.h"
#include "platform/runtime/rsx.h"
#include "platform/runtime/runtime_status.h"
#include "platform/runtime/script_value.h"

namespace vorta {

struct HostImpl;

// What the runtime kept of a registered class.
struct PropertyInfo {
  std::string name;
  std::uint32_t id = 0;
  std::uint32_t type = 0;  // type word
  std::uint64_t flags = 0;
  bool readOnly() const { return (flags & kRsxReadOnly) != 0; }
};

struct MemberInfo {
  std::string name;
  std::uint32_t id = 0;
  std::uint64_t flags = 0;
  // Methods: [result, self, parameters...]; events: one word per argument.
  std::vector<std::uint32_t> types;
  std::vector<std::string> paramNames;  // empty names where the module gave none
  // Methods only.
  bool hasResult() const { return !types.empty() && RsxWordKind(types[0]) != rsx_word::kNone; }
  std::span<const std::uint32_t> paramTypes() const;  // parameters (methods) or arguments (events)
  bool isEvent = false;
};

struct ClassInfo {
  std::string name;
  std::uint32_t number = 0;
  std::uint32_t version = 0;
  RsxClassId id;  // the runtime's copy (what resolveClass answers)
  std::string moduleName;
  std::string controlName;
  std::uintptr_t loadArgument = 0;
  std::vector<PropertyInfo> properties;
  std::vector<MemberInfo> methods;
  std::vector<MemberInfo> events;

  const PropertyInfo* FindProperty(std::string_view name) const;
  const PropertyInfo* FindPropertyById(std::uint32_t id) const;
  const MemberInfo* FindMethod(std::string_view name) const;
  const MemberInfo* FindMethodById(std::uint32_t id) const;
};

// How Unload treats the references the script still holds.
enum class UnloadMode : std::uint8_t {
  ReleaseFirst,  // release them first, as at the end of a script
  KeepReferences // unload with them held (the module's end must clean up)
};

class ScriptHost {
 public:
  ScriptHost();
  ~ScriptHost();  // Unload(ReleaseFirst)
  ScriptHost(const ScriptHost&) = delete;
  ScriptHost& operator=(const ScriptHost&) = delete;

  // Loads a module and lets it register its classes. `error` (may be null)
  // receives the reason of a failure: the module's answer, or the error it
  // raised while loading.
  Status Load(std::string_view path, std::uintptr_t loadArgument = 0, ScriptError* error = nullptr);
  // Ends the run: sends the unload message to every module (last loaded
  // first) and closes them. Object memory still held afterwards is freed.
  void Unload(UnloadMode mode = UnloadMode::ReleaseFirst);

  // New <class>(args): the New method's parameters, when the class has one.
  CallResult Create(std::string_view className, std::vector<ScriptValue> args = {});
  // A method call by name; by-reference parameters write back into `args`.
  CallResult Call(const ObjectRef& object, std::string_view method, std::vector<ScriptValue>& args);
  CallResult CallById(const ObjectRef& object, std::uint32_t memberId, std::vector<ScriptValue>& args);
  CallResult Get(const ObjectRef& object, std::string_view property);
  CallResult Set(const ObjectRef& object, std::string_view property, const ScriptValue& value);
  CallResult GetById(const ObjectRef& object, std::uint32_t memberId);
  CallResult SetById(const ObjectRef& object, std::uint32_t memberId, const ScriptValue& value);

  // The classes the loaded modules registered, in the order they came.
  std::vector<const ClassInfo*> Classes() const;

  // On Event <name> From <object>: sends the bind message and keeps the
  // handler, which sees the raised arguments as the module passed them (a
  // second bind replaces it). An empty handler unbinds: the unbind message
  // goes and the handler is dropped. A refusal's status, else the module's
  // answer.
  using RawEventHandler = std::function<RsxStatus(void* object, std::uint32_t eventId, std::span<RsxValue> args)>;
  Status BindEvent(const ObjectRef& object, std::string_view event, RawEventHandler handler);

  // A raised argument as the script's handler reads it (a by-reference one:
  // the value of its variable).
  ScriptValue EventArgumentValue(const RsxValue& arg);
  // The handler's assignment to a by-reference argument: the module sees
  // `value` in its variable (the string it held goes). kRtArgument for an
  // argument passed by value; kRtTypeMismatch when the value does not fit
  // the variable's type, which then keeps its value.
  Status AnswerEventArgument(RsxValue& arg, const ScriptValue& value);

 protected:
  // The run itself, for the test face of the runtime.
  HostImpl& impl() const { return *impl_; }

 private:
  std::unique_ptr<HostImpl> impl_;
};

}  // namespace vorta
