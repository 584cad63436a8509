// RSXBase: the base of the five script classes, and the object memory and
// script errors every class uses.
//
// An object is handed to the runtime as its own RSXBase address; the runtime
// sends every instance message to it through the class-control entry, which
// calls the virtual operations below (rsxapplx). Objects live in memory of
// the runtime (RsxNewWithSession), constructed in place, and end through
// Destroy, never through delete.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/base/status.h"
#include "platform/runtime/rsx.h"

namespace vorta {

struct KeldoSession;


// What an object is to the runtime.
enum class ObjectKind : std::uint32_t {
  Ordinary = 0,
  Session = 1,
  Unannounced = 2,  // its end is not announced to the runtime
};

// The interface identifier of the runtime's object control.
inline constexpr RsxClassId kObjectControlInterface = {
    0x29133400, 0x2EED, 0x1069, {0xBF, 0x5D, 0x00, 0xDD, 0x01, 0x11, 0x86, 0xB7}};

class RSXBase {
 public:
  // `className` may be null; a private copy is kept.
  RSXBase(const char* className, RsxContext* context, std::uint16_t classNumber);
  virtual ~RSXBase();
  RSXBase(const RSXBase&) = delete;
  RSXBase& operator=(const RSXBase&) = delete;

  // Slot 0: for kObjectControlInterface adds a reference and answers the
  // object; null for any other identifier. Returns 0.
  virtual Status QueryInterface(const RsxClassId* interfaceId, void** out);
  // Slots 1 and 2. Release never destroys and stops at 0.
  virtual std::uint32_t AddRef();
  virtual std::uint32_t Release();
  // Slot 3: forwards to the object's message procedure.
  virtual std::int32_t Dispatch(RsxInstanceDescriptor* descriptor, std::uint32_t message, void* parameter);
  // Slot 4: runs the destructor; bit 0 of `flags` gives the memory back.
  virtual void Destroy(std::uint32_t flags);
  // Slot 5: raises an event in the running script; 0 when its handler ran.
  virtual Status RaiseEvent(std::uint32_t eventId, std::uint16_t count, RsxValue* args);
  // Slot 6: the bit number that binding an event sets in the event mask.
  virtual std::uint32_t EventBit(std::uint32_t eventId);
  // Slot 7: messages without an operation of their own.
  virtual Status OtherMessage(std::uint32_t message, RsxInstanceDescriptor* descriptor, void* parameter);
  // Slots 8 to 10: property read and write, method call.
  virtual Status GetProp(RsxInstanceDescriptor* descriptor, RsxPropertyAccess* access);
  virtual Status SetProp(RsxInstanceDescriptor* descriptor, RsxPropertyAccess* access);
  virtual Status ExecuteMethod(RsxMethodCall* call) = 0;
  // Slots 11 to 18: the runtime's further messages; none of the classes
  // handles them.
  virtual Status ReservedMessage(std::uint32_t message, void* parameter);

  RsxContext* context() const { return context_; }
  std::uint16_t classNumber() const { return classNumber_; }
  ObjectKind kind() const { return kind_; }
  void setKind(ObjectKind kind) { kind_ = kind; }
  bool beingDeleted() const { return beingDeleted_ != 0; }
  std::uint32_t referenceCount() const { return refCount_; }
  Status constructionStatus() const { return constructionStatus_; }
  const char* className() const { return className_; }
  std::uint16_t eventMask() const { return eventMask_; }
  void setEventMask(std::uint16_t mask) { eventMask_ = mask; }

  // Links of the one list that holds the object (rsxsess).
  RSXBase* next = nullptr;
  RSXBase* previous = nullptr;

 protected:
  void setConstructionStatus(Status status) { constructionStatus_ = status; }

 private:
  std::uint32_t refCount_ = 0;
  RsxClassControlFn messageProc_ = nullptr;
  std::uint16_t eventMask_ = 0;
  std::uint16_t beingDeleted_ = 0;
  ObjectKind kind_ = ObjectKind::Ordinary;
  RsxContext* context_ = nullptr;
  char* className_ = nullptr;
  Status constructionStatus_ = 0;
  std::uint16_t classNumber_ = 0;
};

// The next object of the live-object list that holds `object`, null at the
// end. A walk that destroys objects takes the next one first.
inline RSXBase* GetNextRsxObject(const RSXBase* object) { return object != nullptr ? object->next : nullptr; }

// Object memory of the runtime: `size` bytes for an object, preceded by the
// context that gave them, so that the object can be given back through the
// same context. Null when the runtime has no memory left.
void* RsxNewWithSession(RsxContext* context, std::size_t size);
void RsxObjectDelete(void* object);

// What `build` constructs in `memory` of the runtime: a constructor that
// runs out of memory gives the memory back before the failure goes on.
template <typename Build>
auto BuiltInPlace(void* memory, Build&& build) {
  try {
    return std::forward<Build>(build)();
  } catch (const std::bad_alloc&) {
    RsxObjectDelete(memory);
    throw;
  }
}

// Raises the script error `code` with its text (error table) through the
// object's context; a code without a text raises nothing. Returns 0.
Status RsxRaiseError(const RSXBase* object, Status code);
// The same with the detail the session kept (NoteFileError) after the
// text, as "<text>: <detail>"; the detail is cleared.
Status RsxRaiseError(const RSXBase* object, Status code, KeldoSession* session);
// The same with `detail` after the text.
Status RsxRaiseErrorDetail(const RSXBase* object, Status code, const std::string& detail);
// 20021, the memory error, with `member` after its text, raised through
// `context`; made without the heap, which has just failed.
void RsxRaiseNoMemory(RsxContext* context, std::string_view member);
// 20015 for a write to the read-only property `id`, naming it.
Status RsxRaiseReadOnly(const RSXBase* object, KeldoSession* session, std::uint32_t id);

}  // namespace vorta
