// Script wrappers of the methods that answer a new chunk: FindNamedChunk,
// FindTextChunk and GetNextChunk. Nothing found gives no result (the
// script receives Nothing) and raises nothing.
#include <string>

#include "richtext/chunk/changes/chunk_method_bodies.h"
#include "richtext/chunk/object/chunk_args.h"
#include "richtext/chunk/object/chunk_wrappers.h"
#include "richtext/chunk/object/rtchunk.h"

namespace vorta {

namespace {

// The match text in the platform set (an empty text when it is not a
// String); false when it cannot be had (20017 set).
bool MatchText(KeldoRTChunk* chunk, RsxMethodCall* call, int index, int slot, std::string* out) {
  out->clear();
  return !IsTextArg(ChunkArg(call, index)) || WholeTextArg(chunk, call, index, slot, out);
}

std::uint32_t InsideFlag(RsxMethodCall* call) { return ShortArg(ChunkArg(call, 1)) != 0 ? 1 : 0; }

}  // namespace

// FindNamedChunk(InsideChunkFlag, TargetType, MatchStr?, MatchRules?,
// MatchAdditional?) As KeldoRTChunk
Status WrapFindNamedChunk(KeldoRTChunk* chunk, RsxMethodCall* call) {
  const char* kind = ConvertArgText(chunk, 1, ChunkArg(call, 2), nullptr);
  std::string match;
  if (MatchText(chunk, call, 3, 2, &match)) {
    const char* rules = ConvertArgText(chunk, 3, ChunkArg(call, 4), nullptr);
    SetChunkResult(call, FindNamedChunk(chunk, InsideFlag(call), kind, match.c_str(),
                                        static_cast<std::uint16_t>(match.size()), rules));
  }
  ReleaseChunkArgs(chunk, 1, 3);
  return chunk->status;
}

// FindTextChunk(InsideChunkFlag?, Text?, MatchRules?, MatchFont?) As KeldoRTChunk
Status WrapFindTextChunk(KeldoRTChunk* chunk, RsxMethodCall* call) {
  std::string text;
  if (MatchText(chunk, call, 2, 1, &text)) {
    const char* rules = ConvertArgText(chunk, 2, ChunkArg(call, 3), nullptr);
    const char* font = ConvertArgText(chunk, 3, ChunkArg(call, 4), nullptr);
    SetChunkResult(call, FindTextChunk(chunk, InsideFlag(call), text.c_str(), static_cast<std::uint16_t>(text.size()),
                                       rules, font));
  }
  ReleaseChunkArgs(chunk, 1, 3);
  return chunk->status;
}

// GetNextChunk(InsideChunkFlag?) As KeldoRTChunk
Status WrapGetNextChunk(KeldoRTChunk* chunk, RsxMethodCall* call) {
  SetChunkResult(call, GetNextChunk(chunk, InsideFlag(call)));
  return chunk->status;
}

}  // namespace vorta
