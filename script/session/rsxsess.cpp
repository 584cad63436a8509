#include "script/session/rsxsess.h"
#include "script/session/json_script_target.h"
#include "script/session/session_methods.h"

#include "script/classes/class_ids.h"

namespace vorta {
namespace {

// The two ends of a list of objects linked through next and previous. The
// tail is kept so that an append does not walk the list.
struct ObjectList {
  RSXBase** head = nullptr;
  RSXBase** tail = nullptr;
};

// The process-wide session list. Unguarded: one script thread at a time
// enters the library.
RSXBase* gSessions = nullptr;
RSXBase* gLastSession = nullptr;
constexpr ObjectList kSessionList{&gSessions, &gLastSession};

void PushFront(ObjectList list, RSXBase* object) {
  object->previous = nullptr;
  object->next = *list.head;
  if (*list.head != nullptr) {
    (*list.head)->previous = object;
  } else {
    *list.tail = object;
  }
  *list.head = object;
}

void Append(ObjectList list, RSXBase* object) {
  object->next = nullptr;
  object->previous = *list.tail;
  if (*list.tail != nullptr) {
    (*list.tail)->next = object;
  } else {
    *list.head = object;
  }
  *list.tail = object;
}

// Takes the object out of the list; nothing when the list does not hold it.
// An end moves only when the object is that end, so that an object of
// another list never moves this list's ends.
void Unlink(ObjectList list, RSXBase* object) {
  if (*list.head != object && object->previous == nullptr) return;
  if (*list.head == object) *list.head = object->next;
  if (*list.tail == object) *list.tail = object->previous;
  if (object->previous != nullptr) object->previous->next = object->next;
  if (object->next != nullptr) object->next->previous = object->previous;
  object->next = nullptr;
  object->previous = nullptr;
}

ObjectList LiveList(RSXRsiSession* s, std::uint16_t classNumber) {
  if (s == nullptr) return {};
  switch (classNumber) {
    case class_number::kItem: return {&s->itemList, &s->itemTail};
    case class_number::kChunk: return {&s->chunkList, &s->chunkTail};
    case class_number::kComparison: return {&s->comparisonList, &s->comparisonTail};
    case class_number::kCollection: return {&s->collectionList, &s->collectionTail};
    default: return {};
  }
}

void Register(KeldoSession* session, std::uint16_t classNumber, RSXBase* object) {
  const ObjectList list = LiveList(SessionObjectOf(session), classNumber);
  if (list.head != nullptr && object != nullptr) Append(list, object);
}

void Unregister(KeldoSession* session, std::uint16_t classNumber, RSXBase* object) {
  const ObjectList list = LiveList(SessionObjectOf(session), classNumber);
  if (list.head != nullptr && object != nullptr) Unlink(list, object);
}

// Destroys every object of a list; each is taken out first, so that its own
// unregistering finds nothing to do.
void DestroyAll(ObjectList list) {
  while (*list.head != nullptr) {
    RSXBase* object = *list.head;
    Unlink(list, object);
    object->Destroy(1);
  }
}

}  // namespace

RSXRsiSession::RSXRsiSession(RsxContext* context) : RSXBase("Vorta", context, class_number::kSession) {
  data_.rsx = static_cast<RSXBase*>(this);
  setKind(ObjectKind::Session);
  PushFront(kSessionList, this);
  setConstructionStatus(SetUpSession(this));
}

RSXRsiSession::~RSXRsiSession() {
  // Comparisons and collections refer to items, so they go first; all
  // objects go before any of the session's memory, since their teardown
  // still uses the session. The document the JSONScript calls kept goes
  // before them all, with its item.
  DropJsonScriptTarget(&data_);
  for (std::uint16_t c : {class_number::kComparison, class_number::kCollection, class_number::kItem,
                          class_number::kChunk}) {
    DestroyAll(LiveList(this, c));
  }
  batchItem = nullptr;
  RunSessionEndHook(&data_);
  ReleaseSessionResources(&data_);
  SessionTeardown(&data_);
  data_.rsx = nullptr;
  Unlink(kSessionList, this);
}

RSXRsiSession* SessionObjectOf(const KeldoSession* session) {
  if (session == nullptr || session->rsx == nullptr) return nullptr;
  auto* object = static_cast<RSXBase*>(session->rsx);
  if (object->classNumber() != class_number::kSession) return nullptr;
  return static_cast<RSXRsiSession*>(object);
}

RsxContext* SessionContext(const KeldoSession* session) {
  const RSXRsiSession* s = SessionObjectOf(session);
  return s != nullptr ? s->context() : nullptr;
}

RSXRsiSession* FirstSession() { return static_cast<RSXRsiSession*>(gSessions); }

RSXRsiSession* NextSession(const RSXRsiSession* session) {
  return session != nullptr ? static_cast<RSXRsiSession*>(session->next) : nullptr;
}

RSXRsiSession* FindSession(const RsxContext* context) {
  for (RSXRsiSession* s = FirstSession(); s != nullptr; s = NextSession(s)) {
    if (s->context() == context && s->kind() == ObjectKind::Session) return s;
  }
  return nullptr;
}

void RegisterItemObject(KeldoSession* s, RSXBase* o) { Register(s, class_number::kItem, o); }
void UnregisterItemObject(KeldoSession* s, RSXBase* o) { Unregister(s, class_number::kItem, o); }
void RegisterChunkObject(KeldoSession* s, RSXBase* o) { Register(s, class_number::kChunk, o); }
void UnregisterChunkObject(KeldoSession* s, RSXBase* o) { Unregister(s, class_number::kChunk, o); }
void RegisterComparisonObject(KeldoSession* s, RSXBase* o) { Register(s, class_number::kComparison, o); }
void UnregisterComparisonObject(KeldoSession* s, RSXBase* o) { Unregister(s, class_number::kComparison, o); }
void RegisterCollectionObject(KeldoSession* s, RSXBase* o) { Register(s, class_number::kCollection, o); }
void UnregisterCollectionObject(KeldoSession* s, RSXBase* o) { Unregister(s, class_number::kCollection, o); }

SessionBoundObject::SessionBoundObject(KeldoSession* session, std::uint16_t classNumber)
    : RSXBase(nullptr, SessionContext(session), classNumber), session_(session) {
  Register(session_, classNumber, this);
}

SessionBoundObject::~SessionBoundObject() { Unregister(session_, classNumber(), this); }

}  // namespace vorta
