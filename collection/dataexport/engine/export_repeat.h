// The repetitions of a data export's document: one record per chunk of a
// rich-text item, per attached file or rich-text field file, or per
// response, each with the columns or members that say what it stands for.
//   export_repeat.cpp               finding and counting the repetitions, the loop head
//   records/export_repeat_heads.cpp the record heads and attachment columns of a repetition
//   records/export_attach_paths.cpp attachment names read from "$FILE" values, safe file names
// The field loop between a repetition's head and its end is the record
// writer's; it calls these at the points named below.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ids.h"
#include "platform/core/memory.h"
#include "platform/core/status.h"
#include "platform/store/content/attach.h"
#include "platform/store/core/item.h"

namespace vorta {

struct ExportRun;
class KeldoRTItem;
class KeldoRTChunk;

constexpr std::uint16_t kExportResponseMax = 1000;      // responses one document gives
constexpr std::size_t kRepetitionDefinitionMax = 255;   // a chunk repetition's definition
constexpr std::size_t kAttachmentFileNameMax = 120;     // an extracted file's own name

// The definition's flag of a field written to its own file for this document.
namespace repeat_flag {
constexpr std::uint32_t kWrittenToFile = 0x4;
}  // namespace repeat_flag

struct ExportRepeatState {
  // Responses: the document's response table and the current response.
  MemHandle responseTable = 0;
  NoteId responseId = 0;
  std::uint16_t responseCount = 0;

  // Item objects: the field's, and the one whose chunks the repetitions walk.
  KeldoRTItem* fieldItem = nullptr;
  KeldoRTItem* repetitionItem = nullptr;
  KeldoRTChunk* repetitionChunk = nullptr;
  std::string repetitionChunkDefinition;

  std::uint32_t fileItemCount = 0;   // "$FILE" items of the document
  std::uint32_t fieldFileCount = 0;  // rich-text fields written to their own files
  std::uint32_t repetitionCount = 0;
  std::uint32_t repetitionNumber = 0;  // 1-based; 0 before the first
  std::uint16_t itemPass = 1;          // repetition by items: 0 while collecting
  std::uint32_t itemsStart = 0;        // repetition by items: where the document's output starts
  std::uint32_t itemsFound = 0;

  // The attached file of the current repetition, and the file names this
  // document's extractions used (two names may reduce to one).
  std::vector<std::string> extractedNames;
  BlockId fileItem;
  BlockId fileValue;
  std::uint32_t fileValueLength = 0;

  // The document head set aside for the records that repeat it.
  bool headSetAside = false;
  bool headMembers = false;  // the set-aside JSON head has members
};

// The record writer's calls (export_fields.h declares them): the first
// response before the document is counted; the set-up that counts the
// repetitions; the loop head, which passes over chunks the selection
// formula rejects and writes the record's head and its columns; the step to the next attached file or response; the
// document's end; and the field's item object at the end of each field.

// The end of the run: whatever a document left.
void ReleaseRepeatState(ExportRun& run);

// Whether the document head waits for the records that repeat it.
bool RepeatsDocumentHead(const ExportRun& run);

// --- pieces the loop uses (records/export_repeat_heads.cpp) --------------------

// The record's head and the repetition's own columns (CSV), members (JSON)
// or attributes (XML).
void WriteRepetitionColumns(ExportRun& run);
// The base name of a rich-text field's own file: the unique field id with
// its first "%s" replaced by the field's name (taken as text, never as a
// format), else "<id>_<name>"; reduced to one safe file name.
std::string FieldFileBaseName(std::string_view uniqueFieldId, std::string_view fieldName);
// The render options of a per-field file: the run's, without what makes a
// CSV, JSON or XML run render fragments or JSON, so each file is a whole
// document of its own format.
std::string FieldFileOptions(const ExportRun& run);
// A failure within a record that lets the record be written: the
// document's error mark, the platform log (with the document's universal
// id) and a line in the log file. `what` names the field or file.
void ReportRecordFailure(ExportRun& run, const std::string& what);
// A new item object of the run's session, or null.
KeldoRTItem* NewExportItem(ExportRun& run);
void DeleteExportItem(KeldoRTItem* item);

// --- attachment names (records/export_attach_paths.cpp) ------------------------

// The file name of a "$FILE" value (type word, file object, name): false
// when the value is cut short or is no file object.
bool ReadAttachmentName(const std::uint8_t* value, std::uint32_t length, FileObject* object, std::string* name);
// An attachment's name reduced to one file name: its last path component,
// no separators, drive letters, "..", control bytes or NUL, at most
// kAttachmentFileNameMax bytes (whole characters), "," as "-"; "file" when
// nothing is left.
std::string SafeAttachmentName(std::string_view name);

}  // namespace vorta
