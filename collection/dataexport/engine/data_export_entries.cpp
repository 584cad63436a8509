// The data export's entry points: output kind, target and defaults per
// entry, the extension checks of the file exports, single documents and
// view tables.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "collection/core/object/coll_entries.h"
#include "collection/core/object/coll_slots.h"
#include "collection/dataexport/engine/data_export.h"
#include "collection/dataexport/engine/dataexport_seams.h"
#include "collection/dataexport/items/export_items.h"
#include "collection/core/design/view_columns.h"
#include "foundation/base/logging.h"
#include "foundation/base/memory.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "foundation/data/database.h"
#include "platform/text/ascii_case.h"
#include "richtext/records/para/unid_text.h"
#include "script/classes/error_table.h"

namespace vorta {

DataExportEngine gDataExportEngine = &ExportCollectionData;

namespace {

constexpr std::size_t kColumnFormulaSize = 2048;
constexpr std::size_t kColumnFormulaKept = 2040;

struct ExtensionRule {
  ExportFileKind kind;
  const char* refused;  // ';'-separated, with their '.'
  const char* message;
};
constexpr ExtensionRule kExtensionRules[] = {
    {ExportFileKind::kCsv, ".mht;.eml;.epub;.json;.htm;.html;.xhtml;.doc",
     "VORTA: Invalid extension '%s' for CSV file. Should be '.csv' or '.txt'"},
    {ExportFileKind::kJson, ".mht;.eml;.epub;.csv;.htm;.html;.xhtml",
     "VORTA: Invalid extension '%s' for JSON file. Should be '.json'"},
    {ExportFileKind::kXml, ".mht;.eml;.epub;.csv;.htm;.html;.xhtml;.json;.doc",
     "VORTA: Invalid extension '%s' for XML file. Should be '.xml'"},
    {ExportFileKind::kView, ".mht;.eml;.epub;.csv;.json",
     "VORTA: Invalid extension '%s' for HTML view file. Should be '.html'"},
    {ExportFileKind::kHtml, ".mht;.eml;.epub;.csv;.xml;.json",
     "VORTA: Invalid extension '%s' for HTML file. Should be '.htm',  '.html', or  '.xhtml'"},
};

bool IsRefused(std::string_view list, std::string_view extension) {
  while (!list.empty()) {
    const std::size_t semi = list.find(';');
    if (AsciiEqualNoCase(list.substr(0, semi), extension)) return true;
    if (semi == std::string_view::npos) break;
    list.remove_prefix(semi + 1);
  }
  return false;
}

// The request of a file or text entry: an item list, a linked item list
// and options.
DataExportRequest EntryRequest(std::uint16_t mode, const char* htmlType, const char* itemList,
                               const char* linkedItemList, const char* options, std::uint16_t optionsLength) {
  DataExportRequest request;
  request.htmlType = htmlType;
  request.itemList = itemList;
  request.linkedItemListOrView = linkedItemList;
  request.mode = mode;
  request.options = options;
  request.optionsLength = optionsLength;
  return request;
}

bool FileExport(KeldoCollection* collection, ExportFileKind kind, const char* path, DataExportRequest request,
                std::uintptr_t callbackContext) {
  if (collection == nullptr || !CheckExportExtension(collection, path, kind)) return false;
  request.path = path;
  request.toFile = true;
  request.callbackContext = callbackContext;
  RunCollectionDataExport(collection, request);
  return collection->status == 0;
}

bool TextExport(KeldoCollection* collection, DataExportRequest request, char* output,
                std::uintptr_t callbackContext, CollectionTextCallback textCallback, std::string* text) {
  if (collection == nullptr) return false;
  request.output = text != nullptr ? nullptr : output;
  request.text = text;
  request.callbackContext = callbackContext;
  request.textCallback = textCallback;
  RunCollectionDataExport(collection, request);
  return collection->status == 0;
}

// The view's universal id from "ViewUNID=", when it parses.
bool ViewUnidOption(KeldoSession* session, const char* options, Unid* unid) {
  if (options == nullptr || GetOption(options, "ViewUNID=", session->WorkText) == 0) return false;
  return ParseUnid(unid, session->WorkText, false, false, false) == 1;
}

// The item list of a view's column formulas (at most 2,040 characters);
// 263 when its text cannot be had.
Status ViewColumnItemList(KeldoCollection* collection, DbHandle db, const char* viewName, const Unid* viewUnid,
                          int restrict, std::string* list) {
  std::unique_ptr<char[]> text(new (std::nothrow) char[kColumnFormulaSize]);
  if (text == nullptr) return lib::kNoMemory;
  text[0] = '\0';
  const Status s = BuildViewColumnFormulas(collection->session(), db, viewName, viewUnid, text.get(),
                                           kColumnFormulaKept + 1, 0, restrict != 0 ? 1 : 0);
  if (s == 0) list->assign(text.get());
  return s;
}

// The database of a view: the given one, else the current slot's, opened
// from its server and path when it has no handle. 0 with `*status` set.
DbHandle ViewDatabase(KeldoCollection* collection, DbHandle given, Status* status) {
  *status = 0;
  if (given != 0) return given;
  if (const DbHandle open = CurrentCollectionDatabase(collection); open != 0) return open;
  CollectionDatabases& d = collection->databases;
  if (d.currentSlot >= kSlotPlaces) return 0;
  CollectionDatabaseSlot& slot = d.slots[d.currentSlot];
  if (slot.path.empty()) return 0;
  DbHandle db = 0;
  *status = OpenDatabaseByName(collection->session(), slot.server.c_str(), slot.path.c_str(), &db);
  if (*status != 0) return 0;
  slot.handle = db;
  return db;
}

bool CollectionHasEntries(const KeldoCollection* collection) {
  return collection != nullptr && collection->entries.first != nullptr;
}

// Steps shared by the single-document renderers once the entry is chosen.
char* RenderSelected(KeldoCollection* collection, const CollectionEntry* entry, const char* itemList,
                     const char* options, std::uint16_t optionsLength) {
  if (entry == nullptr) return nullptr;
  const Unid selector = entry->identity.note;
  if (options != nullptr && options[0] != '\0' && optionsLength == 0)
    optionsLength = static_cast<std::uint16_t>(std::strlen(options));
  DataExportRequest request = EntryRequest(export_mode::kJson, "HTML", itemList, nullptr, options, optionsLength);
  std::string text;
  request.text = &text;
  request.selector = &selector;
  request.callbackContext = collection->textCallbackValue;
  request.textCallback = collection->textCallback;
  RunCollectionDataExport(collection, request);
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy != nullptr) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

const CollectionEntry* EntryOfUnidText(KeldoCollection* collection, const char* text) {
  Unid unid;
  if (text == nullptr || text[0] == '\0' || ParseUnid(&unid, text, false, false, false) != 1) return nullptr;
  return FindCollectionEntryByUnid(collection, unid);
}

}  // namespace

void RunCollectionDataExport(KeldoCollection* collection, const DataExportRequest& request) {
  gDataExportEngine(collection, request);
}

bool CheckExportExtension(KeldoCollection* collection, const char* path, ExportFileKind kind) {
  if (path == nullptr) return true;
  const char* dot = std::strrchr(path, '.');
  if (dot == nullptr) return true;
  for (const ExtensionRule& rule : kExtensionRules) {
    if (rule.kind != kind || !IsRefused(rule.refused, dot)) continue;
    KeldoSession* session = collection != nullptr ? collection->session() : nullptr;
    char local[kSessionTextSize];
    char* message = session != nullptr ? session->OptionText : local;
    std::snprintf(message, kSessionTextSize, rule.message, dot);
    LogMessage(message);
    LogMessage(0, "%s", message);
    if (collection != nullptr) {
      collection->status = st::kNotFound;
      collection->errorCode = script_error::kArgumentInvalid;
    }
    return false;
  }
  return true;
}

bool ExportCollectionToCsvFile(KeldoCollection* collection, const char* path, const char* htmlType,
                               const char* itemList, const char* linkedItemList, const char* options,
                               std::uint16_t optionsLength, std::uintptr_t callbackContext) {
  return FileExport(collection, ExportFileKind::kCsv, path,
                    EntryRequest(export_mode::kCsv, htmlType, itemList, linkedItemList, options, optionsLength),
                    callbackContext);
}

bool ExportCollectionToJsonFile(KeldoCollection* collection, const char* path, const char* htmlType,
                                const char* itemList, const char* linkedItemList, const char* options,
                                std::uint16_t optionsLength, std::uintptr_t callbackContext) {
  return FileExport(collection, ExportFileKind::kJson, path,
                    EntryRequest(export_mode::kJson, htmlType, itemList, linkedItemList, options, optionsLength),
                    callbackContext);
}

bool ExportCollectionToXmlFile(KeldoCollection* collection, const char* path, const char* htmlType,
                               const char* itemList, const char* linkedItemList, const char* options,
                               std::uint16_t optionsLength, std::uintptr_t callbackContext) {
  return FileExport(collection, ExportFileKind::kXml, path,
                    EntryRequest(export_mode::kXml, htmlType, itemList, linkedItemList, options, optionsLength),
                    callbackContext);
}

void GenerateCollectionCsv(KeldoCollection* collection, const char* htmlType, const char* itemList,
                           const char* linkedItemList, const char* options, std::uint16_t optionsLength,
                           char* output, std::uintptr_t callbackContext, CollectionTextCallback textCallback,
                           std::string* text) {
  TextExport(collection, EntryRequest(export_mode::kCsv, htmlType, itemList, linkedItemList, options, optionsLength),
             output, callbackContext, textCallback, text);
}

void GenerateCollectionJson(KeldoCollection* collection, const char* htmlType, const char* itemList,
                            const char* linkedItemList, const char* options, std::uint16_t optionsLength,
                            char* output, std::uintptr_t callbackContext, CollectionTextCallback textCallback,
                            std::string* text) {
  TextExport(collection, EntryRequest(export_mode::kJson, htmlType, itemList, linkedItemList, options, optionsLength),
             output, callbackContext, textCallback, text);
}

void GenerateCollectionXml(KeldoCollection* collection, const char* htmlType, const char* itemList,
                           const char* linkedItemList, const char* options, std::uint16_t optionsLength,
                           char* output, std::uintptr_t callbackContext, CollectionTextCallback textCallback,
                           std::string* text) {
  TextExport(collection, EntryRequest(export_mode::kXml, htmlType, itemList, linkedItemList, options, optionsLength),
             output, callbackContext, textCallback, text);
}

bool ExportCollectionAsViewFile(KeldoCollection* collection, const char* path, const char* htmlType, DbHandle db,
                                const char* viewName, const char*, const char* options,
                                std::uint16_t optionsLength) {
  if (collection == nullptr || !CheckExportExtension(collection, path, ExportFileKind::kView)) return false;
  KeldoSession* session = collection->session();
  Unid viewUnid;
  const bool haveUnid = ViewUnidOption(session, options, &viewUnid);
  std::string itemList;
  if (viewName != nullptr && viewName[0] != '\0') {
    Status opened = 0;
    const DbHandle database = ViewDatabase(collection, db, &opened);
    if (database == 0) {
      collection->status = opened;
      collection->errorCode = script_error::kArgumentInvalid;
      return false;
    }
    char value[kOptionShortMax + 1] = {};
    if (options != nullptr && GetOptionYesNo(options, "ExportViewAsItems=", value, 0) != 0) {
      const int restrict = GetOption(options, "RestrictToCategory=", session->WorkText) != 0 ? 1 : 0;
      const Status s =
          ViewColumnItemList(collection, database, viewName, haveUnid ? &viewUnid : nullptr, restrict, &itemList);
      if (s != 0) {
        if (collection->status == 0) collection->status = s;
        return false;
      }
    } else {
      itemList = "Subject";
    }
  }
  DataExportRequest request =
      EntryRequest(export_mode::kViewTable, htmlType, itemList.c_str(), viewName, options, optionsLength);
  request.path = path;
  request.toFile = true;
  RunCollectionDataExport(collection, request);
  return collection->status == 0;
}

void RenderEmbeddedViewAsHtml(KeldoCollection* collection, const char* htmlType, DbHandle db, const char* viewName,
                              const char* itemList, const char* options, std::uint16_t optionsLength, char* output,
                              CollectionTextCallback textCallback) {
  if (collection == nullptr) return;
  KeldoSession* session = collection->session();
  Unid viewUnid;
  const bool haveUnid = ViewUnidOption(session, options, &viewUnid);
  std::string columns;
  const bool noList = itemList == nullptr || itemList[0] == '\0';
  if (noList && viewName != nullptr && viewName[0] != '\0') {
    const DbHandle database = db != 0 ? db : CurrentCollectionDatabase(collection);
    if (database != 0) {
      const int restrict =
          options != nullptr && GetOption(options, "RestrictToCategory=", session->WorkText) != 0 ? 1 : 0;
      const Status s =
          ViewColumnItemList(collection, database, viewName, haveUnid ? &viewUnid : nullptr, restrict, &columns);
      if (s != 0) {
        collection->status = s;
        return;
      }
      itemList = columns.c_str();
    }
  }
  DataExportRequest request =
      EntryRequest(export_mode::kViewTable, htmlType, itemList, viewName, options, optionsLength);
  request.output = output;
  request.textCallback = textCallback;
  RunCollectionDataExport(collection, request);
}

char* RenderDocByUnid(KeldoCollection* collection, const char* unid, const char* itemList, const char* options,
                      std::uint16_t optionsLength) {
  if (!CollectionHasEntries(collection)) return nullptr;
  return RenderSelected(collection, EntryOfUnidText(collection, unid), itemList, options, optionsLength);
}

char* RenderFirstDoc(KeldoCollection* collection, const char* itemList, const char* options,
                     std::uint16_t optionsLength) {
  if (!CollectionHasEntries(collection)) return nullptr;
  return RenderSelected(collection, NextCollectionEntry(collection->entries.first, 1, 0), itemList, options,
                        optionsLength);
}

char* RenderNextDoc(KeldoCollection* collection, const char* unid, const char* itemList, const char* options,
                    std::uint16_t optionsLength) {
  if (!CollectionHasEntries(collection)) return nullptr;
  auto* entry = const_cast<CollectionEntry*>(EntryOfUnidText(collection, unid));
  if (entry == nullptr) return nullptr;
  return RenderSelected(collection, NextCollectionEntry(entry, 0, 0), itemList, options, optionsLength);
}

}  // namespace vorta
