#include "richtext/chunk/matching/match_keys.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "foundation/base/memory.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "foundation/data/database.h"
#include "foundation/data/design_lookup.h"
#include "foundation/data/formula_value.h"
#include "foundation/data/view_selection.h"
#include "platform/core/log.h"
#include "platform/core/memory.h"
#include "platform/store/content/textlist.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/store/lookup/design.h"
#include "platform/text/ascii_case.h"
#include "platform/text/compare.h"
#include "platform/text/platform_set.h"
#include "platform/time/timedate.h"
#include "platform/view/view_index.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "script/classes/error_table.h"
#include "script/session/rsxsess.h"

namespace vorta {

namespace {

constexpr std::uint32_t kNoteIdBlockSize = 65406;
constexpr std::uint32_t kFieldTextMax = 65341;
constexpr std::size_t kValueUsed = kSessionTextSize - 1;
constexpr std::uint16_t kMinLengthLimit = 132;
constexpr char kKeySeparator = '`';

MatchCache* CacheOf(KeldoSession* session, const KeyListRequest& r, KeyListRun* run) {
  if (r.cache != nullptr) return r.cache;
  if (RSXRsiSession* owner = SessionObjectOf(session)) return &owner->matchCache;
  return &run->ownCache;
}

// Blanks typed after a key's word would make it match only where the text
// has them too: they are cut from values and keys.
bool IsTrailingBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

bool SameHour(std::int64_t then) {
  TimeParts a;
  TimeParts b;
  if (TimeToLocalParts(TimeNow(), &a) != 0 || TimeToLocalParts(TimeFromUnix(then), &b) != 0) return false;
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour;
}

// Frees the lists and the note-id block of a kept state; the object stays.
void FreeKeyLists(MatchState* state) {
  for (MemHandle& h : state->keyTables) {
    if (h != 0) MemFree(h);
    h = 0;
  }
  if (state->lookup != 0) MemFree(state->lookup);
  state->lookup = 0;
}

void DropMatchState(KeldoSession* session) {
  SessionState* st = session->state;
  if (st == nullptr || st->matchState == nullptr) return;
  DeleteMatchState(st->matchState, 1);
  st->matchState = nullptr;
}

// The ten tests, in order (the first that fails decides); with the
// minimum length and the word-boundary switch as part of the identity.
bool CacheUsable(KeldoSession* session, const KeyListRequest& r, const MatchCache& c, std::uint16_t minLength) {
  const MatchState* state = session->state->matchState;
  if (!r.cacheOn || state == nullptr) return false;
  if (!AsciiEqualTextNoCase(c.texts[kCachedServer], r.server)) return false;
  if (c.texts[kCachedPath][0] == '\0' || !AsciiEqualTextNoCase(c.texts[kCachedPath], r.filePath)) return false;
  if (c.texts[kCachedView][0] == '\0' || !AsciiEqualTextNoCase(c.texts[kCachedView], r.viewName)) return false;
  if (c.shortTexts[kCachedField][0] == '\0' || !AsciiEqualTextNoCase(c.shortTexts[kCachedField], r.fieldName)) return false;
  if (r.fieldName2 != nullptr && !AsciiEqualTextNoCase(c.shortTexts[kCachedField2], r.fieldName2)) return false;
  if (c.minLength != minLength || c.wordBoundaries != (r.wordBoundaries ? 1 : 0)) return false;
  if (c.cacheTime == 0) return false;
  if (state->keyTables[0] == 0 || state->lookup == 0) return false;
  return SameHour(c.cacheTime);
}

void ForgetCache(KeldoSession* session, MatchCache* c) {
  if (MatchState* state = session->state->matchState) FreeKeyLists(state);
  c->texts[kCachedPath][0] = '\0';
  c->texts[kCachedView][0] = '\0';
  c->shortTexts[kCachedField][0] = '\0';
  c->shortTexts[kCachedField2][0] = '\0';
  c->cacheTime = 0;
}

// Copies `text` into a cached field; false when it does not fit (such a
// call is not cached, so the test never compares a cut text).
bool CopyIdentity(char* field, std::size_t size, const char* text) {
  const std::size_t length = text != nullptr ? std::strlen(text) : 0;
  if (length >= size) return false;
  if (length != 0) std::memcpy(field, text, length);
  field[length] = '\0';
  return true;
}

// Gathers keys in load order; each of the ten lists is made at once when
// the next key would not fit it (one list holds at most 65,535 bytes).
class KeyLoader {
 public:
  KeyLoader(KeldoSession* session, MatchState* state, std::uint16_t minLength, bool wordBoundaries)
      : session_(session), state_(state), minLength_(minLength), wordBoundaries_(wordBoundaries) {}

  Status Start() {
    std::uint8_t* initials = static_cast<std::uint8_t*>(KeldoAllocate(session_, __LINE__, "rtnotes", kMaxKeys, 1));
    if (initials == nullptr) return lib::kNoMemory;
    if (state_->keyBuffer != nullptr) KeldoFree(session_, __LINE__, "rtnotes", state_->keyBuffer);
    state_->keyBuffer = initials;
    if (Status s = MemAlloc(kMemTypeDefault, kNoteIdBlockSize, &state_->lookup); s != 0) return s;
    state_->shortestKey = 0;
    MemLockGuard ids(state_->lookup);
    if (ids.get() == nullptr) return lib::kNoMemory;
    std::memset(ids.get(), 0, kNoteIdBlockSize);
    return 0;
  }

  // The keys of one document's value text.
  void AddValue(std::string_view value, NoteId note) {
    if (value.size() > kValueUsed) value = value.substr(0, kValueUsed);
    while (!value.empty() && IsTrailingBlank(value.back())) value.remove_suffix(1);
    if (CharCount(value) < minLength_) return;
    std::size_t from = 0;
    while (from <= value.size()) {
      std::size_t to = value.find(kKeySeparator, from);
      if (to == std::string_view::npos) to = value.size();
      if (to > from) AddEntry(value.substr(from, to - from), note);
      from = to + 1;
    }
  }

  // Makes the last list (list 0 also when no key came).
  Status Finish() { return Flush(); }

  std::uint16_t count() const { return count_; }
  bool cut() const { return cut_; }

 private:
  // Lengths count characters, never bytes: a key is cut after its 80th
  // character, not inside one.
  void AddEntry(std::string_view entry, NoteId note) {
    std::string_view key = entry.substr(0, BytesOfChars(entry, kKeyLengthMax));
    while (!key.empty() && IsTrailingBlank(key.back())) key.remove_suffix(1);
    const std::uint32_t length = CharCount(key);
    if (length == 0 || length < minLength_) return;
    if (wordBoundaries_ &&
        (!TextCharIs(entry, CharClass::LetterOrDigit) || !TextCharIs(LastChar(entry), CharClass::LetterOrDigit)))
      return;
    if (count_ >= kMaxKeys || !Take(key)) {
      cut_ = true;
      return;
    }
    if (IsAsciiLetter(entry[0]))
      static_cast<std::uint8_t*>(state_->keyBuffer)[count_] = static_cast<std::uint8_t>(AsciiLower(entry[0]));
    if (noteIds_ == nullptr) noteIds_ = static_cast<std::uint32_t*>(MemLock(state_->lookup));
    if (noteIds_ != nullptr) noteIds_[count_] = note;
    ++count_;
    if (state_->shortestKey == 0 || state_->shortestKey > length) state_->shortestKey = static_cast<std::uint16_t>(length);
  }

  static std::uint32_t CharCount(std::string_view text) {
    std::uint32_t n = 0;
    const auto bytes = static_cast<std::uint32_t>(text.size());
    return TextCharCount(text.data(), bytes, &n) == 0 ? n : bytes;
  }
  // The bytes of the first `chars` characters of `text` (all of it when it
  // holds fewer).
  static std::size_t BytesOfChars(std::string_view text, std::uint32_t chars) {
    std::size_t at = 0;
    for (std::uint32_t i = 0; i < chars && at < text.size(); ++i) {
      const std::uint32_t n = TextCharLength(text.substr(at));
      at += n != 0 ? n : 1;
    }
    return at < text.size() ? at : text.size();
  }
  // The last character of a non-empty text.
  static std::string_view LastChar(std::string_view text) {
    std::size_t last = 0;
    for (std::size_t at = 0; at < text.size();) {
      last = at;
      const std::uint32_t n = TextCharLength(text.substr(at));
      at += n != 0 ? n : 1;
    }
    return text.substr(last);
  }

  // Into the current list, or the next of the ten when it is full.
  bool Take(std::string_view key) {
    const auto size = TextListSize(true, static_cast<std::uint32_t>(pending_.size() + 1),
                                   static_cast<std::uint32_t>(pendingBytes_ + key.size()));
    if (size > kTextListLimit) {
      if (current_ + 1 >= kMatchKeyTables || Flush() != 0) return false;
      ++current_;
    }
    pending_.emplace_back(key);
    pendingBytes_ += key.size();
    return true;
  }

  Status Flush() {
    if (noteIds_ != nullptr) MemUnlock(state_->lookup);
    noteIds_ = nullptr;
    std::vector<std::string_view> entries(pending_.begin(), pending_.end());
    const Status s = TextListFromEntries(true, entries, &state_->keyTables[current_]);
    pending_.clear();
    pendingBytes_ = 0;
    return s;
  }

  KeldoSession* session_;
  MatchState* state_;
  std::uint16_t minLength_;
  bool wordBoundaries_;
  int current_ = 0;
  std::vector<std::string> pending_;
  std::size_t pendingBytes_ = 0;
  std::uint32_t* noteIds_ = nullptr;
  std::uint16_t count_ = 0;
  bool cut_ = false;
};

// A key document's value: its field as text, entries joined by "`", or
// the reference formula's result.
std::string DocumentValue(const KeyListRequest& r, NoteHandle note) {
  std::string text;
  if (r.fieldFormula != 0) {
    EvaluateToText(r.fieldFormula, note, &text);
    return text;
  }
  text.resize(kFieldTextMax + 1);
  const std::uint16_t n =
      ItemGetTextJoined(note, r.fieldName, text.data(), static_cast<std::uint16_t>(kFieldTextMax + 1), kKeySeparator);
  text.resize(n);
  return text;
}

// The view note's identity, for links to the view's documents.
Status ReadViewIdentity(DbHandle db, const char* viewName, KeyListRun* run) {
  if (Status s = DbReplicaId(db, &run->replica); s != 0) return s;
  NoteId view = 0;
  if (Status s = LookupViewByTitle(db, viewName, kViewNotePattern, &view); s != 0) return s;
  NoteHandle note = 0;
  if (Status s = NoteOpen(db, view, 0, &note); s != 0) return s;
  const Status s = NoteGetHeader(note, NoteMember::Originator, &run->viewOriginator);
  NoteClose(note);
  return s;
}

// The view the links name is missing: without Fieldname2 a key's
// document is named by its view, which a selection formula is not.
Status NoLinkView(KeldoSession* session, const KeyListRequest& r, KeyListRun* run, Status status) {
  NoteFailure(session, r.viewName,
              std::string("no view of that name in ") + r.filePath +
                  " (without Fieldname2 the keys' documents are named by their view, so ViewName names one)");
  run->raise = script_error::kArgumentInvalid;
  return status;
}

Status LoadKeys(KeldoSession* session, const KeyListRequest& r, KeyListRun* run, std::uint16_t minLength) {
  MemHandle table = 0;
  ViewNoteIdList list;
  if (Status s = OpenViewOrSelection(session, run->db, r.viewName, nullptr, 0, &run->cache->viewIndex, &table, &list);
      s != 0) {
    NoteFailure(session, r.viewName,
                std::string("no view of that name in ") + r.filePath + ", nor a selection formula that runs");
    run->raise = script_error::kArgumentInvalid;
    return s;
  }
  if (table != 0) MemFree(table);
  SessionState* st = session->state;
  if (st->matchState == nullptr) {
    st->matchState = new (std::nothrow) MatchState(session);
    if (st->matchState == nullptr) return lib::kNoMemory;
  }
  MatchState* state = st->matchState;
  FreeKeyLists(state);
  KeyLoader loader(session, state, minLength, r.wordBoundaries);
  if (Status s = loader.Start(); s != 0) return s;
  run->cut = list.cut;
  // A document the view lists twice gives its keys once.
  std::unordered_set<NoteId> seen;
  seen.reserve(list.ids.size());
  for (NoteId id : list.ids) {
    if (!seen.insert(id).second) continue;
    NoteHandle note = 0;
    if (NoteOpen(run->db, id, 0, &note) != 0) continue;
    loader.AddValue(DocumentValue(r, note), id);
    NoteClose(note);
  }
  if (Status s = loader.Finish(); s != 0) return s;
  run->cache->keyTableCount = loader.count();
  run->cut = run->cut || loader.cut();
  if (run->cut)
    LogMessage(lib::kListFull, "%s: view '%s' holds more keys than a key list takes; the first %u are used",
               session->productName, r.viewName, static_cast<unsigned>(kMaxKeys));
  if (r.fieldName2 == nullptr) {
    if (Status s = ReadViewIdentity(run->db, r.viewName, run); s != 0) return NoLinkView(session, r, run, s);
  }
  return 0;
}

void SetCallFields(KeldoSession* session, const KeyListRequest& r, MatchState* state, std::uint16_t keyCount) {
  if (state->keyBuffer2 != nullptr) KeldoFree(session, __LINE__, "rtnotes", state->keyBuffer2);
  state->keyBuffer2 = keyCount != 0 ? KeldoAllocate(session, __LINE__, "rtnotes", 4u * keyCount, 1) : nullptr;
  char value[kOptionValueMax + 1] = {};
  state->matchMode = kMatchWholeWord;
  const bool hasMatchText = r.options != nullptr && GetOption(r.options, "MatchText=", value) != 0;
  if (hasMatchText) {
    if (AsciiStartsWithNoCase(value, "Starts")) state->matchMode = kMatchWordStart;
    else if (AsciiStartsWithNoCase(value, "Ends")) state->matchMode = kMatchWordEnd;
    else if (AsciiStartsWithNoCase(value, "Substr")) state->matchMode = kMatchAnywhere;
  }
  if (!r.replaceExtraWithMatchText || hasMatchText)
    state->extendToWord = r.options != nullptr && GetOption(r.options, "ReplaceExtra=", value) != 0 &&
                          AsciiEqualNoCase(value, "Yes");
  if (r.options != nullptr && GetOption(r.options, "SingleMatch=", value) != 0)
    state->singleMatch = AsciiEqualNoCase(value, "Yes") ? 1 : 0;
  else
    state->singleMatch = r.memberId == op::kKeywordMatching ? 1 : 0;
}

void HandOver(KeldoSession* session, const KeyListRun& run) {
  ChunkSessionState* cs = ChunkSessionOf(session);
  if (cs == nullptr) return;
  cs->lookupDatabase = run.db;
  for (int w = 0; w < 2; ++w)
    for (int b = 0; b < 4; ++b) cs->lookupReplica[4 * w + b] = static_cast<std::uint8_t>(run.replica.w[w] >> (8 * b));
  for (int w = 0; w < 4; ++w)
    for (int b = 0; b < 4; ++b)
      cs->lookupView[4 * w + b] = static_cast<std::uint8_t>(run.viewOriginator.unid.w[w] >> (8 * b));
}

void CloseViewIndex(MatchCache* cache) {
  if (cache->viewIndex != 0) ViewIndexClose(cache->viewIndex);
  cache->viewIndex = 0;
}

}  // namespace

std::uint16_t MatchMinLength(const char* options) {
  char value[kOptionValueMax + 1] = {};
  if (options == nullptr || GetOption(options, "MinLength=", value) == 0) return kDefaultMinLength;
  const auto n = static_cast<std::uint16_t>(std::atoi(value));
  if (n == 0) return 1;
  return n > kMinLengthLimit ? kDefaultMinLength : n;
}

void ForgetKeyCacheTime(KeldoSession* session) {
  if (RSXRsiSession* owner = SessionObjectOf(session)) owner->matchCache.cacheTime = 0;
}

Status BeginKeyList(KeldoSession* session, const KeyListRequest& r, KeyListRun* run) {
  if (session == nullptr || session->state == nullptr) return lib::kMissing;
  run->cache = CacheOf(session, r, run);
  MatchCache* c = run->cache;
  const std::uint16_t minLength = MatchMinLength(r.options);
  const bool reuse = CacheUsable(session, r, *c, minLength);
  if (!reuse) ForgetCache(session, c);
  if (Status s = OpenDatabaseByName(session, r.server, r.filePath, &run->db); s != 0) {
    run->db = 0;
    c->cacheTime = 0;
    NoteFileError(session, r.filePath, s);
    run->raise = script_error::kCannotOpenDatabase;
    return s;
  }
  run->loaded = !reuse;
  Status loaded = 0;
  if (reuse) {
    DbReplicaId(run->db, &run->replica);
    run->viewOriginator = c->viewOriginator;
    // A list loaded with a Fieldname2 never read the view's identity, which
    // links to the view's documents need: read it as a load would.
    if (r.fieldName2 == nullptr && c->shortTexts[kCachedField2][0] != '\0') {
      loaded = ReadViewIdentity(run->db, r.viewName, run);
      if (loaded != 0) NoLinkView(session, r, run, loaded);
    }
  } else {
    loaded = LoadKeys(session, r, run, minLength);
  }
  if (loaded != 0) {
    CloseViewIndex(c);
    DbClose(run->db);
    run->db = 0;
    DropMatchState(session);
    ForgetCache(session, c);
    return loaded;
  }
  MatchState* state = session->state->matchState;
  if (state == nullptr) return lib::kMissing;
  SetCallFields(session, r, state, c->keyTableCount);
  if (c->keyTableCount != 0 && state->keyBuffer2 == nullptr) {
    EndKeyList(session, r, run);
    return lib::kNoMemory;
  }
  HandOver(session, *run);
  return 0;
}

void EndKeyList(KeldoSession* session, const KeyListRequest& r, KeyListRun* run) {
  MatchCache* c = run->cache != nullptr ? run->cache : CacheOf(session, r, run);
  CloseViewIndex(c);
  if (run->loaded) {
    bool kept = r.cacheOn;
    if (kept) {
      kept = CopyIdentity(c->texts[kCachedServer], kMatchCacheText, r.server) &&
             CopyIdentity(c->texts[kCachedPath], kMatchCacheText, r.filePath) &&
             CopyIdentity(c->texts[kCachedView], kMatchCacheText, r.viewName) &&
             CopyIdentity(c->shortTexts[kCachedField], kMatchCacheShortText, r.fieldName) &&
             CopyIdentity(c->shortTexts[kCachedField2], kMatchCacheShortText, r.fieldName2);
    }
    if (kept) {
      c->cacheTime = TimeToUnix(TimeNow());
      c->minLength = MatchMinLength(r.options);
      c->wordBoundaries = r.wordBoundaries ? 1 : 0;
      c->viewOriginator = run->viewOriginator;
    } else {
      ForgetCache(session, c);
      DropMatchState(session);
    }
  } else {
    DropMatchState(session);
  }
  if (ChunkSessionState* cs = ChunkSessionOf(session); cs != nullptr) cs->lookupDatabase = 0;
  if (run->db != 0) DbClose(run->db);
  run->db = 0;
}

}  // namespace vorta
