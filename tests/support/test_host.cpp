/*
 * Plays the parts of a script that raise, answer and inspect things, on top of the runtime's
 * HostImpl. A raised event comes in through the closure Bind registers, is turned into an
 * EventArgs by RunHandler, and the values the handler changed go back to the module after it
 * returns. Messages the other way are sent with SendRaw and a descriptor of instance, class word
 * and zero; some answers pass through Finish, others are returned raw. The remaining methods read
 * or adjust HostImpl's state directly.
 */
#include "tests/support/test_host.h"

#include <utility>

#include "platform/runtime/host_impl.h"
#include "platform/text/ascii_case.h"
#include "tests/support/optimised_build.h"

namespace vorta {

namespace {

const MemberInfo* EventWithId(const ClassInfo& cls, std::uint32_t id) {
  for (const MemberInfo& e : cls.events) {
    if (e.id == id) return &e;
  }
  return nullptr;
}

}  // namespace

// ---- events -----------------------------------------------------------------------

bool EventArgs::byRef(std::size_t i) const { return i < raw_.size() && RsxIsByRef(raw_[i]); }

// Checks and records a new value but leaves the module's variable alone; RunHandler does the real
// write later. A value that does not fit returns before values_ and changed_ are touched, so the
// handler goes on seeing the old one.
Status EventArgs::Set(std::size_t i, ScriptValue value) {
  if (!byRef(i) || raw_[i].v.ref == nullptr) return st::kRtArgument;
  // A trial answer into a copy of the variable tells whether the value fits.
  RsxValue var = *raw_[i].v.ref;
  if (var.type == rsx_type::kString) var.v.string = nullptr;  // the module's string stays
  RsxValue trial = raw_[i];
  trial.v.ref = &var;
  if (const Status s = host_->AnswerEventArgument(trial, value); s != 0) return s;
  // The trial may have made a string for the copy. Nobody else refers to it, so it is released
  // here or it would count as live in Stats.
  host_->impl().ReleaseBlock(var.type == rsx_type::kString ? var.v.string : nullptr);
  values_[i] = std::move(value);
  changed_[i] = true;
  return 0;
}

RsxStatus TestHost::RunHandler(const EventHandler& handler, void* object, std::uint32_t eventId,
                               std::span<RsxValue> args) {
  HostImpl& h = impl();
  EventArgs ea;
  ea.host_ = this;
  auto inst = h.instances.find(object);
  // An object the runtime does not know still gets its handler run, with an empty source and a
  // null event; only the id then tells which event it was.
  if (inst != h.instances.end()) {
    ea.source_ = h.RefFor(object, nullptr, false);
    if (inst->second->cls != nullptr) ea.event_ = EventWithId(inst->second->cls->info, eventId);
  }
  ea.id_ = eventId;
  ea.raw_ = args;
  // One value and one flag are added per raw argument, so an index means the same in all three
  // lists and the range check in byRef covers them all.
  for (RsxValue& a : ea.raw_) {
    ea.values_.push_back(EventArgumentValue(a));
    ea.changed_.push_back(false);
  }
  const RsxStatus status = handler(ea);
  // Changed arguments are written back whatever status the handler gave. The write's own status is
  // dropped because Set has already tried the same value.
  for (std::size_t i = 0; i < ea.raw_.size(); ++i) {
    if (ea.changed_[i]) (void)AnswerEventArgument(ea.raw_[i], ea.values_[i]);
  }
  return status;
}

Status TestHost::Bind(const ObjectRef& object, std::string_view event, EventHandler handler) {
  // The closure keeps the handler and a plain pointer to this host, so it must not be run after
  // the host is gone.
  return BindEvent(object, event, [this, handler = std::move(handler)](void* o, std::uint32_t eventId,
                                                                        std::span<RsxValue> args) {
    return RunHandler(handler, o, eventId, args);
  });
}

Status TestHost::Unbind(const ObjectRef& object, std::string_view event) { return BindEvent(object, event, nullptr); }

// ---- the script's other parts ------------------------------------------------------

CallResult TestHost::Call(const ObjectRef& object, std::string_view method, std::vector<ScriptValue>&& args) {
  // As a named variable the list no longer binds to this overload's rvalue parameter, so the next
  // call reaches ScriptHost's Call instead of recursing. By-reference answers end with this local.
  std::vector<ScriptValue> local = std::move(args);
  return Call(object, method, local);
}

CallResult TestHost::Destroy(const ObjectRef& object) {
  HostImpl& h = impl();
  CallResult failure;
  const HostClass* cls = TargetOf(object, &failure);
  if (cls == nullptr) return failure;
  void* instance = object.instance();
  RsxInstanceDescriptor d{instance, cls->info.id.word, 0};
  ScriptError raised;
  const std::int32_t answer = h.SendRaw(*cls, d, rsx_msg::kDestroy, nullptr, &raised);
  // The runtime sends nothing more to a destroyed object, announced or not.
  auto it = h.instances.find(instance);
  // The lookup follows the send, so an entry that went away during the message is simply not
  // found. The alive mark is cleared before the erase, while the map still leads to the record.
  if (it != h.instances.end()) {
    it->second->alive = false;
    h.instances.erase(it);
  }
  return h.Finish(answer, std::move(raised));
}

CallResult TestHost::CheckCompiledVersion(std::uint32_t version, std::uint32_t* answer) {
  HostImpl& h = impl();
  if (h.classes.empty()) return HostFailure(st::kRtNotLoaded, "no class is registered");
  RsxVersionCheck check{version, 0};
  const HostClass& cls = *h.classes.front();
  RsxInstanceDescriptor d{nullptr, cls.info.id.word, 0};
  ScriptError raised;
  const std::int32_t result = h.SendRaw(cls, d, rsx_msg::kCompiledVersion, &check, &raised);
  // The answer word is copied out even when the module raised an error; it is 0 if the module
  // wrote nothing.
  if (answer != nullptr) *answer = check.answer;
  return h.Finish(result, std::move(raised));
}

// ---- what tests look at of the run ----------------------------------------------------

bool TestHost::loaded() const { return !impl().modules.empty(); }

const ClassInfo* TestHost::FindClass(std::string_view name) const {
  for (const auto& c : impl().classes) {
    if (AsciiEqualNoCase(c->info.name, name)) return &c->info;
  }
  return nullptr;
}

RsxContext* TestHost::context() { return &impl().ctx; }

CallResult TestHost::Send(const ObjectRef& object, std::uint32_t message, void* parameter) {
  CallResult failure;
  const HostClass* cls = TargetOf(object, &failure);
  if (cls == nullptr) return failure;
  RsxInstanceDescriptor d{object.instance(), cls->info.id.word, 0};
  CallResult r;
  // The module's answer becomes the value as it is, without Finish, so a test can see a raw code
  // and a raised error side by side.
  r.value = ScriptValue::Long(impl().SendRaw(*cls, d, message, parameter, &r.error));
  return r;
}

CallResult TestHost::SendToClass(std::string_view className, std::uint32_t message, void* parameter) {
  HostImpl& h = impl();
  const ClassInfo* info = FindClass(className);
  // FindClass gives only the public description, so its word is used to get the HostClass that
  // SendRaw needs. A miss in either lookup ends in the same failure.
  const HostClass* cls = info != nullptr ? h.ClassByWord(info->id.word) : nullptr;
  if (cls == nullptr) return HostFailure(st::kRtUnknownClass, "no class named " + std::string(className));
  RsxInstanceDescriptor d{nullptr, info->id.word, 0};
  CallResult r;
  r.value = ScriptValue::Long(h.SendRaw(*cls, d, message, parameter, &r.error));
  return r;
}

RsxModuleProc TestHost::ModuleProc(std::size_t module) const {
  return module < impl().modules.size() ? impl().modules[module].proc : nullptr;
}

RsxString TestHost::MakeString(std::string_view text) { return impl().NewString(text); }

std::string TestHost::ReadString(RsxString s) const { return impl().TextOf(s); }

void TestHost::Release(const void* textOrString) {
  // Null is ignored. A block the runtime does not recognise is counted, not reported, so a test
  // sees it only through Stats.
  if (textOrString != nullptr && !impl().ReleaseBlock(textOrString)) ++impl().badReleases;
}

HostStats TestHost::Stats() const {
  const HostImpl& h = impl();
  HostStats s;
  s.objectBlocks = h.blocks.size();
  for (const auto& [p, size] : h.blocks) s.objectBytes += size;
  // Strings and texts share one map and the text flag picks the counter: two strings and one text
  // give liveStrings 2 and liveTexts 1.
  for (const auto& [p, b] : h.strings) (b.text ? s.liveTexts : s.liveStrings) += 1;
  s.badReleases = h.badReleases;
  s.endedObjects = h.endedObjects;
  return s;
}

void TestHost::FailAllocationsAfter(long n) { impl().failAfter = n; }

}  // namespace vorta
