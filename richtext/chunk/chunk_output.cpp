// Chunk output entry of the operation layer: the target as HTML text,
// through the chunk HTML generation.
#include "richtext/chunk/chunk_ops.h"
#include "richtext/chunk/rtchunk.h"

namespace vorta {

char* KeldoRTChunk::GenerateHTMLText(KeldoRTChunk* chunk, const char* definition, const char* type,
                                     const char* properties, std::uint16_t propertiesLength) {
  return GenerateChunkHTML(chunk, definition, type, properties, propertiesLength, nullptr, nullptr, nullptr, nullptr,
                           nullptr);
}

}  // namespace vorta
