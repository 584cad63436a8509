// The key list of the key-list matching calls (the chunk's seven methods,
// their programmatic faces and the item's LinkMatching): reading the call's
// options, the cache test, the key database, loading the keys of a view or
// selection into the session's MatchState, the per-call fields, and the
// rules that keep or drop the list at the end of the call.
//
// A key is 1 to 80 characters of a key document's value: its reference
// field read as text (list entries become keys of their own, split at "`"),
// or its reference formula's result. A kept list serves exactly one later
// call with the same server, path, view, fields, minimum length and
// word-boundary switch within the same hour of the same day.
#pragma once

#include <cstdint>

#include "foundation/base/member_ids.h"
#include "platform/core/ids.h"
#include "platform/core/status.h"
#include "platform/formula/formula.h"
#include "script/session/match_state.h"

namespace vorta {

struct KeldoSession;

constexpr std::uint32_t kMaxKeys = 16350;
constexpr std::uint32_t kKeyLengthMax = 80;
constexpr std::uint16_t kDefaultMinLength = 3;

struct KeyListRequest {
  const char* server = "";    // empty: local
  const char* filePath = "";
  const char* viewName = "";  // a view, or a selection formula
  const char* fieldName = "";
  const char* fieldName2 = nullptr;  // null: links to the view's documents
  ComputeHandle fieldFormula = 0;    // the started Fieldname formula; 0: Fieldname names an item
  const char* options = nullptr;     // the call's option string (null: none)
  std::uint32_t memberId = chunk_member::kLinkMatching;
  bool cacheOn = true;          // the item's CacheLinkMatching
  bool wordBoundaries = false;  // the chunk's SearchWordBoundaries
  // The item's rule: "ReplaceExtra=" counts only beside "MatchText=".
  bool replaceExtraWithMatchText = false;
  // Where the cache lives; null: the session object's (a session without
  // one caches nothing between calls).
  MatchCache* cache = nullptr;
};

struct KeyListRun {
  DbHandle db = 0;
  bool loaded = false;  // this call loaded the list (else it used the cache)
  bool cut = false;     // the view held more documents or keys than a list holds
  ReplicaId replica;
  OriginatorId viewOriginator;
  MatchCache ownCache;           // the cache of a session without a script object
  MatchCache* cache = nullptr;   // where the cache lives
  // The script error a failed begin is, its detail noted naming the
  // database or the view; 0 for a failure that is no fault of the call's
  // arguments (memory).
  std::uint16_t raise = 0;
};

// "MinLength=": default 3; 0 gives 1; above 132 gives 3.
std::uint16_t MatchMinLength(const char* options);

// From the options to the per-call fields: the session's MatchState is
// ready for the engine and the run's key database is open. A failure has
// shown its message, closed what it opened and left the status; the list
// it could not load is dropped. A database that does not open, a view that
// is not found, and a selection formula where the links need a view (no
// Fieldname2) are noted naming the file or the view, with run->raise set.
Status BeginKeyList(KeldoSession* session, const KeyListRequest& request, KeyListRun* run);
// Keeps or drops the list by the rules above, closes the view index and
// the key database.
void EndKeyList(KeldoSession* session, const KeyListRequest& request, KeyListRun* run);

// A failed argument test: the next call loads again.
void ForgetKeyCacheTime(KeldoSession* session);

}  // namespace vorta
