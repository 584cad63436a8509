// What identifies a repetition within its record: the head that repeats
// for every record of the document, the chunk's item and definition, and
// the attached file's name, position, count and digest (extracting the
// file when asked).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "collection/core/object/coll.h"
#include "collection/dataexport/engine/export_records.h"
#include "collection/dataexport/engine/export_repeat.h"
#include "collection/dataexport/engine/export_run.h"
#include "collection/dataexport/engine/export_run_checks.h"
#include "collection/dataexport/fields/export_values.h"
#include "collection/dataexport/items/export_items.h"
#include "files/attach/md5.h"
#include "files/codecs/escape.h"
#include "files/disk/disk_dirs.h"
#include "foundation/base/logging.h"
#include "foundation/base/status.h"
#include "platform/store/content/attach.h"
#include "platform/store/core/item.h"
#include "platform/text/xlate.h"

namespace vorta {

namespace {

constexpr char kNoDigest[] = "00000000000000000000000000000000";

bool HasCsvModeBit(const ExportRun& run) { return (run.mode & export_mode::kCsv) != 0; }

// One CSV cell and its separator.
void CsvCellAndSeparator(ExportRun& run, std::string_view text) {
  AppendOutput(run, CsvCell(run, text) + run.csvSeparator);
}

// A JSON member after the ones already written, with one ", " between.
void JsonMember(ExportRun& run, std::string_view name, std::string_view rawValue) {
  std::string text = run.records.memberWritten ? ", " : "";
  text += run.lineBreak;
  text += "\"" + std::string(name) + "\":" + std::string(rawValue);
  AppendOutput(run, text);
  run.records.memberWritten = true;
}

std::string JsonString(std::string_view text) { return "\"" + JsonEscaped(text) + "\""; }

// --- record heads -----------------------------------------------------------------

// The document head set aside for its records, written again at each one.
void WriteSavedHead(ExportRun& run) {
  ExportRecordState& r = run.records;
  if (IsJsonRun(run)) {
    WriteJsonRecordSeparator(run);
    r.headStart = PendingOutput(run);
    AppendOutput(run, run.savedHead);
    r.memberWritten = run.repeat.headMembers;
    r.contentObjectOpen = false;
  } else if (IsXmlRun(run)) {
    HandOverOutput(run);
    r.headStart = PendingOutput(run);
    AppendOutput(run, run.savedHead);
  }
}

void WriteRecordHead(ExportRun& run) {
  if (run.repeatByChunk) {
    if (IsJsonRun(run)) WriteJsonRepetitionHead(run);
    else if (IsXmlRun(run)) WriteXmlRepetitionHead(run);
  } else if (run.repeatByAttachment || run.repeatByResponse) {
    WriteSavedHead(run);
  }
}

// --- chunks -----------------------------------------------------------------------

void WriteChunkColumns(ExportRun& run) {
  const ExportRepeatState& rep = run.repeat;
  const std::string number = std::to_string(rep.repetitionNumber);
  const std::string target = run.repeatChunkDefinition + " " + number;
  if (run.includeRepeatInfo) {
    if (HasCsvModeBit(run)) {
      CsvCellAndSeparator(run, run.repeatBodyItem);
      // In CSV the number takes the place of the '*'.
      const std::size_t star = run.repeatChunkWildcard;
      CsvCellAndSeparator(run, star == std::string::npos ? target
                                                          : run.repeatChunkDefinition.substr(0, star) + number +
                                                                run.repeatChunkDefinition.substr(star + 1));
    } else if (IsJsonRun(run)) {
      const char* prefix = run.flavour == JsonFlavour::kZuzudu ? "@" : "";
      JsonMember(run, std::string(prefix) + "chunkdef",
                 "{\"rtfield\":" + JsonString(run.repeatBodyItem) + ", \"target\": " + JsonString(target) + "}");
    } else if (IsXmlRun(run)) {
      AppendOutput(run, " chunkrtfield=\"" + XmlEscaped(run.repeatBodyItem) + "\" chunktarget=\"" +
                            XmlEscaped(target) + "\"");
    }
  }
  if (IsXmlRun(run)) {
    AppendOutput(run, ">\n");
    const ExportRecordState& r = run.records;
    if (!r.linkUrlDirectory.empty() || !r.linkFileExtension.empty())
      AppendOutput(run, std::string(run.lineBreak) + "<linkpath>" +
                            XmlEscaped(r.linkUrlDirectory + r.uniqueId + r.linkFileExtension) + "</linkpath>\n");
  }
}

// --- attachments ------------------------------------------------------------------

void WriteAttachmentInfo(ExportRun& run, std::string_view stored, std::uint32_t position, std::uint32_t count) {
  if (!run.includeRepeatInfo) return;
  const std::string name = TextInOutputSet(run, stored);
  if (HasCsvModeBit(run)) {
    CsvCellAndSeparator(run, name);
    CsvCellAndSeparator(run, std::to_string(position));
    CsvCellAndSeparator(run, std::to_string(count));
  } else if (IsJsonRun(run)) {
    JsonMember(run, "attname", JsonString(name));
    JsonMember(run, "attpos", std::to_string(position));
    JsonMember(run, "attcount", std::to_string(count));
  }
}

void WriteDigest(ExportRun& run, const char* digest) {
  if (run.includeHash && HasCsvModeBit(run)) CsvCellAndSeparator(run, digest);
}

// The (n - files)-th definition written to its own file, in list order.
const ExportItemDef* FieldFileDefinition(const ExportRun& run, std::uint32_t n) {
  const ExportOptionBlock* block = run.optionBlock;
  for (std::uint16_t i = 0; block != nullptr && i < block->mainCount; ++i) {
    const ExportItemDef& d = block->main[i];
    const std::uint32_t both = export_flag::kRichText | repeat_flag::kWrittenToFile;
    if ((d.flags & both) == both && --n == 0) return &d;
  }
  return nullptr;
}

void WriteFieldFileRow(ExportRun& run) {
  const ExportRepeatState& rep = run.repeat;
  std::string name;
  if (const ExportItemDef* d = FieldFileDefinition(run, rep.repetitionNumber - rep.fileItemCount)) {
    const char* field = d->identifier != nullptr && d->identifier[0] != '\0' ? d->identifier : d->name;
    name = FieldFileBaseName(run.records.uniqueFieldId, field) + ".htm";
  }
  WriteAttachmentInfo(run, name, rep.repetitionNumber, rep.repetitionCount);
  WriteDigest(run, kNoDigest);
}

// Extracts the file into the export directory: into the document's own
// folder, or beside the output with the document's id in front. Returns
// the name the row reports.
// The name unused by this document's earlier extractions: a second file of
// the same reduced name gets its position before the extension.
std::string UnusedName(ExportRepeatState& rep, std::string file) {
  if (std::find(rep.extractedNames.begin(), rep.extractedNames.end(), file) != rep.extractedNames.end()) {
    const std::size_t dot = file.rfind('.');
    const std::string tag = "_" + std::to_string(rep.repetitionNumber);
    if (dot == std::string::npos || dot == 0) file += tag;
    else file.insert(dot, tag);
  }
  rep.extractedNames.push_back(file);
  return file;
}

std::string ExtractAttachment(ExportRun& run, const std::string& name) {
  ExportRepeatState& rep = run.repeat;
  const std::string file = UnusedName(rep, SafeAttachmentName(name));
  std::string id = ExportFileNameId(run.records.uniqueId);
  if (id.empty()) id = run.records.unidText;
  std::string path = run.exportDirectory;
  std::string reported;
  if (run.unidAsFolder) {
    path += id;
    CreateDirectoryPath(path.c_str());
    path += "/" + file;
    reported = id + "\\" + file;
  } else {
    path += id + "_" + file;
    reported = id + "_" + file;
  }
  std::replace(path.begin(), path.end(), ',', '-');
  const Status s = AttachExtractFile(run.noteHandle, rep.fileItem, path.c_str(), nullptr, 0);
  run.lastStatus = s;
  if (s != 0) ReportRecordFailure(run, "Extracting attachment '" + name + "' failed");
  return reported;
}

void WriteAttachedFileRow(ExportRun& run) {
  ExportRepeatState& rep = run.repeat;
  const auto* value = static_cast<const std::uint8_t*>(ValueLock(rep.fileValue));
  if (value == nullptr) return;
  FileObject object;
  std::string stored;
  const bool named = ReadAttachmentName(value, rep.fileValueLength, &object, &stored);
  ValueUnlock(rep.fileValue);
  if (!named) return;
  // The note keeps the name in the platform's set, where a character
  // beyond Latin-1 begins with a control byte that making a file name of it
  // would drop: the file name is made of its text, which goes into the row
  // as platform text again.
  const std::string name = FromPlatform(stored);
  std::string reported = run.records.skipExtracts ? name : ExtractAttachment(run, name);
  std::replace(reported.begin(), reported.end(), ',', '-');
  WriteAttachmentInfo(run, ToPlatform(reported), rep.repetitionNumber, rep.repetitionCount);
  if (run.includeHash && HasCsvModeBit(run)) {
    char digest[kMd5TextSize + 1] = {};
    std::copy(std::begin(kNoDigest), std::end(kNoDigest), digest);
    Md5OfAttachment(run.noteHandle, digest, stored.c_str(), nullptr);
    WriteDigest(run, digest);
  }
}

void WriteAttachmentColumns(ExportRun& run) {
  const ExportRepeatState& rep = run.repeat;
  if (rep.fileItemCount == 0 && rep.fieldFileCount == 0) {
    if (!run.includeNoAttachments) return;
    ++run.rowsWritten;
    WriteAttachmentInfo(run, "-NoAttachments-", 0, 0);
    WriteDigest(run, kNoDigest);
    return;
  }
  ++run.rowsWritten;
  if (rep.repetitionNumber > rep.fileItemCount) WriteFieldFileRow(run);
  else WriteAttachedFileRow(run);
}

}  // namespace

void ReportRecordFailure(ExportRun& run, const std::string& what) {
  KeldoCollection* c = run.collection;
  if (c->errorMarker == 0) c->errorMarker = 1;
  const char* unid = run.records.unidText.c_str();
  LogMessage(lib::kInvalid, "%s: %s in document %s", run.label, what.c_str(), unid);
  if (c->exportLog == nullptr) return;
  std::fprintf(c->exportLog, "%s: %s\n", unid, what.c_str());
  std::fflush(c->exportLog);
}

std::string FieldFileOptions(const ExportRun& run) {
  std::string options = run.renderOptions;
  for (const char* part : {"JSON='Yes' ", "CSV='Yes' ", " Generation='Fragment'"}) {
    const std::size_t at = options.find(part);
    if (at != std::string::npos) options.erase(at, std::strlen(part));
  }
  return options;
}

std::string FieldFileBaseName(std::string_view uniqueFieldId, std::string_view fieldName) {
  std::string base;
  const std::size_t at = uniqueFieldId.find("%s");
  if (at != std::string_view::npos) {
    base.append(uniqueFieldId.substr(0, at));
    base.append(fieldName);
    base.append(uniqueFieldId.substr(at + 2));
  } else {
    base.append(uniqueFieldId);
    base += '_';
    base.append(fieldName);
  }
  const std::string safe = ExportFileNameId(base);
  return safe.empty() ? std::string("field") : safe;
}

void WriteRepetitionColumns(ExportRun& run) {
  WriteRecordHead(run);
  if (run.repeatByChunk) WriteChunkColumns(run);
  else if (run.repeatByAttachment) WriteAttachmentColumns(run);
  // The CSV closing columns follow from the record writer, as for every record.
  if (!IsJsonRun(run)) run.records.memberWritten = false;
}

}  // namespace vorta
