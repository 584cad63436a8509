// Text insertion: plain text or pass-through HTML at the chunk's target,
// and the script wrappers of AppendText, InsertText, AppendPassthruHTML
// and InsertPassthruHTML.
#include <string>
#include <string_view>

#include "richtext/chunk/object/chunk_args.h"
#include "richtext/chunk/object/chunk_executor.h"
#include "richtext/chunk/object/chunk_wrappers.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/item/object/rtitem.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

std::uint32_t* EmptyRunFlag(KeldoRTChunk* chunk) {
  if (chunk->item == nullptr || chunk->item->state == nullptr) return nullptr;
  return &chunk->item->state->emptyRunAppended;
}

// The script error that makes a failed insertion visible; the engine's
// own error, when it raised one, goes first.
void RaiseFailedInsertion(KeldoRTChunk* chunk) {
  if (chunk->status == 0 || chunk->errorCode != 0) return;
  chunk->errorCode = chunk->status == lib::kNoMemory ? script_error::kInsufficientMemory : script_error::kApiError;
}

// Slot 1 the text (content: in the platform set), slot 2 the font
// specification (steers the insertion: as given).
Status WrapText(KeldoRTChunk* chunk, RsxMethodCall* call, std::uint32_t passThrough) {
  std::uint32_t length = 0;
  const char* text = ConvertArgText(chunk, 1, ChunkArg(call, 0), &length);
  const char* fontSpec = nullptr;
  if (call->count >= 2) fontSpec = OptionalArgText(chunk, 2, ChunkArg(call, 1), nullptr);
  KeldoRTChunk::AppendOrInsertText(chunk, text != nullptr ? text : "", length, fontSpec, chunk->appendMode,
                                   passThrough);
  RaiseFailedInsertion(chunk);
  ReleaseChunkArgs(chunk, 1, 2);
  return chunk->status;
}

}  // namespace

Status KeldoRTChunk::AppendOrInsertText(KeldoRTChunk* chunk, const char* text, std::uint32_t length,
                                        const char* fontSpec, std::uint32_t append, std::uint32_t passThrough) {
  if (chunk == nullptr) return lib::kMissing;
  chunk->status = 0;
  chunk->appendMode = append;
  ExecuteChunkOperation(chunk, op::kAppendText, 0, length, passThrough, 0, text, fontSpec, nullptr, nullptr);
  std::uint32_t* emptyRun = EmptyRunFlag(chunk);
  // The insertion left an empty run behind: merge it away. A failed
  // insertion keeps its own status.
  if (chunk->status == 0 && passThrough == 0 && length != 0 && emptyRun != nullptr && *emptyRun != 0) {
    ExecuteChunkOperation(chunk, op::kMergeTextRuns, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  }
  emptyRun = EmptyRunFlag(chunk);
  if (emptyRun != nullptr) *emptyRun = 0;
  chunk->appendMode = kAppendAfter;
  return chunk->status;
}

Status KeldoRTChunk::AppendText(KeldoRTChunk* chunk, const char* text, std::uint32_t length, const char* fontSpec) {
  return AppendOrInsertText(chunk, text, length, fontSpec, 1, 0);
}

Status KeldoRTChunk::InsertText(KeldoRTChunk* chunk, const char* text, std::uint32_t length, const char* fontSpec) {
  return AppendOrInsertText(chunk, text, length, fontSpec, 0, 0);
}

Status KeldoRTChunk::AppendPassthruHTML(KeldoRTChunk* chunk, const char* text, std::uint32_t length,
                                        const char* fontSpec) {
  return AppendOrInsertText(chunk, text, length, fontSpec, 1, 1);
}

Status KeldoRTChunk::InsertPassthruHTML(KeldoRTChunk* chunk, const char* text, std::uint32_t length,
                                        const char* fontSpec) {
  return AppendOrInsertText(chunk, text, length, fontSpec, 0, 1);
}

Status WrapAppendOrInsertText(KeldoRTChunk* chunk, RsxMethodCall* call) { return WrapText(chunk, call, 0); }

Status WrapAppendOrInsertPassthruHTML(KeldoRTChunk* chunk, RsxMethodCall* call) {
  return WrapText(chunk, call, 1);
}

}  // namespace vorta
