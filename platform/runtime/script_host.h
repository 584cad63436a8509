// ScriptHost: the script runtime stand-in, one script run (one context).
//
// It loads script modules (libvorta.so, or a test module) the way the
// platform's runtime does: dlopen, MainEntryPoint, the module messages, and
// the classes each module registers through the context. Tests and tools
// then play the script: create objects by class name, call methods and read
// or write properties by member name, bind event handlers, and see raised
// errors as values. Names compare without regard to case, as in scripts.
//
// Not thread-safe: one run is used on one thread (several runs may exist in
// a process, one after the other on the same thread).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/status.h"
#include "platform/runtime/lsx.h"
#include "platform/runtime/runtime_status.h"
#include "platform/runtime/script_value.h"

namespace vorta {

// What the runtime kept of a registered class.
struct PropertyInfo {
  std::string name;
  std::uint32_t id = 0;
  std::uint32_t type = 0;  // type word
  std::uint64_t flags = 0;
  bool readOnly() const { return (flags & kLsxReadOnly) != 0; }
};

struct MemberInfo {
  std::string name;
  std::uint32_t id = 0;
  std::uint64_t flags = 0;
  // Methods: [result, self, parameters...]; events: one word per argument.
  std::vector<std::uint32_t> types;
  std::vector<std::string> paramNames;  // empty names where the module gave none
  // Methods only.
  bool hasResult() const { return !types.empty() && LsxWordKind(types[0]) != lsx_word::kNone; }
  std::span<const std::uint32_t> paramTypes() const;  // parameters (methods) or arguments (events)
  bool isEvent = false;
};

struct ClassInfo {
  std::string name;
  std::uint32_t number = 0;
  std::uint32_t version = 0;
  LsxClassId id;  // the runtime's copy (what resolveClass answers)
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
  const MemberInfo* FindEvent(std::string_view name) const;
  const MemberInfo* FindEventById(std::uint32_t id) const;
};

class ScriptHost;

// The arguments of a raised event, as its handler sees them. Values of
// by-reference arguments may be changed with Set; the module sees the
// change when raiseEvent returns.
class EventArgs {
 public:
  ScriptHost& host() const { return *host_; }
  const ObjectRef& source() const { return source_; }  // a borrowed ref
  const MemberInfo* event() const { return event_; }   // null when the class lacks it
  std::uint32_t eventId() const { return id_; }
  std::size_t size() const { return values_.size(); }
  const ScriptValue& operator[](std::size_t i) const { return values_[i]; }
  bool byRef(std::size_t i) const;
  // kRtArgument for an index out of range or an argument passed by value;
  // kRtTypeMismatch when the value does not fit the argument's type.
  Status Set(std::size_t i, ScriptValue value);

 private:
  friend struct HostImpl;
  ScriptHost* host_ = nullptr;
  ObjectRef source_;
  const MemberInfo* event_ = nullptr;
  std::uint32_t id_ = 0;
  std::span<LsxValue> raw_;
  std::vector<ScriptValue> values_;
  std::vector<bool> changed_;
};

// A handler answers 0 when it ran; any other status goes back to the module.
using EventHandler = std::function<LsxStatus(EventArgs&)>;

struct HostStats {
  std::size_t objectBlocks = 0;  // object memory blocks allocated and not freed
  std::size_t objectBytes = 0;
  std::size_t liveStrings = 0;   // strings of the runtime not yet released
  std::size_t liveTexts = 0;     // texts (textOfString) the module has not given back
  std::size_t badReleases = 0;   // releases or frees of blocks the runtime did not hand out
  std::size_t endedObjects = 0;  // objectEnded announcements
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
  bool loaded() const;

  std::vector<const ClassInfo*> Classes() const;
  const ClassInfo* FindClass(std::string_view name) const;

  // New <class>(args): the New method's parameters, when the class has one.
  CallResult Create(std::string_view className, std::vector<ScriptValue> args = {});
  // A method call by name; by-reference parameters write back into `args`.
  CallResult Call(const ObjectRef& object, std::string_view method, std::vector<ScriptValue>& args);
  CallResult Call(const ObjectRef& object, std::string_view method, std::vector<ScriptValue>&& args = {});
  CallResult CallById(const ObjectRef& object, std::uint32_t memberId, std::vector<ScriptValue>& args);
  CallResult Get(const ObjectRef& object, std::string_view property);
  CallResult Set(const ObjectRef& object, std::string_view property, const ScriptValue& value);
  CallResult GetById(const ObjectRef& object, std::uint32_t memberId);
  CallResult SetById(const ObjectRef& object, std::uint32_t memberId, const ScriptValue& value);
  // Delete <object>: the destroy message.
  CallResult Destroy(const ObjectRef& object);

  // On Event <name> From <object>: sends the bind message and keeps the
  // handler (a second bind replaces it). Unbind sends the unbind message.
  Status Bind(const ObjectRef& object, std::string_view event, EventHandler handler);
  Status Unbind(const ObjectRef& object, std::string_view event);

  // The compiled-version check, sent to the first class of the first
  // module; `answer` receives the module's answer word.
  CallResult CheckCompiledVersion(std::uint32_t version, std::uint32_t* answer);

  // Low-level access for tests of a module.
  LsxContext* context();
  // Sends an instance message with a raw parameter. The value is the
  // module's answer (a Long); the error is one the module raised, or the
  // runtime's refusal to send (an ended object, an unknown class).
  CallResult Send(const ObjectRef& object, std::uint32_t message, void* parameter);
  // Sends a message to a class without an instance (descriptor instance null).
  CallResult SendToClass(std::string_view className, std::uint32_t message, void* parameter);
  // The module procedure of a loaded module (by index of Load order).
  LsxModuleProc ModuleProc(std::size_t module) const;
  LsxString MakeString(std::string_view text);
  std::string ReadString(LsxString s) const;
  void Release(const void* textOrString);

  HostStats Stats() const;
  // Object allocations fail after `n` more succeed (-1: never).
  void FailAllocationsAfter(long n);

 private:
  friend class EventArgs;
  friend class ObjectRef;
  std::unique_ptr<struct HostImpl> impl_;
};

}  // namespace vorta
