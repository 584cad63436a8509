// Zoom (narrowing the definition in place and undoing it), the text write
// of a sub-definition, the digests, the EPUB page operations and the
// native ActOnText callback.
#include <cstdlib>
#include <cstring>

#include "foundation/base/member_ids.h"
#include "foundation/base/session.h"
#include "foundation/base/session_channels.h"
#include "richtext/chunk/object/chunk_args.h"
#include "richtext/chunk/object/chunk_executor.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/chunk/object/chunk_props.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/records/scan/chunk_definition.h"

namespace vorta {

namespace {

using chunk_member::kText;
constexpr std::size_t kDigestRoom = 66;

Status RunDigest(KeldoRTChunk* chunk, std::uint16_t op, std::uint32_t id) {
  chunk->status = 0;
  KeldoSession* session = chunk->session();
  ClearConversionBytes(session);
  RunPropertyOperation(chunk, op, id);
  char* out = ResultText1(session);
  std::memset(out, 0, kDigestRoom);
  std::memcpy(out, session->ConvertText, strnlen(session->ConvertText, kDigestRoom - 1));
  return chunk->status;
}

}  // namespace

bool KeldoRTChunk::ZoomIn(KeldoRTChunk* chunk, const char* definition) {
  if (chunk == nullptr || chunk->side == nullptr || chunk->side->compiledDefinition == nullptr) return false;
  ChunkSideRecord* side = chunk->side;
  if (chunk->unzoomedDefinition == nullptr && chunk->definition != nullptr) {
    chunk->unzoomedDefinition = strdup(chunk->definition);
  }
  std::uint32_t single = 0;
  ElementSpecClause* last = LastClause(side->compiledDefinition);
  ElementSpecClause* added =
      ParseElementSpec(chunk->session(), last, definition != nullptr ? definition : "", &single);
  // A text that does not parse changes nothing but the first-zoom record.
  if (added == nullptr) return false;
  side->singleTarget = (side->singleTarget != 0 && single != 0) ? 1 : 0;
  last->next = added;
  ReprintChunkDefinition(chunk);
  return true;
}

void KeldoRTChunk::ZoomOut(KeldoRTChunk* chunk) {
  if (chunk == nullptr || chunk->unzoomedDefinition == nullptr) return;
  if (chunk->definition == nullptr || std::strcmp(chunk->definition, chunk->unzoomedDefinition) != 0) {
    ChunkSideRecord* side = chunk->side;
    std::uint32_t single = 0;
    ElementSpecClause* chain = ParseElementSpec(chunk->session(), nullptr, chunk->unzoomedDefinition, &single);
    if (chain != nullptr) {
      FreeElementSpecList(chunk->session(), side->compiledDefinition);
      side->compiledDefinition = chain;
      side->singleTarget = single;
      ReprintChunkDefinition(chunk);
    }
  }
  std::free(chunk->unzoomedDefinition);
  chunk->unzoomedDefinition = nullptr;
}

Status KeldoRTChunk::SetTextValue(KeldoRTChunk* chunk, const char* subDefinition, char* text, std::uint16_t length,
                                  const char* fontSpec) {
  if (subDefinition == nullptr || subDefinition[0] == '\0') return 0;
  char empty[1] = {'\0'};
  if (text == nullptr) text = empty;
  if (length == 0) length = static_cast<std::uint16_t>(strnlen(text, 65535));
  chunk->status = 0;
  ExecuteChunkOperation(chunk, op::kTextSet, kText, length, 0, 0, text, fontSpec, subDefinition, nullptr);
  return chunk->status;
}

Status KeldoRTChunk::ComputeTextMD5(KeldoRTChunk* chunk, void*) {
  return RunDigest(chunk, op::kTextDigest, chunk_member::kTextMD5);
}

Status KeldoRTChunk::ComputeRichTextMD5(KeldoRTChunk* chunk, void*) {
  return RunDigest(chunk, op::kRichTextDigest, chunk_member::kRichTextMD5);
}

ChunkSideRecord* KeldoRTChunk::SetEventCallback(KeldoRTChunk* chunk, ChunkTextCallback callback) {
  chunk->side->eventCallback = callback;
  return chunk->side;
}

Status WriteChunkGraphicToPackage(KeldoRTChunk* chunk, ZipStorage* zip, const char* entry) {
  if (chunk == nullptr || zip == nullptr || entry == nullptr) return 0;
  chunk->status = 0;
  ExecuteChunkOperation(chunk, op::kPackageImage, op::kPackageImage, 0, 0, 0, entry, reinterpret_cast<const char*>(zip),
                        nullptr, nullptr);
  return chunk->status;
}

Status GetChunkTocTitle(KeldoRTChunk* chunk, const char* definition, char* output) {
  if (chunk == nullptr || definition == nullptr || output == nullptr) return 0;
  chunk->status = 0;
  output[0] = '\0';
  KeldoRTChunk::GetSubChunkPropertyText(chunk, "Text", output, kTocTitleSize, definition);
  return chunk->status;
}

Status PrepareChunkEpubPage(KeldoRTChunk* chunk, ZipStorage* zip, const char* page) {
  if (chunk == nullptr || zip == nullptr || page == nullptr) return 0;
  chunk->status = 0;
  ExecuteChunkOperation(chunk, op::kAttachmentPlaceholders, op::kAttachmentPlaceholders, 0, 0, 0, page,
                        reinterpret_cast<const char*>(zip), nullptr, nullptr);
  return chunk->status;
}

}  // namespace vorta
