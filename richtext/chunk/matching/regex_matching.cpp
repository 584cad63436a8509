// Regular-expression matching: RegexHighlight, RegexKeywords, RegexLink,
// RegexPopup and RegexReplace. The expression is compiled once per call;
// one engine run acts on each match with the action's pattern ($n stands
// for group n); the item's settings come back afterwards.
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/base/logging.h"
#include "foundation/base/member_ids.h"
#include "foundation/base/memory.h"
#include "foundation/base/session.h"
#include "foundation/base/session_channels.h"
#include "foundation/base/status.h"
#include "platform/formula/formula.h"
#include "richtext/chunk/matching/key_matching.h"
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
#include "richtext/records/scan/regex_pattern.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

using chunk_member::kRegexHighlight;
using chunk_member::kRegexKeywords;

struct RegexMethodName {
  std::uint32_t id;
  const char* name;
};
// The first row doubles as the fallback: RegexName answers with row 0 for an id it does not find,
// and RegexId answers with kRegexHighlight. Keep RegexHighlight first, or the name in a message
// and the operation that runs would disagree.
constexpr RegexMethodName kRegexMethods[] = {
    {chunk_member::kRegexHighlight, "RegexHighlight"}, {chunk_member::kRegexKeywords, "RegexKeywords"},
    {chunk_member::kRegexLink, "RegexLink"},           {chunk_member::kRegexPopup, "RegexPopup"},
    {chunk_member::kRegexReplace, "RegexReplace"},
};

// Maps an id outside the table to RegexHighlight, so the code after it compares and passes on only
// the five known ids.
std::uint32_t RegexId(std::uint32_t memberId) {
  for (const RegexMethodName& m : kRegexMethods)
    if (m.id == memberId) return memberId;
  return kRegexHighlight;
}

const char* RegexName(std::uint32_t memberId) {
  for (const RegexMethodName& m : kRegexMethods)
    if (m.id == memberId) return m.name;
  return kRegexMethods[0].name;
}

// Drops the chunk's compiled expression and clears the pointer, so a second call in a row finds
// null and cannot free the same pattern twice. A chunk without side data has nothing to drop.
void FreeCompiledRegex(KeldoRTChunk* chunk) {
  if (chunk->side == nullptr) return;
  FreeMatchPattern(chunk->side->compiledRegex);
  chunk->side->compiledRegex = nullptr;
}

// What RunRegex reports to its two callers. The script method stores status in the chunk and
// raise, when not 0, in errorCode; ChunkRegexMatching returns code to its caller. ran is true only
// once the engine operation was executed, even if that operation failed.
struct RegexOutcome {
  Status status = 0;
  std::uint16_t raise = 0;
  Status code = 0;
  bool ran = false;
};

// The steps from the properties to the end of the run, for both faces.
RegexOutcome RunRegex(KeldoRTChunk* chunk, const char* expression, const char* pattern, const char* properties,
                      std::uint32_t memberId, bool script, char* keywords) {
  KeldoSession* session = chunk->session();
  KeldoRTItem* item = chunk->item;
  ChunkSessionState* state = ChunkSessionOf(session);
  RegexOutcome out;
  if (state == nullptr || item == nullptr) return {lib::kMissing, 0, lib::kMissing, false};
  const char* name = RegexName(memberId);
  // Only the plain call stops here on an empty expression, before any state is touched. The script
  // method passes its empty text on to the compile step below.
  if (!script && (expression == nullptr || expression[0] == '\0')) {
    std::snprintf(session->OptionText, sizeof session->OptionText, "%s: %s method passed an invalid regular expression.",
                  session->productName, name);
    LogMessage(session->OptionText);
    return {chunk->status, 0, script_error::kArgumentInvalid, false};
  }
  // Both property sources start out cleared, so options of an earlier call cannot leak into this
  // one. Below, formula text sets optionsComputation, any other text sets matchProperties, and
  // empty properties leave both unset.
  state->matchProperties = nullptr;
  state->optionsComputation = 0;
  char* copy = nullptr;
  if (properties != nullptr && properties[0] != '\0') {
    if (IsFormulaText(properties)) {
      MemHandle compiled = 0;
      std::uint16_t length = 0;
      const std::size_t size = std::strlen(properties);
      // The size test has to come before the cast: a length above 65,535 would wrap in 16 bits and
      // pass for a short formula. A formula that is too long takes the same failure path as one
      // that does not compile.
      Status s = size > kFormulaMaxText ? st::kFormulaTooLong
                                        : FormulaCompile(properties, static_cast<std::uint16_t>(size), nullptr,
                                                         &compiled, &length, nullptr);
      if (s == 0) {
        {
          // The inner block ends the lock before MemFree releases the handle. What outlives it is
          // the started computation, which endCall closes.
          MemLockGuard lock(compiled);
          s = FormulaStart(lock.get(), length, &state->optionsComputation);
        }
        MemFree(compiled);
      }
      if (s != 0) {
        std::snprintf(session->OptionText, sizeof session->OptionText, "VORTA: %s properties formula failed to compile.",
                      script ? name : "Regex");
        LogMessage(session->OptionText);
        NoteFailure(session, properties, "the properties formula does not compile");
        ForgetKeyCacheTime(session);
        // kApiError in code makes ChunkRegexMatching store s in the chunk's status although
        // nothing ran; the other early returns leave that status as it was.
        return {s, static_cast<std::uint16_t>(script ? script_error::kApiError : 0), script_error::kApiError, false};
      }
    } else {
      copy = KeldoStrDup(session, __LINE__, "rtnotes", properties, 0);
      if (copy == nullptr) return {lib::kNoMemory, 0, lib::kNoMemory, false};
      state->matchProperties = copy;
    }
  }
  // Every return from here on must go through endCall, or the computation and the copied
  // properties leak. The session's pointer is cleared before the copy is freed, and only if it
  // still points at this copy.
  auto endCall = [&] {
    if (state->optionsComputation != 0) FormulaEnd(state->optionsComputation);
    state->optionsComputation = 0;
    if (state->matchProperties == copy) state->matchProperties = nullptr;
    if (copy != nullptr) KeldoFree(session, __LINE__, "rtnotes", copy);
  };
  FreeCompiledRegex(chunk);
  if (pattern == nullptr) pattern = "";
  // The action's pattern makes text of the run's, in the platform's set.
  const std::string action = TranslatedCopy(session, pattern, std::strlen(pattern), false);
  // The length tested is that of the translated text, which can differ from what the caller
  // passed. With 4,096 bytes of buffer, 4,095 characters pass and 4,096 are refused, leaving room
  // for the terminator.
  if (action.size() >= kResultTextSize) {
    // The action's pattern travels in a buffer of 4,096 bytes.
    std::snprintf(session->OptionText, sizeof session->OptionText,
                  "VORTA: %s pattern is longer than %u characters.", name,
                  static_cast<unsigned>(kResultTextSize - 1));
    LogMessage(session->OptionText);
    NoteFailure(session, "Pattern", "longer than " + std::to_string(kResultTextSize - 1) + " bytes");
    endCall();
    return {lib::kInvalid, static_cast<std::uint16_t>(script ? script_error::kArgumentInvalid : 0), lib::kInvalid,
            false};
  }
  // The expression is the user's text, matched against each run as UTF-8.
  MatchPattern* compiled = CompileMatchPattern(expression != nullptr ? expression : "", session->OptionText,
                                               sizeof session->OptionText, true);
  if (compiled == nullptr) {
    // An expression that does not compile fails the script's call too,
    // as an empty one does: nothing ran.
    LogMessage(session->OptionText);
    // The compiler's message may end in line breaks; they are trimmed from a copy so the noted
    // reason stays on one line.
    std::string why = session->OptionText;
    while (!why.empty() && why.back() == '\n') why.pop_back();
    NoteFailure(session, expression != nullptr ? expression : "", "the regular expression does not compile: " + why);
    endCall();
    return {lib::kInvalid, static_cast<std::uint16_t>(script ? script_error::kArgumentInvalid : 0), lib::kInvalid,
            false};
  }
  // The chunk does not own the new pattern yet, so it is freed directly here instead of through
  // FreeCompiledRegex.
  if (chunk->side == nullptr) {
    FreeMatchPattern(compiled);
    endCall();
    return {lib::kMissing, 0, lib::kMissing, false};
  }
  // From here the side data owns the pattern, until FreeCompiledRegex after the run.
  chunk->side->compiledRegex = compiled;
  // Cleared so that the status read after the run belongs to this run and not to an earlier
  // failure.
  chunk->status = 0;
  const std::uint16_t autoMerge = item->autoMergeText;
  const std::uint16_t wildcards = chunk->textWildcards;
  const std::uint16_t cacheRecords = item->cacheRecords;
  // Merging is held off while the matches are worked on; one merge pass follows the run if the
  // item asks for it.
  item->autoMergeText = 0;
  SetResultText(ResultText3(session), action.c_str());
  // All five methods share this one opcode; memberId tells the operation which of them was called.
  // keywords is null except for RegexKeywords.
  ExecuteChunkOperation(chunk, op::kRegexLink, memberId, 0, 0, 0, expression, keywords, nullptr, nullptr);
  const Status ran = chunk->status;
  FreeCompiledRegex(chunk);
  // Restored before the test below, which would otherwise read the 0 set for the run and skip the
  // merge.
  item->autoMergeText = autoMerge;
  chunk->textWildcards = wildcards;
  // RegexKeywords only collects text, so it neither merges runs nor commits the item.
  const bool keywordsOnly = memberId == kRegexKeywords;
  if (!keywordsOnly && ran == 0 && item->autoMergeText != 0)
    ExecuteChunkOperation(chunk, op::kMergeTextRuns, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  // Also restored before its test: a caller who had cacheRecords at 1 keeps the changes
  // uncommitted, while 0 commits them now.
  item->cacheRecords = cacheRecords;
  if (!keywordsOnly && ran == 0 && item->cacheRecords == 0) KeldoRTItem::Commit(item);
  // The merge and the commit may touch the chunk's status; the call answers with the result of the
  // matching run itself.
  chunk->status = ran;
  endCall();
  out = {ran, 0, ran, true};
  return out;
}

}  // namespace

Status ChunkRegexMatching(KeldoRTChunk* chunk, const char* expression, const char* pattern, const char* properties,
                          std::uint32_t memberId) {
  if (chunk == nullptr || chunk->item == nullptr) return lib::kMissing;
  memberId = RegexId(memberId);
  KeldoSession* session = chunk->session();
  char* keywords = nullptr;
  if (memberId == kRegexKeywords) {
    keywords = NewMatchKeywordBuffer(session);
    if (keywords == nullptr) return lib::kNoMemory;
  }
  // RunRegex can overwrite the chunk's status, so it is kept for the early exits. An expression
  // that does not compile returns lib::kInvalid to the caller while the chunk still shows its
  // earlier status.
  const Status saved = chunk->status;
  const RegexOutcome outcome = RunRegex(chunk, expression, pattern, properties, memberId, false, keywords);
  // A pattern that does not compile leaves the chunk's status alone.
  if (outcome.ran || outcome.code == script_error::kApiError) chunk->status = outcome.status;
  else chunk->status = saved;
  KeywordsToConversionText(session, keywords, outcome.code == 0);
  return outcome.code;
}

Status KeldoRTChunk::RegexHighlight(KeldoRTChunk* chunk, const char* expression, const char* pattern,
                                    const char* properties) {
  return ChunkRegexMatching(chunk, expression, pattern, properties, chunk_member::kRegexHighlight);
}
// Returns null on any failure. The text lies in the session's ConvertText, not in memory of the
// caller's, so copy it before another call on the session writes there.
const char* KeldoRTChunk::RegexKeywords(KeldoRTChunk* chunk, const char* expression, const char* pattern,
                                        const char* properties) {
  if (ChunkRegexMatching(chunk, expression, pattern, properties, kRegexKeywords) != 0) return nullptr;
  return chunk->session()->ConvertText;
}
Status KeldoRTChunk::RegexLink(KeldoRTChunk* chunk, const char* expression, const char* pattern,
                               const char* properties) {
  return ChunkRegexMatching(chunk, expression, pattern, properties, chunk_member::kRegexLink);
}
Status KeldoRTChunk::RegexPopup(KeldoRTChunk* chunk, const char* expression, const char* pattern,
                                const char* properties) {
  return ChunkRegexMatching(chunk, expression, pattern, properties, chunk_member::kRegexPopup);
}
Status KeldoRTChunk::RegexReplace(KeldoRTChunk* chunk, const char* expression, const char* pattern,
                                  const char* properties) {
  return ChunkRegexMatching(chunk, expression, pattern, properties, chunk_member::kRegexReplace);
}

// RegexHighlight(RegularExpression, Pattern?, Properties?) and its four
// twins; RegexKeywords returns the keyword text.
Status KeldoRTChunk::ScriptRunRegexMethod(KeldoRTChunk* chunk, RsxMethodCall* call) {
  const std::uint32_t memberId = RegexId(call->memberId);
  KeldoSession* session = chunk->session();
  char* keywords = nullptr;
  if (memberId == kRegexKeywords) {
    keywords = NewMatchKeywordBuffer(session);
    if (keywords == nullptr) {
      chunk->status = lib::kNoMemory;
      return chunk->status;
    }
  }
  // The script arguments of RegexKeywords start at index 1, those of the other four at 0, so
  // Properties is argument 3 or 2. The chunk's text slots are 1 to 3 in both cases.
  const int base = memberId == kRegexKeywords ? 1 : 0;
  const char* expression = ConvertArgText(chunk, 1, ChunkArg(call, base), nullptr);
  const char* pattern = ConvertArgText(chunk, 2, ChunkArg(call, base + 1), nullptr);
  const char* properties = OptionalArgText(chunk, 3, ChunkArg(call, base + 2), nullptr);
  const RegexOutcome outcome = RunRegex(chunk, expression != nullptr ? expression : "",
                                        pattern != nullptr ? pattern : "", properties, memberId, true, keywords);
  chunk->status = outcome.status;
  // Set only when the properties formula, the pattern's length or the expression is at fault. A
  // run that starts and then fails shows in the status alone.
  if (outcome.raise != 0) chunk->errorCode = outcome.raise;
  // The three texts may sit in these slots, so they are released only after RunRegex is done with
  // them.
  ReleaseChunkArgs(chunk, 1, 3);
  // The flag is ran, not success: unlike the plain call, which hands over keywords as good only
  // when code is 0, a run that ended with an error status still counts here.
  KeywordsToReturnValue(chunk, call, keywords, outcome.ran);
  return chunk->status;
}

}  // namespace vorta
