// The services a module reaches through its context: class registration,
// object memory, strings, dates, errors and traps.
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "platform/core/log.h"
#include "platform/runtime/host_impl.h"
#include "platform/runtime/utf16.h"
#include "platform/text/ascii_case.h"

namespace vorta {
namespace {

constexpr std::array kRuntimeTexts = {
    StatusTextEntry{kRsxAlreadyRegistered, "Class is already registered"},
    StatusTextEntry{st::kRtNoModule, "Script module could not be loaded"},
    StatusTextEntry{st::kRtNoEntry, "Script module has no entry point"},
    StatusTextEntry{st::kRtBadVersion, "Script module answered an unsupported interface version"},
    StatusTextEntry{st::kRtLoadFailed, "Script module refused to load"},
    StatusTextEntry{st::kRtBadClass, "Malformed class description"},
    StatusTextEntry{st::kRtNoControl, "Class-control entry not found in the script module"},
    StatusTextEntry{st::kRtUnknownClass, "Unknown script class"},
    StatusTextEntry{st::kRtUnknownMember, "Unknown member of a script class"},
    StatusTextEntry{st::kRtArgument, "Wrong number of arguments"},
    StatusTextEntry{st::kRtTypeMismatch, "Type mismatch"},
    StatusTextEntry{st::kRtObjectEnded, "Object variable not set"},
    StatusTextEntry{st::kRtCreateFailed, "Object could not be created"},
    StatusTextEntry{st::kRtTrapOrder, "Error trap left out of order"},
    StatusTextEntry{st::kRtBadDate, "Date out of range"},
    StatusTextEntry{st::kRtNotLoaded, "No script module is loaded"},
    StatusTextEntry{st::kRtNotUtf8, "Text is not valid UTF-8"},
};

// The constructor runs during static initialization, so the table is registered without an
// explicit setup call.
const struct RuntimeTextsInit {
  RuntimeTextsInit() { RegisterStatusTexts(kRuntimeTexts); }
} kRuntimeTextsInit;

// A string block: this head, then the UTF-16 text and a NUL unit. The
// handle points at the text.
struct StringHead {
  // Length in UTF-16 units without the closing NUL. WideOf reads it instead of scanning, so a NUL
  // inside the text does not shorten the string.
  std::uint32_t units;
  std::uint32_t reserved;
};
constexpr std::size_t kMaxForeignUnits = 1u << 20;  // bound for texts the runtime did not make

// Steps back over one StringHead from the text. Valid only for handles made by NewString; other
// wide texts have no head in front of them.
const StringHead* HeadOf(RsxString s) { return reinterpret_cast<const StringHead*>(s) - 1; }

bool ValidMode(std::uint16_t mode) { return mode == kRsxModeName || mode == kRsxModeText; }

// ---- service entry points -------------------------------------------------

RsxStatus SvcRegisterClass(RsxContext* c, const RsxClassDescription* d) {
  return HostImpl::From(c)->RegisterClass(d);
}

// Looks up by the first word of the identifier only. The answer points into the registered class,
// not at the module's own table, and is null for an unknown class.
const RsxClassId* SvcResolveClass(RsxContext* c, const RsxClassId* id) {
  if (id == nullptr) return nullptr;
  const HostClass* cls = HostImpl::From(c)->ClassByWord(id->word);
  return cls != nullptr ? &cls->info.id : nullptr;
}

void* SvcAllocObject(RsxContext* c, std::size_t size) {
  HostImpl* h = HostImpl::From(c);
  // failAfter simulates running out of memory: 0 refuses, a positive value counts down, a negative
  // one sets no limit. With 2, two requests go through and the third gets null.
  if (h->failAfter == 0) return nullptr;
  if (h->failAfter > 0) --h->failAfter;
  // A size of 0 still asks for one byte, so that null can only mean that no memory was left.
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) return nullptr;
  // Fill with a pattern so that code relying on zeroed memory shows up.
  std::memset(p, 0xA5, size);
  // The address is recorded because SvcFreeObject accepts only blocks found in this map.
  h->blocks[p] = size;
  return p;
}

void SvcFreeObject(RsxContext* c, void* block) {
  if (block == nullptr) return;
  HostImpl* h = HostImpl::From(c);
  auto it = h->blocks.find(block);
  // An unknown address, or one already given back, is counted and logged but never passed to free.
  if (it == h->blocks.end()) {
    ++h->badReleases;
    LogMessage(0, "Script runtime: free of an object block it did not allocate");
    return;
  }
  h->blocks.erase(it);
  std::free(block);
}

// Only the runtime's bookkeeping ends here; the memory goes back separately through SvcFreeObject.
// An object that is not in the instance map is still counted and still loses its handlers.
void SvcObjectEnded(RsxContext* c, const RsxClassId* /*id*/, void* object) {
  HostImpl* h = HostImpl::From(c);
  ++h->endedObjects;
  auto it = h->instances.find(object);
  if (it != h->instances.end()) {
    // Marked before the entry is erased, so that other holders of the instance record can see that
    // the object is gone.
    it->second->alive = false;
    h->instances.erase(it);
  }
  // Drops every handler bound to this address. Otherwise a later object allocated at the same
  // address would inherit them.
  for (auto hi = h->handlers.begin(); hi != h->handlers.end();) {
    hi = hi->first.first == object ? h->handlers.erase(hi) : std::next(hi);
  }
}

RsxString SvcMakeString(RsxContext* c, const char* text, std::uint32_t length, std::uint16_t mode) {
  // The mode is only checked, not used for a conversion: both valid modes take the text as UTF-8.
  // Another mode gives null without raising an error.
  if (!ValidMode(mode)) return nullptr;
  if (text == nullptr) return HostImpl::From(c)->NewString({});
  const std::size_t n = length == kRsxToNul ? std::strlen(text) : length;
  return HostImpl::From(c)->NewString(std::string_view(text, n));
}

// The copy is a block of its own, registered by NewText, and stays until the module gives it back
// through SvcRelease.
char* SvcTextOfString(RsxContext* c, RsxString s, std::uint32_t length, std::uint16_t mode) {
  if (s == nullptr || !ValidMode(mode)) return nullptr;
  HostImpl* h = HostImpl::From(c);
  const std::string text = h->TextOf(s);
  // The length limits UTF-8 bytes, not characters, and the cut does not split a character. With a
  // limit of 2, "aé" (3 bytes) gives "a".
  const std::size_t n = length == kRsxToNul ? text.size() : Utf8CutLength(text, length);
  return h->NewText(std::string_view(text.data(), n));
}

void SvcRelease(RsxContext* c, const void* p) {
  if (p == nullptr) return;
  HostImpl* h = HostImpl::From(c);
  // ReleaseBlock forgets the address on the first release, so a second release of the same block
  // lands in the bad-release count.
  if (!h->ReleaseBlock(p)) {
    ++h->badReleases;
    LogMessage(0, "Script runtime: release of a text or string it did not hand out");
  }
}

// Counts the bytes of the UTF-8 form without a NUL, so a single "é" answers 2 although it is one
// UTF-16 unit.
std::uint32_t SvcStringLength(RsxContext* c, RsxString s) {
  if (s == nullptr) return 0;
  return static_cast<std::uint32_t>(HostImpl::From(c)->TextOf(s).size());
}

// Reports a bad date through the status alone: no error is raised, and out stays untouched unless
// every part is valid.
RsxStatus SvcMakeDate(RsxContext* /*c*/, const RsxDateParts* p, RsxValue* out) {
  if (p == nullptr || out == nullptr) return st::kBadArgument;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be checked before it is used as an index into kDays.
  if (p->year < 1 || p->year > 9999 || p->month < 1 || p->month > 12) return st::kRtBadDate;
  // Gregorian rule: 2000 and 2024 are leap years, 1900 is not, so 29 February 1900 is refused.
  const bool leap = (p->year % 4 == 0 && p->year % 100 != 0) || p->year % 400 == 0;
  const int monthDays = kDays[p->month - 1] + (p->month == 2 && leap ? 1 : 0);
  if (p->day < 1 || p->day > monthDays || p->hour < 0 || p->hour > 23 || p->minute < 0 ||
      p->minute > 59 || p->second < 0 || p->second > 59) {
    return st::kRtBadDate;
  }
  RsxSetDouble(*out, DateSerialFromParts(p->year, p->month, p->day, p->hour, p->minute, p->second));
  // A date shares the double's storage, so only the type code changes. It has to follow
  // RsxSetDouble, which sets its own type.
  out->type = rsx_type::kDate;
  return 0;
}

void SvcRaiseError(RsxContext* c, RsxStatus code, const char* text) {
  HostImpl::From(c)->RaiseError(code, text != nullptr ? text : "");
}

RsxStatus SvcRaiseEvent(RsxContext* c, void* object, std::uint32_t id, std::uint16_t count, RsxValue* args) {
  return HostImpl::From(c)->RaiseEvent(object, id, count, args);
}

// Pushes the trap on the same stack that holds the call frames, so an error raised from here on
// reaches the trap before the surrounding call. The trap's memory belongs to the module and must
// stay valid until SvcTrapLeave.
void SvcTrapEnter(RsxContext* c, RsxTrap* trap) {
  if (trap == nullptr) return;
  HostImpl* h = HostImpl::From(c);
  trap->code = 0;
  trap->text[0] = '\0';
  trap->outer = nullptr;
  // Call frames may lie between two traps; the search skips them to find the nearest enclosing
  // trap.
  for (auto it = h->catchers.rbegin(); it != h->catchers.rend(); ++it) {
    if (it->trap != nullptr) {
      trap->outer = it->trap;
      break;
    }
  }
  h->catchers.push_back(Catcher{nullptr, trap});
}

// The trap stays on the stack and goes on catching. Clearing the code is what lets it record
// another error, because RaiseError fills a trap only while its code is 0.
RsxStatus SvcTrapRecover(RsxContext* /*c*/, RsxTrap* trap) {
  if (trap == nullptr) return 0;
  const RsxStatus code = trap->code;
  trap->code = 0;
  trap->text[0] = '\0';
  return code;
}

RsxStatus SvcTrapLeave(RsxContext* c, RsxTrap* trap) {
  if (trap == nullptr) return 0;
  HostImpl* h = HostImpl::From(c);
  // In the regular order the trap is the top catcher; its code is then the answer, 0 when nothing
  // was caught.
  if (!h->catchers.empty() && h->catchers.back().trap == trap) {
    h->catchers.pop_back();
    return trap->code;
  }
  auto it = std::find_if(h->catchers.begin(), h->catchers.end(),
                         [trap](const Catcher& k) { return k.trap == trap; });
  LogMessage(st::kRtTrapOrder, "Script runtime: error trap left out of order");
  if (it == h->catchers.end()) return st::kRtTrapOrder;
  // Removed even when out of order, so that no pointer to the module's stack stays behind.
  // Catchers above it are kept.
  h->catchers.erase(it);
  // A caught error takes precedence over the order error.
  return trap->code != 0 ? trap->code : st::kRtTrapOrder;
}

// A missing name becomes an empty one, which RegisterClass refuses.
std::string ClassName(const RsxClassDescription* d, const HostImpl& h) {
  return d->className != nullptr ? h.TextOf(d->className) : std::string();
}

}  // namespace

// Filled by position, so the order must follow the fields of RsxServices. trapRecover and
// trapLeave have the same type: swapping them would still compile.
const RsxServices kHostServices = {
    sizeof(RsxServices), SvcRegisterClass, SvcResolveClass, SvcAllocObject, SvcFreeObject,
    SvcObjectEnded,      SvcMakeString,    SvcTextOfString, SvcRelease,     SvcStringLength,
    SvcMakeDate,         SvcRaiseError,    SvcRaiseEvent,   SvcTrapEnter,   SvcTrapRecover,
    SvcTrapLeave,
};

// Relies on context->runtime holding the HostImpl of this script run; each service finds its state
// this way.
HostImpl* HostImpl::From(RsxContext* context) { return static_cast<HostImpl*>(context->runtime); }

// ---- strings ----------------------------------------------------------------

RsxString HostImpl::NewString(std::string_view utf8) {
  const std::u16string wide = Utf8ToUtf16(utf8);
  // One block holds head, text and NUL: for "ab" that is 8 + 3 * 2 = 14 bytes.
  auto* head = static_cast<StringHead*>(std::malloc(sizeof(StringHead) + (wide.size() + 1) * sizeof(char16_t)));
  if (head == nullptr) return nullptr;
  head->units = static_cast<std::uint32_t>(wide.size());
  head->reserved = 0;
  auto* units = reinterpret_cast<char16_t*>(head + 1);
  std::memcpy(units, wide.data(), wide.size() * sizeof(char16_t));
  units[wide.size()] = u'\0';
  // Keyed by the handle, not by the start of the block. The false flag marks a string with a head,
  // and the serial tells this block from a later one at the same address.
  strings[units] = RuntimeBlock{false, nextSerial++};
  return units;
}

std::u16string HostImpl::WideOf(RsxString s) const {
  if (s == nullptr) return {};
  auto it = strings.find(s);
  // The head is read only after the map confirms that the runtime made this string; in front of a
  // foreign text lies unrelated memory.
  if (it != strings.end() && !it->second.text) return std::u16string(s, HeadOf(s)->units);
  // A wide text of the module's own (a literal in its tables).
  std::size_t n = 0;
  while (n < kMaxForeignUnits && s[n] != u'\0') ++n;
  return std::u16string(s, n);
}

std::string HostImpl::TextOf(RsxString s) const { return Utf16ToUtf8(WideOf(s)); }

char* HostImpl::NewText(std::string_view utf8) {
  auto* p = static_cast<char*>(std::malloc(utf8.size() + 1));
  if (p == nullptr) return nullptr;
  std::memcpy(p, utf8.data(), utf8.size());
  p[utf8.size()] = '\0';
  // The true flag marks a plain text without a head: here the registered address is also the
  // address to free.
  strings[p] = RuntimeBlock{true, nextSerial++};
  return p;
}

bool HostImpl::ReleaseBlock(const void* p) {
  auto it = strings.find(p);
  if (it == strings.end()) return false;
  // Read before the erase, which invalidates the iterator.
  const bool text = it->second.text;
  strings.erase(it);
  if (text) {
    std::free(const_cast<void*>(p));
  } else {
    // For a string the allocation starts at the head, so the handle itself must not be passed to
    // free.
    std::free(const_cast<StringHead*>(HeadOf(static_cast<RsxString>(p))));
  }
  return true;
}

// Releases p only if it is still the block that had `serial` (the module
// may have released it and got the address again for a new one).
void HostImpl::ReleaseIfSame(const void* p, std::uint64_t serial) {
  auto it = strings.find(p);
  if (it != strings.end() && it->second.serial == serial) ReleaseBlock(p);
}

// ---- errors -----------------------------------------------------------------

void HostImpl::RaiseError(RsxStatus code, std::string_view text) {
  if (catchers.empty()) {
    LogMessage(code, "Script runtime: error raised outside any call: %.*s", static_cast<int>(text.size()),
               text.data());
    return;
  }
  Catcher& top = catchers.back();
  if (top.trap != nullptr) {
    // A trap keeps its first error until SvcTrapRecover clears it; later ones are dropped.
    if (top.trap->code == 0) {
      top.trap->code = code;
      // At most 255 bytes are copied, which leaves room for the NUL in the 256-byte buffer.
      const std::size_t n = std::min(text.size(), sizeof(top.trap->text) - 1);
      std::memcpy(top.trap->text, text.data(), n);
      top.trap->text[n] = '\0';
    }
    return;
  }
  // The script stops at the first error; later ones of the same message are not seen.
  if (!top.frame->raised()) {
    top.frame->source = ScriptError::Source::Script;
    top.frame->code = code;
    top.frame->text = std::string(text);
  }
}

// ---- class registration -------------------------------------------------------

const HostClass* HostImpl::ClassByWord(std::uint32_t word) const {
  for (const auto& c : classes) {
    if (c->info.id.word == word) return c.get();
  }
  return nullptr;
}

// Checks the whole description first and adds the class only at the end, so a refused one leaves
// the class list unchanged. Names and records are copied, since the module may give its texts back
// after the call.
RsxStatus HostImpl::RegisterClass(const RsxClassDescription* d) {
  // Raises the error and also returns the status, so an enclosing trap and the direct caller both
  // learn of the failure.
  auto refuse = [this](Status status, const std::string& why) {
    RaiseError(status, "Cannot register class: " + why);
    return status;
  };
  if (d == nullptr) return refuse(st::kRtBadClass, "no class description");
  const std::string name = ClassName(d, *this);
  if (name.empty()) return refuse(st::kRtBadClass, "the description has no class name");
  if (d->classIds == nullptr || d->classNumber >= d->classIdCount) {
    return refuse(st::kRtBadClass, name + ": class number outside the identifier table");
  }
  if ((d->propertyCount > 0 && d->properties == nullptr) || (d->methodCount > 0 && d->methods == nullptr) ||
      (d->eventCount > 0 && d->events == nullptr)) {
    return refuse(st::kRtBadClass, name + ": member records missing");
  }
  for (std::uint32_t i = 0; i < d->methodCount; ++i) {
    // A method needs type words even without parameters, because types[0] is its result. An event
    // without arguments may leave them out.
    if (d->methods[i].types == nullptr) return refuse(st::kRtBadClass, name + ": a method without type words");
  }
  for (std::uint32_t i = 0; i < d->eventCount; ++i) {
    if (d->events[i].types == nullptr && RsxEventArgCount(d->events[i]) > 0) {
      return refuse(st::kRtBadClass, name + ": an event without type words");
    }
  }
  if (d->controlName == nullptr || d->controlName[0] == '\0') {
    return refuse(st::kRtBadClass, name + ": no class-control entry named");
  }
  const RsxClassId& id = d->classIds[d->classNumber];
  for (const auto& c : classes) {
    // The same name in any letter case counts as already registered: the first class stays and no
    // error is raised.
    if (AsciiEqualNoCase(c->info.name, name)) return kRsxAlreadyRegistered;
    // Two classes may not share the first identifier word, because ClassByWord tells them apart by
    // that word alone.
    if (c->info.id.word == id.word) return refuse(st::kRtBadClass, name + ": class identifier already in use");
  }
  // A negative index means that no module is being loaded, so there is no library in which to look
  // up the control entry.
  if (loadingModule < 0) return refuse(st::kRtBadClass, name + ": registered outside a module load");
  const HostModule& module = modules[static_cast<std::size_t>(loadingModule)];
  auto control = reinterpret_cast<RsxClassControlFn>(dlsym(module.handle, d->controlName));
  if (control == nullptr) {
    return refuse(st::kRtNoControl, name + ": " + module.name + " does not export " + d->controlName);
  }

  // Held through a shared pointer, so the address of info.id that SvcResolveClass hands out stays
  // the same when the class list grows.
  auto cls = std::make_shared<HostClass>();
  cls->control = control;
  cls->module = static_cast<std::size_t>(loadingModule);
  ClassInfo& info = cls->info;
  info.name = name;
  info.number = d->classNumber;
  info.version = d->version;
  info.id = id;
  info.moduleName = d->moduleName != nullptr ? d->moduleName : module.name;
  info.controlName = d->controlName;
  info.loadArgument = d->loadArgument;
  auto nameOf = [this](const RsxRecordName& n) { return n.wide != nullptr ? TextOf(n.wide) : std::string(); };
  for (std::uint32_t i = 0; i < d->propertyCount; ++i) {
    const RsxPropertyRecord& r = d->properties[i];
    info.properties.push_back(PropertyInfo{nameOf(r.name), r.id, r.type, r.flags});
  }
  auto copyMember = [&](const RsxMemberRecord& r, bool isEvent) {
    MemberInfo m;
    m.name = nameOf(r.name);
    m.id = static_cast<std::uint32_t>(r.id);
    m.flags = r.flags;
    m.isEvent = isEvent;
    const unsigned params = isEvent ? RsxEventArgCount(r) : RsxMethodParamCount(r);
    // Number of type words to copy. A method flag byte of 3 means 2 parameters, so 4 words:
    // result, self and both parameters. A byte of 1 gives 2 words, a byte of 0 only the result. An
    // event has one word per argument.
    const unsigned words = isEvent ? params : (params == 0 ? 1 + ((r.flags & 0xFF) != 0) : params + 2);
    if (r.types != nullptr) m.types.assign(r.types, r.types + words);
    for (unsigned k = 0; k < params; ++k) {
      // A missing name is stored as an empty text, so that paramNames keeps one entry per
      // parameter and the indexes line up.
      m.paramNames.push_back(r.paramNames != nullptr && r.paramNames[k] != nullptr ? TextOf(r.paramNames[k])
                                                                                   : std::string());
    }
    return m;
  };
  for (std::uint32_t i = 0; i < d->methodCount; ++i) info.methods.push_back(copyMember(d->methods[i], false));
  for (std::uint32_t i = 0; i < d->eventCount; ++i) info.events.push_back(copyMember(d->events[i], true));
  classes.push_back(std::move(cls));
  return 0;
}

}  // namespace vorta
