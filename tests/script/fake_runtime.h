// A recording stand-in for the script runtime's services, for tests that
// drive the script layer in-process: object memory with counts and failure
// injection, wide strings, and records of registrations, raised errors and
// ended objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/runtime/rsx.h"

namespace vorta::testing {

struct RegisteredClass {
  std::uint32_t number = 0;
  std::uint32_t version = 0;
  std::string name;
  std::string moduleName;
  std::string controlName;
  std::uint32_t properties = 0;
  std::uint32_t methods = 0;
  std::uint32_t events = 0;
  std::vector<std::string> propertyNames;
  std::vector<std::string> methodNames;
  std::vector<std::string> eventNames;
  std::uint32_t classIdCount = 0;
  std::uintptr_t loadArgument = 0;
};

struct RaisedError {
  std::uint16_t code;
  std::string text;
};

class FakeRuntime {
 public:
  FakeRuntime();
  ~FakeRuntime();
  FakeRuntime(const FakeRuntime&) = delete;
  FakeRuntime& operator=(const FakeRuntime&) = delete;

  RsxContext* context() { return &context_; }

  // Object memory.
  std::size_t liveBlocks() const { return blocks_.size(); }
  void failAllocationsAfter(long n) { failAfter_ = n; }
  // Wide strings made and not given back.
  std::size_t liveStrings() const { return strings_.size(); }

  // Registration answers: the status for the n-th class registered (0-based
  // call order); 0 for the others.
  std::map<std::size_t, std::uint16_t> registerAnswers;
  std::vector<RegisteredClass> registered;
  std::vector<RaisedError> errors;
  std::vector<void*> ended;
  std::size_t badFrees = 0;

  static std::string Narrow(RsxString s);

 private:
  static FakeRuntime* Of(RsxContext* c) { return static_cast<FakeRuntime*>(c->runtime); }
  static RsxStatus Register(RsxContext* c, const RsxClassDescription* d);
  static const RsxClassId* Resolve(RsxContext* c, const RsxClassId* id);
  static void* Alloc(RsxContext* c, std::size_t size);
  static void Free(RsxContext* c, void* block);
  static void Ended(RsxContext* c, const RsxClassId* id, void* object);
  static RsxString MakeString(RsxContext* c, const char* text, std::uint32_t length, std::uint16_t mode);
  static char* TextOf(RsxContext* c, RsxString s, std::uint32_t length, std::uint16_t mode);
  static void Release(RsxContext* c, const void* p);
  static std::uint32_t Length(RsxContext* c, RsxString s);
  static RsxStatus MakeDate(RsxContext* c, const RsxDateParts* parts, RsxValue* out);
  static void RaiseError(RsxContext* c, RsxStatus code, const char* text);
  static RsxStatus RaiseEvent(RsxContext* c, void* object, std::uint32_t id, std::uint16_t count, RsxValue* args);
  static void TrapEnter(RsxContext* c, RsxTrap* trap);
  static RsxStatus TrapRecover(RsxContext* c, RsxTrap* trap);
  static RsxStatus TrapLeave(RsxContext* c, RsxTrap* trap);

  RsxServices services_{};
  RsxContext context_{};
  std::set<void*> blocks_;
  std::map<const void*, std::u16string*> strings_;
  long failAfter_ = -1;
};

}  // namespace vorta::testing
