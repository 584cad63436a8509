// A small script module for the runtime's tests: one class, RtProbe, built
// on lsx.h alone, the way libvorta.so is. It covers every kind of traffic:
// registration, objects in runtime memory, properties, methods with results,
// optional and by-reference parameters, object results, errors and events.
//
// The load argument selects a variant of the registration:
//   0 registers RtProbe;  1 also a malformed class (the load fails);
//   2 registers RtProbe twice (the second answers "already registered").
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/runtime/lsx.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace vorta {
namespace {

namespace id {
constexpr std::uint32_t kLabel = 101;
constexpr std::uint32_t kCount = 102;
constexpr std::uint32_t kNew = 110;
constexpr std::uint32_t kAdd = 111;
constexpr std::uint32_t kEcho = 112;
constexpr std::uint32_t kFail = 113;
constexpr std::uint32_t kFire = 114;
constexpr std::uint32_t kSpawn = 115;
constexpr std::uint32_t kSwap = 116;
constexpr std::uint32_t kOnText = 120;
}  // namespace id

constexpr LsxStatus kReadOnlyError = 1001;
constexpr char kControlName[] = "ProbeClassControl";

const LsxClassId kClassIds[2] = {
    {},
    {0x5E5E0001, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}},
};

// Property and member tables, with the module's own names.
const LsxPropertyRecord kProperties[] = {
    {{"Label"}, id::kLabel, 0x806, 0},
    {{"Count"}, id::kCount, 0x802, kLsxReadOnly},
};

constexpr std::uint32_t kObjectWord = 0x18209;
const std::uint32_t kNewTypes[] = {kObjectWord, lsx_word::kSelf, 0x886};
const std::uint32_t kAddTypes[] = {0x802, lsx_word::kSelf, 0x802, 0x2};
const std::uint32_t kEchoTypes[] = {0x806, lsx_word::kSelf, 0x806, 0x886};
const std::uint32_t kFailTypes[] = {lsx_word::kNone, lsx_word::kSelf, 0x801};
const std::uint32_t kFireTypes[] = {0x801, lsx_word::kSelf, 0x806};
const std::uint32_t kSpawnTypes[] = {kObjectWord, lsx_word::kSelf};
const std::uint32_t kSwapTypes[] = {lsx_word::kNone, lsx_word::kSelf, 0x6, 0x6};
const std::uint32_t kOnTextTypes[] = {0x806, 0x6, 0x2};

const LsxString kNewNames[] = {u"Label"};
const LsxString kAddNames[] = {u"Amount", u"Total"};
const LsxString kEchoNames[] = {u"Text", u"Suffix"};
const LsxString kFailNames[] = {u"Code"};
const LsxString kFireNames[] = {u"Text"};
const LsxString kSwapNames[] = {u"First", u"Second"};
const LsxString kOnTextNames[] = {u"Text", u"Reply", u"Count"};

const LsxMemberRecord kMethods[] = {
    {{"New"}, id::kNew, kNewTypes, kNewNames, 0x300002},
    {{"Add"}, id::kAdd, kAddTypes, kAddNames, 0x200003},
    {{"Echo"}, id::kEcho, kEchoTypes, kEchoNames, 0x200003},
    {{"Fail"}, id::kFail, kFailTypes, kFailNames, 0x200002},
    {{"Fire"}, id::kFire, kFireTypes, kFireNames, 0x200002},
    {{"Spawn"}, id::kSpawn, kSpawnTypes, nullptr, 0x200001},
    {{"Swap"}, id::kSwap, kSwapTypes, kSwapNames, 0x200003},
};

const LsxMemberRecord kEvents[] = {
    {{"OnText"}, id::kOnText, kOnTextTypes, kOnTextNames, 3},
};

char gModuleName[257] = "";

struct Probe;
std::vector<Probe*> gLive;  // every live probe, of every context

struct Probe {
  explicit Probe(LsxContext* c) : ctx(c) {}
  LsxContext* ctx;
  std::uint32_t refs = 0;
  bool deleting = false;
  std::int32_t count = 0;
  std::string label;

  const LsxServices& rt() const { return *ctx->services; }
};

// Objects live in the runtime's memory, the context in the block's first
// 8 bytes, as the library keeps them.
Probe* NewProbe(LsxContext* ctx, std::string label) {
  void* block = ctx->services->allocObject(ctx, sizeof(Probe) + 8);
  if (block == nullptr) return nullptr;
  std::memcpy(block, &ctx, sizeof ctx);
  auto* p = new (static_cast<char*>(block) + 8) Probe(ctx);
  p->label = std::move(label);
  gLive.push_back(p);
  return p;
}

void DeleteProbe(Probe* p) {
  p->deleting = true;
  LsxContext* ctx = p->ctx;
  ctx->services->objectEnded(ctx, &kClassIds[1], p);
  std::erase(gLive, p);
  p->~Probe();
  ctx->services->freeObject(ctx, reinterpret_cast<char*>(p) - 8);
}

std::string TextArg(const Probe& p, LsxValue& v) {
  const LsxValue* t = LsxTarget(v);
  if (t == nullptr || t->type != lsx_type::kString) return {};
  char* text = p.rt().textOfString(p.ctx, t->v.string, kLsxToNul, kLsxModeText);
  std::string s = text != nullptr ? text : "";
  p.rt().release(p.ctx, text);
  return s;
}

LsxString MakeText(const Probe& p, const std::string& s) {
  return p.rt().makeString(p.ctx, s.c_str(), static_cast<std::uint32_t>(s.size()), kLsxModeText);
}

std::int32_t Fire(Probe& p, LsxValue* args) {
  // OnText(Text, Reply ref, Count ref): the handler's reply becomes the label.
  LsxValue reply;
  LsxSetString(reply, MakeText(p, ""));
  LsxValue counter;
  LsxSetLong(counter, 0);
  LsxValue ev[3];
  LsxSetString(ev[0], MakeText(p, TextArg(p, args[1])));
  LsxClear(ev[1]);
  ev[1].type = lsx_type::kByRef | lsx_type::kString;
  ev[1].v.ref = &reply;
  LsxClear(ev[2]);
  ev[2].type = lsx_type::kByRef | lsx_type::kLong;
  ev[2].v.ref = &counter;
  const LsxStatus status = p.rt().raiseEvent(p.ctx, &p, id::kOnText, 3, ev);
  if (status == 0) {
    p.label = TextArg(p, reply);
    p.count += counter.v.longValue;
  }
  p.rt().release(p.ctx, ev[0].v.string);
  p.rt().release(p.ctx, reply.v.string);
  LsxSetInteger(args[0], static_cast<std::int16_t>(status));
  return 0;
}

std::int32_t CallMethod(Probe& p, LsxMethodCall& call) {
  LsxValue* a = call.args;
  switch (call.memberId) {
    case id::kAdd: {
      if (call.count < 3) return 1;
      LsxValue* total = LsxTarget(a[2]);
      if (total == nullptr || total->type != lsx_type::kLong) return 1;
      total->v.longValue += a[1].v.longValue;
      LsxSetLong(a[0], ++p.count);
      return 0;
    }
    case id::kEcho: {
      std::string s = TextArg(p, a[1]);
      if (call.count > 2) s += TextArg(p, a[2]);
      LsxSetString(a[0], MakeText(p, s));
      return 0;
    }
    case id::kFail: {
      const std::string text = "Probe failure " + std::to_string(a[0].v.integer);
      p.rt().raiseError(p.ctx, static_cast<LsxStatus>(a[0].v.integer), text.c_str());
      return 0;
    }
    case id::kFire: return Fire(p, a);
    case id::kSpawn: {
      Probe* child = NewProbe(p.ctx, "child of " + p.label);
      if (child == nullptr) return 12;
      LsxSetObject(a[0], child, p.rt().resolveClass(p.ctx, &kClassIds[1]));
      return 0;
    }
    case id::kSwap: {
      LsxValue* x = LsxTarget(a[0]);
      LsxValue* y = LsxTarget(a[1]);
      std::swap(x->v.string, y->v.string);
      return 0;
    }
    default: return 0;
  }
}

std::int32_t Control(LsxContext* ctx, std::uint32_t message, LsxInstanceDescriptor* d, void* parameter) {
  auto* p = static_cast<Probe*>(d != nullptr ? d->instance : nullptr);
  if (message != lsx_msg::kCreate && message != lsx_msg::kCompiledVersion && p == nullptr) return 18;
  switch (message) {
    case lsx_msg::kCreate: {
      auto* call = static_cast<LsxMethodCall*>(parameter);
      std::string label = "probe";
      if (call != nullptr && call->count > 0) {
        char* text = ctx->services->textOfString(ctx, call->args[0].v.string, kLsxToNul, kLsxModeText);
        label = text != nullptr ? text : "";
        ctx->services->release(ctx, text);
      }
      d->instance = NewProbe(ctx, label);
      return d->instance != nullptr ? 0 : 12;
    }
    case lsx_msg::kDestroy: DeleteProbe(p); return 0;
    case lsx_msg::kAddRef: ++p->refs; return 0;
    case lsx_msg::kRelease:
      if (p->refs > 0) --p->refs;
      if (p->refs == 0 && !p->deleting) DeleteProbe(p);
      return 0;
    case lsx_msg::kGetProperty: {
      auto* access = static_cast<LsxPropertyAccess*>(parameter);
      if (access->memberId == id::kLabel) LsxSetString(*access->value, MakeText(*p, p->label));
      if (access->memberId == id::kCount) LsxSetLong(*access->value, p->count);
      return 0;
    }
    case lsx_msg::kSetProperty: {
      auto* access = static_cast<LsxPropertyAccess*>(parameter);
      if (access->memberId == id::kLabel) p->label = TextArg(*p, *access->value);
      if (access->memberId == id::kCount) ctx->services->raiseError(ctx, kReadOnlyError, "Count is read-only");
      return 0;
    }
    case lsx_msg::kCallMethod: return CallMethod(*p, *static_cast<LsxMethodCall*>(parameter));
    case lsx_msg::kBindEvent:
    case lsx_msg::kUnbindEvent: return 0;
    case lsx_msg::kCompiledVersion: {
      auto* check = static_cast<LsxVersionCheck*>(parameter);
      check->answer = check->version >= 100 ? 1 : 0;
      return 0;
    }
    default: return 18;
  }
}

LsxStatus RegisterOne(LsxContext* ctx, const char* className, std::uint32_t classNumber,
                      std::uintptr_t argument) {
  const LsxServices& rt = *ctx->services;
  std::vector<LsxPropertyRecord> props(std::begin(kProperties), std::end(kProperties));
  std::vector<LsxMemberRecord> methods(std::begin(kMethods), std::end(kMethods));
  std::vector<LsxMemberRecord> events(std::begin(kEvents), std::end(kEvents));
  std::vector<LsxString> names;
  auto wide = [&](const char* text) {
    names.push_back(rt.makeString(ctx, text, kLsxToNul, kLsxModeName));
    return names.back();
  };
  for (auto& r : props) r.name.wide = wide(r.name.text);
  for (auto& r : methods) r.name.wide = wide(r.name.text);
  for (auto& r : events) r.name.wide = wide(r.name.text);
  LsxClassDescription d{};
  d.classNumber = classNumber;
  d.version = 1000;
  d.propertyCount = static_cast<std::uint32_t>(props.size());
  d.properties = props.data();
  d.methodCount = static_cast<std::uint32_t>(methods.size());
  d.methods = methods.data();
  d.eventCount = static_cast<std::uint32_t>(events.size());
  d.events = events.data();
  d.className = wide(className);
  d.moduleName = gModuleName;
  d.controlName = kControlName;
  d.classIds = kClassIds;
  d.classIdCount = 2;
  d.loadArgument = argument;
  const LsxStatus status = rt.registerClass(ctx, &d);
  for (LsxString n : names) rt.release(ctx, n);
  return status;
}

LsxStatus RegisterClasses(LsxContext* ctx, std::uintptr_t argument) {
  LsxStatus s = RegisterOne(ctx, "RtProbe", 1, argument);
  if (s == kLsxAlreadyRegistered) s = 0;
  if (s == 0 && argument == 2) {
    s = RegisterOne(ctx, "RtProbe", 1, argument);
    if (s == kLsxAlreadyRegistered) s = 0;
  }
  if (s == 0 && argument == 1) s = RegisterOne(ctx, "RtBroken", 7, argument);  // outside the table
  return s;
}

std::intptr_t ModuleProc(std::uint32_t message, std::uintptr_t parameter, std::uintptr_t argument) {
  switch (message) {
    case lsx_mod::kQuery: {
      const bool handled = parameter == lsx_mod::kQuery || parameter == lsx_mod::kLoad ||
                           parameter == lsx_mod::kUnload || parameter == lsx_mod::kName;
      return handled ? 0 : 2;
    }
    case lsx_mod::kName: {
      const char* name = reinterpret_cast<const char*>(parameter);
      std::strncpy(gModuleName, name != nullptr ? name : "", sizeof gModuleName - 1);
      return 0;
    }
    case lsx_mod::kLoad: {
      auto* ctx = reinterpret_cast<LsxContext*>(parameter);
      LsxTrap trap;
      ctx->services->trapEnter(ctx, &trap);
      const LsxStatus status = RegisterClasses(ctx, argument);
      const LsxStatus trapped = ctx->services->trapLeave(ctx, &trap);
      return trapped != 0 ? trapped : status;
    }
    case lsx_mod::kUnload: {
      auto* ctx = reinterpret_cast<LsxContext*>(parameter);
      std::vector<Probe*> mine;
      for (Probe* p : gLive) {
        if (p->ctx == ctx) mine.push_back(p);
      }
      for (Probe* p : mine) DeleteProbe(p);
      return 0;
    }
    default: return -1;
  }
}

}  // namespace
}  // namespace vorta

PROBE_EXPORT vorta::LsxEntryRecord* MainEntryPoint(vorta::LsxEntryRecord* record) {
  record->version = vorta::kLsxInterfaceVersion;
  record->moduleProc = vorta::ModuleProc;
  return record;
}

PROBE_EXPORT std::int32_t ProbeClassControl(vorta::LsxContext* ctx, std::uint32_t message,
                                            vorta::LsxInstanceDescriptor* d, void* parameter) {
  return vorta::Control(ctx, message, d, parameter);
}
