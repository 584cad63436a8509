// Entries of the collection's data export and EPUB export that its export
// methods call and that are not built yet. Each has its real signature and
// an honest body in pending.cpp: it leaves a failing status word (and a
// script error) in the collection and reports no success it did not have.
#pragma once

#include <cstdint>

#include "collection/coll.h"
#include "platform/core/ids.h"
#include "platform/core/status.h"
#include "richtext/records/scan/element_scans.h"

namespace vorta {

class KeldoRTItem;

// Data export into files: true when the collection's status word is 0.
// `callbackValue` is kept in the collection with its text callback.
bool ExportCollectionToCsvFile(KeldoCollection* collection, const char* path, const char* htmlType,
                               const char* itemList, const char* linkedItemList, const char* options,
                               std::uint16_t optionsLength, std::uintptr_t callbackValue);
bool ExportCollectionToJsonFile(KeldoCollection* collection, const char* path, const char* htmlType,
                                const char* itemList, const char* linkedItemList, const char* options,
                                std::uint16_t optionsLength, std::uintptr_t callbackValue);
bool ExportCollectionToXmlFile(KeldoCollection* collection, const char* path, const char* htmlType,
                               const char* itemList, const char* linkedItemList, const char* options,
                               std::uint16_t optionsLength, std::uintptr_t callbackValue);

// Data export into the caller's 65,406-byte text; the outcome is the
// collection's status word.
void GenerateCollectionCsv(KeldoCollection* collection, const char* htmlType, const char* itemList,
                           const char* linkedItemList, const char* options, std::uint16_t optionsLength,
                           char* output, std::uintptr_t callbackValue, CollectionTextCallback textCallback);
void GenerateCollectionJson(KeldoCollection* collection, const char* htmlType, const char* itemList,
                            const char* linkedItemList, const char* options, std::uint16_t optionsLength,
                            char* output, std::uintptr_t callbackValue, CollectionTextCallback textCallback);
void GenerateCollectionXml(KeldoCollection* collection, const char* htmlType, const char* itemList,
                           const char* linkedItemList, const char* options, std::uint16_t optionsLength,
                           char* output, std::uintptr_t callbackValue, CollectionTextCallback textCallback);

// A view of the collection's database (`db` 0: the current slot's) as an
// HTML table file.
bool ExportCollectionAsViewFile(KeldoCollection* collection, const char* path, const char* htmlType, DbHandle db,
                                const char* viewName, const char* itemList, const char* options,
                                std::uint16_t optionsLength);

// One document as JSON: a text on the ordinary heap (the caller frees it
// with std::free), or null.
char* RenderDocByUnid(KeldoCollection* collection, const char* unidText, const char* itemList, const char* options,
                      std::uint16_t optionsLength);
char* RenderNextDoc(KeldoCollection* collection, const char* unidText, const char* itemList, const char* options,
                    std::uint16_t optionsLength);
char* RenderFirstDoc(KeldoCollection* collection, const char* itemList, const char* options,
                     std::uint16_t optionsLength);

// Adds the rendering features of the collection's documents to the
// counters (filter 'N' switches a feature off); `perDocument` counts a
// document once per feature. 1 when the improved-documents count is not 0.
std::uint32_t CountRenderingFeatures(KeldoCollection* collection, const char* filter,
                                     RenderingFeatureCounts& counters, std::uint32_t perDocument,
                                     std::uint32_t* improvedDocuments, std::uint32_t* examinedDocuments);

// The collection as one EPUB package: true when the status word is 0.
bool ExportCollectionToEpubFile(KeldoCollection* collection, const char* fileName, const char* format,
                                const char* options, std::uint16_t optionsLength, const void* reserved,
                                KeldoRTItem* frontPages, KeldoRTItem* endPages);

}  // namespace vorta
