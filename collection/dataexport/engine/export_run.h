// collection/dataexport/engine/:
// The data export engine: the entry points with the request they fill,
// one run's state and the declarations of its phases (records, fields,
// repetitions, the HTML view table), the engine's loop with its set-up,
// iteration plan, files, finish and interruption, the repetitions of a
// document, the answer-unit flavour of the JSON export, and the guard and
// failure reports of the stretches that render rich text. This folder's
// phases and those of fields/ and records/ call each other both ways, so the
// three folders make one library, vorta_collection_data_engine; their
// includes still run one way only. The seams (dataexport_seams.h) are
// process-wide tables the library fills once; only tests replace entries,
// and put the library's back when they are done.
//
// One run of the data export engine: the state that every phase reads and
// writes, and the phases in the order the engine calls them. Each phase
// has a source file of its own:
//   export_run.cpp             the engine, its document loop, interruption, release
//   export_setup.cpp           the set-up options
//   export_files.cpp           output and log files, side directories, the database
//   export_plan.cpp            the iteration plan and the filters at the loop head
//   export_finish.cpp          footers, the last write and the completion lines
//   records/export_writers.cpp the table of record writers
//   export_fields.h            the repetitions and fields of a document's records
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "collection/core/object/coll.h"
#include "collection/dataexport/engine/data_export.h"
#include "collection/dataexport/engine/export_fields.h"
#include "collection/dataexport/engine/export_answer_units.h"
#include "collection/dataexport/engine/export_records.h"
#include "collection/dataexport/engine/export_repeat.h"
#include "collection/dataexport/engine/export_view.h"
#include "collection/core/object/view_cursor.h"
#include "foundation/base/memory.h"
#include "foundation/base/options.h"
#include "platform/core/ids.h"
#include "platform/formula/formula.h"
#include "platform/time/timedate.h"

namespace vorta {

struct ExportOptionBlock;
struct ViewColumn;

constexpr std::uint16_t kExportOptionSlots = 40;     // options after the 40th are not seen
constexpr std::uint32_t kExportBufferSize = 65406;   // the one output buffer of a run
constexpr std::uint32_t kExportBufferGuard = 61310;  // more pending than this ends the loop or hands over
constexpr std::uint32_t kExportPathSize = 2048;      // directory and work path texts
constexpr std::uint16_t kEventThresholdMin = 2048;
constexpr std::uint16_t kEventThresholdMax = 64382;
constexpr std::uint16_t kValueListMax = 20;

enum class JsonFlavour : std::uint8_t { kPlain, kCloudant, kZuzudu, kMongo, kSalesforce, kWatson };

// What the format head opened; the finish closes exactly that.
enum class ExportEnvelope : std::uint8_t {
  kNone,        // nothing (also a single XML object: the declaration only)
  kJsonArray,   // "[" of the array flavours
  kJsonObject,  // "{" and the object name of a single object
  kJsonCloudant,
  kJsonPlain,   // the object with its container array
  kXml,         // the root and group elements
  kViewTable,   // the HTML view table
};

// The run's text callbacks and the record writers of the later phases.
// Each writer returns a status; lib::kNotBuilt marks the run as not done
// (it goes on, and ends with that status unless something else failed).
struct ExportRun;
struct ExportRecordWriters {
  Status (*readItemLists)(ExportRun& run) = nullptr;   // item lists and view options; non-0 ends the run
  Status (*discoverItems)(ExportRun& run) = nullptr;   // the item pre-scan; non-0 ends the run
  Status (*writeFormatHead)(ExportRun& run) = nullptr; // CSV titles, JSON and XML heads
  Status (*writeViewHead)(ExportRun& run) = nullptr;   // the HTML view table head
  Status (*exportDocument)(ExportRun& run) = nullptr;  // one entry: its records and repetitions
};
// The record writers of the export, each phase its own.
ExportRecordWriters BuiltExportRecordWriters();

// A zeroed block of the session's pool, given back when the run ends or
// asks for it.
class RunBlock {
 public:
  RunBlock() = default;
  RunBlock(const RunBlock&) = delete;
  RunBlock& operator=(const RunBlock&) = delete;
  ~RunBlock() { reset(); }
  char* allocate(KeldoSession* session, std::uint32_t line, std::uint32_t size);
  char* get() const { return data_; }
  void reset();

 private:
  KeldoSession* session_ = nullptr;
  char* data_ = nullptr;
};

struct ExportRun {
  ExportRun() = default;
  ExportRun(const ExportRun&) = delete;
  ExportRun& operator=(const ExportRun&) = delete;
  ~ExportRun();  // closes and releases whatever a path left open

  // The call.
  KeldoCollection* collection = nullptr;
  KeldoSession* session = nullptr;
  std::string outputFileName;
  std::string htmlType;
  const char* itemList = nullptr;
  const char* viewName = nullptr;
  std::uint16_t mode = 0;
  std::uint16_t callerMode = 0;
  std::string options;
  std::uint16_t optionsLength = 0;
  char* callerBuffer = nullptr;
  bool toFile = false;
  const Unid* singleDocument = nullptr;
  std::uintptr_t callerCallbackContext = 0;
  CollectionTextCallback callerTextCallback = nullptr;
  std::uint16_t debugLevel = 0;
  const char* label = "XML";  // the format's name in every message

  const char* optionNames[kExportOptionSlots] = {};
  std::uint16_t optionLengths[kExportOptionSlots] = {};
  OptionIndex index;

  // Set-up options.
  NoteHandle directNote = 0;
  bool plainFormat = false;
  std::vector<Unid> excludedUnids;   // in the order given
  std::vector<Unid> excludedSorted;  // the same, for lookups
  Unid resumeUnid;
  bool resumePending = false;  // set: resuming (files appended); cleared as the loop passes the id
  bool resuming = false;
  JsonFlavour flavour = JsonFlavour::kPlain;
  bool zuzuduMetadata = false;
  bool includeUnid = false;
  bool includeParentUnid = false;
  bool omitEmptyParentUnid = false;
  std::string salesforceIdItem = "$SFDC";
  bool separateListEntries = false;
  bool unidAsFolder = true;
  bool singleObject = false;
  std::uint16_t isoDateMode = 0;
  bool writeXmlDeclaration = true;
  std::uint16_t outputCharset = 0;
  Status converterStatus = 0;
  bool addBom = false;
  const char* renderPrefix = "";
  std::string csvSeparator = ",";
  bool prettyPrint = false;
  const char* lineBreak = "";

  // Directories and the option text of renderings (session blocks).
  RunBlock exportDirectoryBlock;
  RunBlock attachmentDirectoryBlock;
  RunBlock workPathBlock;
  RunBlock renderOptionsBlock;
  char* exportDirectory = nullptr;
  char* attachmentDirectory = nullptr;
  char* workPath = nullptr;
  char* renderOptions = nullptr;
  std::uint32_t renderOptionsSize = 0;
  bool nameTooLong = false;    // the output name's directory does not fit its text
  std::string filesDirectory;  // the "_files" directory, without its closing separator
  std::string filesFolderName;

  // Files and database.
  std::uint32_t maxRowsPerFile = 0;
  std::FILE* outputFile = nullptr;
  std::string openFileName;  // the name outputFile was opened by (a part file's, when split)
  bool logOpened = false;  // the collection's log file is this run's
  DbHandle databaseHandle = 0;  // the current entry's database
  DbHandle openedDatabase = 0;  // opened by set-up for no place of the collection, closed at the end
  TimeDate startTime;
  TimeDate stampTime;

  // Iteration plan.
  bool repeatByChunk = false;
  std::string repeatChunkDefinition;
  std::size_t repeatChunkWildcard = std::string::npos;  // place of the last '*'
  std::string repeatBodyItem;
  std::string repeatChunkSelection;
  std::uint16_t valueListCount = 0;
  bool includeResponses = false;
  bool repeatByResponse = false;
  bool repeatByAttachment = false;
  bool repeatAtLeastOnce = false;
  bool includeNoAttachments = false;
  bool includeHash = false;
  bool includeRepeatInfo = false;
  std::string relatedForm;
  bool richTextEvent = false;
  bool outputToEvent = false;
  std::uint16_t eventThreshold = 0;
  std::uint32_t reportInterval = 0;

  // Output. A text run asked for its whole text writes it into a stream
  // in memory, as a file run writes its file.
  std::string* wholeText = nullptr;
  char* memoryText = nullptr;
  std::size_t memorySize = 0;
  RunBlock ownBuffer;
  char* outputBuffer = nullptr;
  char* writePosition = nullptr;

  // The loop.
  CollectionEntry* currentEntry = nullptr;
  std::uint32_t documentsProcessed = 0;
  std::uint32_t rowsWritten = 0;
  NoteHandle noteHandle = 0;
  NoteHandle secondNoteHandle = 0;
  Status lastStatus = 0;
  bool documentDropped = false;  // the document writer passed the entry over: no end-of-document steps
  bool endLoop = false;          // the document writer ended the loop: the finish follows
  Status recordStatus = 0;  // the first failing status of a record writer that let the run go on

  // The later phases' state that the finish closes or releases.
  ExportOptionBlock* optionBlock = nullptr;  // session memory; its definitions too
  ViewCursor viewCursor;
  bool viewCursorActive = false;
  bool viewRenderedWhole = false;
  bool embeddedView = false;
  bool viewCellOpen = false;
  bool viewRowOpen = false;
  ComputeHandle viewFormula = 0;
  ViewColumn* viewColumns = nullptr;
  RunBlock richTextBuffer;
  std::string titleText;
  std::string savedHead;
  ExportEnvelope envelope = ExportEnvelope::kNone;
  std::string xmlRootTag;
  std::string xmlGroupTag;
  ExportRecordState records;  // the record writers' state
  ExportRepetitionState repetition;  // the current document's repetitions
  ExportFieldState fields;           // the field under way
  ExportRepeatState repeat;          // what the document's repetitions stand for
  AnswerUnitState answerUnits;
  ExportViewCells viewCells;
};

// The format's name in messages, from the mode.
const char* ExportLabel(std::uint16_t mode);

// Output discipline: text is composed at the write position; flushing
// writes it to the file or hands it to ActOnText and clears the buffer.
std::uint32_t PendingOutput(const ExportRun& run);
void AppendOutput(ExportRun& run, std::string_view text);
void ClearOutput(ExportRun& run);
// Writes the pending text to the output file (when there is one); false on
// a short write.
bool WritePendingOutput(ExportRun& run);
// A flush point: to the file, or to ActOnText with OutputToEvent once the
// pending text reaches the threshold (`whole`: whatever its length).
void FlushOutput(ExportRun& run, bool whole);

// A word in an option's value, without regard to case.
bool ValueContains(const std::string& text, const char* word);

// Shows a text and logs it with a status.
void ShowAndLog(Status status, const char* text);
// "Name" of the run's option index into the session's work text: true
// when present (its value, possibly empty, in `value`).
bool RunOption(const ExportRun& run, const char* name, std::string* value, std::uint16_t maximum = 4095);
bool RunOptionYesNo(const ExportRun& run, const char* name, bool defaultValue);

// The phases, in order.
// Steps 1-3: the run's fields, the option index and the three path texts;
// false (status 263) when a text cannot be had.
bool StartExportRun(ExportRun& run, KeldoCollection* collection, const DataExportRequest& request);
void ReadSourceOptions(ExportRun& run);    // DirectHandle=, Sort=, ExcludeUNIDs=, ResumeAfterUNID=
void DefaultOutputNames(ExportRun& run);   // the default file name and export directory
void ReadFormatOptions(ExportRun& run);    // flavours, metadata, Single=, ISODate= and the rest
bool PrepareRenderOptions(ExportRun& run); // output set, AddBOM=, RenderOptions and "_files"; false: 263
bool OpenOutputFiles(ExportRun& run);      // log file, MaxRowsPerFile=, output file; false: the run ended
bool StartOutputBuffer(ExportRun& run);    // buffer, Separator=, DirectPrint=, the BOM, PrettyPrint=
bool OpenExportDatabase(ExportRun& run);   // false: the run ended
void ReadIterationPlan(ExportRun& run);
// The "_files" directory of an output file, else the directory options;
// false when a name is too long (the run ended as for a failed file).
bool PrepareAttachmentDirectory(ExportRun& run);
// Ends the set-up: `status` in the collection, the message shown and
// logged (status 257) and written to the log file, which is closed, the
// output file closed and the converter freed. An empty message: none.
void EndRunEarly(ExportRun& run, Status status, const std::string& message);
// Writes what is pending and closes the output file: false, the run
// ended as for a failed file (the file's name and the system's reason go
// to the script), when a write, the flush or the close failed; the file
// then keeps what it held before the run.
bool CloseWholeOutputFile(ExportRun& run);
// Everything up to the database: false when the run ended there.
bool SetUpExportRun(ExportRun& run);

// The loop head's verdict on an entry.
enum class EntryVerdict : std::uint8_t { kExport, kSkip, kStop };
EntryVerdict CheckLoopEntry(ExportRun& run, CollectionEntry* entry);
bool IsExcludedUnid(const ExportRun& run, const Unid& unid);

// The document loop: false when it was interrupted (the interruption is
// done), true when the finish follows.
bool RunDocumentLoop(ExportRun& run);
// The stream of a text run asked for its whole text (none with ActOnText
// pieces); false (263) when it cannot be made.
bool OpenWholeTextOutput(ExportRun& run);
// The whole text into the caller's string once the run is finished.
void HandOverWholeText(ExportRun& run);
void InterruptExportRun(ExportRun& run);
// What a format head opens for the run's mode and flavour; the head
// records it in `envelope` and the footer closes it.
ExportEnvelope ChooseExportEnvelope(const ExportRun& run);
void WriteExportFooter(ExportRun& run);
void FinishExportRun(ExportRun& run);
// Frees the run's output converter in the session state.
void FreeOutputConverter(KeldoSession* session);

}  // namespace vorta
