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

Status WrapAppendFieldsWithJSON(KeldoRTChunk*, LsxMethodCall*) { return lib::kNotDispatched; }
Status WrapAppendOrInsertXML(KeldoRTChunk*, LsxMethodCall*) { return lib::kNotDispatched; }
Status WrapFindNamedChunk(KeldoRTChunk*, LsxMethodCall*) { return lib::kNotDispatched; }
Status WrapFindTextChunk(KeldoRTChunk*, LsxMethodCall*) { return lib::kNotDispatched; }
Status WrapFontInUse(KeldoRTChunk*, LsxMethodCall*) { return lib::kNotDispatched; }
Status WrapGenerateHTML(KeldoRTChunk*, LsxMethodCall*) { return lib::kNotDispatched; }
Status WrapGenerateXML(KeldoRTChunk*, LsxMethodCall*) { return lib::kNotDispatched; }
Status WrapGenerateXXX(KeldoRTChunk*, LsxMethodCall*) { return lib::kNotDispatched; }
Status WrapGetEncodedValue(KeldoRTChunk*, LsxMethodCall*) { return lib::kNotDispatched; }
Status WrapGetNextChunk(KeldoRTChunk*, LsxMethodCall*) { return lib::kNotDispatched; }
Status WrapGetTextValue(KeldoRTChunk*, LsxMethodCall*) { return lib::kNotDispatched; }
Status WrapHighlight(KeldoRTChunk*, LsxMethodCall*) { return lib::kNotDispatched; }
Status WrapHighlightText(KeldoRTChunk*, LsxMethodCall*) { return lib::kNotDispatched; }
Status WrapJSONScript(KeldoRTChunk*, LsxMethodCall*) { return lib::kNotDispatched; }
Status WrapLinkByData(KeldoRTChunk*, LsxMethodCall*) { return lib::kNotDispatched; }
Status WrapMakeLink(KeldoRTChunk*, LsxMethodCall*) { return lib::kNotDispatched; }
Status WrapMakeLinkByData(KeldoRTChunk*, LsxMethodCall*) { return lib::kNotDispatched; }
Status WrapRemoveFields(KeldoRTChunk*, LsxMethodCall*) { return lib::kNotDispatched; }
Status WrapRemoveHotspots(KeldoRTChunk*, LsxMethodCall*) { return lib::kNotDispatched; }
Status WrapRemoveLinks(KeldoRTChunk*, LsxMethodCall*) { return lib::kNotDispatched; }
Status WrapRemoveNonText(KeldoRTChunk*, LsxMethodCall*) { return lib::kNotDispatched; }
Status WrapRemoveSections(KeldoRTChunk*, LsxMethodCall*) { return lib::kNotDispatched; }
Status WrapReplaceTextWithJSON(KeldoRTChunk*, LsxMethodCall*) { return lib::kNotDispatched; }
Status WrapSetImageHotspot(KeldoRTChunk*, LsxMethodCall*) { return lib::kNotDispatched; }
Status WrapSetTextValue(KeldoRTChunk*, LsxMethodCall*) { return lib::kNotDispatched; }
Status WrapUserActOnText(KeldoRTChunk*, LsxMethodCall*) { return lib::kNotDispatched; }
Status WrapUserModifyField(KeldoRTChunk*, LsxMethodCall*) { return lib::kNotDispatched; }
Status WrapZoomOnProperty(KeldoRTChunk*, LsxMethodCall*) { return lib::kNotDispatched; }

}  // namespace vorta
