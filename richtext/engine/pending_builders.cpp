// The builders and importers that are not built yet: each fails, so an
// insertion that needs one fails with it and the run drops its output.
#include "richtext/engine/pending_builders.h"

#include "richtext/engine/insert_steps.h"
#include "richtext/engine/op_processor.h"

namespace vorta {

Status BuildSectionRecords(OperationState*, const char*, std::uint32_t) { return kStatusOperationNotBuilt; }
Status BuildLayerRecords(std::uint16_t, OperationState*, const char*, const char*) {
  return kStatusOperationNotBuilt;
}
Status BuildGraphicRecords(std::uint16_t, std::uint16_t, const char*, const char*, std::uint32_t, OperationState*,
                           std::uint16_t, std::uint16_t, const char*, const char*, const char*, const char*,
                           const char*) {
  return kStatusOperationNotBuilt;
}
Status BuildLinkedImageRecords(std::uint16_t, const char*, const char*, OperationState*) {
  return kStatusOperationNotBuilt;
}
Status BuildButtonRecords(std::uint16_t, std::uint32_t, const char*, std::uint16_t, const char*, OperationState*) {
  return kStatusOperationNotBuilt;
}
Status BuildFieldEvents(const char*, const char*, std::uint32_t, const char*, OperationState*) {
  return kStatusOperationNotBuilt;
}
Status BeginDocLinkHotspot(const char*, std::uint32_t, OperationState*, std::uint32_t) {
  return kStatusOperationNotBuilt;
}
Status AppendDocLinkHotspot(const char*, std::uint32_t, OperationState*) { return kStatusOperationNotBuilt; }
Status BuildAttachmentHotspot(const char*, const char*, const char*, std::uint32_t, const char*, OperationState*) {
  return kStatusOperationNotBuilt;
}
Status BuildImageMapRecords(const char*, const char*, const char*, const char*, const char*, std::uint32_t,
                            std::uint32_t, const char*, OperationState*) {
  return kStatusOperationNotBuilt;
}
Status InsertBodyFromNote(KeldoRTChunk*, OperationState*, std::uint32_t) { return kStatusOperationNotBuilt; }

Status ImportHtmlFileToRichText(const char*, const char*, OperationState*) { return kStatusOperationNotBuilt; }
Status ImportHtmlTextToRichText(const char*, std::uint32_t, const char*, OperationState*) {
  return kStatusOperationNotBuilt;
}
Status ImportHtmlItemToRichText(ItemBase*, const char*, OperationState*) { return kStatusOperationNotBuilt; }

Status ConvertImageFileToRecords(const char*, std::uint16_t, OperationState*, const char*) {
  return kStatusOperationNotBuilt;
}
Status ImportTextFileAsRichText(const char*, std::uint32_t, OperationState*) { return kStatusOperationNotBuilt; }
// No filter can be found while the filters are not built; the caller then
// takes the CD-file path or fails with 1028.
std::uint32_t FindConversionFilter(KeldoSession*, const char*, char* moduleName, std::size_t moduleCapacity,
                                   char* entryName, std::size_t entryCapacity) {
  if (moduleName != nullptr && moduleCapacity > 0) moduleName[0] = '\0';
  if (entryName != nullptr && entryCapacity > 0) entryName[0] = '\0';
  return 0;
}
Status ConvertImageWithImportFilter(OperationState*, const char*, const char*, const char*, char* outFile,
                                    std::size_t outCapacity, std::uint32_t, const char*) {
  if (outFile != nullptr && outCapacity > 0) outFile[0] = '\0';
  return kStatusOperationNotBuilt;
}

// Boundary steps that need the chunk's QueryLinkData event or the HTML
// renderer, neither of which is built yet.
Status MakeLinkByDataBefore(const BoundaryAt&, OperationState*) { return kStatusOperationNotBuilt; }
Status GenerateXmlAfter(const BoundaryAt&, OperationState*) { return kStatusOperationNotBuilt; }
Status RenderDocumentAfter(const BoundaryAt&, OperationState*) { return kStatusOperationNotBuilt; }

}  // namespace vorta
