#include "tests/script/fake_runtime.h"

#include <cstdlib>
#include <cstring>

namespace vorta::testing {

FakeRuntime::FakeRuntime() {
  services_.size = sizeof services_;
  services_.registerClass = &Register;
  services_.resolveClass = &Resolve;
  services_.allocObject = &Alloc;
  services_.freeObject = &Free;
  services_.objectEnded = &Ended;
  services_.makeString = &MakeString;
  services_.textOfString = &TextOf;
  services_.release = &Release;
  services_.stringLength = &Length;
  services_.makeDate = &MakeDate;
  services_.raiseError = &RaiseError;
  services_.raiseEvent = &RaiseEvent;
  services_.trapEnter = &TrapEnter;
  services_.trapRecover = &TrapRecover;
  services_.trapLeave = &TrapLeave;
  context_.size = sizeof context_;
  context_.version = kRsxInterfaceVersion;
  context_.services = &services_;
  context_.runtime = this;
}

FakeRuntime::~FakeRuntime() {
  for (void* b : blocks_) std::free(b);
  for (auto& [p, s] : strings_) delete s;
}

std::string FakeRuntime::Narrow(RsxString s) {
  std::string out;
  for (; s != nullptr && *s != u'\0'; ++s) out.push_back(static_cast<char>(*s));
  return out;
}

RsxStatus FakeRuntime::Register(RsxContext* c, const RsxClassDescription* d) {
  FakeRuntime* rt = Of(c);
  RegisteredClass r;
  r.number = d->classNumber;
  r.version = d->version;
  r.name = Narrow(d->className);
  r.moduleName = d->moduleName != nullptr ? d->moduleName : "";
  r.controlName = d->controlName != nullptr ? d->controlName : "";
  r.properties = d->propertyCount;
  r.methods = d->methodCount;
  r.events = d->eventCount;
  for (std::uint32_t i = 0; i < d->propertyCount; ++i) r.propertyNames.push_back(Narrow(d->properties[i].name.wide));
  for (std::uint32_t i = 0; i < d->methodCount; ++i) r.methodNames.push_back(Narrow(d->methods[i].name.wide));
  for (std::uint32_t i = 0; i < d->eventCount; ++i) r.eventNames.push_back(Narrow(d->events[i].name.wide));
  r.classIdCount = d->classIdCount;
  r.loadArgument = d->loadArgument;
  const std::size_t index = rt->registered.size();
  rt->registered.push_back(r);
  auto it = rt->registerAnswers.find(index);
  return it != rt->registerAnswers.end() ? it->second : 0;
}

const RsxClassId* FakeRuntime::Resolve(RsxContext*, const RsxClassId* id) { return id; }

void* FakeRuntime::Alloc(RsxContext* c, std::size_t size) {
  FakeRuntime* rt = Of(c);
  if (rt->failAfter_ == 0) return nullptr;
  if (rt->failAfter_ > 0) --rt->failAfter_;
  void* p = std::malloc(size);
  if (p != nullptr) {
    std::memset(p, 0xA5, size);
    rt->blocks_.insert(p);
  }
  return p;
}

void FakeRuntime::Free(RsxContext* c, void* block) {
  FakeRuntime* rt = Of(c);
  if (rt->blocks_.erase(block) == 0) {
    ++rt->badFrees;
    return;
  }
  std::free(block);
}

void FakeRuntime::Ended(RsxContext* c, const RsxClassId*, void* object) { Of(c)->ended.push_back(object); }

RsxString FakeRuntime::MakeString(RsxContext* c, const char* text, std::uint32_t length, std::uint16_t) {
  std::string in = text == nullptr ? "" : length == kRsxToNul ? std::string(text) : std::string(text, length);
  auto* s = new std::u16string(in.begin(), in.end());
  Of(c)->strings_[s->c_str()] = s;
  return s->c_str();
}

char* FakeRuntime::TextOf(RsxContext*, RsxString, std::uint32_t, std::uint16_t) { return nullptr; }

void FakeRuntime::Release(RsxContext* c, const void* p) {
  FakeRuntime* rt = Of(c);
  auto it = rt->strings_.find(p);
  if (it == rt->strings_.end()) return;
  delete it->second;
  rt->strings_.erase(it);
}

std::uint32_t FakeRuntime::Length(RsxContext*, RsxString s) { return static_cast<std::uint32_t>(Narrow(s).size()); }

RsxStatus FakeRuntime::MakeDate(RsxContext*, const RsxDateParts*, RsxValue*) { return 1; }

void FakeRuntime::RaiseError(RsxContext* c, RsxStatus code, const char* text) {
  Of(c)->errors.push_back(RaisedError{code, text != nullptr ? text : ""});
}

RsxStatus FakeRuntime::RaiseEvent(RsxContext*, void*, std::uint32_t, std::uint16_t, RsxValue*) { return 0; }

void FakeRuntime::TrapEnter(RsxContext*, RsxTrap* trap) {
  trap->code = 0;
  trap->text[0] = '\0';
  trap->outer = nullptr;
}

RsxStatus FakeRuntime::TrapRecover(RsxContext*, RsxTrap* trap) { return trap->code; }

RsxStatus FakeRuntime::TrapLeave(RsxContext*, RsxTrap* trap) { return trap->code; }

}  // namespace vorta::testing
