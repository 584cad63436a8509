// Shared pieces of the text-run and replacement cases.
#include "richtext/engine/text/textrun_search.h"

#include <cstring>

#include "richtext/chunk/object/rtchunk.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/engine/records/record_kinds.h"

namespace vorta {

bool IsTextGroupHead(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length) {
  if (signature == SigTextRun || signature == SigTextFontEx) return true;
  return signature == SigBegin && GroupSignatureOf(record, length) == SigTextRun;
}

std::uint32_t SearchTextLength(const OperationState* state) {
  if (state == nullptr || state->text2 == nullptr) return 0;
  const std::size_t n = state->arg2 != 0 ? state->arg2 : std::strlen(state->text2);
  return n > 0xFFFF ? 0xFFFFu : static_cast<std::uint32_t>(n);
}

TextSearchSettings ChunkSearchSettings(const OperationState* state) {
  TextSearchSettings s;
  s.wildcards = state != nullptr ? state->wildcards : 0;
  const KeldoRTChunk* chunk = state != nullptr ? state->chunk : nullptr;
  if (chunk != nullptr) {
    s.caseSensitive = chunk->caseSensitive;
    s.accentSensitive = chunk->accentSensitive;
    s.wordBoundaries = chunk->searchWordBoundaries;
    s.regularExpression = chunk->regularExpression;
  }
  return s;
}

const std::vector<ReplacementEntry>* ReplaceTable(const OperationState* state) {
  if (state == nullptr || state->opCode != op::kReplaceText) return nullptr;
  return static_cast<const std::vector<ReplacementEntry>*>(state->extra);
}

bool HasReplaceSearch(const OperationState* state) {
  const std::vector<ReplacementEntry>* table = ReplaceTable(state);
  return table != nullptr ? !table->empty() : SearchTextLength(state) != 0;
}

TextReplaceRequest MakeReplaceRequest(const OperationState* state) {
  TextReplaceRequest r;
  r.session = state->session;
  r.searchText = state->text2;
  r.searchLength = SearchTextLength(state);
  r.operationId = state->opCode;
  if (state->opCode != kUserReplaceText) {
    r.replacementText = state->text1;
    r.replacementLength = state->arg1;
  }
  r.wildcardsOn = state->wildcards;
  r.ownerChunk = state->chunk;
  r.settings = ChunkSearchSettings(state);
  r.table = ReplaceTable(state);
  return r;
}

}  // namespace vorta
