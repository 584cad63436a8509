// The files of a data export run: the output file's name and directory,
// the "_files" directory of side files, the log file, the output file
// itself and the database of the documents, with the early ends of the
// set-up.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "collection/core/object/coll.h"
#include "collection/docexport/coll_export_names.h"
#include "collection/dataexport/items/export_items.h"
#include "collection/docexport/export_log_rule.h"
#include "collection/dataexport/engine/export_run.h"
#include "collection/dataexport/engine/export_run_checks.h"
#include "files/disk/disk_dirs.h"
#include "foundation/base/datetext.h"
#include "foundation/base/logging.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "foundation/base/text.h"
#include "foundation/data/database.h"
#include "foundation/data/replica_file.h"
#include "platform/os/os_file.h"
#include "platform/store/core/db.h"
#include "platform/text/ascii_case.h"
#include "script/rendering/render_context.h"

namespace vorta {

namespace {

constexpr std::size_t kSessionTextMax = kSessionTextSize - 1;

// Copies a directory text into one of the run's 2048-byte texts; false
// when it does not fit.
bool SetPathText(char* destination, const std::string& text) {
  if (text.size() >= kExportPathSize) return false;
  std::memcpy(destination, text.c_str(), text.size() + 1);
  return true;
}

void SetTempDirectory(char* destination) { DefaultTempDirectory(destination, kExportPathSize); }

std::string Message(const char* format, const ExportRun& run) {
  char text[kSessionTextSize];
  std::snprintf(text, sizeof text, format, run.label, run.outputFileName.c_str());
  return text;
}

// A message with the file's name, or its shorter form without one.
std::string NamedMessage(const ExportRun& run, const char* withName, const char* withoutName) {
  return run.outputFileName.empty() ? Message(withoutName, run) : Message(withName, run);
}

// The run ends with 263, and the script learns the file and the reason.
void FailOutputFile(ExportRun& run, const std::string& name, Status reason) {
  EndRunEarly(run, lib::kNoMemory, Message("Failed to open %s file '%s'", run));
  FailCollectionFile(run.collection, name, reason);
}

void CloseLog(KeldoCollection* c, const char* line) {
  if (c->exportLog == nullptr) return;
  std::fputs(kExportLogRule, c->exportLog);
  std::fputs(line, c->exportLog);
  std::fclose(c->exportLog);
  c->exportLog = nullptr;
}

// A run that ends early leaves no cut file under the output's name (a
// resumed run's appended file keeps what it had).
void CloseOutputFile(ExportRun& run) {
  OsDiscardFile(run.outputFile);
  run.outputFile = nullptr;
}

void OpenLogFile(ExportRun& run) {
  KeldoCollection* c = run.collection;
  std::string logging;
  if (!run.toFile || !RunOption(run, "Logging=", &logging) || logging.empty() || AsciiEqualNoCase(logging, "None"))
    return;
  c->exportLogLevel = StrFindNoCase(logging.c_str(), "Error") != nullptr ? 1 : 2;
  const std::string name = LogFileName(run.outputFileName);
  char text[kSessionTextSize];
  std::FILE* f = nullptr;
  if (OsOpenFile(name, run.resuming ? "a" : "w", &f) != 0 || f == nullptr) {
    std::snprintf(text, sizeof text, "Failed to open log file '%s' for %s", name.c_str(), run.label);
    ShowAndLog(lib::kInvalid, text);
    return;
  }
  c->exportLog = f;
  run.logOpened = true;
  std::snprintf(text, sizeof text, run.resuming ? "Re-Opened log file '%s' for %s" : "Opened log file '%s' for %s",
                name.c_str(), run.label);
  LogMessage(text);
  run.stampTime = TimeNow();
  char date[80] = {};
  if (FormatRfc822Date(&run.stampTime, date) != 0)
    std::fprintf(f, "Opened log file '%s' for export to %s at %s\n%s", name.c_str(), run.label, date, kExportLogRule);
  else
    std::fprintf(f, "Opened log file '%s' for export to %s\n%s", name.c_str(), run.label, kExportLogRule);
}

// The collection's current place when it has a path: the run's database
// is named from it. Else none, and the file is found by replica id.
CollectionDatabaseSlot* NamingPlace(KeldoCollection* c) {
  CollectionDatabases& d = c->databases;
  if (d.currentSlot < kSlotPlaces && !d.slots[d.currentSlot].path.empty()) return &d.slots[d.currentSlot];
  return nullptr;
}

// The network path of the current slot, the file of the first document
// entry's replica, or nothing.
bool DatabaseName(ExportRun& run, std::string* name) {
  KeldoCollection* c = run.collection;
  if (const CollectionDatabaseSlot* place = NamingPlace(c); place != nullptr) {
    const CollectionDatabaseSlot& slot = *place;
    char* path = run.session->WorkText;
    if (DbBuildNetPath(slot.server.c_str(), slot.path.c_str(), path, kSessionTextSize) != 0) return false;
    name->assign(path);
    return true;
  }
  const CollectionEntry* first = c->entries.first;
  if (first == nullptr || (first->kind & entry_kind::kDocument) == 0) return false;
  char file[kReplicaFileNameRoom] = {};
  FindDatabaseFileByReplicaId(run.session, &first->identity.replica, file);
  name->assign(file);
  return true;
}

// No database for the documents: nothing is exported and the status stays.
bool EndWithoutDatabase(ExportRun& run) {
  run.renderOptionsBlock.reset();
  run.renderOptions = nullptr;
  run.ownBuffer.reset();
  if (run.callerBuffer == nullptr) run.outputBuffer = run.writePosition = nullptr;
  FreeOutputConverter(run.session);
  // An empty collection succeeds with its empty file; a failed run leaves none.
  if (run.collection->status == 0) CloseWholeOutputFile(run);
  else CloseOutputFile(run);
  CloseLog(run.collection, "Database handle is NULL\n");
  return false;
}

}  // namespace

bool CloseWholeOutputFile(ExportRun& run) {
  if (run.outputFile == nullptr) return true;
  const std::string name = run.openFileName;
  WritePendingOutput(run);
  ClearOutput(run);
  const Status s = OsCloseFile(run.outputFile);
  run.outputFile = nullptr;
  if (s == 0) return true;
  char text[kSessionTextSize];
  std::snprintf(text, sizeof text, "Failed to write %s file '%s'", run.label, name.c_str());
  EndRunEarly(run, lib::kNoMemory, text);
  run.endLoop = run.records.runEnded = true;
  FailCollectionFile(run.collection, name, s);
  return false;
}

void EndRunEarly(ExportRun& run, Status status, const std::string& message) {
  if (!message.empty()) ShowAndLog(lib::kInvalid, message.c_str());
  run.collection->status = status;
  FreeOutputConverter(run.session);
  CloseOutputFile(run);
  CloseLog(run.collection, message.empty() ? "" : (message + "\n").c_str());
}

void DefaultOutputNames(ExportRun& run) {
  if (run.toFile && run.outputFileName.empty()) {
    if ((run.mode & export_mode::kCsv) != 0) run.outputFileName = "export.csv";
    else if ((run.mode & export_mode::kJson) != 0) run.outputFileName = "export.json";
    else if ((run.mode & export_mode::kXml) != 0) run.outputFileName = "export.xml";
    else run.outputFileName = "export.txt";
    SetTempDirectory(run.exportDirectory);
  } else if (run.toFile) {
    // A bare name lies in the data directory, and its side files beside it.
    const std::size_t end = run.outputFileName.find_last_of("\\/");
    if (end != std::string::npos && !SetPathText(run.exportDirectory, run.outputFileName.substr(0, end + 1)))
      run.nameTooLong = true;
    return;
  }
  if (run.exportDirectory[0] == '\0' && (run.mode & export_mode::kViewTable) == 0) SetTempDirectory(run.exportDirectory);
}

bool PrepareAttachmentDirectory(ExportRun& run) {
  const std::string& name = run.outputFileName;
  // Names that the session's texts or the directory text cannot hold end
  // the run rather than being cut into another name.
  if (run.nameTooLong || name.size() + 6 > kSessionTextMax) {
    FailOutputFile(run, name, st::kOsPathTooLong);
    return false;
  }
  std::string directory;
  if (!name.empty()) {
    run.filesDirectory = OutputBaseName(name) + "_files";
    const std::size_t end = run.filesDirectory.find_last_of("\\/");
    run.filesFolderName = end == std::string::npos ? run.filesDirectory : run.filesDirectory.substr(end + 1);
    directory = run.filesDirectory;
    if (directory.size() + 1 >= kExportPathSize) {
      FailOutputFile(run, directory, st::kOsPathTooLong);
      return false;
    }
    // The folder the output goes to is made; its "_files" folder is made by
    // what writes into it (a rich-text field's file, a picture, an
    // attachment), not here: most exports write none.
    if (end != std::string::npos && end > 0) CreateDirectoryPath(run.filesDirectory.substr(0, end).c_str());
  } else if (!RunOption(run, "AttachmentDirectory=", &directory) || directory.empty()) {
    if (!RunOption(run, "ImageDirectory=", &directory)) directory.clear();
  }
  if (!directory.empty() && directory.back() != '\\' && directory.back() != '/') directory += '/';
  if (!SetPathText(run.attachmentDirectory, directory)) {
    FailOutputFile(run, directory, st::kOsPathTooLong);
    return false;
  }
  return true;
}

bool OpenOutputFiles(ExportRun& run) {
  OpenLogFile(run);
  std::string rows;
  if (RunOption(run, "MaxRowsPerFile=", &rows) && !rows.empty())
    run.maxRowsPerFile = static_cast<std::uint32_t>(std::strtoul(rows.c_str(), nullptr, 10));
  if (run.debugLevel > 0)
    ShowAndLog(0, NamedMessage(run, "Opening %s file '%s'...", "Generating %s stream...").c_str());
  if (!run.toFile) return true;
  LogMessage(Message("Exporting %s file to '%s'...", run).c_str());
  if (const Status s = OsOpenFile(run.outputFileName, OutputFileMode(run), &run.outputFile); s != 0) {
    run.outputFile = nullptr;
    FailOutputFile(run, run.outputFileName, s);
    return false;
  }
  run.openFileName = run.outputFileName;
  if (run.debugLevel > 0) ShowAndLog(0, Message("Open %s file '%s' successfully", run).c_str());
  return true;
}

bool OpenExportDatabase(ExportRun& run) {
  KeldoCollection* c = run.collection;
  run.databaseHandle = 0;
  if (c->entries.first == nullptr && (run.mode & export_mode::kViewTable) == 0) {
    if (run.debugLevel > 0)
      ShowAndLog(0, NamedMessage(run, "No documents selected for %s file '%s'", "No documents selected for %s file").c_str());
    return EndWithoutDatabase(run);
  }
  std::string name;
  if (!DatabaseName(run, &name)) {
    // A view table of an empty collection has no database to name: it ends
    // as an empty collection does.
    if (c->entries.first == nullptr) return EndWithoutDatabase(run);
    run.ownBuffer.reset();
    if (run.callerBuffer == nullptr) run.outputBuffer = run.writePosition = nullptr;
    EndRunEarly(run, lib::kNoMemory,
                NamedMessage(run, "Failed to create %s file '%s' - missing filepath",
                             "Failed to create %s file - missing filepath"));
    return false;
  }
  // The collection keeps its place's database open from run to run, as
  // the document loop does: a run opens it only where it is closed, and
  // leaves the handle with the place.
  CollectionDatabaseSlot* place = NamingPlace(c);
  if (place != nullptr && place->handle != 0) {
    run.databaseHandle = place->handle;
    return true;
  }
  const Status opened = OpenDatabaseByName(run.session, "", name.c_str(), &run.databaseHandle);
  if (opened != 0) {
    run.databaseHandle = 0;
    const std::string text =
        NamedMessage(run, "Error opening database for %s file '%s'", "Error opening database for %s file");
    LogMessage(text.c_str());
    LogMessage(opened, "%s", text.c_str());
    // The caller learns that nothing was exported.
    c->status = opened;
    return EndWithoutDatabase(run);
  }
  if (place != nullptr)
    place->handle = run.databaseHandle;
  else
    run.openedDatabase = run.databaseHandle;
  return true;
}

}  // namespace vorta
