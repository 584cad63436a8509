// Inside of ScriptHost, shared by its sources (not for use elsewhere).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/runtime/script_host.h"

namespace vorta {

struct HostImpl;

// Shared by every object record of one run; cleared when the run's host goes,
// so that refs outliving it send nothing.
struct HostLink {
  HostImpl* host = nullptr;
};

struct HostClass {
  ClassInfo info;
  RsxClassControlFn control = nullptr;
  std::size_t module = 0;
};

struct HostInstance {
  std::shared_ptr<HostLink> link;
  void* instance = nullptr;
  std::shared_ptr<const HostClass> cls;  // null when the class is unknown
  std::uint32_t refs = 0;                // references held by counted ObjectRefs
  bool alive = true;
};

struct HostModule {
  std::string path;
  std::string name;
  void* handle = nullptr;
  RsxModuleProc proc = nullptr;
};

// Where a raised error goes: the innermost frame (one message sent to a
// module) or error trap of the module.
struct Catcher {
  ScriptError* frame = nullptr;
  RsxTrap* trap = nullptr;
};

struct RuntimeBlock {
  bool text = false;  // a text of textOfString, else a string
  std::uint64_t serial = 0;
};

// Strings the runtime made for one call, released when the call is done.
struct CallScratch {
  std::vector<std::pair<const void*, std::uint64_t>> made;
};

// A handler bound to one event of one object: it gets the raised arguments
// as the module passed them.
using BoundHandler = std::function<RsxStatus(void* object, std::uint32_t eventId, std::span<RsxValue> args)>;

struct HostImpl {
  HostImpl();
  ~HostImpl();

  RsxContext ctx{};
  std::shared_ptr<HostLink> link;
  std::vector<HostModule> modules;
  std::vector<std::shared_ptr<HostClass>> classes;
  std::unordered_map<void*, std::shared_ptr<HostInstance>> instances;
  std::map<std::pair<void*, std::uint32_t>, BoundHandler> handlers;
  std::unordered_map<const void*, RuntimeBlock> strings;
  std::uint64_t nextSerial = 1;
  std::unordered_map<void*, std::size_t> blocks;
  std::vector<Catcher> catchers;
  long failAfter = -1;
  std::size_t badReleases = 0;
  std::size_t endedObjects = 0;
  long loadingModule = -1;

  static HostImpl* From(RsxContext* context);
  static const HostClass* ClassOf(const ObjectRef& object) {
    return object.inst_ != nullptr ? object.inst_->cls.get() : nullptr;
  }

  // Runtime services (runtime_services.cpp).
  RsxStatus RegisterClass(const RsxClassDescription* d);
  const HostClass* ClassByWord(std::uint32_t word) const;
  void RaiseError(RsxStatus code, std::string_view text);
  RsxStatus RaiseEvent(void* object, std::uint32_t eventId, std::uint16_t count, RsxValue* args);
  RsxString NewString(std::string_view utf8);
  std::u16string WideOf(RsxString s) const;
  std::string TextOf(RsxString s) const;
  char* NewText(std::string_view utf8);
  bool ReleaseBlock(const void* p);
  void ReleaseIfSame(const void* p, std::uint64_t serial);

  // Objects and messages (script_host.cpp).
  std::shared_ptr<HostInstance> InstanceFor(void* instance, const RsxClassId* classId);
  ObjectRef RefFor(void* instance, const RsxClassId* classId, bool counted);
  void AddRef(HostInstance& inst);
  void DropRef(HostInstance& inst);
  std::int32_t SendRaw(const HostClass& cls, RsxInstanceDescriptor& d, std::uint32_t message, void* parameter,
                       ScriptError* error);
  CallResult Finish(std::int32_t answer, ScriptError raised);

  // Conversions (script_host.cpp). `scratch` collects strings made.
  Status ToRsx(const ScriptValue& in, std::uint32_t word, RsxValue& out, CallScratch* scratch,
               std::string* why);
  ScriptValue FromRsx(const RsxValue& in, bool counted);
  void ReleaseValueString(const RsxValue& v);
  void ReleaseScratch(CallScratch& scratch);
};

// A call the runtime refuses, with its reason.
CallResult HostFailure(Status status, std::string text);
// The class of a live object of a registered class; otherwise null, with
// the failure to report.
const HostClass* TargetOf(const ObjectRef& object, CallResult* failure);

// Pushes a frame for one message; pops it (and traps the module left
// entered above it) at the end.
class FrameGuard {
 public:
  FrameGuard(HostImpl& h, ScriptError* error) : h_(h), depth_(h.catchers.size()) {
    h.catchers.push_back(Catcher{error, nullptr});
  }
  ~FrameGuard() { h_.catchers.resize(depth_); }
  FrameGuard(const FrameGuard&) = delete;
  FrameGuard& operator=(const FrameGuard&) = delete;

 private:
  HostImpl& h_;
  std::size_t depth_;
};

extern const RsxServices kHostServices;

}  // namespace vorta
