/*
 * Gives script objects their shared behaviour: lifetime, message routing, default answers and
 * error raising. RsxNewWithSession stores the runtime context in front of the memory it hands out
 * and RsxObjectDelete reads it back, so an object's memory can be freed after its destructor has
 * cleared context_. Dispatch passes messages to messageProc_, which the constructor sets to
 * ObjectMessageProc. The error functions end in RsxRaiseErrorDetail, except RsxRaiseNoMemory,
 * which calls the runtime directly.
 */
#include "script/session/rsx_base.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "script/classes/class_ids.h"
#include "script/classes/error_table.h"
#include "script/classes/member_tables.h"
#include "script/session/arg_slots.h"
#include "script/session/rsxapplx.h"

namespace vorta {
namespace {

constexpr std::size_t kContextHeader = 8;
static_assert(sizeof(RsxContext*) <= kContextHeader);

char* CopyName(const char* name) {
  if (name == nullptr) return nullptr;
  const std::size_t n = std::strlen(name);
  char* copy = new (std::nothrow) char[n + 1];
  if (copy != nullptr) std::memcpy(copy, name, n + 1);
  return copy;
}

bool SameId(const RsxClassId& a, const RsxClassId& b) {
  return a.word == b.word && a.part2 == b.part2 && a.part3 == b.part3 &&
         std::memcmp(a.part4, b.part4, sizeof a.part4) == 0;
}

}  // namespace

RSXBase::RSXBase(const char* className, RsxContext* context, std::uint16_t classNumber)
    : messageProc_(&ObjectMessageProc), context_(context), className_(CopyName(className)),
      classNumber_(classNumber) {}

RSXBase::~RSXBase() {
  beingDeleted_ = 1;
  // Must come before context_ is cleared below. An object still Unannounced ends without telling
  // the runtime.
  if (kind_ != ObjectKind::Unannounced && context_ != nullptr) {
    context_->services->objectEnded(context_, GetClassDescriptor(classNumber_), this);
  }
  delete[] className_;
  className_ = nullptr;
  context_ = nullptr;
  refCount_ = 0;
  messageProc_ = nullptr;
  eventMask_ = 0;
  // Whoever keeps the list head takes the object out first; this only
  // keeps the neighbours from pointing at it.
  if (previous != nullptr) previous->next = next;
  if (next != nullptr) next->previous = previous;
  next = nullptr;
  previous = nullptr;
}

// The status is 0 for an unknown interface too, so callers must look at *out. A match adds a
// reference.
Status RSXBase::QueryInterface(const RsxClassId* interfaceId, void** out) {
  if (out == nullptr) return 0;
  if (interfaceId != nullptr && SameId(*interfaceId, kObjectControlInterface)) {
    AddRef();
    *out = this;
  } else {
    *out = nullptr;
  }
  return 0;
}

std::uint32_t RSXBase::AddRef() { return ++refCount_; }

// Stops at 0 instead of wrapping round, and reaching 0 destroys nothing here.
std::uint32_t RSXBase::Release() {
  if (refCount_ > 0) --refCount_;
  return refCount_;
}

std::int32_t RSXBase::Dispatch(RsxInstanceDescriptor* descriptor, std::uint32_t message, void* parameter) {
  return messageProc_ != nullptr ? messageProc_(context_, message, descriptor, parameter) : lib::kNotHandled;
}

void RSXBase::Destroy(std::uint32_t flags) {
  // Set before the class's own teardown, so that a release on the way does
  // not destroy the object a second time.
  beingDeleted_ = 1;
  this->~RSXBase();
  // Bit 0 also gives the memory back. The context header is still readable because it lies before
  // the destroyed object.
  if ((flags & 1) != 0) RsxObjectDelete(this);
}

Status RSXBase::RaiseEvent(std::uint32_t eventId, std::uint16_t count, RsxValue* args) {
  if (context_ == nullptr) return lib::kNotHandled;
  // Has to stay a named local, so that it lives until raiseEvent has returned.
  const ArgSlotsAside aside(this);
  return context_->services->raiseEvent(context_, this, eventId, count, args);
}

std::uint32_t RSXBase::EventBit(std::uint32_t eventId) { return eventId; }

Status RSXBase::OtherMessage(std::uint32_t, RsxInstanceDescriptor*, void*) { return 0; }

Status RSXBase::GetProp(RsxInstanceDescriptor*, RsxPropertyAccess* access) {
  if (access != nullptr && access->value != nullptr) access->value->v.bits = 0;
  return 0;
}

Status RSXBase::SetProp(RsxInstanceDescriptor*, RsxPropertyAccess*) { return 0; }

Status RSXBase::ReservedMessage(std::uint32_t, void*) { return lib::kNotHandled; }

void* RsxNewWithSession(RsxContext* context, std::size_t size) {
  if (context == nullptr) return nullptr;
  // A 40-byte object asks for 48 bytes and starts 8 bytes into the block, so the returned pointer
  // is not the one the runtime allocated.
  auto* block = static_cast<unsigned char*>(context->services->allocObject(context, size + kContextHeader));
  if (block == nullptr) return nullptr;
  std::memcpy(block, &context, sizeof context);
  return block + kContextHeader;
}

void RsxObjectDelete(void* object) {
  if (object == nullptr) return;
  // Valid only for pointers from RsxNewWithSession; elsewhere the bytes in front hold no context.
  unsigned char* block = static_cast<unsigned char*>(object) - kContextHeader;
  RsxContext* context = nullptr;
  std::memcpy(&context, block, sizeof context);
  context->services->freeObject(context, block);
}

Status RsxRaiseError(const RSXBase* object, Status code) { return RsxRaiseError(object, code, nullptr); }

Status RsxRaiseReadOnly(const RSXBase* object, KeldoSession* session, std::uint32_t id) {
  TakeErrorDetail(session);  // a detail no earlier error raised is stale
  NoteErrorDetail(session, IdName(id));
  return RsxRaiseError(object, script_error::kReadOnlyProperty, session);
}

Status RsxRaiseError(const RSXBase* object, Status code, KeldoSession* session) {
  // The detail is taken before RsxRaiseErrorDetail makes its checks, so it is used up even when
  // nothing is raised.
  return RsxRaiseErrorDetail(object, code, TakeErrorDetail(session));
}

Status RsxRaiseErrorDetail(const RSXBase* object, Status code, const std::string& detail) {
  char text[256];
  if (object == nullptr || object->context() == nullptr) return 0;
  // A library failure set to be raised (14409: the import refused the
  // page) has no script text of its own: it goes with its text, never
  // dropped. A code that is neither raises nothing.
  std::string full;
  if (GetErrorText(code, text, sizeof text) > 0) full = text;
  // The empty test keeps a script text ahead of a library text and lets the first matching entry
  // win.
  for (const StatusTextEntry& e : kLibraryStatusTexts)
    if (full.empty() && e.code == code) full = e.text;
  if (full.empty()) return 0;
  if (!detail.empty()) full += ": " + detail;
  RsxContext* context = object->context();
  context->services->raiseError(context, code, full.c_str());
  return 0;
}

void RsxRaiseNoMemory(RsxContext* context, std::string_view member) {
  if (context == nullptr) return;
  char text[256];
  GetErrorText(script_error::kInsufficientMemory, text, sizeof text);
  char full[sizeof text + 128];
  // The buffer holds 383 characters: a 255-character text and the separator leave 126 for the
  // member, and a longer name is cut. The precision is needed because a string_view need not end
  // in a NUL.
  std::snprintf(full, sizeof full, "%s: %.*s", text, static_cast<int>(member.size()), member.data());
  context->services->raiseError(context, script_error::kInsufficientMemory, full);
}

}  // namespace vorta
