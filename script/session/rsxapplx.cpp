/*
 * Carries each call from the script runtime into the library and its answer back out. The module
 * procedure handles loading, which registers the classes under a runtime trap, and unloading,
 * which destroys the context's session. Instance messages enter through two procedures that differ
 * only in a flag, pass one out-of-memory guard and reach a single router, which creates objects or
 * calls the virtual operations of the object in the descriptor. The module name has to arrive
 * before the load message to be part of the registration, and a session exists for a context
 * before its other objects are built.
 */
#include "script/session/rsxapplx.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "foundation/base/entry_guard.h"
#include "foundation/base/logging.h"
#include "foundation/base/memory.h"
#include "platform/core/log.h"
#include "script/classes/class_factory.h"
#include "script/classes/class_ids.h"
#include "script/classes/error_table.h"
#include "script/classes/member_tables.h"
#include "script/session/arg_slots.h"
#include "script/session/rsxsess.h"

namespace vorta {

// Null until RegisterClasses has run, so a caller has to test it before calling through it.
bool (*UserBreakCheck)() = nullptr;

namespace {

constexpr std::uint32_t kModAlways1 = 5;    // module message answered 1
constexpr std::uint32_t kModReserved = 4096;
// The one kGetProc parameter that yields ObjectMessageProc; other selectors are answered 1.
constexpr std::uint32_t kObjectProcSelector = 2;
constexpr std::size_t kModuleNameMax = 256;

// Written by the kName message and read by Load, which passes null instead while it is empty. The
// extra byte keeps a name of the full 256 characters terminated.
char gModuleName[kModuleNameMax + 1] = {};
std::uint32_t gCompiledVersion = 0;

// Keeps the low 16 bits of a status and extends their sign: 35 stays 35, while a low word of
// 0xFFFF becomes -1.
std::int32_t Answer(Status status) { return static_cast<std::int16_t>(status); }

// A member the class does not carry out answers 35, and the runtime would
// report only that number: the call fails naming the class, the member and
// why, and the answer stays.
std::int32_t MemberAnswer(RSXBase* object, std::uint16_t classNumber, std::uint32_t memberId, Status status) {
  // Only this status gets a script error here; other failures pass through as their number alone.
  // The names come from the ids, so the text reads "<class>.<member>: <why>".
  if (status == lib::kNotDispatched) {
    const char* why = classNumber == class_number::kComparison ? "this library has no comparison engine"
                                                                : "the class does not carry out this member";
    RsxRaiseErrorDetail(object, script_error::kFeatureNotAvailable,
                        std::string(IdName(classNumber)) + "." + std::string(IdName(memberId)) + ": " + why);
  }
  return Answer(status);
}

// A call record that lacks elements the method cannot do without: its
// result element, when it has a result, and every parameter up to the last
// one that is not optional. The runtime never sends such a record for a
// compiled call; when one comes anyway, no body runs to read past it.
bool LacksArguments(std::uint16_t classNumber, const RsxMethodCall& call) {
  const ClassMemberTable* table = MemberTableOf(classNumber);
  const RsxMemberRecord* method = table != nullptr ? FindMethodRecord(*table, call.memberId) : nullptr;
  // A member without a record or type list is let through, so that ExecuteMethod decides what to
  // answer for it.
  if (method == nullptr || method->types == nullptr) return false;
  const unsigned params = RsxMethodParamCount(*method);
  // types[0] describes the result and the parameters start at types[2]. A result takes the first
  // element of args, which moves every parameter up by one.
  std::size_t needed = RsxWordKind(method->types[0]) != rsx_word::kNone ? 1 : 0;
  const std::size_t base = needed;
  for (unsigned i = 0; i < params; ++i) {
    // The last required parameter sets the count, and optional ones before it are included. With a
    // result and three parameters of which only the second is required, needed goes from 1 to 1 +
    // 1 + 1 = 3.
    if (!RsxWordOptional(method->types[2 + i])) needed = base + i + 1;
  }
  // A call that needs nothing may come with null args.
  return call.count < needed || (needed > 0 && call.args == nullptr);
}

// The wide names of one class description, given back when it is done.
class WideNames {
 public:
  // A failed allocation leaves names_ null instead of throwing; ForId then hands out nulls and
  // failed() reports it.
  WideNames(RsxContext* context, std::size_t capacity)
      : context_(context), names_(new (std::nothrow) RsxString[capacity]), capacity_(capacity) {}
  ~WideNames() {
    // Only strings that were really made are counted, so the loop does not touch a null array or
    // an unused element.
    for (std::size_t i = 0; i < count_; ++i) context_->services->release(context_, names_[i]);
  }
  WideNames(const WideNames&) = delete;
  WideNames& operator=(const WideNames&) = delete;

  // The registered name of an id (empty when it has none) as wide text.
  RsxString ForId(std::uint32_t id) {
    char name[256];
    GetIdName(id, name, sizeof name);
    RsxString wide = nullptr;
    // The bound is tested before the string is made, since a string that could not be stored would
    // never be released.
    if (names_ != nullptr && count_ < capacity_) {
      wide = context_->services->makeString(context_, name, kRsxToNul, kRsxModeName);
    }
    if (wide == nullptr) {
      // The failure sticks, so callers can convert a whole table and test failed() once at the
      // end.
      failed_ = true;
    } else {
      names_[count_++] = wide;
    }
    return wide;
  }
  bool failed() const { return failed_ || names_ == nullptr; }

 private:
  RsxContext* context_;
  std::unique_ptr<RsxString[]> names_;
  std::size_t capacity_;
  std::size_t count_ = 0;
  bool failed_ = false;
};

// The member tables are const, and the wide names are made through one context, so each
// registration fills in copies. ids runs parallel to records: ids[i] names records[i]. Null means
// the allocation failed; an empty table still gives a non-null array.
template <typename Record>
std::unique_ptr<Record[]> CopyRecords(std::span<const Record> records, std::span<const std::uint32_t> ids,
                                      WideNames& names) {
  std::unique_ptr<Record[]> copy(new (std::nothrow) Record[records.size()]);
  if (copy == nullptr) return nullptr;
  for (std::size_t i = 0; i < records.size(); ++i) {
    copy[i] = records[i];
    copy[i].name.wide = names.ForId(ids[i]);
  }
  return copy;
}

Status RegisterClass(RsxContext* context, std::uint16_t n, std::uintptr_t argument, const char* moduleName) {
  // The table is dereferenced untested, so n must be a class that has one; RegisterClasses passes
  // only numbers from the first to the last class id.
  const ClassMemberTable& t = *MemberTableOf(n);
  // One name for each property, method and event, and one more for the class itself. A further
  // ForId call would need a larger capacity, or it marks the whole set as failed.
  WideNames names(context, t.properties.size() + t.methods.size() + t.events.size() + 1);
  const auto properties = CopyRecords(t.properties, t.propertyIds, names);
  const auto methods = CopyRecords(t.methods, t.methodIds, names);
  const auto events = CopyRecords(t.events, t.eventIds, names);
  RsxClassDescription d{};
  d.classNumber = n;
  d.zero = 0;
  d.version = GetClassVersion(n);
  d.propertyCount = static_cast<std::uint32_t>(t.properties.size());
  // The description only points into the copies and the wide names. Both are locals of this
  // function, so they outlive the registerClass call and are freed on return.
  d.properties = properties.get();
  d.methodCount = static_cast<std::uint32_t>(t.methods.size());
  d.eventCount = static_cast<std::uint32_t>(t.events.size());
  d.methods = methods.get();
  d.events = events.get();
  d.className = names.ForId(n);
  d.moduleName = moduleName;
  d.controlName = kClassControlName;
  d.classIds = ClassIdTable().data();
  d.classIdCount = static_cast<std::uint32_t>(ClassIdTable().size());
  d.loadArgument = argument;
  // One test covers every allocation above, before the runtime sees a description with null names
  // or tables in it.
  if (names.failed() || properties == nullptr || methods == nullptr || events == nullptr) return lib::kNoMemory;
  return context->services->registerClass(context, &d);
}

std::intptr_t Load(RsxContext* context, std::uintptr_t argument) {
  if (context == nullptr) return st::kBadArgument;
  RsxTrap trap;
  // Each trapEnter needs its trapLeave on the same record, so nothing between them may return or
  // throw. That is why a failed allocation is turned into a status inside the trap.
  context->services->trapEnter(context, &trap);
  // The trap is left whatever the registration meets.
  const Status status = AnswerNoMemory(
      [&] { return RegisterClasses(context, argument, gModuleName[0] != '\0' ? gModuleName : nullptr); },
      [] { return lib::kNoMemory; });
  const Status caught = context->services->trapLeave(context, &trap);
  // What the trap caught outranks the status of the registration itself.
  return caught != 0 ? caught : status;
}

// Feeds the kQuery answer alone. ModuleMessage does not consult it, so a message added there is
// not announced until it is listed here too.
bool ModuleMessageHandled(std::uintptr_t message) {
  switch (message) {
    case rsx_mod::kQuery:
    case rsx_mod::kVersion:
    case rsx_mod::kLoad:
    case rsx_mod::kUnload:
    case rsx_mod::kGetProc:
    case kModAlways1:
    case rsx_mod::kName:
    case kModReserved:
      return true;
    default:
      return false;
  }
}

// A session lives until the module is unloaded; other objects end with
// their last reference.
void ReleaseObject(RSXBase* object) {
  // Release only counts down and never destroys, so a session survives a count of 0; the kUnload
  // message ends it.
  if (object->classNumber() == class_number::kSession) {
    object->Release();
    return;
  }
  // Release stops at 0, so releasing an object that holds no reference ends it as well. The
  // beingDeleted test keeps a release that arrives during teardown from destroying the object a
  // second time.
  if (object->Release() == 0 && !object->beingDeleted()) object->Destroy(1);
}

std::uint16_t EventMaskBit(RSXBase* object, void* parameter) {
  // The parameter is the event id itself, carried in the pointer, and is not an address.
  const auto id = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(parameter));
  // The remainder keeps the shift within 32 bits, and the cast keeps the low 16. Bit number 3
  // gives 0x0008 and so does 35; numbers 16 to 31 give 0, which leaves the event mask unchanged.
  return static_cast<std::uint16_t>(1u << (object->EventBit(id) % 32));
}

std::int32_t Route(RsxContext* context, std::uint32_t message, RsxInstanceDescriptor* d, void* parameter,
                   bool objectProc) {
  // This test and the next look at the message number alone, so they answer even without a
  // descriptor.
  if (message == rsx_msg::kNothing275) return 0;
  if (message >= rsx_msg::kIgnoredFirst && message <= rsx_msg::kIgnoredLast) return Answer(lib::kNotHandled);
  if (d == nullptr) return Answer(lib::kNotHandled);
  // Creation comes before the instance test below because the descriptor has no object yet. The
  // particular status is folded into 1 here.
  if (message == rsx_msg::kCreate) {
    return CreateInstance(context, d, static_cast<RsxMethodCall*>(parameter)) == 0 ? 0 : 1;
  }
  // Nothing of ours answers for a class that is not ours.
  if (ClassNumberOfWord(d->classWord) == 0) return Answer(lib::kBadClass);
  // Needs no object, so it is answered before the instance is looked at. Through the object
  // procedure the same message goes on to the object's OtherMessage.
  if (message == rsx_msg::kCompiledVersion && !objectProc) {
    CheckCompiledVersion(static_cast<RsxVersionCheck*>(parameter));
    return 0;
  }
  // The descriptor holds a plain pointer, so the cast is right only if exactly an RSXBase address
  // was stored; CreateInstance stores it that way.
  auto* object = static_cast<RSXBase*>(d->instance);
  if (object == nullptr) return Answer(lib::kNotHandled);
  switch (message) {
    case rsx_msg::kDestroy:
      object->Destroy(1);
      return 0;
    case rsx_msg::kReserved259:
    case rsx_msg::kReserved270:
    case rsx_msg::kReserved277:
    case rsx_msg::kReserved278:
      return Answer(object->ReservedMessage(message, parameter));
    case rsx_msg::kReserved279: {
      const Status s = object->ReservedMessage(message, parameter);
      // Success is reported as kReservedAnswer instead of 0; other statuses stay as they are.
      return Answer(s == 0 ? lib::kReservedAnswer : s);
    }
    case rsx_msg::kAddRef:
      object->AddRef();
      return 0;
    case rsx_msg::kRelease:
      ReleaseObject(object);
      return 0;
    case rsx_msg::kGetProperty:
    case rsx_msg::kSetProperty: {
      auto* access = static_cast<RsxPropertyAccess*>(parameter);
      if (access == nullptr) return Answer(lib::kNotHandled);
      return MemberAnswer(object, ClassNumberOfWord(d->classWord), access->memberId,
                          message == rsx_msg::kGetProperty ? object->GetProp(d, access)
                                                           : object->SetProp(d, access));
    }
    case rsx_msg::kCallMethod: {
      auto* call = static_cast<RsxMethodCall*>(parameter);
      if (call == nullptr) return Answer(lib::kNotHandled);
      // Tested before the argument scope is opened and before the method runs. The shortage
      // reaches the script as a raised error, so the message itself is answered 0.
      if (LacksArguments(ClassNumberOfWord(d->classWord), *call)) {
        RsxRaiseError(object, script_error::kInsufficientParameters);
        return 0;
      }
      // Has to be a named local: a temporary would end at its semicolon, before ExecuteMethod
      // runs.
      const ArgCallScope arguments(ClassNumberOfWord(d->classWord), call);
      return MemberAnswer(object, ClassNumberOfWord(d->classWord), call->memberId, object->ExecuteMethod(call));
    }
    case rsx_msg::kBindEvent:
      object->setEventMask(static_cast<std::uint16_t>(object->eventMask() | EventMaskBit(object, parameter)));
      return 0;
    case rsx_msg::kUnbindEvent:
      object->setEventMask(static_cast<std::uint16_t>(object->eventMask() & ~EventMaskBit(object, parameter)));
      return 0;
    case rsx_msg::kReserved271:
    case rsx_msg::kReserved272:
    case rsx_msg::kReserved273:
    case rsx_msg::kReserved274:
      if (objectProc) return Answer(object->ReservedMessage(message, parameter));
      return Answer(object->OtherMessage(message, d, parameter));
    default:
      return Answer(object->OtherMessage(message, d, parameter));
  }
}

// The class and member a message names, as "KeldoRTChunk.AppendText".
void MemberText(std::uint32_t message, const RsxInstanceDescriptor& d, void* parameter, char* out,
                std::size_t size) {
  const std::string_view className = IdName(ClassNumberOfWord(d.classWord));
  std::string_view member = "New";
  if (parameter != nullptr && message == rsx_msg::kCallMethod) {
    member = IdName(static_cast<RsxMethodCall*>(parameter)->memberId);
  } else if (parameter != nullptr && (message == rsx_msg::kGetProperty || message == rsx_msg::kSetProperty)) {
    member = IdName(static_cast<RsxPropertyAccess*>(parameter)->memberId);
  }
  // Explicit lengths are given because a string_view need not end in a zero. A text too long for
  // the buffer is cut and still terminated.
  std::snprintf(out, size, "%.*s.%.*s", static_cast<int>(className.size()), className.data(),
                static_cast<int>(member.size()), member.data());
}

// A message whose work met a failed allocation. A creation, member call or
// property access raises the memory error naming the member, as other
// failures of a call are raised; a creation answers 1, as its other
// failures do, and every other message the no-memory status.
std::int32_t NoMemoryAnswer(RsxContext* context, std::uint32_t message, const RsxInstanceDescriptor* d,
                            void* parameter) {
  const bool call = message == rsx_msg::kCreate || message == rsx_msg::kCallMethod ||
                    message == rsx_msg::kGetProperty || message == rsx_msg::kSetProperty;
  if (call && d != nullptr) {
    // On the stack, since the heap has just refused an allocation.
    char member[128];
    MemberText(message, *d, parameter, member, sizeof member);
    const auto* object = static_cast<const RSXBase*>(d->instance);
    // A missing context is replaced by the object's own, so that the error can still be raised.
    if (context == nullptr && object != nullptr) context = object->context();
    RsxRaiseNoMemory(context, member);
  }
  return message == rsx_msg::kCreate ? 1 : Answer(lib::kNoMemory);
}

std::int32_t GuardedRoute(RsxContext* context, std::uint32_t message, RsxInstanceDescriptor* d, void* parameter,
                          bool objectProc) {
  // The only guard around Route, shared by both instance entries, so a new path through Route
  // needs no handler of its own.
  return AnswerNoMemory([&] { return Route(context, message, d, parameter, objectProc); },
                        [&] { return NoMemoryAnswer(context, message, d, parameter); });
}

std::intptr_t ModuleMessage(std::uint32_t message, std::uintptr_t parameter, std::uintptr_t argument) {
  switch (message) {
    case rsx_mod::kQuery:
      // Here the parameter is the number of the message being asked about: 0 means handled, 2 not
      // handled.
      return ModuleMessageHandled(parameter) ? 0 : 2;
    case rsx_mod::kVersion: {
      auto* record = reinterpret_cast<RsxEntryRecord*>(parameter);
      if (record != nullptr) record->version = kRsxInterfaceVersion;
      return 0;
    }
    case rsx_mod::kLoad:
      return Load(reinterpret_cast<RsxContext*>(parameter), argument);
    case rsx_mod::kUnload: {
      // Destroying the session also destroys the items, chunks, comparisons and collections still
      // registered with it. A context that never created an object has no session, and nothing
      // happens.
      if (RSXRsiSession* session = FindSession(reinterpret_cast<RsxContext*>(parameter))) session->Destroy(1);
      return 0;
    }
    case rsx_mod::kGetProc:
      return parameter == kObjectProcSelector ? reinterpret_cast<std::intptr_t>(&ObjectMessageProc) : 1;
    case kModAlways1:
      return 1;
    case rsx_mod::kClassCount:
      return RSXGetLastClassId();
    case rsx_mod::kClassAt:
      // Turns an index counted from 0 into a class number counted from 1: with five classes, 0
      // gives 1 and 4 gives 5, while 5 and above fall back to 1.
      return parameter < RSXGetLastClassId() ? static_cast<std::intptr_t>(1 + parameter) : 1;
    case rsx_mod::kName: {
      const char* name = reinterpret_cast<const char*>(parameter);
      // Clearing the whole buffer supplies the terminator that strncpy leaves out for a long name,
      // and lets a null name erase the earlier one.
      std::memset(gModuleName, 0, sizeof gModuleName);
      if (name != nullptr) std::strncpy(gModuleName, name, kModuleNameMax);
      return 0;
    }
    default:
      return -1;
  }
}

}  // namespace

RsxEntryRecord* ModuleMainEntry(RsxEntryRecord* record) {
  if (record == nullptr) return nullptr;
  record->version = kRsxInterfaceVersion;
  record->moduleProc = &ModuleMessageProc;
  return record;
}

std::intptr_t ModuleMessageProc(std::uint32_t message, std::uintptr_t parameter, std::uintptr_t argument) {
  return AnswerNoMemory([&] { return ModuleMessage(message, parameter, argument); },
                        [] { return static_cast<std::intptr_t>(lib::kNoMemory); });
}

std::int32_t ClassControl(RsxContext* context, std::uint32_t message, RsxInstanceDescriptor* instance,
                          void* parameter) {
  return GuardedRoute(context, message, instance, parameter, false);
}

std::int32_t ObjectMessageProc(RsxContext* context, std::uint32_t message, RsxInstanceDescriptor* instance,
                               void* parameter) {
  return GuardedRoute(context, message, instance, parameter, true);
}

Status RegisterClasses(RsxContext* context, std::uintptr_t argument, const char* moduleName) {
  UserBreakCheck = &HostUserBreak;  // the platform's user-break service
  for (std::uint16_t n = RSXGetFirstClassId(); n <= RSXGetLastClassId(); ++n) {
    const Status status = RegisterClass(context, n, argument, moduleName);
    // A class the runtime already knows counts as success, so registering again goes on to the
    // rest. After a real failure the classes registered before it are not taken back.
    if (status != 0 && status != kRsxAlreadyRegistered) return status;
  }
  return 0;
}

Status CreateInstance(RsxContext* context, RsxInstanceDescriptor* instance, RsxMethodCall* parameter) {
  if (context == nullptr || instance == nullptr) return lib::kBadClass;
  // There is one session per context. Its constructor links it into the session list, which is how
  // later creations find it here.
  RSXRsiSession* session = FindSession(context);
  if (session == nullptr) {
    void* memory = RsxNewWithSession(context, sizeof(RSXRsiSession));
    if (memory == nullptr) return lib::kNoObjectMemory;
    // If the constructor runs out of memory, the block is given back and the exception goes on to
    // the guard around Route, which raises the memory error.
    session = BuiltInPlace(memory, [&] { return new (memory) RSXRsiSession(context); });
    if (const Status s = session->constructionStatus(); s != 0) {
      // A session without its state cannot serve; the runtime never saw it.
      session->setKind(ObjectKind::Unannounced);
      session->Destroy(1);
      return s;
    }
  }
  const std::uint16_t n = ClassNumberOfWord(instance->classWord);
  if (n == 0) return lib::kBadClass;
  if (n == class_number::kSession) {
    // The session class makes no new object: each creation in a context hands out the same
    // session. The cast to RSXBase matters because Route reads the pointer back as that type.
    instance->instance = static_cast<RSXBase*>(session);
    return session->constructionStatus();
  }
  // Cleared first, so after a failed creation the descriptor holds no object and later messages to
  // it are answered kNotHandled.
  instance->instance = nullptr;
  const ScriptClassFactory* factory = FindClassFactory(n);
  if (factory == nullptr) return lib::kBadClass;
  void* memory = RsxNewWithSession(context, factory->size);
  if (memory == nullptr) return lib::kNoObjectMemory;
  RSXBase* object = BuiltInPlace(memory, [&] { return factory->construct(memory, session->data(), parameter); });
  if (const Status s = object->constructionStatus(); s != 0) {
    // The object is given up, not handed out; the runtime never saw it.
    object->setKind(ObjectKind::Unannounced);
    object->Destroy(1);
    return s;
  }
  // Stored only once construction has succeeded, so the runtime never holds the address of an
  // object given up above.
  instance->instance = object;
  return 0;
}

void CheckCompiledVersion(RsxVersionCheck* check) {
  if (check == nullptr) return;
  const std::uint32_t version = check->version;
  // Recorded before the test, so CompiledVersion also reports a version that was refused.
  gCompiledVersion = version;
  // 1405 and 1500 pass; 1399 and 1411 to 1499 are refused.
  if ((version >= 1400 && version <= 1410) || version >= 1500) {
    check->answer = 1;
    return;
  }
  check->answer = 0;
  char text[128];
  // The number holds thousandths, so 1320 is printed as 1.320.
  std::snprintf(text, sizeof text, "Vorta: Script compiled under %5.3f must be recompiled for this version.",
                static_cast<double>(static_cast<float>(version) / 1000.0f));
  LogMessage(text);
  LogMessage(0, "%s", text);
}

std::uint32_t CompiledVersion() { return gCompiledVersion; }

}  // namespace vorta
