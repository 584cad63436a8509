// The record side of a data export run: its item lists and per-record
// options, the item pre-scan, the format head, the document loop's body
// and the record heads. The state lives in ExportRun::records.
//   records/export_lists.cpp        item lists, view options, per-record options
//   records/export_discover.cpp     the item pre-scan
//   records/export_heads.cpp        CSV titles, JSON and XML heads
//   records/export_document.cpp     one document: filters, ids, split, counting
//   records/export_record_heads.cpp JSON and XML heads of a record, RSS guid, view row
//   records/export_names.cpp        element names, file-name ids, title texts
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "files/codecs/escape.h"
#include "platform/core/ids.h"
#include "platform/core/status.h"
#include "platform/time/timedate.h"

namespace vorta {

struct ExportRun;

constexpr std::size_t kExportNameMax = 63;       // element and member names
constexpr std::size_t kExportUniqueIdMax = 131;  // unique ids and unique field ids
constexpr std::uint32_t kExportSampleMax = 100;  // documents sampled or marked
constexpr std::uint32_t kExportCheckMax = 10000; // entries the pre-scan considers

struct ExportRecordState {
  // Item lists and per-record options.
  bool listGiven = false;  // an item list (not "*") or a settings note
  Unid viewUnid;
  std::string viewCategory;
  std::string linkExtension = "html";
  std::uint16_t richTextFileMode = 999;
  std::string linkFileExtension;
  std::string linkUrlDirectory;
  bool skipExtracts = true;
  bool skipEmptyRichText = false;
  bool useCdata = false;
  bool allItems = false;
  std::string formatBodyTemplate;       // Watson templates; empty: absent
  std::string formatIterationTemplate;

  // Heads.
  std::string xmlRootAttributes;
  std::string xmlDocTag;
  bool rssFeed = false;

  // The current document.
  std::uint32_t documentsChecked = 0;
  std::uint32_t markedDocuments = 0;
  std::string unidText;
  std::string uniqueId;
  bool uniqueIdCalculated = false;
  std::string uniqueFieldId;
  std::string parentUnidText;
  std::uint32_t headStart = 0;  // offset of the current head in the buffer
  bool memberWritten = false;
  bool contentObjectOpen = false;
  bool rowFirstCell = false;
  bool alternateRow = false;
  std::uint32_t jsonRecords = 0;  // records opened in the run's JSON array
  bool runEnded = false;          // a failed split ended the run: no finish
  // View table rows (the view head sets the colours).
  bool alternateColours = false;
  std::string rowColour = "#FFFFFF";
  std::string alternateRowColour = "#FFFFFF";
  TimeDate intervalTime;
};

// Phases, each a record writer of ExportRecordWriters.
Status ReadExportItemLists(ExportRun& run);
Status DiscoverExportItems(ExportRun& run);  // the per-record options too
Status WriteExportFormatHead(ExportRun& run);
Status ExportDocumentRecords(ExportRun& run);
void ReadExportRecordOptions(ExportRun& run);

// Record heads (the document loop and the repetition loop call them).
void WriteDocumentHead(ExportRun& run);
void WriteJsonRepetitionHead(ExportRun& run);
void WriteXmlRepetitionHead(ExportRun& run);
// The separator before a record of the run's JSON array: "," and a line
// feed before every record but the first, so the records between head and
// finish form one array whatever repeats.
void WriteJsonRecordSeparator(ExportRun& run);
// Writes the pending text to the file or hands it over (buffer mode keeps
// it); `fileFloor`: write to the file only above that many bytes.
void HandOverOutput(ExportRun& run, std::uint32_t fileFloor = 0);

// Names.
// An element or member name: characters before the first letter dropped,
// then letters, digits and '-' kept, at most 63 bytes; empty: unusable.
std::string CleanExportName(std::string_view value);
// A unique id from a formula result: the text after the last '\', else
// after the last '/', else the whole (also when the separator ends it),
// at most 131 bytes.
std::string UniqueIdFromResult(std::string_view result);
// A unique id made safe as one file or folder name: no '\' or '/', no
// "..", no NUL or control byte, at most 131 bytes; empty when nothing is left.
std::string ExportFileNameId(std::string_view id);
// A CSV title as HTML text for the output set: '&', '<', '>' and '"' as
// entities, line breaks dropped, other characters as references.
std::string ExportTitleText(std::uint16_t charset, std::string_view title);
// An item name or identifier for the output set, '&', '<', '>' and '"' as
// entities and line breaks dropped, as a CSV title is. Names are in the
// host set, as the script writes them and the store keeps them (values are
// in the platform's): a UTF-8 output takes them as they are, another set
// as the titles' references.
std::string ExportNameText(std::uint16_t charset, std::string_view name);
// The encoding name of an output character set for the XML declaration.
const char* XmlEncodingName(std::uint16_t charset);

}  // namespace vorta
