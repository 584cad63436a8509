/*
 * Keeps the lists that tie script objects together: one process-wide list of sessions, and in each
 * session one list per class of the objects bound to it. A SessionBoundObject enters its list on
 * construction and leaves it on destruction, and the register and unregister functions do the same
 * on request. The lsx pointer in KeldoSession leads back to the session object, and the
 * per-session lists are reached through it. A session that ends destroys its listed objects before
 * it releases its own data.
 */
#include "script/lsxsess.h"
#include "script/session_methods.h"

#include "script/class_ids.h"

namespace vorta {
namespace {

// Head of the process-wide session list. Unguarded: one script thread at a
// time enters the library.
LSXBase* gSessions = nullptr;

// Puts the newest first, so FirstSession answers the latest session that still exists.
void PushFront(LSXBase*& head, LSXBase* object) {
  object->previous = nullptr;
  object->next = head;
  if (head != nullptr) head->previous = object;
  head = object;
}

// Keeps the order of registration, at the cost of a walk to the end on each call.
void Append(LSXBase*& head, LSXBase* object) {
  object->next = nullptr;
  object->previous = nullptr;
  if (head == nullptr) {
    head = object;
    return;
  }
  LSXBase* last = head;
  while (last->next != nullptr) last = last->next;
  last->next = object;
  object->previous = last;
}

// Takes the object out of the list; nothing when the list does not hold it.
void Unlink(LSXBase*& head, LSXBase* object) {
  if (head == object) {
    head = object->next;
  } else if (object->previous == nullptr) {
    // Membership is judged from head and previous alone: an object already taken out has a null
    // previous and is not the head, so a second call does nothing.
    return;
  }
  if (object->previous != nullptr) object->previous->next = object->next;
  if (object->next != nullptr) object->next->previous = object->previous;
  object->next = nullptr;
  object->previous = nullptr;
}

LSXBase** LiveList(KeldoSession* session, std::uint16_t classNumber) {
  LSXLsiSession* s = SessionObjectOf(session);
  if (s == nullptr) return nullptr;
  switch (classNumber) {
    case class_number::kItem: return &s->itemList;
    case class_number::kChunk: return &s->chunkList;
    case class_number::kComparison: return &s->comparisonList;
    case class_number::kCollection: return &s->collectionList;
    default: return nullptr;
  }
}

void Register(KeldoSession* session, std::uint16_t classNumber, LSXBase* object) {
  LSXBase** head = LiveList(session, classNumber);
  if (head != nullptr && object != nullptr) Append(*head, object);
}

void Unregister(KeldoSession* session, std::uint16_t classNumber, LSXBase* object) {
  LSXBase** head = LiveList(session, classNumber);
  if (head != nullptr && object != nullptr) Unlink(*head, object);
}

// Destroys every object of a list; each is taken out first, so that its own
// unregistering finds nothing to do.
void DestroyAll(LSXBase*& head) {
  // The head is read afresh each round, so a teardown that removes further objects from the list
  // does not upset the loop.
  while (head != nullptr) {
    LSXBase* object = head;
    Unlink(head, object);
    object->Destroy(1);
  }
}

}  // namespace

LSXLsiSession::LSXLsiSession(LsxContext* context) : LSXBase("Vorta", context, class_number::kSession) {
  // SessionObjectOf needs this pointer, so it is set before SetUpSession runs; without it,
  // registrations would be dropped silently.
  data_.lsx = static_cast<LSXBase*>(this);
  setKind(ObjectKind::Session);
  PushFront(gSessions, this);
  // A failing status is stored on the object, which stays in the session list until it is
  // destroyed.
  setConstructionStatus(SetUpSession(this));
}

LSXLsiSession::~LSXLsiSession() {
  // Comparisons and collections refer to items, so they go first; all
  // objects go before any of the session's memory, since their teardown
  // still uses the session.
  DestroyAll(comparisonList);
  DestroyAll(collectionList);
  DestroyAll(itemList);
  DestroyAll(chunkList);
  batchItem = nullptr;
  RunSessionEndHook(&data_);
  ReleaseSessionResources(&data_);
  SessionTeardown(&data_);
  // From here SessionObjectOf answers null for this data, so this comes after the steps that may
  // still look the session up.
  data_.lsx = nullptr;
  Unlink(gSessions, this);
}

LSXLsiSession* SessionObjectOf(const KeldoSession* session) {
  if (session == nullptr || session->lsx == nullptr) return nullptr;
  auto* object = static_cast<LSXBase*>(session->lsx);
  // The class number is checked first because the downcast is valid for a session object only.
  if (object->classNumber() != class_number::kSession) return nullptr;
  return static_cast<LSXLsiSession*>(object);
}

LsxContext* SessionContext(const KeldoSession* session) {
  const LSXLsiSession* s = SessionObjectOf(session);
  return s != nullptr ? s->context() : nullptr;
}

LSXLsiSession* FirstSession() { return static_cast<LSXLsiSession*>(gSessions); }

LSXLsiSession* NextSession(const LSXLsiSession* session) {
  return session != nullptr ? static_cast<LSXLsiSession*>(session->next) : nullptr;
}

LSXLsiSession* FindSession(const LsxContext* context) {
  for (LSXLsiSession* s = FirstSession(); s != nullptr; s = NextSession(s)) {
    if (s->context() == context && s->kind() == ObjectKind::Session) return s;
  }
  return nullptr;
}

void RegisterItemObject(KeldoSession* s, LSXBase* o) { Register(s, class_number::kItem, o); }
void UnregisterItemObject(KeldoSession* s, LSXBase* o) { Unregister(s, class_number::kItem, o); }
void RegisterChunkObject(KeldoSession* s, LSXBase* o) { Register(s, class_number::kChunk, o); }
void UnregisterChunkObject(KeldoSession* s, LSXBase* o) { Unregister(s, class_number::kChunk, o); }
void RegisterComparisonObject(KeldoSession* s, LSXBase* o) { Register(s, class_number::kComparison, o); }
void UnregisterComparisonObject(KeldoSession* s, LSXBase* o) { Unregister(s, class_number::kComparison, o); }
void RegisterCollectionObject(KeldoSession* s, LSXBase* o) { Register(s, class_number::kCollection, o); }
void UnregisterCollectionObject(KeldoSession* s, LSXBase* o) { Unregister(s, class_number::kCollection, o); }

// Registers before the derived constructor body runs, so the list can hold an object that is not
// yet complete. Without a session object the context is null and nothing is registered.
SessionBoundObject::SessionBoundObject(KeldoSession* session, std::uint16_t classNumber)
    : LSXBase(nullptr, SessionContext(session), classNumber), session_(session) {
  Register(session_, classNumber, this);
}

// Runs after the derived destructor; if DestroyAll already unlinked the object, this changes
// nothing.
SessionBoundObject::~SessionBoundObject() { Unregister(session_, classNumber(), this); }

}  // namespace vorta
