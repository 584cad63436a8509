// A small script module for the runtime's tests: one class, RtProbe, built
// on rsx.h alone, the way libvorta.so is. It covers every kind of traffic:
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

#include "platform/runtime/rsx.h"

// Plays the module's side of the runtime interface. MainEntryPoint hands over ModuleProc, which
// keeps the module's name and, on load, registers the class tables. After that, work on objects
// arrives as messages at ProbeClassControl, and Control turns them into operations on Probe
// objects. Every probe lives in a block from the runtime and is listed in gLive, so that unloading
// a context can delete the probes it still has.
#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace vorta {
namespace {

namespace id {
// The tables announce these numbers, and Control and CallMethod compare memberId with them, so
// names play no part in the dispatch. kNew has no case of its own, as creation arrives as kCreate.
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

constexpr RsxStatus kReadOnlyError = 1001;
// Must be spelled exactly like the exported function at the end, because the registration passes
// on only this text.
constexpr char kControlName[] = "ProbeClassControl";

// A class number is an index into this table: RtProbe is registered as 1 and uses the second
// entry.
const RsxClassId kClassIds[2] = {
    {},
    {0x5E5E0001, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}},
};

// Property and member tables, with the module's own names.
const RsxPropertyRecord kProperties[] = {
    {{"Label"}, id::kLabel, 0x806, 0},
    {{"Count"}, id::kCount, 0x802, kRsxReadOnly},
};

constexpr std::uint32_t kObjectWord = 0x18209;
// Each method list starts with the word for the result, or kNone, followed by kSelf and then one
// word per parameter, in the order of the names below.
const std::uint32_t kNewTypes[] = {kObjectWord, rsx_word::kSelf, 0x886};
const std::uint32_t kAddTypes[] = {0x802, rsx_word::kSelf, 0x802, 0x2};
const std::uint32_t kEchoTypes[] = {0x806, rsx_word::kSelf, 0x806, 0x886};
const std::uint32_t kFailTypes[] = {rsx_word::kNone, rsx_word::kSelf, 0x801};
const std::uint32_t kFireTypes[] = {0x801, rsx_word::kSelf, 0x806};
const std::uint32_t kSpawnTypes[] = {kObjectWord, rsx_word::kSelf};
const std::uint32_t kSwapTypes[] = {rsx_word::kNone, rsx_word::kSelf, 0x6, 0x6};
// An event list has no result word and no kSelf: its three words match the three values Fire
// passes.
const std::uint32_t kOnTextTypes[] = {0x806, 0x6, 0x2};

const RsxString kNewNames[] = {u"Label"};
const RsxString kAddNames[] = {u"Amount", u"Total"};
const RsxString kEchoNames[] = {u"Text", u"Suffix"};
const RsxString kFailNames[] = {u"Code"};
const RsxString kFireNames[] = {u"Text"};
const RsxString kSwapNames[] = {u"First", u"Second"};
const RsxString kOnTextNames[] = {u"Text", u"Reply", u"Count"};

const RsxMemberRecord kMethods[] = {
    {{"New"}, id::kNew, kNewTypes, kNewNames, 0x300002},
    {{"Add"}, id::kAdd, kAddTypes, kAddNames, 0x200003},
    {{"Echo"}, id::kEcho, kEchoTypes, kEchoNames, 0x200003},
    {{"Fail"}, id::kFail, kFailTypes, kFailNames, 0x200002},
    {{"Fire"}, id::kFire, kFireTypes, kFireNames, 0x200002},
    {{"Spawn"}, id::kSpawn, kSpawnTypes, nullptr, 0x200001},
    {{"Swap"}, id::kSwap, kSwapTypes, kSwapNames, 0x200003},
};

const RsxMemberRecord kEvents[] = {
    {{"OnText"}, id::kOnText, kOnTextTypes, kOnTextNames, 3},
};

// The class description only points here, so the buffer has to outlive the registration. The kName
// message must come before kLoad for the description to carry a name.
char gModuleName[257] = "";

struct Probe;
std::vector<Probe*> gLive;  // every live probe, of every context

struct Probe {
  explicit Probe(RsxContext* c) : ctx(c) {}
  RsxContext* ctx;
  // Starts at zero, not one: a new probe is held by nobody until kAddRef arrives.
  std::uint32_t refs = 0;
  // Set before the runtime hears of the end, so a kRelease that arrives during objectEnded doesn't
  // delete the probe a second time.
  bool deleting = false;
  std::int32_t count = 0;
  std::string label;

  const RsxServices& rt() const { return *ctx->services; }
};

// Objects live in the runtime's memory, the context in the block's first
// 8 bytes, as the library keeps them.
Probe* NewProbe(RsxContext* ctx, std::string label) {
  // The returned pointer lies 8 bytes into the block, and DeleteProbe steps back the same 8 to
  // free it, so both places must change together.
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
  // Copied out because the probe's own field can't be read after its destructor, and freeObject
  // still needs the context.
  RsxContext* ctx = p->ctx;
  ctx->services->objectEnded(ctx, &kClassIds[1], p);
  std::erase(gLive, p);
  // Placement new built the object, so it must be destroyed by hand, and before its memory goes
  // back to the runtime.
  p->~Probe();
  ctx->services->freeObject(ctx, reinterpret_cast<char*>(p) - 8);
}

// Anything but a string reads as empty text. The runtime's copy is released as soon as the
// std::string has its own.
std::string TextArg(const Probe& p, RsxValue& v) {
  const RsxValue* t = RsxTarget(v);
  if (t == nullptr || t->type != rsx_type::kString) return {};
  char* text = p.rt().textOfString(p.ctx, t->v.string, kRsxToNul, kRsxModeText);
  std::string s = text != nullptr ? text : "";
  p.rt().release(p.ctx, text);
  return s;
}

// The new string belongs to the caller: Echo and the Label property pass it on as their result,
// while Fire releases its strings itself.
RsxString MakeText(const Probe& p, const std::string& s) {
  return p.rt().makeString(p.ctx, s.c_str(), static_cast<std::uint32_t>(s.size()), kRsxModeText);
}

std::int32_t Fire(Probe& p, RsxValue* args) {
  // OnText(Text, Reply ref, Count ref): the handler's reply becomes the label.
  RsxValue reply;
  RsxSetString(reply, MakeText(p, ""));
  RsxValue counter;
  RsxSetLong(counter, 0);
  RsxValue ev[3];
  RsxSetString(ev[0], MakeText(p, TextArg(p, args[1])));
  RsxClear(ev[1]);
  ev[1].type = rsx_type::kByRef | rsx_type::kString;
  ev[1].v.ref = &reply;
  RsxClear(ev[2]);
  ev[2].type = rsx_type::kByRef | rsx_type::kLong;
  ev[2].v.ref = &counter;
  const RsxStatus status = p.rt().raiseEvent(p.ctx, &p, id::kOnText, 3, ev);
  // A failed event leaves label and count as they were.
  if (status == 0) {
    p.label = TextArg(p, reply);
    p.count += counter.v.longValue;
  }
  p.rt().release(p.ctx, ev[0].v.string);
  // Released through reply, not through a saved handle, because the handler may have put another
  // string there.
  p.rt().release(p.ctx, reply.v.string);
  // The event's status is the method's result, so a failing handler shows up as a value and not as
  // a failed call.
  RsxSetInteger(args[0], static_cast<std::int16_t>(status));
  return 0;
}

std::int32_t CallMethod(Probe& p, RsxMethodCall& call) {
  // With a result, a[0] is the slot for it and the parameters start at a[1]. Fail and Swap have
  // none, so their parameters start at a[0].
  RsxValue* a = call.args;
  switch (call.memberId) {
    case id::kAdd: {
      // The count includes the result slot, so Add needs three values.
      if (call.count < 3) return 1;
      RsxValue* total = RsxTarget(a[2]);
      if (total == nullptr || total->type != rsx_type::kLong) return 1;
      // Written through the reference into the caller's variable: Amount 5 with Total 10 leaves 15
      // there, while the result on a fresh probe is 1.
      total->v.longValue += a[1].v.longValue;
      RsxSetLong(a[0], ++p.count);
      return 0;
    }
    case id::kEcho: {
      std::string s = TextArg(p, a[1]);
      if (call.count > 2) s += TextArg(p, a[2]);
      RsxSetString(a[0], MakeText(p, s));
      return 0;
    }
    case id::kFail: {
      const std::string text = "Probe failure " + std::to_string(a[0].v.integer);
      p.rt().raiseError(p.ctx, static_cast<RsxStatus>(a[0].v.integer), text.c_str());
      return 0;
    }
    case id::kFire: return Fire(p, a);
    case id::kSpawn: {
      Probe* child = NewProbe(p.ctx, "child of " + p.label);
      if (child == nullptr) return 12;
      RsxSetObject(a[0], child, p.rt().resolveClass(p.ctx, &kClassIds[1]));
      return 0;
    }
    case id::kSwap: {
      RsxValue* x = RsxTarget(a[0]);
      RsxValue* y = RsxTarget(a[1]);
      // Only the handles change places, so nothing is allocated or released and each string still
      // has one owner.
      std::swap(x->v.string, y->v.string);
      return 0;
    }
    default: return 0;
  }
}

std::int32_t Control(RsxContext* ctx, std::uint32_t message, RsxInstanceDescriptor* d, void* parameter) {
  auto* p = static_cast<Probe*>(d != nullptr ? d->instance : nullptr);
  // Creation and the version check come without an instance; any other message needs one. Creation
  // still needs the descriptor itself, since the new probe is stored in it.
  if (message != rsx_msg::kCreate && message != rsx_msg::kCompiledVersion && p == nullptr) return 18;
  switch (message) {
    case rsx_msg::kCreate: {
      auto* call = static_cast<RsxMethodCall*>(parameter);
      std::string label = "probe";
      // The label is args[0] here, with no result slot before it. Without an argument it stays
      // "probe".
      if (call != nullptr && call->count > 0) {
        char* text = ctx->services->textOfString(ctx, call->args[0].v.string, kRsxToNul, kRsxModeText);
        label = text != nullptr ? text : "";
        ctx->services->release(ctx, text);
      }
      d->instance = NewProbe(ctx, label);
      return d->instance != nullptr ? 0 : 12;
    }
    case rsx_msg::kDestroy: DeleteProbe(p); return 0;
    case rsx_msg::kAddRef: ++p->refs; return 0;
    case rsx_msg::kRelease:
      // refs is unsigned, so going below zero would wrap to a huge count and the probe would never
      // be deleted. A release at zero deletes it.
      if (p->refs > 0) --p->refs;
      if (p->refs == 0 && !p->deleting) DeleteProbe(p);
      return 0;
    case rsx_msg::kGetProperty: {
      auto* access = static_cast<RsxPropertyAccess*>(parameter);
      if (access->memberId == id::kLabel) RsxSetString(*access->value, MakeText(*p, p->label));
      if (access->memberId == id::kCount) RsxSetLong(*access->value, p->count);
      return 0;
    }
    case rsx_msg::kSetProperty: {
      auto* access = static_cast<RsxPropertyAccess*>(parameter);
      if (access->memberId == id::kLabel) p->label = TextArg(*p, *access->value);
      // The table marks Count as read-only, yet a set that still arrives raises an error and
      // changes nothing.
      if (access->memberId == id::kCount) ctx->services->raiseError(ctx, kReadOnlyError, "Count is read-only");
      return 0;
    }
    case rsx_msg::kCallMethod: return CallMethod(*p, *static_cast<RsxMethodCall*>(parameter));
    case rsx_msg::kBindEvent:
    case rsx_msg::kUnbindEvent: return 0;
    case rsx_msg::kCompiledVersion: {
      auto* check = static_cast<RsxVersionCheck*>(parameter);
      check->answer = check->version >= 100 ? 1 : 0;
      return 0;
    }
    default: return 18;
  }
}

RsxStatus RegisterOne(RsxContext* ctx, const char* className, std::uint32_t classNumber,
                      std::uintptr_t argument) {
  const RsxServices& rt = *ctx->services;
  // The tables are constant and shared, so the runtime's wide names are filled into copies made
  // for this one registration.
  std::vector<RsxPropertyRecord> props(std::begin(kProperties), std::end(kProperties));
  std::vector<RsxMemberRecord> methods(std::begin(kMethods), std::end(kMethods));
  std::vector<RsxMemberRecord> events(std::begin(kEvents), std::end(kEvents));
  std::vector<RsxString> names;
  auto wide = [&](const char* text) {
    names.push_back(rt.makeString(ctx, text, kRsxToNul, kRsxModeName));
    return names.back();
  };
  for (auto& r : props) r.name.wide = wide(r.name.text);
  for (auto& r : methods) r.name.wide = wide(r.name.text);
  for (auto& r : events) r.name.wide = wide(r.name.text);
  RsxClassDescription d{};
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
  const RsxStatus status = rt.registerClass(ctx, &d);
  // Names and copied tables end with this function, so registerClass must be done with them when
  // it returns.
  for (RsxString n : names) rt.release(ctx, n);
  return status;
}

RsxStatus RegisterClasses(RsxContext* ctx, std::uintptr_t argument) {
  RsxStatus s = RegisterOne(ctx, "RtProbe", 1, argument);
  // A class the runtime already knows counts as success.
  if (s == kRsxAlreadyRegistered) s = 0;
  if (s == 0 && argument == 2) {
    s = RegisterOne(ctx, "RtProbe", 1, argument);
    if (s == kRsxAlreadyRegistered) s = 0;
  }
  if (s == 0 && argument == 1) s = RegisterOne(ctx, "RtBroken", 7, argument);  // outside the table
  return s;
}

std::intptr_t ModuleProc(std::uint32_t message, std::uintptr_t parameter, std::uintptr_t argument) {
  switch (message) {
    case rsx_mod::kQuery: {
      // Must list the same messages as the switch; 0 means handled and 2 not handled.
      const bool handled = parameter == rsx_mod::kQuery || parameter == rsx_mod::kLoad ||
                           parameter == rsx_mod::kUnload || parameter == rsx_mod::kName;
      return handled ? 0 : 2;
    }
    case rsx_mod::kName: {
      const char* name = reinterpret_cast<const char*>(parameter);
      // At most 256 characters are copied, so the last byte of the buffer stays zero and ends the
      // text.
      std::strncpy(gModuleName, name != nullptr ? name : "", sizeof gModuleName - 1);
      return 0;
    }
    case rsx_mod::kLoad: {
      auto* ctx = reinterpret_cast<RsxContext*>(parameter);
      RsxTrap trap;
      ctx->services->trapEnter(ctx, &trap);
      const RsxStatus status = RegisterClasses(ctx, argument);
      const RsxStatus trapped = ctx->services->trapLeave(ctx, &trap);
      // An error caught by the trap wins over the status that RegisterClasses returned.
      return trapped != 0 ? trapped : status;
    }
    case rsx_mod::kUnload: {
      auto* ctx = reinterpret_cast<RsxContext*>(parameter);
      // Collected first because DeleteProbe erases from gLive, which would upset a loop running
      // over it. Probes of other contexts stay.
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

PROBE_EXPORT vorta::RsxEntryRecord* MainEntryPoint(vorta::RsxEntryRecord* record) {
  record->version = vorta::kRsxInterfaceVersion;
  record->moduleProc = vorta::ModuleProc;
  return record;
}

// Control has internal linkage and can't be found by name, so this exported function forwards to
// it.
PROBE_EXPORT std::int32_t ProbeClassControl(vorta::RsxContext* ctx, std::uint32_t message,
                                            vorta::RsxInstanceDescriptor* d, void* parameter) {
  return vorta::Control(ctx, message, d, parameter);
}
