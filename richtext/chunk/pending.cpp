// Wrappers of the chunk methods that are not built yet: each answers "not
// dispatched", so that the script sees the method as unavailable instead of
// a call that did nothing. Also the chunk HTML generation, which fails
// with "not built".
#include "foundation/base/status.h"
#include "richtext/chunk/chunk_events.h"
#include "richtext/chunk/chunk_ops.h"
#include "richtext/chunk/chunk_wrappers.h"
#include "richtext/chunk/rtchunk.h"
#include "script/lsx_base.h"

namespace vorta {

char* GenerateChunkHTML(KeldoRTChunk* chunk, const char*, const char*, const char*, std::uint16_t, void*, std::FILE*,
                        ChunkTextCallback, ChunkLinkDataCallback, ChunkExportNamesCallback) {
  if (chunk != nullptr) chunk->status = lib::kNotBuilt;
  return nullptr;
}

Status WrapGenerateHTML(KeldoRTChunk*, LsxMethodCall*) { return lib::kNotDispatched; }
Status WrapGenerateXML(KeldoRTChunk*, LsxMethodCall*) { return lib::kNotDispatched; }
Status WrapGenerateXXX(KeldoRTChunk*, LsxMethodCall*) { return lib::kNotDispatched; }

}  // namespace vorta
