// The builders and importers that are not built yet: each fails, so an
// insertion that needs one fails with it and the run drops its output.
#include "richtext/engine/pending_builders.h"

#include "richtext/engine/insert_steps.h"
#include "richtext/engine/op_processor.h"
#include "richtext/engine/popup_text.h"
#include "richtext/engine/build_common.h"

namespace vorta {

Status BuildFieldEvents(const char*, const char*, std::uint32_t, const char*, OperationState*) {
  return lib::kNotBuilt;
}
// No image resource can be read while the image resource reader is not
// built: the annotator then draws the icon of the file's extension.
char* ImageResourceToBase64(KeldoSession*, DbHandle, const char*, std::uint32_t* size, const char*) {
  if (size != nullptr) *size = 0;
  return nullptr;
}
Status InsertBodyFromNote(KeldoRTChunk*, OperationState*, std::uint32_t) { return lib::kNotBuilt; }
// The HTML import writes a link text in the font of its node.
Status CalcFontFromHTML(OperationState*, ImportHtmlContext*, const ImportHtmlNode*) { return lib::kNotBuilt; }

Status ImportHtmlFileToRichText(const char*, const char*, OperationState*) { return lib::kNotBuilt; }
Status ImportHtmlTextToRichText(const char*, std::uint32_t, const char*, OperationState*) {
  return lib::kNotBuilt;
}
Status ImportHtmlItemToRichText(ItemBase*, const char*, OperationState*) { return lib::kNotBuilt; }

// No filter can be found while the filters are not built; the caller then
// takes the CD-file path or fails with lib::kMissing.
std::uint32_t FindConversionFilter(KeldoSession*, const char*, char* moduleName, std::size_t moduleCapacity,
                                   char* entryName, std::size_t entryCapacity) {
  if (moduleName != nullptr && moduleCapacity > 0) moduleName[0] = '\0';
  if (entryName != nullptr && entryCapacity > 0) entryName[0] = '\0';
  return 0;
}
Status ConvertImageWithImportFilter(OperationState*, const char*, const char*, const char*, char* outFile,
                                    std::size_t outCapacity, std::uint32_t, const char*) {
  if (outFile != nullptr && outCapacity > 0) outFile[0] = '\0';
  return lib::kNotBuilt;
}

// Boundary steps that need the chunk's QueryLinkData event or the HTML
// renderer, neither of which is built yet.
Status MakeLinkByDataBefore(const BoundaryAt&, OperationState*) { return lib::kNotBuilt; }
Status GenerateXmlAfter(const BoundaryAt&, OperationState*) { return lib::kNotBuilt; }
Status RenderDocumentAfter(const BoundaryAt&, OperationState*) { return lib::kNotBuilt; }

}  // namespace vorta
