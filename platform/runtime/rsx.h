// The script runtime interface: everything a script module and the runtime
// exchange. Both sides include this header and nothing else of each other;
// a module needs no link-time dependency on the runtime, because every
// runtime service is reached through the context the runtime hands over.
//
// Loading
//   The runtime dlopen()s the module and calls its exported C entry
//     extern "C" RsxEntryRecord* MainEntryPoint(RsxEntryRecord* record);
//   The module writes kRsxInterfaceVersion into record->version and its
//   module procedure into record->moduleProc, and returns the record. The
//   runtime then sends module messages through that procedure:
//     kModQuery (0)    parameter: a message number; 0 when it is handled
//     kModName (11)    parameter: const char* module name (before the load)
//     kModLoad (2)     parameter: RsxContext*, argument: the load argument;
//                      the module registers its classes (registerClass);
//                      a non-zero answer fails the load
//     kModUnload (3)   parameter: RsxContext*; the context ends
//   A context is one script run. Two runs in one process are two contexts;
//   each loads the module and registers the classes on its own.
//
// Classes
//   RsxClassDescription describes one class with its property records
//   (24 bytes), method and event records (40 bytes each) and type words.
//   Names in it are wide (UTF-16) texts: make them with makeString mode 0
//   and give them back after registerClass returns; the runtime keeps copies
//   of everything. registerClass answers 0, or kRsxAlreadyRegistered (17)
//   when the context has the class already; both are success. Anything else
//   is a failure, and the runtime also raises an error (so a load run inside
//   an error trap sees it there).
//   The description names the module's class-control entry (an exported C
//   function of type RsxClassControlFn). The runtime sends it every instance
//   message: create, destroy, references, property read and write, method
//   call, event bind and unbind, the compiled-version check.
//
// Objects
//   An object is handed to the runtime as its own address (RsxValue type 32,
//   classId pointing at its class's RsxClassId). The runtime sends one
//   kMsgAddRef (261) for every variable that takes the object and one
//   kMsgRelease (262) when the variable lets go; objects that the module
//   keeps alive for itself need a reference of its own. Objects passed as
//   event arguments are borrowed: the runtime takes no reference for them.
//   When an object ends, the module tells the runtime (objectEnded) before
//   its memory goes; the runtime never sends messages to an ended object.
//   Object memory comes from allocObject and goes back with freeObject; a
//   null block means no memory is left.
//
// Values and strings
//   RsxValue holds one script value; type codes below. A string is a handle
//   of the runtime (RsxString): it points at the string's UTF-16 text,
//   NUL-terminated, which the module must not change. Mode 2 texts are in
//   the host set (UTF-8). textOfString gives a NUL-terminated copy that the
//   module gives back with release; makeString gives a new string.
//   Ownership:
//   - strings the runtime puts into an argument array or a property value
//     (by value or in a by-reference variable) are the runtime's; the module
//     reads them and never releases them;
//   - a string the module stores into the result element, a property value
//     being read, or a by-reference variable passes to the runtime; the
//     module does not release the string it overwrote there either;
//   - for events it is the other way round: the arguments are the module's;
//     when a handler assigns a by-reference string, the runtime releases the
//     string it replaces, and after raiseEvent the module owns (and
//     releases) whatever its argument slots hold.
//
// Errors and events
//   raiseError(code, text) makes the running script see a run-time error
//   with that code and text; it returns, and the module then returns from
//   the message as usual (the first error raised during one message is the
//   one the script sees). Inside an error trap (trapEnter ... trapLeave) an
//   error is caught by the trap instead and never reaches the script.
//   raiseEvent(object, id, count, args) runs the script's handler for the
//   object's event and returns 0 when it ran (or when no handler is bound);
//   by-reference arguments carry the handler's changes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorta {

using RsxStatus = std::uint16_t;

constexpr std::uint32_t kRsxInterfaceVersion = 0x20000;
constexpr RsxStatus kRsxAlreadyRegistered = 17;  // registerClass: success, kept the first
constexpr std::uint32_t kRsxToNul = 65535;       // length: up to the NUL / the whole string
constexpr char kRsxMainEntryName[] = "MainEntryPoint";

// String modes of makeString and textOfString. Mode 0 is for names of the
// class description; mode 2 for script texts (host set, UTF-8 here).
constexpr std::uint16_t kRsxModeName = 0;
constexpr std::uint16_t kRsxModeText = 2;

// ---------------------------------------------------------------------------
// Messages

// Module messages (RsxModuleProc).
namespace rsx_mod {
constexpr std::uint32_t kQuery = 0;       // is message `parameter` handled? 0 = yes
constexpr std::uint32_t kVersion = 1;     // parameter: RsxEntryRecord*; module writes the version
constexpr std::uint32_t kLoad = 2;        // parameter: RsxContext*, argument: load argument
constexpr std::uint32_t kUnload = 3;      // parameter: RsxContext*
constexpr std::uint32_t kGetProc = 4;     // parameter: selector; 2 = the object message procedure
constexpr std::uint32_t kClassCount = 6;  // answer: number of classes
constexpr std::uint32_t kClassAt = 7;     // parameter: index; answer: class number
constexpr std::uint32_t kName = 11;       // parameter: const char* module name
}  // namespace rsx_mod

// Instance messages (RsxClassControlFn). The parameter of each:
namespace rsx_msg {
constexpr std::uint32_t kCreate = 257;          // RsxMethodCall* of the New arguments, without a
                                                // result element (null when New is given none);
                                                // the module stores the object in instance->instance
constexpr std::uint32_t kDestroy = 258;         // none
constexpr std::uint32_t kAddRef = 261;          // none
constexpr std::uint32_t kRelease = 262;         // none
constexpr std::uint32_t kGetProperty = 263;     // RsxPropertyAccess*
constexpr std::uint32_t kSetProperty = 264;     // RsxPropertyAccess*
constexpr std::uint32_t kCallMethod = 265;      // RsxMethodCall*
constexpr std::uint32_t kBindEvent = 268;       // the event id itself (cast to a pointer)
constexpr std::uint32_t kUnbindEvent = 269;     // the event id itself
constexpr std::uint32_t kCompiledVersion = 280; // RsxVersionCheck*
}  // namespace rsx_msg

// ---------------------------------------------------------------------------
// Values

// Type codes of RsxValue::type.
namespace rsx_type {
constexpr std::uint16_t kEmpty = 0;    // no value (an unset result)
constexpr std::uint16_t kInteger = 2;  // 16 bits; also Boolean: True -1, False 0
constexpr std::uint16_t kLong = 3;     // 32 bits
constexpr std::uint16_t kSingle = 4;   // 32-bit float
constexpr std::uint16_t kDouble = 5;   // 64-bit float
constexpr std::uint16_t kDate = 7;     // days since 30 December 1899, time of day as the fraction
constexpr std::uint16_t kString = 8;   // RsxString
constexpr std::uint16_t kObject = 32;  // the object; classId set (null object: Nothing)
constexpr std::uint16_t kByRef = 0x4000;  // + T: v.ref points at the variable, of type T
}  // namespace rsx_type

// A string handle: the runtime's UTF-16 text, NUL-terminated. Opaque to the
// module apart from being usable as a wide name in class descriptions.
using RsxString = const char16_t*;

// A 16-byte class identifier (a GUID). The runtime names a class by its
// first word (the class identifier word).
struct RsxClassId {
  std::uint32_t word = 0;
  std::uint16_t part2 = 0;
  std::uint16_t part3 = 0;
  std::uint8_t part4[8] = {};
};
static_assert(sizeof(RsxClassId) == 16);

struct RsxValue {
  union {
    std::int16_t integer;  // kInteger
    std::int32_t longValue;  // kLong
    float single;          // kSingle
    double real;           // kDouble, kDate
    RsxString string;      // kString
    void* object;          // kObject
    RsxValue* ref;         // kByRef + T
    std::uint64_t bits;
  } v;
  const RsxClassId* classId;  // object values: the object's class
  std::uint16_t type;
};
static_assert(sizeof(RsxValue::v) == 8);

// Parameter of kGetProperty / kSetProperty.
struct RsxPropertyAccess {
  RsxValue* value;
  std::uint32_t memberId;
};

// Parameter of kCallMethod (and of kCreate, without a result element).
// `count` is the number of elements present. When the method's result type
// is not none, element 0 is the result and the parameters follow from 1;
// otherwise element 0 is the first parameter. Optional trailing parameters
// are present only when count reaches them.
struct RsxMethodCall {
  RsxValue* args;
  std::uint16_t count;
  std::uint32_t memberId;
};

// The runtime's record of one instance. For kCreate, `instance` is null on
// entry and the module stores the new object there.
struct RsxInstanceDescriptor {
  void* instance;
  std::uint32_t classWord;
  std::uint32_t reserved;
};

// Parameter of kCompiledVersion: the module writes `answer` (1 accepts).
struct RsxVersionCheck {
  std::uint32_t version;
  std::uint32_t answer;
};

inline void RsxClear(RsxValue& value) {
  value.v.bits = 0;
  value.classId = nullptr;
  value.type = rsx_type::kEmpty;
}
inline void RsxSetInteger(RsxValue& value, std::int16_t n) {
  RsxClear(value);
  value.v.integer = n;
  value.type = rsx_type::kInteger;
}
inline void RsxSetBoolean(RsxValue& value, bool b) { RsxSetInteger(value, b ? -1 : 0); }
inline void RsxSetLong(RsxValue& value, std::int32_t n) {
  RsxClear(value);
  value.v.longValue = n;
  value.type = rsx_type::kLong;
}
inline void RsxSetSingle(RsxValue& value, float f) {
  RsxClear(value);
  value.v.single = f;
  value.type = rsx_type::kSingle;
}
inline void RsxSetDouble(RsxValue& value, double d) {
  RsxClear(value);
  value.v.real = d;
  value.type = rsx_type::kDouble;
}
inline void RsxSetString(RsxValue& value, RsxString s) {
  RsxClear(value);
  value.v.string = s;
  value.type = rsx_type::kString;
}
inline void RsxSetObject(RsxValue& value, void* object, const RsxClassId* classId) {
  RsxClear(value);
  value.v.object = object;
  value.classId = classId;
  value.type = rsx_type::kObject;
}
inline bool RsxIsByRef(const RsxValue& value) { return (value.type & rsx_type::kByRef) != 0; }
// The variable an argument stands for: itself, or the one it refers to
// (null for a by-reference argument without a variable).
inline RsxValue* RsxTarget(RsxValue& value) { return RsxIsByRef(value) ? value.v.ref : &value; }

// ---------------------------------------------------------------------------
// Class descriptions

// Type words of member records. The low 7 bits give the kind, 0x80 marks an
// optional parameter, 0x800 a parameter passed by value (without it the
// callee may change the argument); an object word carries its class number
// in the high 16 bits (0xFFFF: the object whose member is called).
namespace rsx_word {
constexpr std::uint32_t kKindMask = 0x7F;
constexpr std::uint32_t kOptional = 0x80;
constexpr std::uint32_t kByValue = 0x800;
constexpr std::uint32_t kVariant = 0x0;
constexpr std::uint32_t kInteger = 0x1;
constexpr std::uint32_t kLong = 0x2;
constexpr std::uint32_t kSingle = 0x3;
constexpr std::uint32_t kDouble = 0x4;
constexpr std::uint32_t kString = 0x6;
constexpr std::uint32_t kObject = 0x9;
constexpr std::uint32_t kNone = 0xA;
constexpr std::uint32_t kSelf = 0xFFFF8209;
}  // namespace rsx_word

inline std::uint32_t RsxWordKind(std::uint32_t word) { return word & rsx_word::kKindMask; }
inline bool RsxWordOptional(std::uint32_t word) { return (word & rsx_word::kOptional) != 0; }
// A parameter the callee may change: not by value, and not an object.
inline bool RsxWordByRef(std::uint32_t word) {
  return (word & rsx_word::kByValue) == 0 && RsxWordKind(word) != rsx_word::kObject &&
         RsxWordKind(word) != rsx_word::kNone;
}
inline std::uint16_t RsxWordClassNumber(std::uint32_t word) {
  return static_cast<std::uint16_t>(word >> 16);
}
// The value type code of a word's kind (kEmpty for Variant and none).
inline std::uint16_t RsxWordTypeCode(std::uint32_t word) {
  switch (RsxWordKind(word)) {
    case rsx_word::kInteger: return rsx_type::kInteger;
    case rsx_word::kLong: return rsx_type::kLong;
    case rsx_word::kSingle: return rsx_type::kSingle;
    case rsx_word::kDouble: return rsx_type::kDouble;
    case rsx_word::kString: return rsx_type::kString;
    case rsx_word::kObject: return rsx_type::kObject;
    default: return rsx_type::kEmpty;
  }
}

// The name of a record: the module's own text in its tables, a wide text
// (makeString mode 0) in a description handed to registerClass.
union RsxRecordName {
  const char* text;
  RsxString wide;
};

constexpr std::uint64_t kRsxReadOnly = 0x10000;  // property flag

// Property record, 24 bytes.
struct RsxPropertyRecord {
  RsxRecordName name;
  std::uint32_t id;
  std::uint32_t type;   // type word
  std::uint64_t flags;  // kRsxReadOnly
};
static_assert(sizeof(RsxPropertyRecord) == 24);

// Method or event record, 40 bytes.
// Method: types[0] is the result word (kNone for none), types[1] kSelf, then
// one word per parameter; the low byte of flags is 1 + the parameter count.
// Event: one type word per argument; the low byte of flags is the argument
// count. paramNames: one wide name per parameter or argument, or null.
struct RsxMemberRecord {
  RsxRecordName name;
  std::uint64_t id;
  const std::uint32_t* types;
  const RsxString* paramNames;
  std::uint64_t flags;
};
static_assert(sizeof(RsxMemberRecord) == 40);

inline unsigned RsxMethodParamCount(const RsxMemberRecord& m) {
  const unsigned n = static_cast<unsigned>(m.flags & 0xFF);
  return n == 0 ? 0 : n - 1;
}
inline unsigned RsxEventArgCount(const RsxMemberRecord& e) { return static_cast<unsigned>(e.flags & 0xFF); }

struct RsxClassDescription {
  std::uint32_t classNumber;
  std::uint32_t zero;
  std::uint32_t version;
  std::uint32_t propertyCount;
  const RsxPropertyRecord* properties;
  std::uint32_t methodCount;
  std::uint32_t eventCount;
  const RsxMemberRecord* methods;
  const RsxMemberRecord* events;
  RsxString className;        // wide
  const char* moduleName;     // as the module was told by kName
  const char* controlName;    // exported RsxClassControlFn of the module
  const RsxClassId* classIds; // the module's identifier table
  std::uint32_t classIdCount; // entries in it; entry classNumber is this class's
  std::uintptr_t loadArgument;
};

// ---------------------------------------------------------------------------
// The context and its services

struct RsxContext;

// An error trap, kept by the module (on its stack) between trapEnter and
// trapLeave. Traps nest; leave them in reverse order.
struct RsxTrap {
  RsxStatus code;   // the error caught (0: none)
  char text[256];   // its text, NUL-terminated
  RsxTrap* outer;   // the runtime's link
};

// A date and time of day for makeDate.
struct RsxDateParts {
  int year;   // 1-9999
  int month;  // 1-12
  int day;    // 1-31
  int hour;   // 0-23
  int minute;
  int second;
};

struct RsxServices {
  std::uint32_t size;  // sizeof(RsxServices) as the runtime built it

  // Classes.
  RsxStatus (*registerClass)(RsxContext* context, const RsxClassDescription* description);
  // The runtime's identifier for object values of a class, given the
  // module's own identifier; null for a class not registered.
  const RsxClassId* (*resolveClass)(RsxContext* context, const RsxClassId* id);

  // Object memory. Contents of a new block are undefined.
  void* (*allocObject)(RsxContext* context, std::size_t size);
  void (*freeObject)(RsxContext* context, void* block);
  // The module announces that an object ends (before freeing its memory).
  void (*objectEnded)(RsxContext* context, const RsxClassId* id, void* object);

  // Strings. makeString: `length` bytes of `text` (kRsxToNul: up to the
  // NUL; a null text gives the empty string). textOfString: at most
  // `length` bytes, cut at a character (kRsxToNul: the whole string); null
  // for a null string. release gives back a text or a string of the runtime
  // (anything else is ignored).
  RsxString (*makeString)(RsxContext* context, const char* text, std::uint32_t length, std::uint16_t mode);
  char* (*textOfString)(RsxContext* context, RsxString string, std::uint32_t length, std::uint16_t mode);
  void (*release)(RsxContext* context, const void* textOrString);
  // Bytes of the string's mode-2 text.
  std::uint32_t (*stringLength)(RsxContext* context, RsxString string);
  // A Date value (type 7) from its parts; non-zero for parts out of range.
  RsxStatus (*makeDate)(RsxContext* context, const RsxDateParts* parts, RsxValue* out);

  // Errors and events.
  void (*raiseError)(RsxContext* context, RsxStatus code, const char* text);
  RsxStatus (*raiseEvent)(RsxContext* context, void* object, std::uint32_t eventId, std::uint16_t count,
                          RsxValue* args);
  void (*trapEnter)(RsxContext* context, RsxTrap* trap);
  // Clears the error the trap caught so far and answers its code (0: none).
  RsxStatus (*trapRecover)(RsxContext* context, RsxTrap* trap);
  // Ends the trap; answers the code of an error it caught (0: none).
  RsxStatus (*trapLeave)(RsxContext* context, RsxTrap* trap);
};

// One script run. Modules keep the pointer and call the services through it.
struct RsxContext {
  std::uint32_t size;     // sizeof(RsxContext) as the runtime built it
  std::uint32_t version;  // kRsxInterfaceVersion
  const RsxServices* services;
  void* runtime;          // the runtime's own; modules leave it alone
};

// ---------------------------------------------------------------------------
// Entry points of a module

using RsxModuleProc = std::intptr_t (*)(std::uint32_t message, std::uintptr_t parameter,
                                        std::uintptr_t argument);

// The record of MainEntryPoint (also the version record of kVersion).
struct RsxEntryRecord {
  std::uint32_t size;     // sizeof(RsxEntryRecord), set by the runtime
  std::uint32_t version;  // the module writes kRsxInterfaceVersion
  RsxModuleProc moduleProc;
};

using RsxMainEntryFn = RsxEntryRecord* (*)(RsxEntryRecord* record);

// Answers a 16-bit status, sign-extended.
using RsxClassControlFn = std::int32_t (*)(RsxContext* context, std::uint32_t message,
                                           RsxInstanceDescriptor* instance, void* parameter);

}  // namespace vorta
