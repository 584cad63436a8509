// The entry points of the data export: each fixes the engine's output kind,
// file or text output and a few defaults; the file exports refuse
// extensions of other formats first. Three render one document of the
// collection, two write a view as an HTML table.
#pragma once

#include <cstdint>
#include <string>

#include "collection/core/object/coll.h"
#include "platform/core/ids.h"

namespace vorta {

constexpr std::uint32_t kDataExportOutputSize = 65406;

// What one run of the data export engine is asked for: the collection (or
// the one document of `selector`) as CSV, JSON, XML, plain text, HTML or a
// view table (`mode`, export_mode bits) to `path` (toFile) or into
// `output` (65,406 bytes). An `optionsLength` of 0 stands for the whole
// text. `callbackContext` and `textCallback` are stored in the collection
// when given.
struct DataExportRequest {
  const char* path = nullptr;
  const char* htmlType = nullptr;
  const char* itemList = nullptr;
  const char* linkedItemListOrView = nullptr;
  std::uint16_t mode = 0;
  const char* options = nullptr;
  std::uint32_t optionsLength = 0;
  char* output = nullptr;
  // A text run's whole output, however long, instead of `output`.
  std::string* text = nullptr;
  bool toFile = false;
  const Unid* selector = nullptr;
  std::uintptr_t callbackContext = 0;
  CollectionTextCallback textCallback = nullptr;
};

// The data export engine. It reports through the collection's status word
// and error code.
void ExportCollectionData(KeldoCollection* collection, const DataExportRequest& request);

// The engine's signature; the entries call the installed one.
using DataExportEngine = void (*)(KeldoCollection* collection, const DataExportRequest& request);

// The installed engine.
void RunCollectionDataExport(KeldoCollection* collection, const DataExportRequest& request);

// The file kinds whose extensions are checked.
enum class ExportFileKind : std::uint8_t { kCsv, kJson, kXml, kView, kHtml };

// True when `path` may be written as `kind`: a path without '.' passes,
// else its extension must not be one of another format's. A refusal is
// shown and logged; the status word becomes 1028 and the error code 20017.
bool CheckExportExtension(KeldoCollection* collection, const char* path, ExportFileKind kind);

// File exports: true exactly when the engine left the status word 0.
bool ExportCollectionToCsvFile(KeldoCollection* collection, const char* path, const char* htmlType,
                               const char* itemList, const char* linkedItemList, const char* options,
                               std::uint16_t optionsLength, std::uintptr_t callbackContext);
bool ExportCollectionToJsonFile(KeldoCollection* collection, const char* path, const char* htmlType,
                                const char* itemList, const char* linkedItemList, const char* options,
                                std::uint16_t optionsLength, std::uintptr_t callbackContext);
bool ExportCollectionToXmlFile(KeldoCollection* collection, const char* path, const char* htmlType,
                               const char* itemList, const char* linkedItemList, const char* options,
                               std::uint16_t optionsLength, std::uintptr_t callbackContext);

// Text exports into the caller's `output` (kDataExportOutputSize bytes),
// or whole into `text` when it is given; the outcome is the collection's
// status word.
void GenerateCollectionCsv(KeldoCollection* collection, const char* htmlType, const char* itemList,
                           const char* linkedItemList, const char* options, std::uint16_t optionsLength,
                           char* output, std::uintptr_t callbackContext, CollectionTextCallback textCallback,
                           std::string* text = nullptr);
void GenerateCollectionJson(KeldoCollection* collection, const char* htmlType, const char* itemList,
                            const char* linkedItemList, const char* options, std::uint16_t optionsLength,
                            char* output, std::uintptr_t callbackContext, CollectionTextCallback textCallback,
                            std::string* text = nullptr);
void GenerateCollectionXml(KeldoCollection* collection, const char* htmlType, const char* itemList,
                           const char* linkedItemList, const char* options, std::uint16_t optionsLength,
                           char* output, std::uintptr_t callbackContext, CollectionTextCallback textCallback,
                           std::string* text = nullptr);

// A view as an HTML table file. The item list is the view's column
// formulas with "ExportViewAsItems=Yes", else "Subject"; the given one is
// not used. `db` 0: the collection's current database.
bool ExportCollectionAsViewFile(KeldoCollection* collection, const char* path, const char* htmlType, DbHandle db,
                                const char* viewName, const char* itemList, const char* options,
                                std::uint16_t optionsLength);

// An embedded view of rendered rich text as an HTML table into `output`;
// without an item list the view's column formulas are used.
void RenderEmbeddedViewAsHtml(KeldoCollection* collection, const char* htmlType, DbHandle db, const char* viewName,
                              const char* itemList, const char* options, std::uint16_t optionsLength, char* output,
                              CollectionTextCallback textCallback);

// One document as JSON ("HTML" rich text) in a new text on the ordinary
// heap (std::free it), or null: the document of a universal id, the first,
// or the one after the document of a universal id.
char* RenderDocByUnid(KeldoCollection* collection, const char* unid, const char* itemList, const char* options,
                      std::uint16_t optionsLength);
char* RenderFirstDoc(KeldoCollection* collection, const char* itemList, const char* options,
                     std::uint16_t optionsLength);
char* RenderNextDoc(KeldoCollection* collection, const char* unid, const char* itemList, const char* options,
                    std::uint16_t optionsLength);

}  // namespace vorta
