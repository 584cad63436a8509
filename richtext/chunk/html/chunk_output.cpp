// Chunk output entries of the operation layer: the design-to-HTML run
// over the target and the target as HTML text, both through the chunk
// HTML generation.
#include <cstring>

#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/chunk/object/chunk_props.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/item/object/item_hooks.h"
#include "richtext/item/object/rtitem.h"

namespace vorta {

namespace {
constexpr char kDesignInline[] = "DesignToHTML='inline'";
}  // namespace

ItemStateBlock* KeldoRTChunk::RenderDesignInline(KeldoRTChunk* chunk, const char* options) {
  const char* text = options != nullptr && options[0] != '\0' ? options : kDesignInline;
  // Only the run's effect on the item counts, but a failed run is not hidden.
  chunk->status = CurrentItemHooks().generateChunkHTMLBuffer(chunk, text, static_cast<std::uint32_t>(std::strlen(text)));
  KeepItemRecordsRead(chunk);
  return chunk->item != nullptr ? chunk->item->state : nullptr;
}

char* KeldoRTChunk::GenerateHTML(KeldoRTChunk* chunk, const char* definition, const char* dialect,
                                 const char* options, std::uint16_t optionsLength, void* exportState,
                                 ChunkTextCallback textCallback, ChunkLinkDataCallback linkCallback) {
  return GenerateChunkHTML(chunk, definition, dialect, options, optionsLength, exportState, nullptr, textCallback,
                           linkCallback, nullptr);
}

char* KeldoRTChunk::GenerateHTMLToFile(KeldoRTChunk* chunk, const char* definition, const char* dialect,
                                       const char* options, std::uint16_t optionsLength, void* exportState,
                                       std::FILE* outputFile, ChunkTextCallback textCallback,
                                       ChunkLinkDataCallback linkCallback) {
  return GenerateChunkHTML(chunk, definition, dialect, options, optionsLength, exportState, outputFile,
                           textCallback, linkCallback, nullptr);
}

char* KeldoRTChunk::GenerateHTMLText(KeldoRTChunk* chunk, const char* definition, const char* type,
                                     const char* properties, std::uint16_t propertiesLength) {
  return GenerateChunkHTML(chunk, definition, type, properties, propertiesLength, nullptr, nullptr, nullptr, nullptr,
                           nullptr);
}

}  // namespace vorta
