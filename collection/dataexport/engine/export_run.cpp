// The data export engine: one run over a collection, from set-up through
// the document loop to the finish or the interruption.
#include "collection/dataexport/engine/export_run.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "collection/core/object/coll.h"
#include "collection/core/object/coll_entries.h"
#include "collection/core/object/coll_events.h"
#include "collection/dataexport/engine/dataexport_seams.h"
#include "collection/dataexport/items/export_items.h"
#include "collection/dataexport/engine/data_export.h"
#include "collection/core/design/view_columns.h"
#include "foundation/base/logging.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "foundation/base/text.h"
#include "platform/os/os_file.h"
#include "platform/store/core/db.h"
#include "platform/store/core/note.h"
#include "script/classes/error_table.h"
#include "script/session/rsxapplx.h"

namespace vorta {

// Drives one data export from the request to the finished output. ExportCollectionData sets up the
// run, reads its plan, lets the writers in this table prepare lists and heads, and RunDocumentLoop
// then gives each accepted entry to exportDocument. Text gathers in one buffer that goes to a
// file, to the ActOnText event or to the caller's string. ExportRun holds the handles and files,
// and its destructor frees what an early return leaves. Some failures end the run through the
// collection's status, while recordStatus keeps the first of the others for the end.
ExportRecordWriters gExportRecordWriters = BuiltExportRecordWriters();

namespace {

// Zeroes the caller's handle, so the document loop and the destructor can both call this without
// closing a note twice.
void CloseNote(NoteHandle& note) {
  if (note != 0) NoteClose(note);
  note = 0;
}

void EndViewFormula(ExportRun& run) {
  if (run.viewFormula != 0) FormulaEnd(run.viewFormula);
  run.viewFormula = 0;
}

// The check is an optional hook; without one, no break is ever seen.
bool UserBroke() { return UserBreakCheck != nullptr && UserBreakCheck(); }

// A writer's status: 0 or not built lets the run go on (the first failure
// is kept for the end); false for any other, which ends the run with it.
bool Continues(ExportRun& run, Status status) {
  if (status == 0) return true;
  if (status == lib::kNotBuilt) {
    if (run.recordStatus == 0) run.recordStatus = status;
    return true;
  }
  // A status the collection already has is the earlier failure and is kept.
  if (run.collection->status == 0) run.collection->status = status;
  return false;
}

// Unlike Continues, this never stops the run: a failed head or document is remembered, and the
// export goes on.
void Note(ExportRun& run, Status status) {
  if (status != 0 && run.recordStatus == 0) run.recordStatus = status;
}

// The text a run into memory holds so far, written and pending.
std::uint64_t TextSoFar(ExportRun& run) {
  std::uint64_t n = PendingOutput(run);
  // Only a run into the caller's string adds what it has already written, since that text still
  // sits in memory. For a run to a file, the pending buffer alone counts.
  if (run.wholeText != nullptr && run.outputFile != nullptr) {
    const long written = std::ftell(run.outputFile);
    if (written > 0) n += static_cast<std::uint64_t>(written);
  }
  return n;
}

// The guard on the text before a document: a hand-over with events, else
// the end of the loop (with error 20035 when the options ask for it). A
// text run's documents are whole: the guard only keeps further ones out.
bool PassBufferGuard(ExportRun& run) {
  if (TextSoFar(run) <= kExportBufferGuard) return true;
  if (run.outputToEvent) {
    // The event takes the pending text whatever the threshold says, and the emptied buffer lets
    // the loop go on.
    RaiseCollectionActOnText(run.collection, run.outputBuffer, PendingOutput(run));
    ClearOutput(run);
    return true;
  }
  if (RunOptionYesNo(run, "RaiseErrorOnBufferLimit=", false))
    run.collection->errorCode = script_error::kCollectionBufferLimit;
  else
    LogMessage("VORTA: Collection output buffer size cutoff - additional documents skipped");
  // False ends only the loop: RunDocumentLoop breaks out and still returns true, so the finish
  // runs on the records written so far.
  return false;
}

CollectionEntry* FirstEntry(ExportRun& run) {
  // A view rendered whole gives the loop no entries, so its body never runs.
  if (run.viewRenderedWhole) return nullptr;
  // With a view cursor, entries are read one at a time from the view instead of from the
  // collection's own list.
  if (run.viewCursorActive) return ReadNextViewEntry(run.session, &run.viewCursor, run.collection, 0);
  return run.collection->entries.first != nullptr ? NextCollectionEntry(run.collection->entries.first, 1, 0)
                                                  : nullptr;
}

CollectionEntry* NextEntry(ExportRun& run, CollectionEntry* entry) {
  // Cleared so that one document's status does not stop the repetitions of the next.
  run.lastStatus = 0;
  if (run.viewCursorActive) return ReadNextViewEntry(run.session, &run.viewCursor, run.collection, 0);
  return NextCollectionEntry(entry, 0, 0);
}

}  // namespace

char* RunBlock::allocate(KeldoSession* session, std::uint32_t line, std::uint32_t size) {
  // Frees an earlier block first, while session_ still names the session it came from.
  reset();
  session_ = session;
  data_ = static_cast<char*>(KeldoAllocate(session, line, "colli", size, 1));
  return data_;
}

void RunBlock::reset() {
  if (data_ != nullptr) KeldoFree(session_, __LINE__, "colli", data_);
  data_ = nullptr;
}

ExportRun::~ExportRun() {
  // The repetition state goes first, because its item objects are connected to the note closed
  // further down.
  ReleaseRepeatState(*this);
  if (outputFile != nullptr) std::fclose(outputFile);
  outputFile = nullptr;
  // The memory stream leaves its buffer to the caller, who may free it only after the stream is
  // closed, hence the order.
  std::free(memoryText);
  memoryText = nullptr;
  CloseNote(noteHandle);
  CloseNote(secondNoteHandle);
  EndViewFormula(*this);
  if (viewCursorActive) CloseViewCursor(&viewCursor);
  viewCursorActive = false;
  if (viewColumns != nullptr) FreeViewColumnList(session, viewColumns);
  viewColumns = nullptr;
  if (optionBlock != nullptr) {
    FreeExportOptions(optionBlock);
    KeldoFree(session, __LINE__, "colli", optionBlock);
  }
  optionBlock = nullptr;
  // Comes after the notes are closed, since they were opened through a database.
  if (openedDatabase != 0) DbClose(openedDatabase);
  openedDatabase = 0;
  // Only a log that this run opened is closed here; one the collection already had stays open.
  if (logOpened && collection != nullptr && collection->exportLog != nullptr) {
    std::fclose(collection->exportLog);
    collection->exportLog = nullptr;
  }
}

const char* ExportLabel(std::uint16_t mode) {
  // The first matching bit decides, and a mode with none of the three is labelled XML.
  if ((mode & export_mode::kCsv) != 0) return "CSV";
  if ((mode & export_mode::kJson) != 0) return "JSON";
  if ((mode & export_mode::kViewTable) != 0) return "HTML View";
  return "XML";
}

std::uint32_t PendingOutput(const ExportRun& run) {
  return run.outputBuffer != nullptr ? static_cast<std::uint32_t>(run.writePosition - run.outputBuffer) : 0;
}

void AppendOutput(ExportRun& run, std::string_view text) {
  if (run.outputBuffer == nullptr) return;
  // One byte stays reserved for the closing NUL. Text that does not fit in the room left is cut
  // off, so long output needs a flush between appends.
  const std::size_t room = kExportBufferSize - 1 - PendingOutput(run);
  const std::size_t n = std::min(room, text.size());
  std::memcpy(run.writePosition, text.data(), n);
  run.writePosition += n;
  *run.writePosition = '\0';
}

void ClearOutput(ExportRun& run) {
  if (run.outputBuffer == nullptr) return;
  std::memset(run.outputBuffer, 0, PendingOutput(run));
  run.writePosition = run.outputBuffer;
}

bool WritePendingOutput(ExportRun& run) {
  const std::uint32_t n = PendingOutput(run);
  // Having no file or nothing pending counts as success. The buffer is not cleared here, so a
  // second call without ClearOutput writes the same text again.
  if (run.outputFile == nullptr || n == 0) return true;
  return std::fwrite(run.outputBuffer, 1, n, run.outputFile) == n;
}

bool OpenWholeTextOutput(ExportRun& run) {
  // Only a run that returns its text to the caller, with neither a file nor events, needs the
  // memory stream. Once open, it takes text through the same outputFile path as a real file.
  if (run.wholeText == nullptr || run.toFile || run.outputToEvent || run.outputFile != nullptr) return true;
  run.outputFile = open_memstream(&run.memoryText, &run.memorySize);
  if (run.outputFile != nullptr) return true;
  run.collection->status = lib::kNoMemory;
  run.collection->errorCode = script_error::kApiError;
  return false;
}

void HandOverWholeText(ExportRun& run) {
  if (run.wholeText == nullptr) return;
  // The stream brings memoryText and memorySize up to date on a flush or close, so this has to
  // come after the finish. Without a stream, the text is whatever the buffer still holds.
  if (run.memoryText != nullptr) run.wholeText->assign(run.memoryText, run.memorySize);
  else if (run.outputBuffer != nullptr) run.wholeText->assign(run.outputBuffer, PendingOutput(run));
}

void FlushOutput(ExportRun& run, bool whole) {
  const std::uint32_t n = PendingOutput(run);
  if (n == 0) return;
  // A file takes the pending text at once; the event threshold plays no part.
  if (run.outputFile != nullptr) {
    WritePendingOutput(run);
    ClearOutput(run);
    return;
  }
  // Text shorter than the threshold waits in the buffer unless `whole` is set, and a threshold of
  // 0 hands it over on every call. With neither file nor event, the text simply stays in the
  // buffer.
  if (!run.outputToEvent || (!whole && run.eventThreshold != 0 && n < run.eventThreshold)) return;
  RaiseCollectionActOnText(run.collection, run.outputBuffer, n);
  ClearOutput(run);
}

bool ValueContains(const std::string& text, const char* word) { return StrFindNoCase(text.c_str(), word) != nullptr; }

void ShowAndLog(Status status, const char* text) {
  LogMessage(text);
  // Passed as an argument to "%s", so a percent sign in the text is not read as a format.
  LogMessage(status, "%s", text);
}

bool RunOption(const ExportRun& run, const char* name, std::string* value, std::uint16_t maximum) {
  // The session's work buffer is shared and the next lookup overwrites it, so the value is copied
  // out at once. When the option is absent, *value keeps what the caller put there.
  char* text = run.session->WorkText;
  text[0] = '\0';
  if (GetIndexedOptionValue(run.optionNames, run.optionLengths, run.index.count, name, text, maximum) == 0)
    return false;
  value->assign(text);
  return true;
}

bool RunOptionYesNo(const ExportRun& run, const char* name, bool defaultValue) {
  char value[kOptionShortMax + 1] = {};
  return GetIndexedOptionYesNo(run.optionNames, run.optionLengths, run.index.count, name, value,
                               defaultValue ? 1 : 0) != 0;
}

void FreeOutputConverter(KeldoSession* session) {
  if (session == nullptr || session->state == nullptr || session->state->outputConverter == nullptr) return;
  CharsetConverterFree(session->state->outputConverter);
  delete session->state->outputConverter;
  // Cleared because an interrupted run frees the converter twice over: in InterruptExportRun and
  // again when ExportCollectionData returns.
  session->state->outputConverter = nullptr;
}

// Fills the run from the request before any file or database is opened. The run keeps pointers
// such as the selector and the text target, so what they point to must outlive it.
bool StartExportRun(ExportRun& run, KeldoCollection* collection, const DataExportRequest& request) {
  run.collection = collection;
  run.session = collection->session();
  run.outputFileName = request.path != nullptr ? request.path : "";
  run.htmlType = request.htmlType != nullptr ? request.htmlType : "";
  run.itemList = request.itemList;
  run.viewName = request.linkedItemListOrView;
  run.mode = run.callerMode = request.mode;
  run.label = ExportLabel(request.mode);
  run.callerBuffer = request.output;
  run.wholeText = request.text;
  run.toFile = request.toFile;
  run.singleDocument = request.selector;
  run.callerCallbackContext = request.callbackContext;
  run.callerTextCallback = request.textCallback;
  run.debugLevel = GetDebugLevel(run.session);
  collection->entriesProcessed = 0;
  // A length of 0 stands for the whole text; a longer one for the text too.
    const char* options = request.options;
  const std::size_t given = options != nullptr ? std::strlen(options) : 0;
  run.options.assign(options != nullptr ? options : "",
                     request.optionsLength != 0 ? std::min<std::size_t>(request.optionsLength, given) : given);
  run.optionsLength = static_cast<std::uint16_t>(std::min<std::size_t>(run.options.size(), 0xFFFF));
  // Built from the run's own copy, already cut to the given length. It has to exist before any
  // RunOption call, which sees only this index.
  run.index = MakeOptionIndex(run.options.c_str(), run.optionNames, run.optionLengths, kExportOptionSlots);
  KeldoSession* s = run.session;
  run.exportDirectory = run.exportDirectoryBlock.allocate(s, __LINE__, kExportPathSize);
  run.attachmentDirectory = run.attachmentDirectoryBlock.allocate(s, __LINE__, kExportPathSize);
  run.workPath = run.workPathBlock.allocate(s, __LINE__, kExportPathSize);
  if (run.exportDirectory == nullptr || run.attachmentDirectory == nullptr || run.workPath == nullptr) {
    collection->status = lib::kNoMemory;
    return false;
  }
  return true;
}

bool SetUpExportRun(ExportRun& run) {
  ReadSourceOptions(run);
  KeldoCollection* c = run.collection;
  // The request's callback and context replace the collection's own only when they are given.
  if (run.callerCallbackContext != 0) c->textCallbackValue = run.callerCallbackContext;
  if (run.callerTextCallback != nullptr) c->textCallback = run.callerTextCallback;
  DefaultOutputNames(run);
  run.startTime = TimeNow();
  ReadFormatOptions(run);
  // From here the first failing step ends the set-up, and the run's destructor closes what the
  // earlier steps opened.
  if (!PrepareRenderOptions(run)) return false;
  if (!OpenOutputFiles(run)) return false;
  if (!StartOutputBuffer(run)) return false;
  return OpenExportDatabase(run);
}

// Returns true when the finish should follow, also after an early end of the loop, and false when
// the run is over without one.
bool RunDocumentLoop(ExportRun& run) {
  const ExportRecordWriters& writers = gExportRecordWriters;
  KeldoCollection* c = run.collection;
  run.documentsProcessed = 0;
  DbReadScope reads;
  CollectionEntry* entry = FirstEntry(run);
  while (entry != nullptr) {
    run.currentEntry = entry;
    const EntryVerdict verdict = CheckLoopEntry(run, entry);
    if (verdict == EntryVerdict::kStop) break;
    if (verdict == EntryVerdict::kExport) {
      reads.Hold(run.databaseHandle);
      if (!PassBufferGuard(run)) break;
      run.documentDropped = false;
      Note(run, writers.exportDocument(run));
      // The writer can end the loop in two ways: with runEnded there is no finish, otherwise the
      // records so far are finished normally.
      if (run.endLoop) {
        if (run.records.runEnded) return false;
        break;
      }
      if (!run.documentDropped) {
        CloseNote(run.noteHandle);
        CloseNote(run.secondNoteHandle);
        // An error code raised during a document is handled like a user's break. The check is
        // skipped for dropped documents, so a break during one is noticed after the next that is
        // kept.
        if (c->errorCode != 0 || UserBroke()) {
          InterruptExportRun(run);
          return false;
        }
      }
    }
    // The step needs the current entry as its starting point, so it comes after all work on that
    // entry.
    entry = NextEntry(run, entry);
  }
  CloseNote(run.noteHandle);
  CloseNote(run.secondNoteHandle);
  EndViewFormula(run);
  return true;
}

void InterruptExportRun(ExportRun& run) {
  KeldoCollection* c = run.collection;
  run.lastStatus = 0;
  c->status = lib::kInvalid;
  // Read before FailCollectionCall below. No error code means that the user stopped the run; with
  // one, the cause was an error.
  const bool stopped = c->errorCode == 0;
  if (stopped) LogMessage("VORTA: Interrupted by user!");
  if (run.outputFile != nullptr && stopped) {
    // A file of the records before a stop would look whole: it is not
    // written, and the call says so.
    OsDiscardFile(run.outputFile);
    // Cleared so that the destructor does not close the discarded stream again.
    run.outputFile = nullptr;
    FailCollectionCall(c, run.outputFileName,
                       "the export was stopped by a break after " + std::to_string(run.documentsProcessed) +
                           " documents; the file was not written");
  } else if (run.outputFile != nullptr) {
    // After an error, unlike after a break, the pending text is written and the file is kept.
    WritePendingOutput(run);
    std::fflush(run.outputFile);
    std::fclose(run.outputFile);
    run.outputFile = nullptr;
  }
  EndViewFormula(run);
  run.ownBuffer.reset();
  run.richTextBuffer.reset();
  // Both pointers led into the blocks just freed. With null, PendingOutput reports 0 and
  // AppendOutput does nothing.
  run.outputBuffer = run.writePosition = nullptr;
  KeldoFreeUpExcess(run.session, 1, 4096);
  FreeOutputConverter(run.session);
  if (c->exportLog != nullptr) {
    std::fputs("Interrupted by Ctrl-Break.\n", c->exportLog);
    std::fclose(c->exportLog);
    c->exportLog = nullptr;
  }
}


void ExportCollectionData(KeldoCollection* collection, const DataExportRequest& request) {
  if (collection == nullptr) {
    // Without a collection there is nowhere to report a status, so the caller's buffer is just
    // made an empty string.
    if (request.output != nullptr) request.output[0] = '\0';
    return;
  }
  // The output converter is this run's alone: a formula evaluated or a text
  // translated after it (a document export naming its pages by a formula)
  // must not take the set of the last data export.
  struct ConverterRelease {
    KeldoSession* session;
    ~ConverterRelease() { FreeOutputConverter(session); }
  } release{collection->session()};
  // Declared after the converter's release, so the run is destroyed first and the converter goes
  // last, on every return.
  ExportRun run;
  if (!StartExportRun(run, collection, request)) return;
  if (!SetUpExportRun(run)) return;
  ReadIterationPlan(run);
  // Must follow the plan, because it depends on outputToEvent, which ReadEvents sets there.
  if (!OpenWholeTextOutput(run)) return;
  const ExportRecordWriters& writers = gExportRecordWriters;
  // Only these two writers can end the run here; failures of the heads and documents are just
  // noted for the end.
  if (!Continues(run, writers.readItemLists(run)) || !Continues(run, writers.discoverItems(run))) return;
  Note(run, writers.writeFormatHead(run));
  if ((run.mode & export_mode::kViewTable) != 0) Note(run, writers.writeViewHead(run));
  // After an interruption or a failed split there is neither a finish nor a text for the caller.
  if (!RunDocumentLoop(run)) return;
  FinishExportRun(run);
  HandOverWholeText(run);
  // The failures noted along the way surface here, and only if nothing else has set a status.
  if (run.recordStatus != 0 && collection->status == 0) {
    // Nothing the caller would take for a whole export is reported as one.
    collection->status = run.recordStatus;
    if (collection->errorCode == 0) collection->errorCode = script_error::kApiError;
    LogMessage(run.recordStatus, "The records of the %s data export are not available", run.label);
  }
}

}  // namespace vorta
