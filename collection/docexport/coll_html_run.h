// The state of one run of the collection's HTML, MHT and EML export,
// shared by the engine, its tables of contents, its file names and its log.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "collection/core/object/coll.h"
#include "collection/docexport/coll_doc_exporters.h"
#include "collection/docexport/coll_html_export.h"
#include "foundation/base/options.h"
#include "platform/compose/compose.h"
#include "platform/core/ids.h"

namespace vorta {

constexpr std::uint16_t kRunOptionIndexSize = 40;
constexpr std::size_t kDocumentBaseNameMax = 63;

struct HtmlExportRun {
  const CollectionHtmlExport* request = nullptr;
  KeldoCollection* collection = nullptr;
  KeldoSession* session = nullptr;
  std::uint16_t kind = 0;
  const char* kindLabel = "HTML";
  std::string htmlType;
  const char* closer = "";  // " /" for XHTML
  std::string mailHeaders;

  // The option strings the exporters get (they grow during the run), and
  // the caller's HTML options as they came, which the engine reads
  // through its index.
  std::string htmlOptions;
  std::string mimeOptions;
  bool mimeIsHtml = false;
  std::string given;
  const char* optionNames[kRunOptionIndexSize] = {};
  std::uint16_t optionLengths[kRunOptionIndexSize] = {};
  OptionIndex index;

  std::vector<Unid> excluded;
  bool resumePending = false;
  Unid resumeAfter;

  bool hasTarget = false;
  std::string target;
  std::string pathBase;
  std::string relativeBase;
  std::string extension;
  bool useSubdirectory = false;

  int capsule = 2;
  bool toc = false;
  std::uint32_t reportInterval = 0;
  bool renderWithForm = true;
  bool exactForm = false;
  bool nativeRender = false;
  DbHandle formDb = 0;
  std::uint32_t dataImages = 0;
  std::string uniqueIdFormula;

  char* buffer = nullptr;
  std::uint32_t position = 0;
  std::vector<char> ownBuffer;

  DbHandle firstDb = 0;  // the database of the first entry
  NoteHandle workNote = 0;
  CompoundTextHandle builder = 0;

  std::uint32_t considered = 0;
  std::uint32_t tocLines = 0;
  // The tables of contents written, each naming every page: a run that is
  // stopped removes them, for the pages after the stop are never written.
  std::vector<std::string> tocFiles;
  TimeDate runStart;
  TimeDate lastReport;
  TimeDate documentStart;

  char unidText[33] = {};
  std::string baseName;
  // The page name each document got (by UNID) and the names taken, so that
  // a formula giving two documents one name still gives each its own page.
  std::map<std::string, std::string> namesByUnid;
  std::set<std::string> takenNames;
  char formForReports[64] = {};
};

// The caller's HTML options, read through the run's index: the value of a
// present option, and a yes/no switch (default no).
bool RunOption(const HtmlExportRun& run, const char* name, std::string* value);
bool RunOptionYes(const HtmlExportRun& run, const char* name);

// Hands an item to the exporter of the run's kind, with the run's texts,
// output and database number.
Status ExportRunItem(HtmlExportRun& run, KeldoRTItem* item, const std::string& fileName,
                     const std::uint8_t* originatorId);

}  // namespace vorta
