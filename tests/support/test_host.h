// Test support: the script runtime stand-in with the parts of a script that
// only tests play (event handlers, Delete, the compiled-version check) and
// what they look at of the run (raw messages and strings, its counters,
// failing allocations), over the runtime's inside.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/script_host.h"

namespace vorta {

class TestHost;

// The arguments of a raised event, as its handler sees them. Values of
// by-reference arguments may be changed with Set; the module sees the
// change when raiseEvent returns.
class EventArgs {
 public:
  TestHost& host() const { return *host_; }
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
  friend class TestHost;
  TestHost* host_ = nullptr;
  ObjectRef source_;
  const MemberInfo* event_ = nullptr;
  std::uint32_t id_ = 0;
  std::span<RsxValue> raw_;
  std::vector<ScriptValue> values_;
  std::vector<bool> changed_;
};

// A handler answers 0 when it ran; any other status goes back to the module.
using EventHandler = std::function<RsxStatus(EventArgs&)>;

struct HostStats {
  std::size_t objectBlocks = 0;  // object memory blocks allocated and not freed
  std::size_t objectBytes = 0;
  std::size_t liveStrings = 0;   // strings of the runtime not yet released
  std::size_t liveTexts = 0;     // texts (textOfString) the module has not given back
  std::size_t badReleases = 0;   // releases or frees of blocks the runtime did not hand out
  std::size_t endedObjects = 0;  // objectEnded announcements
};

class TestHost : public ScriptHost {
 public:
  using ScriptHost::Call;
  // A call whose by-reference arguments nobody reads back.
  CallResult Call(const ObjectRef& object, std::string_view method, std::vector<ScriptValue>&& args = {});
  // Delete <object>: the destroy message.
  CallResult Destroy(const ObjectRef& object);

  // On Event <name> From <object>: sends the bind message and keeps the
  // handler (a second bind replaces it). Unbind sends the unbind message.
  Status Bind(const ObjectRef& object, std::string_view event, EventHandler handler);
  Status Unbind(const ObjectRef& object, std::string_view event);

  // The compiled-version check, sent to the first class of the first
  // module; `answer` receives the module's answer word.
  CallResult CheckCompiledVersion(std::uint32_t version, std::uint32_t* answer);

  bool loaded() const;
  const ClassInfo* FindClass(std::string_view name) const;

  RsxContext* context();
  // Sends an instance message with a raw parameter. The value is the
  // module's answer (a Long); the error is one the module raised, or the
  // runtime's refusal to send (an ended object, an unknown class).
  CallResult Send(const ObjectRef& object, std::uint32_t message, void* parameter);
  // Sends a message to a class without an instance (descriptor instance null).
  CallResult SendToClass(std::string_view className, std::uint32_t message, void* parameter);
  // The module procedure of a loaded module (by index of Load order).
  RsxModuleProc ModuleProc(std::size_t module) const;
  RsxString MakeString(std::string_view text);
  std::string ReadString(RsxString s) const;
  void Release(const void* textOrString);

  HostStats Stats() const;
  // Object allocations fail after `n` more succeed (-1: never).
  void FailAllocationsAfter(long n);

 private:
  friend class EventArgs;
  // Runs a handler on the raised arguments and writes the by-reference ones
  // it changed back into the module's variables.
  RsxStatus RunHandler(const EventHandler& handler, void* object, std::uint32_t eventId, std::span<RsxValue> args);
};

}  // namespace vorta
