// script/session/:
// The script objects and the session: the base of the five classes with
// its object memory and script errors, raised events' arguments, the
// argument slots, the module entry with class registration and message
// routing, and the session object with its member bodies, design element
// creation and JSON methods, and the roads to the JSON-RPC service and the
// JSON services above. These units call each other both ways (the entry
// makes sessions, the session's members answer through the entry), so they
// share one library. Process-wide: the session list, the argument slots,
// the compiled version and user-break check, and the hooks the item class,
// the chunk and the JSON module install once when the library starts; all
// stay until the process ends. Its CMakeLists.txt also defines
// vorta_script, every module of the script layer in one name.
//
// The session object: the script class `KeldoSession`, one per script
// context, and the process-wide list of sessions.
//
// The session object carries the session record (KeldoSession, the first
// argument of nearly every function) and the lists of live objects of
// classes 2 to 5. KeldoSession::rsx points back at the object, so code that
// holds only the record reaches the lists (sessions made by tests without an
// object have no lists: registering with them does nothing).
#pragma once

#include <cstdint>

#include "foundation/base/session.h"
#include "script/session/rsx_base.h"
#include "script/session/match_state.h"

namespace vorta {

struct JsonScriptTarget;

class RSXRsiSession final : public RSXBase {
 public:
  // Builds the session for a context, puts it at the head of the session
  // list and sets it up; a failed set-up leaves its status as the
  // construction status.
  explicit RSXRsiSession(RsxContext* context);
  // The session's end: the live objects, then everything the session holds.
  ~RSXRsiSession() override;

  // The session's members (rsxsess member dispatch).
  Status GetProp(RsxInstanceDescriptor* descriptor, RsxPropertyAccess* access) override;
  Status SetProp(RsxInstanceDescriptor* descriptor, RsxPropertyAccess* access) override;
  Status ExecuteMethod(RsxMethodCall* call) override;
  // ActOnItem is the session's one event.
  Status RaiseEvent(std::uint32_t eventId, std::uint16_t count, RsxValue* args) override;
  std::uint32_t EventBit(std::uint32_t eventId) override;

  // The bodies of the session's methods: each reads its arguments from the
  // call and writes its result there (session_members, session_json).
  static void GetProperty(KeldoSession* session, RsxMethodCall* call);
  static void CreateODLFile(KeldoSession* session, RsxMethodCall* call);
  static void GetDefaultForm(KeldoSession* session, RsxMethodCall* call);
  // The six create methods; `kind` is the kind text of the design element.
  static void CreateDesignElementMethod(KeldoSession* session, const char* kind, RsxMethodCall* call);
  static void UpdateWithJSON(KeldoSession* session, RsxMethodCall* call);
  static void JSONScript(KeldoSession* session, RsxMethodCall* call);
  static void AddDocsWithJSON(KeldoSession* session, RsxMethodCall* call);
  static void AddViewWithJSON(KeldoSession* session, RsxMethodCall* call);
  static void CalculateFromJSON(KeldoSession* session, RsxMethodCall* call);
  // BatchBackend and RenderingImproved work with the item class, which
  // defines these bodies and installs them (InstallBatchBackend,
  // InstallRenderingImproved); without them the methods are not dispatched.
  static void BatchBackend(KeldoSession* session, RsxMethodCall* call);
  static void RenderingImproved(KeldoSession* session, RsxMethodCall* call);
  // Whether a field takes part in a batch run: SkipSystemFields=Yes refuses
  // "$" names; an empty filter accepts every name, else the filter is a
  // wildcard pattern (the item class defines it).
  static bool BatchFieldAccepted(KeldoSession* session, const char* name, std::uint16_t nameLength,
                                 const char* fieldFilter, const char* options);
  // The rendering features of one note (RenderingImproved): each feature
  // the filter admits that the note's rich text uses raises its counter;
  // 1 when any did (the item class defines it).
  static std::uint32_t CountRenderingFeatures(KeldoSession* session, NoteHandle note, const char* filter,
                                              std::uint32_t* counters, std::uint32_t documentsOnly);
  // Raises ActOnItem with the two texts and the two flags by reference; each
  // flag becomes 1 when the handler left its Integer non-zero, else 0.
  static void RaiseActOnItem(KeldoSession* session, const char* action, std::uint32_t actionLength,
                             const char* properties, std::uint32_t propertiesLength, std::uint32_t* skipNote,
                             std::uint32_t* continueRun);

  KeldoSession* data() { return &data_; }

  // Heads of the live-object lists, in the order of the classes.
  RSXBase* itemList = nullptr;
  RSXBase* chunkList = nullptr;
  RSXBase* comparisonList = nullptr;
  RSXBase* collectionList = nullptr;
  // Their last objects, so that an append does not walk the list.
  RSXBase* itemTail = nullptr;
  RSXBase* chunkTail = nullptr;
  RSXBase* comparisonTail = nullptr;
  RSXBase* collectionTail = nullptr;
  // The item a batch run has connected while it raises its event.
  RSXBase* batchItem = nullptr;
  MatchCache matchCache;
  // The document the JSONScript calls keep open between them, and the note
  // of the running call with the item on offer to its run.
  JsonScriptTarget* jsonScriptTarget = nullptr;
  NoteHandle jsonScriptNote = 0;
  RSXBase* carriedJsonItem = nullptr;

 private:
  KeldoSession data_;
};

// The session object of a session record; null when it has none.
RSXRsiSession* SessionObjectOf(const KeldoSession* session);
// The context of a session record; null when it has no session object.
RsxContext* SessionContext(const KeldoSession* session);

// The process-wide session list (newest first).
RSXRsiSession* FirstSession();
RSXRsiSession* NextSession(const RSXRsiSession* session);
// The session of a context, or null.
RSXRsiSession* FindSession(const RsxContext* context);

// Live-object lists. Register appends the object to the list of its class;
// Unregister takes it out (nothing when it is not in the list).
void RegisterItemObject(KeldoSession* session, RSXBase* object);
void UnregisterItemObject(KeldoSession* session, RSXBase* object);
void RegisterChunkObject(KeldoSession* session, RSXBase* object);
void UnregisterChunkObject(KeldoSession* session, RSXBase* object);
void RegisterComparisonObject(KeldoSession* session, RSXBase* object);
void UnregisterComparisonObject(KeldoSession* session, RSXBase* object);
void RegisterCollectionObject(KeldoSession* session, RSXBase* object);
void UnregisterCollectionObject(KeldoSession* session, RSXBase* object);

// An object of classes 2 to 5: keeps its session and stays in the session's
// list of its class from construction to destruction, so that the session's
// end can find it.
class SessionBoundObject : public RSXBase {
 public:
  SessionBoundObject(KeldoSession* session, std::uint16_t classNumber);
  ~SessionBoundObject() override;
  KeldoSession* session() const { return session_; }

 private:
  KeldoSession* session_;
};

// Session set-up and end (rsxsessi).
Status SetUpSession(RSXRsiSession* session);
// Frees what the session holds beside its objects: the package archive,
// the match state, the render context and the named buffers.
void ReleaseSessionResources(KeldoSession* session);

}  // namespace vorta
