/*
 * Runs key matching for three kinds of caller: chunk scripts, the item's script method, and
 * program code through ChunkMatching(). All of them fill a KeyMatchCall and end in one
 * KeyMatchRun, which starts the formulas, opens the key list, repeats the matching operation and
 * cleans up in Finish(). The run shares formula handles and option text through ChunkSessionState,
 * while ChunkMatching() also guards the session's match state with a lock. A KeyMatchOutcome
 * carries the result back as the status to store, the script error to raise, and the code that
 * program callers receive.
 */
#include "richtext/chunk/matching/key_matching.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "foundation/base/logging.h"
#include "foundation/base/member_ids.h"
#include "foundation/base/memory.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "platform/core/log.h"
#include "platform/core/memory.h"
#include "platform/formula/formula.h"
#include "platform/text/xlate.h"
#include "richtext/chunk/matching/match_keys.h"
#include "richtext/chunk/object/chunk_args.h"
#include "richtext/chunk/object/chunk_executor.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/chunk/object/chunk_props.h"
#include "richtext/chunk/object/chunk_wrappers.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "script/classes/error_table.h"
#include "script/session/rsxsess.h"

namespace vorta {

namespace {

constexpr std::uint16_t kContainerMime = 3;
// With the 100 millisecond sleep in TakeMatchLock(), 100 polls make a wait of about ten seconds
// before the call gives up.
constexpr int kLockPolls = 100;
constexpr char kItemLabel[] = "LinkMIMEMatching";
constexpr char kWikiHighlightFont[] = "-Underline Black";

struct MethodName {
  std::uint32_t id;
  const char* name;
};
// Both lookups fall back to element 0 for an id they do not find, so reordering the table would
// change what an unknown id runs as.
constexpr MethodName kMethodNames[] = {
    {chunk_member::kLinkMatching, "LinkMatching"},           {chunk_member::kAppendMatching, "AppendMatching"},
    {chunk_member::kHighlightMatching, "HighlightMatching"}, {chunk_member::kInsertMatching, "InsertMatching"},
    {chunk_member::kKeywordMatching, "KeywordMatching"},     {chunk_member::kPopupMatching, "PopupMatching"},
    {chunk_member::kReplaceMatching, "ReplaceMatching"},
};

// An unknown member id counts as LinkMatching.
std::uint32_t KeyMatchingId(std::uint32_t memberId) {
  for (const MethodName& m : kMethodNames)
    if (m.id == memberId) return memberId;
  return kMethodNames[0].id;
}

bool IsEmpty(const char* text) { return text == nullptr || text[0] == '\0'; }

// Shows a message made in the session's message buffer.
void Show(KeldoSession* session, const char* format, const char* name) {
  // The message is built in the session's OptionText, whose earlier content is lost. Each format
  // passed in needs exactly one %s for the method name.
  std::snprintf(session->OptionText, sizeof session->OptionText, format, name);
  LogMessage(session->OptionText);
}

// Compiles a formula text as the script wrote it, taken into the platform's
// set the compiler reads (its names then find items of any script); the
// failing status, or 0 with *compiled set.
Status Compile(const char* scriptText, MemHandle* compiled, std::uint16_t* length) {
  // The limit applies to the converted text, whose byte count can differ from that of the script's
  // text. The check comes before the sixteen-bit cast so that an oversized text is refused rather
  // than passed on with a wrapped length.
  const std::string text = ToPlatform(scriptText);
  if (text.size() > kFormulaMaxText) return st::kFormulaTooLong;
  return FormulaCompile(text.data(), static_cast<std::uint16_t>(text.size()), nullptr, compiled, length, nullptr);
}

// On success the caller owns *compute and must end it with FormulaEnd(). On failure *compileFailed
// says which half went wrong, and Formulas() picks its message for the reference field by it.
Status CompileAndStart(const char* text, ComputeHandle* compute, bool* compileFailed) {
  MemHandle compiled = 0;
  std::uint16_t length = 0;
  *compileFailed = false;
  if (Status s = Compile(text, &compiled, &length); s != 0) {
    *compileFailed = true;
    return s;
  }
  Status s = 0;
  {
    // The lock lasts only for this block, because the handle is freed right after it. Both results
    // of FormulaStart() pass through that free.
    MemLockGuard lock(compiled);
    s = FormulaStart(lock.get(), length, compute);
  }
  MemFree(compiled);
  return s;
}

// What one call holds until its end: every exit goes through Finish.
class KeyMatchRun {
 public:
  // Keeps a reference to the call and plain pointers to the rest, so all of them have to live
  // until Run() returns. The chunk must not be null. session_ is declared ahead of state_ because
  // state_ is looked up from it. The class has no destructor: an exit added to Run() has to go
  // through Fail() or Finish().
  KeyMatchRun(KeldoRTChunk* chunk, const KeyMatchCall& call, MatchFace face, char* keywords)
      : chunk_(chunk),
        item_(chunk->item),
        session_(chunk->session()),
        call_(call),
        face_(face),
        keywords_(keywords),
        name_(face == MatchFace::kItem ? kItemLabel : KeyMatchingMethodName(call.memberId)),
        state_(ChunkSessionOf(session_)) {}

  KeyMatchOutcome Run() {
    if (state_ == nullptr) return Fail(lib::kNoMemory, 0, lib::kNoMemory);
    // On failure the step has already gone through Fail(), so outcome_ is filled and everything
    // started so far has been ended.
    if (Status s = Formulas(); s != 0) return outcome_;
    if (Status s = Properties(); s != 0) return outcome_;
    request_.server = call_.server != nullptr ? call_.server : "";
    request_.filePath = call_.filePath;
    request_.viewName = call_.viewName;
    request_.fieldName = call_.fieldName;
    // An empty name becomes null here, and Passes() hands this same value to the operation.
    request_.fieldName2 = IsEmpty(call_.fieldName2) ? nullptr : call_.fieldName2;
    request_.fieldFormula = fieldFormula_;
    // Read after Properties() has set it. A formula in the options leaves it null, with the
    // computation in optionsComputation.
    request_.options = state_->matchProperties;
    request_.memberId = call_.memberId;
    request_.cacheOn = item_->cacheLinkMatching != 0;
    request_.wordBoundaries = chunk_->searchWordBoundaries != 0;
    request_.replaceExtraWithMatchText = face_ == MatchFace::kItem;
    if (Status s = BeginKeyList(session_, request_, &keys_); s != 0) {
      keysBegun_ = false;
      // A database or view that is not there is the script's error; the
      // programmatic face answers the status alone.
      return Fail(s, face_ == MatchFace::kProgrammatic ? 0 : keys_.raise, s);
    }
    // Tells Finish() that there is a key list to end; it stays false on each earlier exit.
    keysBegun_ = true;
    Passes();
    // The status of the passes comes first. Only when that is 0 does a cut key list turn the
    // outcome into kListFull, which ChunkMatching() treats more mildly than other codes.
    const Status status = chunk_->status != 0 ? chunk_->status : (keys_.cut ? lib::kListFull : 0);
    outcome_ = {status, 0, status};
    Finish();
    return outcome_;
  }

 private:
  // Steps 4 and 5: the reference formula and the result (or URL) formula.
  Status Formulas() {
    bool compileFailed = false;
    // A plain field name is not compiled and leaves fieldFormula_ at 0; the name itself still
    // reaches the key list in request_.fieldName.
    if (IsFormulaText(call_.fieldName)) {
      if (Status s = CompileAndStart(call_.fieldName, &fieldFormula_, &compileFailed); s != 0) {
        Show(session_,
             compileFailed ? "VORTA: %s reference fieldname formula failed to compile."
                           : "VORTA: %s reference fieldname formula may be corrupted.",
             name_);
        return FailEarly(s, script_error::kArgumentInvalid);
      }
    }
    state_->linkDataComputation = 0;
    state_->linkDataSource = nullptr;
    // No IsFormulaText() test here: whatever text is given, a bare field name included, goes to
    // the formula compiler.
    if (!IsEmpty(call_.fieldName2)) {
      ComputeHandle compute = 0;
      if (Status s = CompileAndStart(call_.fieldName2, &compute, &compileFailed); s != 0) {
        Show(session_,
             call_.memberId == chunk_member::kLinkMatching ? "VORTA: %s URL fieldname formula failed to compile."
                                                           : "VORTA: %s result fieldname formula failed to compile.",
             name_);
        return FailEarly(s, script_error::kApiError);
      }
      state_->linkDataComputation = compute;
      // Points into the caller's argument text, so Finish() has to clear it before that text is
      // released.
      state_->linkDataSource = call_.fieldName2;
    }
    return 0;
  }

  // Step 6: an options formula, or a tracked copy of the option string.
  Status Properties() {
    if (state_->matchProperties != nullptr && face_ == MatchFace::kProgrammatic) {
      LogMessage(0, "Global properties already allocated (slot #%d)", __LINE__);
    }
    state_->matchProperties = nullptr;
    state_->optionsComputation = 0;
    if (IsEmpty(call_.properties)) return 0;
    if (IsFormulaText(call_.properties)) {
      ComputeHandle compute = 0;
      bool compileFailed = false;
      if (Status s = CompileAndStart(call_.properties, &compute, &compileFailed); s != 0) {
        Show(session_, "VORTA: %s properties formula failed to compile.", name_);
        return FailEarly(s, script_error::kApiError);
      }
      state_->optionsComputation = compute;
      return 0;
    }
    // Owned by this run and freed in Finish(). The session state receives the same pointer on
    // loan.
    properties_ = KeldoStrDup(session_, __LINE__, "rtnotes", call_.properties, 0);
    if (properties_ == nullptr) {
      // Calls Fail() directly, not FailEarly(), so that a program caller receives kNoMemory itself
      // instead of a script error number.
      Fail(lib::kNoMemory, 0, lib::kNoMemory);
      return lib::kNoMemory;
    }
    state_->matchProperties = properties_;
    return 0;
  }

  // Step 9: the passes, with the item's settings saved and put back.
  void Passes() {
    // The loop stops on any nonzero status, so one left over from an earlier method would end it
    // after the first pass.
    chunk_->status = 0;
    const std::uint16_t cacheRecords = item_->cacheRecords;
    const std::uint16_t autoMerge = item_->autoMergeText;
    const std::uint16_t wildcards = chunk_->textWildcards;
    // Overrides two item settings for the duration of the passes. The saved values return below,
    // and it is those that decide whether a merge and a commit follow.
    item_->cacheRecords = 1;
    item_->autoMergeText = 0;
    const bool single = session_->state->matchState != nullptr && session_->state->matchState->singleMatch != 0;
    // Only the item's script method can take this route, and only for an item whose containerType
    // is kContainerMime. That operation is given neither fieldName2 nor a keyword buffer.
    const bool mime = face_ == MatchFace::kItem && item_->state != nullptr &&
                      item_->state->containerType == kContainerMime;
    // The operation requests another round through side->repeatPass, reset each time so that only
    // the latest pass counts. With the flag at 1, 1 and then 0 after successive passes, three
    // passes run, provided kMaxMatchPasses allows them and single matching is off. A chunk without
    // a side record gets one pass.
    for (int pass = 1;; ++pass) {
      if (chunk_->side != nullptr) chunk_->side->repeatPass = 0;
      if (mime)
        ExecuteChunkOperationForItem(chunk_, op::kLinkMatching, op::kLinkMatching, 0, 0, 0, nullptr, nullptr, nullptr);
      else
        ExecuteChunkOperation(chunk_, op::kLinkMatching, call_.memberId, 0, 0, 0, request_.fieldName2, keywords_,
                              nullptr, nullptr);
      const bool again = chunk_->side != nullptr && chunk_->side->repeatPass != 0;
      // With single matches the item method stops after one pass as the
      // chunk methods do: a key matches once, so a further pass over the
      // text finds nothing new and only rewrites it.
      if (!again || single || pass >= kMaxMatchPasses || chunk_->status != 0) break;
    }
    const Status passes = chunk_->status;
    // Put back before the merge test below, which would otherwise read the forced 0 and skip the
    // merge every time.
    item_->autoMergeText = autoMerge;
    chunk_->textWildcards = wildcards;
    const bool keywordsOnly = call_.memberId == op::kKeywordMatching;
    // A failed pass leaves the records as the engine left them: nothing
    // is merged or committed.
    if (!keywordsOnly && passes == 0 && item_->autoMergeText != 0)
      ExecuteChunkOperation(chunk_, op::kMergeTextRuns, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    // Caching stays forced on during the merge and is restored just before the commit test. A
    // caller that had caching on gets no commit here.
    item_->cacheRecords = cacheRecords;
    if (!keywordsOnly && passes == 0 && item_->cacheRecords == 0) KeldoRTItem::Commit(item_);
    if (passes != 0) chunk_->status = passes;
  }

  // A failure before the key list: the argument texts stay for the caller.
  Status FailEarly(Status status, std::uint16_t raise) {
    // Program callers get a script error number as their return code and nothing to raise: a
    // reference formula that fails gives kArgumentInvalid, a result or options formula gives
    // kApiError. The underlying status still travels in the outcome. The script callers keep the
    // status as code.
    const Status code = face_ == MatchFace::kProgrammatic
                            ? (raise == script_error::kArgumentInvalid ? script_error::kArgumentInvalid
                                                                       : script_error::kApiError)
                            : status;
    Fail(status, face_ == MatchFace::kProgrammatic ? 0 : raise, code);
    return status;
  }

  // Records the outcome before the cleanup. Run() depends on the stored copy, since the helper
  // steps pass back only a status.
  KeyMatchOutcome Fail(Status status, std::uint16_t raise, Status code) {
    outcome_ = {status, raise, code};
    ForgetKeyCacheTime(session_);
    Finish();
    return outcome_;
  }

  // Step 10 and 11: computations, view index, cache rules, database,
  // options. Runs once, whichever way the call ends.
  void Finish() {
    // Needed because keysBegun_ stays set after the list has been ended; a repeated call would end
    // it again.
    if (finished_) return;
    finished_ = true;
    if (fieldFormula_ != 0) FormulaEnd(fieldFormula_);
    fieldFormula_ = 0;
    if (state_ != nullptr) {
      if (state_->linkDataComputation != 0) FormulaEnd(state_->linkDataComputation);
      if (state_->optionsComputation != 0) FormulaEnd(state_->optionsComputation);
      state_->linkDataComputation = 0;
      state_->optionsComputation = 0;
      state_->linkDataSource = nullptr;
    }
    // Comes before the free below: the request still refers to the option text held in
    // properties_.
    if (keysBegun_) EndKeyList(session_, request_, &keys_);
    // Clears the loan only if the state still points at this run's copy, and does so before the
    // memory goes.
    if (state_ != nullptr && state_->matchProperties == properties_) state_->matchProperties = nullptr;
    if (properties_ != nullptr) KeldoFree(session_, __LINE__, "rtnotes", properties_);
    properties_ = nullptr;
  }

  KeldoRTChunk* chunk_;
  KeldoRTItem* item_;
  KeldoSession* session_;
  const KeyMatchCall& call_;
  MatchFace face_;
  char* keywords_;
  const char* name_;
  ChunkSessionState* state_;
  KeyListRequest request_;
  KeyListRun keys_;
  ComputeHandle fieldFormula_ = 0;
  char* properties_ = nullptr;
  bool keysBegun_ = false;
  bool finished_ = false;
  KeyMatchOutcome outcome_;
};

// The programmatic face's lock: polled while another call holds it.
bool TakeMatchLock(KeldoSession* session) {
  SessionState* st = session->state;
  // Waits only while a match state exists. If the lock is set but matchState is null, there is no
  // polling and the call is refused at once.
  if (st->linkMatchingLock != 0 && st->matchState != nullptr) {
    for (int poll = 0; poll < kLockPolls && st->linkMatchingLock != 0 && st->matchState != nullptr; ++poll)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // The lock decides, not the reason the wait ended: if matchState went null while the lock is
  // still set, the answer is false.
  if (st->linkMatchingLock != 0) return false;
  st->linkMatchingLock = 1;
  return true;
}

// The programmatic pre-pass: with "WikiDelimiters=" of four characters,
// the marking of earlier wiki text goes.
void ClearOptionWikiMarking(KeldoRTChunk* chunk, const char* options) {
  char delimiters[kOptionValueMax + 1] = {};
  // The value must be exactly four characters, two to open and two to close. With any other
  // length, or no such option, the text is left as it is.
  if (options == nullptr || GetOption(options, "WikiDelimiters=", delimiters) == 0 || std::strlen(delimiters) != 4)
    return;
  // For "WikiDelimiters=[[]]" this passes "[[]]" and "]]". The first is not cut after two
  // characters, which does no harm because ClearWikiMarking() reads just two from each.
  ClearWikiMarking(chunk, delimiters, delimiters + 2);
}

void KeywordsToHost(KeldoSession* session, char* keywords) {
  // Caps the length one below the buffer size, and gives the translation the same cap, so that the
  // closing zero always has room.
  auto length = static_cast<std::uint16_t>(strnlen(keywords, kMatchKeywordBufferSize - 1));
  TranslateToHost(session, keywords, &length, kMatchKeywordBufferSize - 1);
  keywords[length] = '\0';
}

}  // namespace

// The keywords of a programmatic call, in the host set, into the
// conversion text when `give`. The buffer is freed; null does nothing.
void KeywordsToConversionText(KeldoSession* session, char* keywords, bool give) {
  if (keywords == nullptr) return;
  if (give) {
    KeywordsToHost(session, keywords);
    // A list longer than ConvertText is cut to fit. The copy is needed because the keyword buffer
    // is freed below.
    std::snprintf(session->ConvertText, sizeof session->ConvertText, "%s", keywords);
  }
  KeldoFree(session, __LINE__, "rtnotes", keywords);
}

// Consumes the buffer on every path. Nothing is stored when the call has no arguments, since
// args[0] is where the result goes.
void KeywordsToReturnValue(KeldoRTChunk* chunk, RsxMethodCall* call, char* keywords, bool give) {
  if (keywords == nullptr) return;
  KeldoSession* session = chunk->session();
  if (give && call->count > 0 && call->args != nullptr) {
    KeywordsToHost(session, keywords);
    RsxContext* context = chunk->context();
    RsxSetString(call->args[0], context->services->makeString(context, keywords, kRsxToNul, kRsxModeText));
  }
  KeldoFree(session, __LINE__, "rtnotes", keywords);
}

char* NewMatchKeywordBuffer(KeldoSession* session) {
  return static_cast<char*>(KeldoAllocate(session, __LINE__, "rtnotes", kMatchKeywordBufferSize, 1));
}

// Marks old wiki text in kWikiHighlightFont by highlighting a wildcard pattern; "{{" and "}}" give
// "{{*}}", five characters. The item's font pointer is swapped and restored without copying, and
// textWildcards remains 1 afterwards.
void ClearWikiMarking(KeldoRTChunk* chunk, const char* open, const char* close) {
  chunk->textWildcards = 1;
  KeldoRTItem* item = chunk->item;
  const char* font = item->highlightFont;
  item->highlightFont = kWikiHighlightFont;
  char pattern[6] = {open[0], open[1], '*', close[0], close[1], '\0'};
  KeldoRTChunk::HighlightText(chunk, pattern, 5);
  item->highlightFont = font;
}

const char* KeyMatchingMethodName(std::uint32_t memberId) {
  for (const MethodName& m : kMethodNames)
    if (m.id == memberId) return m.name;
  return kMethodNames[0].name;
}

KeyMatchOutcome RunKeyMatching(KeldoRTChunk* chunk, const KeyMatchCall& call, MatchFace face, char* keywords) {
  KeyMatchRun run(chunk, call, face, keywords);
  return run.Run();
}

// The shared body of the program methods. chunk->status receives the underlying status, while the
// return value is the outcome's code, so the two can differ: an options formula that does not
// compile stores the compiler's status and returns kApiError.
Status ChunkMatching(KeldoRTChunk* chunk, const char* server, const char* filePath, const char* viewName,
                     const char* fieldName, const char* fieldName2, const char* properties, std::uint32_t memberId) {
  if (chunk == nullptr || chunk->item == nullptr) return lib::kMissing;
  KeldoSession* session = chunk->session();
  if (session == nullptr || session->state == nullptr) return lib::kMissing;
  memberId = KeyMatchingId(memberId);
  if (!TakeMatchLock(session)) {
    chunk->status = lib::kLockTimeout;
    LogMessage(lib::kLockTimeout, "Time limit exceeded on LinkMatching lock.");
    return lib::kLockTimeout;
  }
  const char* name = KeyMatchingMethodName(memberId);
  // Tested in argument order, so the first missing one names the error. Here empty text counts as
  // missing just as null does.
  const char* missing = IsEmpty(filePath)    ? "VORTA: %s method passed an invalid database filepath."
                        : IsEmpty(viewName)  ? "VORTA: %s method passed an invalid view name."
                        : IsEmpty(fieldName) ? "VORTA: %s missing reference fieldname."
                                             : nullptr;
  if (missing != nullptr) {
    Show(session, missing, name);
    ReleaseMatchState(session);
    return script_error::kArgumentInvalid;
  }
  char* keywords = nullptr;
  if (memberId == op::kKeywordMatching && (keywords = NewMatchKeywordBuffer(session)) == nullptr) {
    ReleaseMatchState(session);
    return lib::kNoMemory;
  }
  // Runs before the matching so that old marking is gone when new marking is made. Options given
  // as a formula are skipped, because their text is not an option string yet.
  if (!IsFormulaText(properties)) ClearOptionWikiMarking(chunk, properties);
  KeyMatchCall call;
  // "@DbName" is replaced by an empty server name. A null server passes through here and becomes
  // the same empty text in KeyMatchRun::Run().
  call.server = server != nullptr && std::strcmp(server, "@DbName") == 0 ? "" : server;
  call.filePath = filePath;
  call.viewName = viewName;
  call.fieldName = fieldName;
  call.fieldName2 = fieldName2;
  call.properties = properties;
  call.memberId = memberId;
  const KeyMatchOutcome outcome = RunKeyMatching(chunk, call, MatchFace::kProgrammatic, keywords);
  chunk->status = outcome.status;
  // Together with the next line this keeps the match state for a later call only if
  // cacheLinkMatching is on and the code is 0 or kListFull.
  if (outcome.code != 0 && outcome.code != lib::kListFull) ReleaseMatchState(session);
  if (chunk->item->cacheLinkMatching == 0) ReleaseMatchState(session);
  session->state->linkMatchingLock = 0;
  // Only code 0 hands the text over. A cut list therefore gives no keywords here, although the
  // script method does return them for kListFull.
  KeywordsToConversionText(session, keywords, outcome.code == 0);
  return outcome.code;
}

Status KeldoRTChunk::AppendMatching(KeldoRTChunk* chunk, const char* server, const char* filePath,
                                    const char* viewName, const char* fieldName, const char* fieldName2,
                                    const char* properties) {
  return ChunkMatching(chunk, server, filePath, viewName, fieldName, fieldName2, properties,
                       chunk_member::kAppendMatching);
}
Status KeldoRTChunk::HighlightMatching(KeldoRTChunk* chunk, const char* server, const char* filePath,
                                       const char* viewName, const char* fieldName, const char* fieldName2,
                                       const char* properties) {
  return ChunkMatching(chunk, server, filePath, viewName, fieldName, fieldName2, properties,
                       chunk_member::kHighlightMatching);
}
Status KeldoRTChunk::InsertMatching(KeldoRTChunk* chunk, const char* server, const char* filePath,
                                    const char* viewName, const char* fieldName, const char* fieldName2,
                                    const char* properties) {
  return ChunkMatching(chunk, server, filePath, viewName, fieldName, fieldName2, properties,
                       chunk_member::kInsertMatching);
}
// Returns null for any nonzero code, a null chunk included, so the session is read only after
// success. The id passed must also be in kMethodNames; otherwise KeyMatchingId() would run the
// call as LinkMatching.
const char* KeldoRTChunk::KeywordMatching(KeldoRTChunk* chunk, const char* server, const char* filePath,
                                          const char* viewName, const char* fieldName, const char* fieldName2,
                                          const char* properties) {
  if (ChunkMatching(chunk, server, filePath, viewName, fieldName, fieldName2, properties, op::kKeywordMatching) != 0)
    return nullptr;
  // The session owns this buffer. The text lasts only until something else writes to ConvertText,
  // so a caller that needs it longer must copy it.
  return chunk->session()->ConvertText;
}
Status KeldoRTChunk::PopupMatching(KeldoRTChunk* chunk, const char* server, const char* filePath,
                                   const char* viewName, const char* fieldName, const char* fieldName2,
                                   const char* properties) {
  return ChunkMatching(chunk, server, filePath, viewName, fieldName, fieldName2, properties,
                       chunk_member::kPopupMatching);
}
Status KeldoRTChunk::ReplaceMatching(KeldoRTChunk* chunk, const char* server, const char* filePath,
                                     const char* viewName, const char* fieldName, const char* fieldName2,
                                     const char* properties) {
  return ChunkMatching(chunk, server, filePath, viewName, fieldName, fieldName2, properties,
                       chunk_member::kReplaceMatching);
}

// LinkMatching, AppendMatching, HighlightMatching, InsertMatching,
// KeywordMatching, PopupMatching, ReplaceMatching(Server, FilePath,
// ViewName, Fieldname, Fieldname2?, Properties?); KeywordMatching returns
// the keyword text.
Status KeldoRTChunk::ScriptRunMatchingMethod(KeldoRTChunk* chunk, RsxMethodCall* call) {
  KeldoSession* session = chunk->session();
  const std::uint32_t memberId = KeyMatchingId(call->memberId);
  const char* name = KeyMatchingMethodName(memberId);
  const bool keywordsWanted = memberId == op::kKeywordMatching;
  char* keywords = nullptr;
  if (keywordsWanted && (keywords = NewMatchKeywordBuffer(session)) == nullptr) {
    chunk->status = lib::kNoMemory;
    return chunk->status;
  }
  // The return value of KeywordMatching occupies argument 0 and shifts the rest by one: FilePath
  // is argument 2 there and argument 1 for the other methods.
  const int base = keywordsWanted ? 1 : 0;
  KeyMatchCall args;
  args.memberId = memberId;
  args.server = ConvertArgText(chunk, 1, ChunkArg(call, base), nullptr);
  struct Required {
    const char** field;
    const char* message;
  };
  const Required required[] = {
      {&args.filePath, "VORTA: %s method passed an invalid database filepath."},
      {&args.viewName, "VORTA: %s method passed an invalid view name."},
      {&args.fieldName, "VORTA: %s missing reference fieldname."},
  };
  for (int i = 0; i < 3; ++i) {
    *required[i].field = ConvertArgText(chunk, 2 + i, ChunkArg(call, base + 1 + i), nullptr);
    if (*required[i].field == nullptr) {
      Show(session, required[i].message, name);
      chunk->errorCode = script_error::kArgumentInvalid;
      // Slots from the failed one on hold nothing to release. If Fieldname is missing, i is 2 and
      // slots 1 to 3 are released.
      ReleaseChunkArgs(chunk, 1, 1 + i);
      ForgetKeyCacheTime(session);
      if (keywords != nullptr) KeldoFree(session, __LINE__, "rtnotes", keywords);
      return chunk->status;
    }
  }
  args.fieldName2 = OptionalArgText(chunk, 5, ChunkArg(call, base + 4), nullptr);
  args.properties = OptionalArgText(chunk, 6, ChunkArg(call, base + 5), nullptr);
  const KeyMatchOutcome outcome = RunKeyMatching(chunk, args, MatchFace::kScript, keywords);
  chunk->status = outcome.status;
  if (outcome.raise != 0) chunk->errorCode = outcome.raise;
  // Only now may the argument texts go: the run refers to them through args until it returns.
  ReleaseChunkArgs(chunk, 1, 6);
  KeywordsToReturnValue(chunk, call, keywords, outcome.raise == 0);
  return chunk->status;
}

// Reaches the matching through the item's default chunk, created on demand, and reports on the
// item instead of the chunk. MatchFace::kItem also selects the LinkMIMEMatching label in messages
// and sets replaceExtraWithMatchText in the request.
void KeldoRTItem::LinkMatching(KeldoRTItem* item, RsxMethodCall* call) {
  EnsureDefaultChunk(item);
  KeldoRTChunk* chunk = item->defaultChunk;
  if (chunk == nullptr) {
    item->lastStatus = lib::kMissing;
    return;
  }
  KeldoSession* session = item->ItemBase::session;
  KeyMatchCall args;
  args.memberId = chunk_member::kLinkMatching;
  args.server = ConvertArgText(chunk, 1, ChunkArg(call, 0), nullptr);
  const char* messages[] = {"VORTA: %s method passed an invalid database filepath.",
                            "VORTA: %s method passed an invalid view name.", "VORTA: %s missing reference fieldname."};
  const char** fields[] = {&args.filePath, &args.viewName, &args.fieldName};
  for (int i = 0; i < 3; ++i) {
    *fields[i] = ConvertArgText(chunk, 2 + i, ChunkArg(call, 1 + i), nullptr);
    if (*fields[i] == nullptr) {
      Show(session, messages[i], kItemLabel);
      // A missing argument is reported through errorToRaise alone; lastStatus keeps its earlier
      // value.
      item->errorToRaise = script_error::kArgumentInvalid;
      ReleaseChunkArgs(chunk, 1, 1 + i);
      ForgetKeyCacheTime(session);
      return;
    }
  }
  args.fieldName2 = OptionalArgText(chunk, 5, ChunkArg(call, 4), nullptr);
  args.properties = OptionalArgText(chunk, 6, ChunkArg(call, 5), nullptr);
  const KeyMatchOutcome outcome = RunKeyMatching(chunk, args, MatchFace::kItem, nullptr);
  item->lastStatus = outcome.status;
  // Set only when there is something to raise, so an error already waiting on the item is not
  // wiped by a 0.
  if (outcome.raise != 0) item->errorToRaise = outcome.raise;
  ReleaseChunkArgs(chunk, 1, 6);
}

}  // namespace vorta
