/*
 * Runs the key matching methods that scripts call on a chunk or an item. Arguments are converted
 * to text, checked, and handed through RunKeyMatching() to one KeyMatchRun, which starts the
 * formulas, opens the key list, repeats the matching operation while another pass is asked for,
 * and cleans up in Finish(). Formula handles and option text are published in the shared
 * ChunkSessionState before the key list begins and withdrawn when the run ends. The two entry
 * points then copy the outcome into the chunk's or the item's own status and error fields and
 * release the argument slots.
 */
#include "richtext/chunk/key_matching.h"

#include <cstdio>
#include <cstring>

#include "foundation/base/logging.h"
#include "foundation/base/memory.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "platform/core/log.h"
#include "platform/core/memory.h"
#include "platform/formula/formula.h"
#include "richtext/chunk/chunk_args.h"
#include "richtext/chunk/chunk_executor.h"
#include "richtext/chunk/chunk_opcodes.h"
#include "richtext/chunk/chunk_ops.h"
#include "richtext/chunk/chunk_props.h"
#include "richtext/chunk/chunk_session.h"
#include "richtext/chunk/chunk_wrappers.h"
#include "richtext/chunk/match_keys.h"
#include "richtext/chunk/rtchunk.h"
#include "richtext/item/rtitem.h"
#include "richtext/item/rtitemi.h"
#include "script/error_table.h"
#include "script/lsxsess.h"

namespace vorta {

namespace {

constexpr std::uint16_t kContainerMime = 3;
constexpr char kItemLabel[] = "LinkMIMEMatching";
constexpr char kWikiHighlightFont[] = "-Underline Black";

struct MethodName {
  std::uint32_t id;
  const char* name;
};
// The first entry doubles as the fallback in KeyMatchingId() and KeyMatchingMethodName(), so
// LinkMatching has to stay in front. Id 2804 is found and kept, for example, while 9999 turns into
// 2386.
constexpr MethodName kMethodNames[] = {
    {2386, "LinkMatching"},   {2801, "AppendMatching"},  {2802, "HighlightMatching"}, {2803, "InsertMatching"},
    {2804, "KeywordMatching"}, {2805, "PopupMatching"}, {2806, "ReplaceMatching"},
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
  // Overwrites OptionText, so a caller must not still need what that buffer held. The format has
  // to contain exactly one %s; a message longer than the buffer is cut.
  std::snprintf(session->OptionText, sizeof session->OptionText, format, name);
  LogMessage(session->OptionText);
}

// Compiles a formula text; the failing status, or 0 with *compiled set.
Status Compile(const char* text, MemHandle* compiled, std::uint16_t* length) {
  const std::size_t size = std::strlen(text);
  // Checked before the cast below, because the compiler takes a sixteen-bit length: a size of
  // 65540 would otherwise arrive as 4.
  if (size > kFormulaMaxText) return st::kFormulaTooLong;
  return FormulaCompile(text, static_cast<std::uint16_t>(size), nullptr, compiled, length, nullptr);
}

// Turns formula text into a started computation, which the caller must end with FormulaEnd().
// *compileFailed tells the two failures apart: true when the text did not compile, false when it
// compiled but did not start.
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
    // The guard's block closes before MemFree(), so the memory is no longer locked when it is
    // freed. The compiled form goes whether or not the start worked.
    MemLockGuard lock(compiled);
    s = FormulaStart(lock.get(), length, compute);
  }
  MemFree(compiled);
  return s;
}

// What one call holds until its end: every exit goes through Finish.
class KeyMatchRun {
 public:
  // The call is held by reference, so the KeyMatchCall and its texts must outlive the run. Members
  // are initialised in declaration order: state_ is computed from session_, which therefore has to
  // stay declared before it. A null state_ is accepted here and answered by Run().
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
    if (state_ == nullptr) return Fail(lib::kNoMemory, 0);
    // A step that fails has already stored outcome_ and run Finish() through Fail(), so a plain
    // return is enough here and on the next line.
    if (Status s = Formulas(); s != 0) return outcome_;
    if (Status s = Properties(); s != 0) return outcome_;
    request_.server = call_.server != nullptr ? call_.server : "";
    request_.filePath = call_.filePath;
    request_.viewName = call_.viewName;
    request_.fieldName = call_.fieldName;
    request_.fieldName2 = IsEmpty(call_.fieldName2) ? nullptr : call_.fieldName2;
    request_.fieldFormula = fieldFormula_;
    // Has to follow Properties(), which sets this pointer. It is null when there are no options
    // and also when they are a formula, whose handle sits in optionsComputation instead.
    request_.options = state_->matchProperties;
    request_.memberId = call_.memberId;
    request_.cacheOn = item_->cacheLinkMatching != 0;
    request_.wordBoundaries = chunk_->searchWordBoundaries != 0;
    request_.replaceExtraWithMatchText = face_ == MatchFace::kItem;
    if (Status s = BeginKeyList(session_, request_, &keys_); s != 0) {
      keysBegun_ = false;
      return Fail(s, 0);
    }
    // From here on Finish() calls EndKeyList(). A BeginKeyList() that failed is not paired with
    // one.
    keysBegun_ = true;
    Passes();
    // A failure of the passes outranks a shortened list. With chunk status 0 and keys_.cut set,
    // the passes did run, yet the caller sees kListFull. Neither case raises a script error.
    const Status status = chunk_->status != 0 ? chunk_->status : (keys_.cut ? lib::kListFull : 0);
    outcome_ = {status, 0};
    Finish();
    return outcome_;
  }

 private:
  // Steps 4 and 5: the reference formula and the result (or URL) formula.
  Status Formulas() {
    bool compileFailed = false;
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
    // Any second field name that is not empty is compiled as a formula, without the
    // IsFormulaText() test that fieldName gets above.
    if (!IsEmpty(call_.fieldName2)) {
      ComputeHandle compute = 0;
      if (Status s = CompileAndStart(call_.fieldName2, &compute, &compileFailed); s != 0) {
        Show(session_,
             call_.memberId == 2386 ? "VORTA: %s URL fieldname formula failed to compile."
                                    : "VORTA: %s result fieldname formula failed to compile.",
             name_);
        return FailEarly(s, script_error::kApiError);
      }
      state_->linkDataComputation = compute;
      // Borrowed from the call's argument text. Finish() clears it before the entry points release
      // their argument slots.
      state_->linkDataSource = call_.fieldName2;
    }
    return 0;
  }

  // Step 6: an options formula, or a tracked copy of the option string.
  Status Properties() {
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
    // The run owns this copy through properties_; state_->matchProperties only borrows it until
    // Finish().
    properties_ = KeldoStrDup(session_, __LINE__, "rtnotes", call_.properties, 0);
    if (properties_ == nullptr) {
      Fail(lib::kNoMemory, 0);
      return lib::kNoMemory;
    }
    state_->matchProperties = properties_;
    return 0;
  }

  // Step 9: the passes, with the item's settings saved and put back.
  void Passes() {
    // Cleared so that the loop and Run() judge these passes alone, not a status left by an earlier
    // method.
    chunk_->status = 0;
    const std::uint16_t cacheRecords = item_->cacheRecords;
    const std::uint16_t autoMerge = item_->autoMergeText;
    const std::uint16_t wildcards = chunk_->textWildcards;
    // Caching is forced on and automatic merging off while the passes run. The merge and the
    // commit further down are decided from the caller's own values, once these are restored.
    item_->cacheRecords = 1;
    item_->autoMergeText = 0;
    const bool single = session_->state->matchState != nullptr && session_->state->matchState->singleMatch != 0;
    const bool mime = face_ == MatchFace::kItem && item_->state != nullptr &&
                      item_->state->containerType == kContainerMime;
    // The flag is zeroed before each pass because a stale 1 would ask for rounds nobody wanted. If
    // it reads 1 after the first pass and 0 after the second, two passes run. Without a side
    // record there is exactly one; single matching, a nonzero status or kMaxMatchPasses also ends
    // the loop.
    for (int pass = 1;; ++pass) {
      if (chunk_->side != nullptr) chunk_->side->repeatPass = 0;
      if (mime)
        ExecuteChunkOperationForItem(chunk_, op::kLinkMatching, op::kLinkMatching, 0, 0, 0, nullptr, nullptr, nullptr);
      else
        ExecuteChunkOperation(chunk_, op::kLinkMatching, call_.memberId, 0, 0, 0, request_.fieldName2, keywords_,
                              nullptr, nullptr);
      const bool again = chunk_->side != nullptr && chunk_->side->repeatPass != 0;
      if (!again || single || pass >= kMaxMatchPasses || chunk_->status != 0) break;
    }
    const Status passes = chunk_->status;
    item_->autoMergeText = autoMerge;
    chunk_->textWildcards = wildcards;
    const bool keywordsOnly = call_.memberId == op::kKeywordMatching;
    // A failed pass leaves the records as the engine left them: nothing
    // is merged or committed.
    if (!keywordsOnly && passes == 0 && item_->autoMergeText != 0)
      ExecuteChunkOperation(chunk_, op::kMergeTextRuns, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    // Restored only after the merge, which still runs with caching on, and before the next test:
    // the commit is due only when the caller had caching off.
    item_->cacheRecords = cacheRecords;
    if (!keywordsOnly && passes == 0 && item_->cacheRecords == 0) Commit(item_);
    if (passes != 0) chunk_->status = passes;
  }

  // A failure before the key list: the argument texts stay for the caller.
  Status FailEarly(Status status, std::uint16_t raise) {
    Fail(status, raise);
    return status;
  }

  // Keeps the outcome in outcome_ as well as returning it, since Run() returns that member after
  // Formulas() or Properties() has failed.
  KeyMatchOutcome Fail(Status status, std::uint16_t raise) {
    outcome_ = {status, raise};
    ForgetKeyCacheTime(session_);
    Finish();
    return outcome_;
  }

  // Step 10 and 11: computations, view index, cache rules, database,
  // options. Runs once, whichever way the call ends.
  void Finish() {
    // keysBegun_ is not reset below, so without this guard a second call would end the key list
    // twice.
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
    // The list is closed while properties_ is still allocated, because request_.options points at
    // that text.
    if (keysBegun_) EndKeyList(session_, request_, &keys_);
    // The shared pointer is dropped before the copy is freed, so the session state does not keep a
    // pointer to released memory.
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

void KeywordsToHost(KeldoSession* session, char* keywords) {
  // Leaves one byte of the buffer for the terminator. The translation may change the length, so
  // the zero is written at the updated position.
  auto length = static_cast<std::uint16_t>(strnlen(keywords, kMatchKeywordBufferSize - 1));
  TranslateToHost(session, keywords, &length, kMatchKeywordBufferSize - 1);
  keywords[length] = '\0';
}

}  // namespace

// Takes over the buffer and frees it whether or not the text is given. The result goes to args[0],
// which is why the other arguments of KeywordMatching start one place later.
void KeywordsToReturnValue(KeldoRTChunk* chunk, LsxMethodCall* call, char* keywords, bool give) {
  if (keywords == nullptr) return;
  KeldoSession* session = chunk->session();
  if (give && call->count > 0 && call->args != nullptr) {
    KeywordsToHost(session, keywords);
    LsxContext* context = chunk->context();
    LsxSetString(call->args[0], context->services->makeString(context, keywords, kLsxToNul, kLsxModeText));
  }
  KeldoFree(session, __LINE__, "rtnotes", keywords);
}

char* NewMatchKeywordBuffer(KeldoSession* session) {
  return static_cast<char*>(KeldoAllocate(session, __LINE__, "rtnotes", kMatchKeywordBufferSize, 1));
}

// Builds a five-character wildcard pattern from two characters of each delimiter: "[[" and "]]"
// give "[[*]]". Only the font pointer is put back afterwards; textWildcards is still 1 on return.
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

// LinkMatching, AppendMatching, HighlightMatching, InsertMatching,
// KeywordMatching, PopupMatching, ReplaceMatching(Server, FilePath,
// ViewName, Fieldname, Fieldname2?, Properties?); KeywordMatching returns
// the keyword text.
Status WrapKeyListMatching(KeldoRTChunk* chunk, LsxMethodCall* call) {
  KeldoSession* session = chunk->session();
  const std::uint32_t memberId = KeyMatchingId(call->memberId);
  const char* name = KeyMatchingMethodName(memberId);
  const bool keywordsWanted = memberId == op::kKeywordMatching;
  char* keywords = nullptr;
  if (keywordsWanted && (keywords = NewMatchKeywordBuffer(session)) == nullptr) {
    chunk->status = lib::kNoMemory;
    return chunk->status;
  }
  // KeywordMatching has its return value in argument 0, so Server is argument 1 and Properties
  // argument 6; for the other methods they are 0 and 5. The conversion slots stay 1 to 6 either
  // way.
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
      // Releases only the slots filled before the failure. A missing ViewName has i equal to 1, so
      // slots 1 and 2 go, holding Server and FilePath.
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
  ReleaseChunkArgs(chunk, 1, 6);
  // The text is given unless a script error is to be raised, so a call that ends with kListFull
  // still returns the keywords collected.
  KeywordsToReturnValue(chunk, call, keywords, outcome.raise == 0);
  return chunk->status;
}

// The item's own LinkMatching: it works on the item's default chunk but reports through lastStatus
// and errorToRaise of the item. There is no return value, so the arguments start at 0, and no
// keyword buffer is passed.
void ItemLinkMatching(KeldoRTItem* item, LsxMethodCall* call) {
  EnsureDefaultChunk(item);
  KeldoRTChunk* chunk = item->defaultChunk;
  if (chunk == nullptr) {
    item->lastStatus = lib::kMissing;
    return;
  }
  KeldoSession* session = item->ItemBase::session;
  KeyMatchCall args;
  args.memberId = 2386;
  args.server = ConvertArgText(chunk, 1, ChunkArg(call, 0), nullptr);
  const char* messages[] = {"VORTA: %s method passed an invalid database filepath.",
                            "VORTA: %s method passed an invalid view name.", "VORTA: %s missing reference fieldname."};
  const char** fields[] = {&args.filePath, &args.viewName, &args.fieldName};
  for (int i = 0; i < 3; ++i) {
    *fields[i] = ConvertArgText(chunk, 2 + i, ChunkArg(call, 1 + i), nullptr);
    if (*fields[i] == nullptr) {
      Show(session, messages[i], kItemLabel);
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
  if (outcome.raise != 0) item->errorToRaise = outcome.raise;
  ReleaseChunkArgs(chunk, 1, 6);
}

}  // namespace vorta
