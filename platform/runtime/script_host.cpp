#include "platform/runtime/script_host.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/core/log.h"
#include "platform/runtime/host_impl.h"
#include "platform/runtime/nearest_name.h"
#include "platform/runtime/utf16.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

template <typename T>
const T* FindByName(const std::vector<T>& list, std::string_view name) {
  if (name.empty()) return nullptr;  // members without a name are reached by id only
  for (const T& e : list) {
    if (AsciiEqualNoCase(e.name, name)) return &e;
  }
  return nullptr;
}

template <typename T>
const T* FindById(const std::vector<T>& list, std::uint32_t id) {
  for (const T& e : list) {
    if (e.id == id) return &e;
  }
  return nullptr;
}

ScriptError HostError(Status status, std::string text) {
  return ScriptError{ScriptError::Source::Host, status, std::move(text)};
}

std::string BaseName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string MemberLabel(const ClassInfo& cls, const MemberInfo& m) {
  return cls.name + "." + (m.name.empty() ? "#" + std::to_string(m.id) : m.name);
}

}  // namespace

CallResult HostFailure(Status status, std::string text) {
  CallResult r;
  r.error = HostError(status, std::move(text));
  return r;
}

// ---- class information ----------------------------------------------------------

std::span<const std::uint32_t> MemberInfo::paramTypes() const {
  if (isEvent) return types;
  if (types.size() <= 2) return {};
  return std::span<const std::uint32_t>(types).subspan(2);
}

const PropertyInfo* ClassInfo::FindProperty(std::string_view n) const { return FindByName(properties, n); }
const PropertyInfo* ClassInfo::FindPropertyById(std::uint32_t i) const { return FindById(properties, i); }
const MemberInfo* ClassInfo::FindMethod(std::string_view n) const { return FindByName(methods, n); }
const MemberInfo* ClassInfo::FindMethodById(std::uint32_t i) const { return FindById(methods, i); }

// ---- ObjectRef -------------------------------------------------------------------

ObjectRef::ObjectRef(std::shared_ptr<HostInstance> inst, bool counted) : inst_(std::move(inst)) {
  if (counted && inst_ != nullptr && inst_->alive && inst_->link->host != nullptr) {
    inst_->link->host->AddRef(*inst_);
    counted_ = true;
  }
}

ObjectRef::ObjectRef(const ObjectRef& other) : ObjectRef(other.inst_, true) {}

ObjectRef& ObjectRef::operator=(const ObjectRef& other) {
  if (this != &other) *this = ObjectRef(other);
  return *this;
}

ObjectRef::ObjectRef(ObjectRef&& other) noexcept : inst_(std::move(other.inst_)), counted_(other.counted_) {
  other.counted_ = false;
}

ObjectRef& ObjectRef::operator=(ObjectRef&& other) noexcept {
  if (this != &other) {
    reset();
    inst_ = std::move(other.inst_);
    counted_ = other.counted_;
    other.counted_ = false;
  }
  return *this;
}

ObjectRef::~ObjectRef() { reset(); }

void ObjectRef::reset() {
  if (counted_ && inst_ != nullptr && inst_->alive && inst_->refs > 0 && inst_->link->host != nullptr) {
    inst_->link->host->DropRef(*inst_);
  }
  inst_.reset();
  counted_ = false;
}

bool ObjectRef::alive() const { return inst_ != nullptr && inst_->alive && inst_->link->host != nullptr; }
void* ObjectRef::instance() const { return inst_ != nullptr ? inst_->instance : nullptr; }
const ClassInfo* ObjectRef::classInfo() const {
  return inst_ != nullptr && inst_->cls != nullptr ? &inst_->cls->info : nullptr;
}
std::string_view ObjectRef::className() const {
  const ClassInfo* c = classInfo();
  return c != nullptr ? std::string_view(c->name) : std::string_view();
}

// ---- HostImpl: objects and messages ------------------------------------------------

HostImpl::HostImpl() : link(std::make_shared<HostLink>()) {
  ctx.size = sizeof(RsxContext);
  ctx.version = kRsxInterfaceVersion;
  ctx.services = &kHostServices;
  ctx.runtime = this;
  link->host = this;
}

HostImpl::~HostImpl() {
  link->host = nullptr;
  for (auto& [p, inst] : instances) inst->alive = false;
  for (auto& [p, size] : blocks) std::free(p);
  blocks.clear();
  while (!strings.empty()) ReleaseBlock(strings.begin()->first);
}

std::shared_ptr<HostInstance> HostImpl::InstanceFor(void* instance, const RsxClassId* classId) {
  if (instance == nullptr) return nullptr;
  auto it = instances.find(instance);
  if (it != instances.end()) return it->second;
  auto inst = std::make_shared<HostInstance>();
  inst->link = link;
  inst->instance = instance;
  if (classId != nullptr) {
    for (const auto& c : classes) {
      if (c->info.id.word == classId->word) inst->cls = c;
    }
  }
  instances.emplace(instance, inst);
  return inst;
}

ObjectRef HostImpl::RefFor(void* instance, const RsxClassId* classId, bool counted) {
  return ObjectRef(InstanceFor(instance, classId), counted);
}

void HostImpl::AddRef(HostInstance& inst) {
  ++inst.refs;
  if (inst.cls == nullptr) return;
  RsxInstanceDescriptor d{inst.instance, inst.cls->info.id.word, 0};
  SendRaw(*inst.cls, d, rsx_msg::kAddRef, nullptr, nullptr);
}

void HostImpl::DropRef(HostInstance& inst) {
  --inst.refs;
  if (inst.cls == nullptr) return;
  // Keep the class alive across the message: the release may end the object.
  const std::shared_ptr<const HostClass> cls = inst.cls;
  RsxInstanceDescriptor d{inst.instance, cls->info.id.word, 0};
  SendRaw(*cls, d, rsx_msg::kRelease, nullptr, nullptr);
}

std::int32_t HostImpl::SendRaw(const HostClass& cls, RsxInstanceDescriptor& d, std::uint32_t message,
                               void* parameter, ScriptError* error) {
  ScriptError local;
  ScriptError* target = error != nullptr ? error : &local;
  std::int32_t answer;
  {
    FrameGuard frame(*this, target);
    answer = cls.control(&ctx, message, &d, parameter);
  }
  if (error == nullptr && local.raised()) {
    LogMessage(0, "Script runtime: message %u to %s raised %s", message, cls.info.name.c_str(),
               local.Describe().c_str());
  }
  return answer;
}

CallResult HostImpl::Finish(std::int32_t answer, ScriptError raised) {
  CallResult r;
  if (raised.raised()) {
    r.error = std::move(raised);
  } else if (answer != 0) {
    r.error = ScriptError{ScriptError::Source::Answer, answer, "the module answered " + std::to_string(answer)};
  }
  return r;
}

// ---- HostImpl: conversions ----------------------------------------------------------

Status HostImpl::ToRsx(const ScriptValue& in, std::uint32_t word, RsxValue& out, CallScratch* scratch,
                       std::string* why) {
  RsxClear(out);
  auto mismatch = [&](const std::string& what) {
    if (why != nullptr) *why = what;
    return st::kRtTypeMismatch;
  };
  // Every text a script hands over comes in here: bytes that are no UTF-8
  // would reach the members as other characters than the script wrote.
  auto makeString = [&](std::string_view text) -> Status {
    if (const std::size_t bad = Utf8IllFormedAt(text); bad != std::string_view::npos) {
      if (why != nullptr) {
        char byte[8];
        std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(text[bad]));
        *why = "the text is not valid UTF-8: its byte " + std::to_string(bad + 1) + " (" + byte +
               ") begins no character";
      }
      return st::kRtNotUtf8;
    }
    RsxString s = NewString(text);
    if (scratch != nullptr && s != nullptr) scratch->made.emplace_back(s, strings[s].serial);
    RsxSetString(out, s);
    return 0;
  };
  auto number = [&](double* d) { return in.ToNumber(d); };
  double d = 0;
  switch (RsxWordKind(word)) {
    case rsx_word::kInteger:
    case rsx_word::kLong: {
      if (!number(&d)) return mismatch("a number is expected");
      const double r = std::nearbyint(d);
      const bool isInt = RsxWordKind(word) == rsx_word::kInteger;
      const double lo = isInt ? -32768.0 : -2147483648.0;
      const double hi = isInt ? 32767.0 : 2147483647.0;
      if (!(r >= lo && r <= hi)) return mismatch("overflow: " + in.ToText());
      if (isInt) {
        RsxSetInteger(out, static_cast<std::int16_t>(r));
      } else {
        RsxSetLong(out, static_cast<std::int32_t>(r));
      }
      return 0;
    }
    case rsx_word::kSingle:
      if (!number(&d)) return mismatch("a number is expected");
      RsxSetSingle(out, static_cast<float>(d));
      return 0;
    case rsx_word::kDouble:
      if (!number(&d)) return mismatch("a number is expected");
      RsxSetDouble(out, d);
      return 0;
    case rsx_word::kString:
      if (in.kind() == ValueKind::Object) return mismatch("a string is expected");
      return makeString(in.kind() == ValueKind::String ? std::string_view(in.text()) : std::string_view(in.ToText()));
    case rsx_word::kObject: {
      if (in.kind() == ValueKind::Empty) {
        RsxSetObject(out, nullptr, nullptr);
        return 0;
      }
      if (in.kind() != ValueKind::Object) return mismatch("an object is expected");
      break;
    }
    default:
      break;
  }
  // Variant, and objects.
  switch (in.kind()) {
    case ValueKind::Empty: return 0;
    case ValueKind::Integer: RsxSetInteger(out, in.integer()); return 0;
    case ValueKind::Long: RsxSetLong(out, in.longValue()); return 0;
    case ValueKind::Single: RsxSetSingle(out, in.single()); return 0;
    case ValueKind::Double: RsxSetDouble(out, in.real()); return 0;
    case ValueKind::Date:
      RsxSetDouble(out, in.date());
      out.type = rsx_type::kDate;
      return 0;
    case ValueKind::String: return makeString(in.text());
    case ValueKind::Object: {
      const ObjectRef& o = in.object();
      if (o.null()) {
        RsxSetObject(out, nullptr, nullptr);
        return 0;
      }
      if (!o.alive()) {
        if (why != nullptr) *why = "the object has ended";
        return st::kRtObjectEnded;
      }
      const ClassInfo* c = o.classInfo();
      const std::uint16_t wanted = RsxWordClassNumber(word);
      if (RsxWordKind(word) == rsx_word::kObject && wanted != 0xFFFF && c != nullptr && c->number != wanted) {
        return mismatch("an object of another class is expected (got " + c->name + ")");
      }
      RsxSetObject(out, o.instance(), c != nullptr ? &c->id : nullptr);
      return 0;
    }
  }
  return 0;
}

ScriptValue HostImpl::FromRsx(const RsxValue& in, bool counted) {
  const RsxValue* v = &in;
  if (RsxIsByRef(in)) {
    v = in.v.ref;
    if (v == nullptr) return {};
  }
  switch (v->type) {
    case rsx_type::kEmpty: return {};
    case rsx_type::kInteger: return ScriptValue::Integer(v->v.integer);
    case rsx_type::kLong: return ScriptValue::Long(v->v.longValue);
    case rsx_type::kSingle: return ScriptValue::Single(v->v.single);
    case rsx_type::kDouble: return ScriptValue::Double(v->v.real);
    case rsx_type::kDate: return ScriptValue::Date(v->v.real);
    case rsx_type::kString: return ScriptValue(v->v.string != nullptr ? TextOf(v->v.string) : std::string());
    case rsx_type::kObject: return ScriptValue(RefFor(v->v.object, v->classId, counted));
    default:
      LogMessage(0, "Script runtime: value of unknown type %u read as Empty", v->type);
      return {};
  }
}

void HostImpl::ReleaseValueString(const RsxValue& in) {
  const RsxValue* v = RsxIsByRef(in) ? in.v.ref : &in;
  if (v != nullptr && v->type == rsx_type::kString && v->v.string != nullptr) ReleaseBlock(v->v.string);
}

void HostImpl::ReleaseScratch(CallScratch& scratch) {
  for (const auto& [p, serial] : scratch.made) ReleaseIfSame(p, serial);
  scratch.made.clear();
}

// ---- HostImpl: events -----------------------------------------------------------------

RsxStatus HostImpl::RaiseEvent(void* object, std::uint32_t eventId, std::uint16_t count, RsxValue* args) {
  auto hit = handlers.find({object, eventId});
  if (hit == handlers.end()) return 0;  // no handler bound: nothing to run
  const BoundHandler handler = hit->second;  // a copy: the handler may unbind itself
  return handler(object, eventId, args != nullptr ? std::span<RsxValue>(args, count) : std::span<RsxValue>());
}

// ---- ScriptHost ---------------------------------------------------------------------------

namespace {

// Sends the bind or unbind message for the object's event of that name;
// `sent` receives the event once the message goes.
Status SendEventMessage(HostImpl& h, const ObjectRef& object, std::string_view event, std::uint32_t message,
                        const MemberInfo** sent) {
  CallResult failure;
  const HostClass* cls = TargetOf(object, &failure);
  if (cls == nullptr) return static_cast<Status>(failure.error.code);
  const MemberInfo* e = FindByName(cls->info.events, event);
  if (e == nullptr) return st::kRtUnknownMember;
  *sent = e;
  RsxInstanceDescriptor d{object.instance(), cls->info.id.word, 0};
  return static_cast<Status>(
      h.SendRaw(*cls, d, message, reinterpret_cast<void*>(static_cast<std::uintptr_t>(e->id)), nullptr));
}

}  // namespace

Status ScriptHost::BindEvent(const ObjectRef& object, std::string_view event, RawEventHandler handler) {
  const MemberInfo* e = nullptr;
  const bool unbind = !handler;
  const Status s = SendEventMessage(*impl_, object, event, unbind ? rsx_msg::kUnbindEvent : rsx_msg::kBindEvent, &e);
  if (unbind) {
    if (e != nullptr) impl_->handlers.erase({object.instance(), e->id});
    return s;
  }
  if (s != 0) return s;
  impl_->handlers[{object.instance(), e->id}] = std::move(handler);
  return 0;
}

namespace {

// The word a by-reference variable of type code `code` converts with.
std::uint32_t WordOfCode(std::uint16_t code) {
  switch (code) {
    case rsx_type::kInteger: return rsx_word::kInteger;
    case rsx_type::kLong: return rsx_word::kLong;
    case rsx_type::kSingle: return rsx_word::kSingle;
    case rsx_type::kDouble: return rsx_word::kDouble;
    case rsx_type::kString: return rsx_word::kString;
    case rsx_type::kObject: return rsx_word::kSelf;  // any class
    default: return rsx_word::kVariant;
  }
}

}  // namespace

ScriptValue ScriptHost::EventArgumentValue(const RsxValue& arg) { return impl_->FromRsx(arg, false); }

Status ScriptHost::AnswerEventArgument(RsxValue& arg, const ScriptValue& value) {
  RsxValue* var = RsxIsByRef(arg) ? arg.v.ref : nullptr;
  if (var == nullptr) return st::kRtArgument;
  HostImpl& h = *impl_;
  const auto code = static_cast<std::uint16_t>(arg.type & ~rsx_type::kByRef);
  if (code == rsx_type::kDate) {
    double d = 0;
    if (!value.ToNumber(&d)) return st::kRtTypeMismatch;
    if (var->type == rsx_type::kString && var->v.string != nullptr) h.ReleaseBlock(var->v.string);
    RsxSetDouble(*var, d);
    var->type = rsx_type::kDate;
    return 0;
  }
  // A trial conversion tells whether the value fits the variable.
  RsxValue trial;
  CallScratch scratch;
  const Status fits = h.ToRsx(value, WordOfCode(code), trial, &scratch, nullptr);
  h.ReleaseScratch(scratch);
  if (fits != 0) return fits;
  if (var->type == rsx_type::kString && var->v.string != nullptr) h.ReleaseBlock(var->v.string);
  return h.ToRsx(value, WordOfCode(code), *var, nullptr, nullptr);
}

namespace {

// Unpacks script arguments into the array of a call: result element first
// when there is one, by-reference parameters through `vars`.
Status BuildArgs(HostImpl& h, const ClassInfo& cls, const MemberInfo& m, bool withResult,
                 const std::vector<ScriptValue>& args, std::vector<RsxValue>& slots, std::vector<RsxValue>& vars,
                 CallScratch& scratch, std::string* why) {
  const std::span<const std::uint32_t> params = m.paramTypes();
  const std::string label = MemberLabel(cls, m);
  if (args.size() > params.size()) {
    *why = label + " takes " + std::to_string(params.size()) + " argument(s), " + std::to_string(args.size()) +
           " given";
    return st::kRtArgument;
  }
  for (std::size_t i = args.size(); i < params.size(); ++i) {
    if (!RsxWordOptional(params[i])) {
      const std::string& pn = i < m.paramNames.size() ? m.paramNames[i] : std::string();
      *why = label + ": argument " + std::to_string(i + 1) + (pn.empty() ? "" : " (" + pn + ")") + " is missing";
      return st::kRtArgument;
    }
  }
  const std::size_t base = withResult ? 1 : 0;
  slots.assign(std::max<std::size_t>(1, base + args.size()), RsxValue{});
  for (RsxValue& s : slots) RsxClear(s);
  vars.assign(args.size(), RsxValue{});
  for (RsxValue& v : vars) RsxClear(v);
  for (std::size_t i = 0; i < args.size(); ++i) {
    RsxValue& slot = slots[base + i];
    std::string inner;
    Status s;
    if (RsxWordByRef(params[i])) {
      s = h.ToRsx(args[i], params[i], vars[i], &scratch, &inner);
      slot.type = static_cast<std::uint16_t>(rsx_type::kByRef | vars[i].type);
      slot.v.ref = &vars[i];
    } else {
      s = h.ToRsx(args[i], params[i], slot, &scratch, &inner);
    }
    if (s != 0) {
      const std::string& pn = i < m.paramNames.size() ? m.paramNames[i] : std::string();
      *why = label + ": argument " + std::to_string(i + 1) + (pn.empty() ? "" : " (" + pn + ")") + ": " + inner;
      return s;
    }
  }
  return 0;
}

}  // namespace

ScriptHost::ScriptHost() : impl_(std::make_unique<HostImpl>()) {}

ScriptHost::~ScriptHost() { Unload(UnloadMode::ReleaseFirst); }

Status ScriptHost::Load(std::string_view path, std::uintptr_t loadArgument, ScriptError* error) {
  HostImpl& h = *impl_;
  ScriptError local;
  ScriptError& err = error != nullptr ? *error : local;
  err = ScriptError{};
  auto fail = [&](Status s, std::string text) {
    err = HostError(s, std::move(text));
    return s;
  };
  const std::string file(path);
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    return fail(st::kRtNoModule, "cannot load " + file + ": " + (why != nullptr ? why : "unknown reason"));
  }
  auto entry = reinterpret_cast<RsxMainEntryFn>(dlsym(handle, kRsxMainEntryName));
  if (entry == nullptr) {
    dlclose(handle);
    return fail(st::kRtNoEntry, file + " does not export " + kRsxMainEntryName);
  }
  RsxEntryRecord record{sizeof(RsxEntryRecord), kRsxInterfaceVersion, nullptr};
  const RsxEntryRecord* answered = entry(&record);
  if (answered == nullptr || answered->version != kRsxInterfaceVersion || answered->moduleProc == nullptr) {
    dlclose(handle);
    return fail(st::kRtBadVersion, file + " does not answer interface version 0x20000");
  }
  const std::size_t index = h.modules.size();
  h.modules.push_back(HostModule{file, BaseName(file), handle, answered->moduleProc});
  const RsxModuleProc proc = answered->moduleProc;
  const std::string name = h.modules[index].name;
  if (proc(rsx_mod::kQuery, rsx_mod::kName, 0) == 0) {
    proc(rsx_mod::kName, reinterpret_cast<std::uintptr_t>(name.c_str()), 0);
  }

  ScriptError raised;
  std::intptr_t answer;
  h.loadingModule = static_cast<long>(index);
  {
    FrameGuard frame(h, &raised);
    answer = proc(rsx_mod::kLoad, reinterpret_cast<std::uintptr_t>(&h.ctx), loadArgument);
  }
  h.loadingModule = -1;
  if (answer == 0 && !raised.raised()) return 0;

  // A refused load leaves nothing registered.
  std::erase_if(h.classes, [index](const std::shared_ptr<HostClass>& c) { return c->module == index; });
  h.modules.pop_back();
  dlclose(handle);
  if (raised.raised()) {
    err = raised;
  } else {
    err = ScriptError{ScriptError::Source::Answer, static_cast<std::int32_t>(answer),
                      name + " refused to load (answer " + std::to_string(answer) + ")"};
  }
  return st::kRtLoadFailed;
}

void ScriptHost::Unload(UnloadMode mode) {
  HostImpl& h = *impl_;
  if (h.modules.empty()) return;
  if (mode == UnloadMode::ReleaseFirst) {
    std::vector<std::shared_ptr<HostInstance>> held;
    for (auto& [p, inst] : h.instances) {
      if (inst->refs > 0) held.push_back(inst);
    }
    for (auto& inst : held) {
      while (inst->alive && inst->refs > 0) h.DropRef(*inst);
    }
  }
  for (std::size_t i = h.modules.size(); i-- > 0;) {
    ScriptError raised;
    {
      FrameGuard frame(h, &raised);
      h.modules[i].proc(rsx_mod::kUnload, reinterpret_cast<std::uintptr_t>(&h.ctx), 0);
    }
    if (raised.raised()) {
      LogMessage(0, "Script runtime: unloading %s raised %s", h.modules[i].name.c_str(), raised.Describe().c_str());
    }
  }
  // Everything of the run ends with it.
  for (auto& [p, inst] : h.instances) inst->alive = false;
  h.instances.clear();
  h.handlers.clear();
  h.classes.clear();
  if (!h.blocks.empty()) {
    LogMessage(0, "Script runtime: %zu object block(s) still allocated at the end of the run", h.blocks.size());
  }
  for (auto& [p, size] : h.blocks) std::free(p);
  h.blocks.clear();
  for (std::size_t i = h.modules.size(); i-- > 0;) dlclose(h.modules[i].handle);
  h.modules.clear();
}

std::vector<const ClassInfo*> ScriptHost::Classes() const {
  std::vector<const ClassInfo*> out;
  for (const auto& c : impl_->classes) out.push_back(&c->info);
  return out;
}

CallResult ScriptHost::Create(std::string_view className, std::vector<ScriptValue> args) {
  HostImpl& h = *impl_;
  std::shared_ptr<const HostClass> cls;
  for (const auto& c : h.classes) {
    if (AsciiEqualNoCase(c->info.name, className)) cls = c;
  }
  if (cls == nullptr) {
    std::vector<std::string_view> names;
    std::string known;
    for (const ClassInfo* c : Classes()) {
      names.push_back(c->name);
      known += (known.empty() ? "" : ", ") + c->name;
    }
    return HostFailure(st::kRtUnknownClass, "no class named " + std::string(className) + DidYouMean(className, names) +
                                                (known.empty() ? "; no class is registered" : "; the classes: " + known));
  }
  const MemberInfo* ctor = cls->info.FindMethod("New");
  std::vector<RsxValue> slots;
  std::vector<RsxValue> vars;
  CallScratch scratch;
  if (ctor == nullptr && !args.empty()) {
    return HostFailure(st::kRtArgument, "New " + cls->info.name + " takes no arguments");
  }
  if (ctor != nullptr) {
    std::string why;
    const Status s = BuildArgs(h, cls->info, *ctor, false, args, slots, vars, scratch, &why);
    if (s != 0) {
      h.ReleaseScratch(scratch);
      return HostFailure(s, why);
    }
  }
  // The New arguments, without a result element; none: a null parameter.
  RsxMethodCall call{slots.data(), static_cast<std::uint16_t>(args.size()), ctor != nullptr ? ctor->id : 0};
  RsxInstanceDescriptor d{nullptr, cls->info.id.word, 0};
  ScriptError raised;
  const std::int32_t answer = h.SendRaw(*cls, d, rsx_msg::kCreate, args.empty() ? nullptr : &call, &raised);
  for (RsxValue& v : vars) h.ReleaseValueString(v);
  h.ReleaseScratch(scratch);
  CallResult r = h.Finish(answer, std::move(raised));
  if (!r.ok()) return r;
  if (d.instance == nullptr) return HostFailure(st::kRtCreateFailed, "New " + cls->info.name + " gave no object");
  r.value = ScriptValue(h.RefFor(d.instance, &cls->info.id, true));
  return r;
}

namespace {

// The nearest method or property of the class to a name it lacks.
std::string MemberHint(const ClassInfo& info, std::string_view name) {
  std::vector<std::string_view> names;
  for (const MemberInfo& m : info.methods) names.push_back(m.name);
  for (const PropertyInfo& p : info.properties) names.push_back(p.name);
  return DidYouMean(name, names);
}

}  // namespace

const HostClass* TargetOf(const ObjectRef& object, CallResult* failure) {
  const HostClass* cls = HostImpl::ClassOf(object);
  if (object.null()) {
    *failure = HostFailure(st::kRtObjectEnded, "object variable not set");
  } else if (!object.alive()) {
    *failure = HostFailure(st::kRtObjectEnded, "the object has ended");
  } else if (cls == nullptr) {
    *failure = HostFailure(st::kRtUnknownClass, "the object's class is not registered");
  } else {
    return cls;
  }
  return nullptr;
}

CallResult ScriptHost::Call(const ObjectRef& object, std::string_view method, std::vector<ScriptValue>& args) {
  CallResult failure;
  const HostClass* cls = TargetOf(object, &failure);
  if (cls == nullptr) return failure;
  const MemberInfo* m = cls->info.FindMethod(method);
  if (m == nullptr) {
    return HostFailure(st::kRtUnknownMember,
                       cls->info.name + " has no method " + std::string(method) + MemberHint(cls->info, method));
  }
  return CallById(object, m->id, args);
}

CallResult ScriptHost::CallById(const ObjectRef& object, std::uint32_t memberId, std::vector<ScriptValue>& args) {
  HostImpl& h = *impl_;
  CallResult failure;
  const HostClass* cls = TargetOf(object, &failure);
  if (cls == nullptr) return failure;
  const ClassInfo& info = cls->info;
  const MemberInfo* m = info.FindMethodById(memberId);
  if (m == nullptr) {
    return HostFailure(st::kRtUnknownMember, info.name + " has no method of id " + std::to_string(memberId));
  }
  std::vector<RsxValue> slots;
  std::vector<RsxValue> vars;
  CallScratch scratch;
  std::string why;
  const bool withResult = m->hasResult();
  const Status s = BuildArgs(h, info, *m, withResult, args, slots, vars, scratch, &why);
  if (s != 0) {
    h.ReleaseScratch(scratch);
    return HostFailure(s, why);
  }
  // A function of an object type that sets no result answers Nothing, as
  // the language's functions do; others answer Empty.
  if (withResult && RsxWordKind(m->types[0]) == rsx_word::kObject) RsxSetObject(slots[0], nullptr, nullptr);
  RsxMethodCall call{slots.data(), static_cast<std::uint16_t>((withResult ? 1 : 0) + args.size()), m->id};
  RsxInstanceDescriptor d{object.instance(), info.id.word, 0};
  ScriptError raised;
  const std::int32_t answer = h.SendRaw(*cls, d, rsx_msg::kCallMethod, &call, &raised);
  CallResult r = h.Finish(answer, std::move(raised));
  if (withResult) {
    r.value = h.FromRsx(slots[0], true);
    h.ReleaseValueString(slots[0]);
  }
  const std::span<const std::uint32_t> params = m->paramTypes();
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (!RsxWordByRef(params[i])) continue;
    args[i] = h.FromRsx(vars[i], true);
    h.ReleaseValueString(vars[i]);
  }
  h.ReleaseScratch(scratch);
  return r;
}

CallResult ScriptHost::Get(const ObjectRef& object, std::string_view property) {
  CallResult failure;
  const HostClass* cls = TargetOf(object, &failure);
  if (cls == nullptr) return failure;
  const PropertyInfo* p = cls->info.FindProperty(property);
  if (p == nullptr) {
    return HostFailure(st::kRtUnknownMember,
                       cls->info.name + " has no property " + std::string(property) + MemberHint(cls->info, property));
  }
  return GetById(object, p->id);
}

CallResult ScriptHost::Set(const ObjectRef& object, std::string_view property, const ScriptValue& value) {
  CallResult failure;
  const HostClass* cls = TargetOf(object, &failure);
  if (cls == nullptr) return failure;
  const PropertyInfo* p = cls->info.FindProperty(property);
  if (p == nullptr) {
    return HostFailure(st::kRtUnknownMember,
                       cls->info.name + " has no property " + std::string(property) + MemberHint(cls->info, property));
  }
  return SetById(object, p->id, value);
}

CallResult ScriptHost::GetById(const ObjectRef& object, std::uint32_t memberId) {
  HostImpl& h = *impl_;
  CallResult failure;
  const HostClass* cls = TargetOf(object, &failure);
  if (cls == nullptr) return failure;
  const ClassInfo& info = cls->info;
  RsxValue slot;
  RsxClear(slot);
  RsxPropertyAccess access{&slot, memberId};
  RsxInstanceDescriptor d{object.instance(), info.id.word, 0};
  ScriptError raised;
  const std::int32_t answer = h.SendRaw(*cls, d, rsx_msg::kGetProperty, &access, &raised);
  CallResult r = h.Finish(answer, std::move(raised));
  r.value = h.FromRsx(slot, true);
  h.ReleaseValueString(slot);
  return r;
}

CallResult ScriptHost::SetById(const ObjectRef& object, std::uint32_t memberId, const ScriptValue& value) {
  HostImpl& h = *impl_;
  CallResult failure;
  const HostClass* cls = TargetOf(object, &failure);
  if (cls == nullptr) return failure;
  const ClassInfo& info = cls->info;
  const PropertyInfo* p = info.FindPropertyById(memberId);
  RsxValue slot;
  CallScratch scratch;
  std::string why;
  const std::uint32_t word = (p != nullptr ? p->type : rsx_word::kVariant) | rsx_word::kByValue;
  const Status s = h.ToRsx(value, word, slot, &scratch, &why);
  if (s != 0) {
    h.ReleaseScratch(scratch);
    return HostFailure(s, info.name + "." + (p != nullptr ? p->name : std::to_string(memberId)) + ": " + why);
  }
  RsxPropertyAccess access{&slot, memberId};
  RsxInstanceDescriptor d{object.instance(), info.id.word, 0};
  ScriptError raised;
  const std::int32_t answer = h.SendRaw(*cls, d, rsx_msg::kSetProperty, &access, &raised);
  h.ReleaseScratch(scratch);
  return h.Finish(answer, std::move(raised));
}

}  // namespace vorta
