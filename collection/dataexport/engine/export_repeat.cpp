// Finding and counting a document's repetitions, the head of the
// repetition loop, stepping to the next attached file or response, and
// releasing what a document's repetitions held.
#include "collection/dataexport/engine/export_repeat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "collection/core/object/coll.h"
#include "collection/dataexport/engine/export_fields.h"
#include "collection/dataexport/engine/export_guard.h"
#include "collection/dataexport/engine/export_records.h"
#include "collection/dataexport/engine/export_run.h"
#include "collection/dataexport/engine/export_run_checks.h"
#include "collection/dataexport/items/export_chunk_refs.h"
#include "collection/dataexport/items/export_items.h"
#include "export/html/html_export.h"
#include "export/item/item_ready.h"
#include "foundation/base/logging.h"
#include "foundation/base/text.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "platform/view/id_table.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/hooks/chunk_hooks.h"
#include "script/session/rsxapplx.h"

namespace vorta {

namespace {

// Works out how many records one document gives and moves from one to the next. SetUpRepetitions
// counts chunks, files or responses into ExportRun::repeat; StartNextRepetition then raises the
// number and publishes it in run.repetition, and StepRepetitionSource moves to the next file item
// or response. FindFirstResponse has to run before the set-up, which takes the response count as
// it finds it. EndDocumentRepetitions frees the item objects, chunk, response note and id table
// that the state holds between these calls.
constexpr std::uint32_t kNoteOpenPlain = 0x2000000;
constexpr std::uint16_t kFormMax = 63;

// Takes the pointer by reference and clears it, so no caller keeps a destroyed chunk and a second
// call does nothing.
void DeleteChunk(KeldoRTChunk*& chunk) {
  if (chunk != nullptr) chunk->Destroy(1);
  chunk = nullptr;
}

// A response qualifies when the run names no form, or when its form occurs
// in the run's list of forms.
bool FormQualifies(const ExportRun& run, NoteHandle note) {
  if (run.relatedForm.empty()) return true;
  char form[kFormMax + 1] = {};
  ItemGetText(note, "Form", form, sizeof form);
  // The form's name is searched for inside the list's text without regard to case: "reply"
  // qualifies for "Memo,Reply". A note without a form never qualifies once a list is given.
  return form[0] != '\0' && StrFindNoCase(run.relatedForm.c_str(), form) != nullptr;
}

// From the table's next entry on: the first response that opens and
// qualifies into SecondNoteHandle; each one passed over drops the count.
void TakeQualifyingResponse(ExportRun& run, bool first) {
  ExportRepeatState& r = run.repeat;
  // The count is an upper bound on the responses left, the current one included. With five ids of
  // which the first two do not open, the loop ends with a count of 3 and the third note open.
  while (r.responseCount > 0 && IdTableScan(r.responseTable, first, &r.responseId)) {
    // Later scans go on from responseId instead of starting the table again.
    first = false;
    NoteHandle note = 0;
    if (NoteOpen(run.databaseHandle, r.responseId, kNoteOpenPlain, &note) != 0 || note == 0) {
      --r.responseCount;
      continue;
    }
    if (FormQualifies(run, note)) {
      // The note stays open, and the run owns it until CloseResponse.
      run.secondNoteHandle = note;
      return;
    }
    NoteClose(note);
    --r.responseCount;
  }
  // Reached when the count or the table runs out, so a count of 0 tells callers that no response
  // is open.
  r.responseCount = 0;
}

void FreeResponseTable(ExportRepeatState& r) {
  if (r.responseTable != 0) MemFree(r.responseTable);
  r.responseTable = 0;
  r.responseCount = 0;
}

void CloseResponse(ExportRun& run) {
  if (run.secondNoteHandle != 0 && run.repeatByResponse) NoteClose(run.secondNoteHandle);
  // Zeroed so that the document loop's own close of this handle does not close the note a second
  // time.
  run.secondNoteHandle = 0;
}

// --- A: chunks ------------------------------------------------------------------

std::string CountedDefinition(const ExportRun& run) {
  // With a wildcard, only the text before the '*' is counted; what follows it matters once
  // TakeRepetitionChunk builds a numbered definition.
  if (run.repeatChunkWildcard == std::string::npos) return run.repeatChunkDefinition;
  return run.repeatChunkDefinition.substr(0, run.repeatChunkWildcard);
}

// Connects an item object to the body field and counts the matching chunks. An exit without any
// releases the item and leaves repetitionCount at 0, so the document gives no chunk records.
void SetUpChunks(ExportRun& run) {
  ExportRepeatState& r = run.repeat;
  if (run.debugLevel > 3) LogMessage("Step A1");
  ReleaseFieldItem(run);
  KeldoRTItem* item = NewExportItem(run);
  if (item == nullptr) return;
  // Stored before the calls that may throw, so that the document's end can still find and delete
  // the item.
  r.fieldItem = item;
  ConnectItemToNote(item, run.noteHandle, run.repeatBodyItem.c_str(), 1);
  if (item->isConnected == 0) {
    ReleaseFieldItem(run);
    return;
  }
  EnsureDefaultChunk(item);
  if (item->defaultChunk != nullptr) KeldoRTChunk::ConvertBitmaps(item->defaultChunk, "");
  ReadyRecords(item);
  const std::string counted = CountedDefinition(run);
  const std::int32_t count =
      item->defaultChunk != nullptr ? KeldoRTChunk::GetCount(item->defaultChunk, counted.c_str()) : 0;
  if (count > 0) {
    r.repetitionCount = static_cast<std::uint32_t>(count);
    // From here fieldItem and repetitionItem are the same object. ReleaseFieldItem deletes only
    // when they differ, so the body item outlives the fields processed during the repetitions.
    r.repetitionItem = item;
  } else {
    ReleaseFieldItem(run);
  }
}

// The chunk of this repetition; false when the selection formula rejects it.
bool TakeRepetitionChunk(ExportRun& run) {
  ExportRepeatState& r = run.repeat;
  // Without a connected item there is no chunk to take, and the repetition is let through without
  // one.
  if (r.repetitionItem == nullptr || r.repetitionItem->isConnected == 0) return true;
  const std::string number = std::to_string(r.repetitionNumber);
  // For repetition 2, "Table * Row 1" becomes "Table 2 Row 1", and "Table 1 Row" without a
  // wildcard becomes "Table 1 Row 2".
  if (run.repeatChunkWildcard != std::string::npos)
    r.repetitionChunkDefinition = run.repeatChunkDefinition.substr(0, run.repeatChunkWildcard) + number +
                                  run.repeatChunkDefinition.substr(run.repeatChunkWildcard + 1);
  else
    r.repetitionChunkDefinition = run.repeatChunkDefinition + " " + number;
  if (r.repetitionChunkDefinition.size() > kRepetitionDefinitionMax)
    r.repetitionChunkDefinition.resize(kRepetitionDefinitionMax);
  DeleteChunk(r.repetitionChunk);
  r.repetitionChunk = CreateItemChunk(r.repetitionItem, r.repetitionChunkDefinition.c_str());
  // A chunk that could not be created counts as accepted; only a selection formula that yields
  // false rejects a repetition.
  if (r.repetitionChunk == nullptr || run.repeatChunkSelection.empty()) return true;
  if (EvaluateFormulaWithChunks(run.session, r.repetitionChunk, run.noteHandle, run.repeatChunkSelection.c_str(),
                                run.mode, run.plainFormat))
    return true;
  DeleteChunk(r.repetitionChunk);
  return false;
}

// --- B: attached files and field files ------------------------------------------

std::uint32_t CountFileItems(NoteHandle note) {
  std::uint32_t n = 0;
  BlockId item;
  // Each step goes on from the item found before, and any non-zero status ends the count.
  for (Status s = ItemInfo(note, "$FILE", 5, &item, nullptr, nullptr, nullptr); s == 0;
       s = ItemInfoNext(note, item, "$FILE", 5, &item, nullptr, nullptr, nullptr))
    ++n;
  return n;
}

// The field without its attached files, in a second opening of the
// document that is never saved: does anything else remain?
bool HasMoreThanAttachments(ExportRun& run, const char* field) {
  NoteHandle copy = 0;
  // If the document cannot be opened again, the field counts as having content, so it gets its
  // file rather than being left out.
  if (NoteOpenByUnid(run.databaseHandle, run.currentEntry->identity.note, kNoteOpenPlain, &copy) != 0 || copy == 0)
    return true;
  bool content = true;
  KeldoRTItem* probe = NewExportItem(run);
  if (probe != nullptr) {
    ConnectItemToNote(probe, copy, field, 1);
    if (probe->isConnected != 0) {
      KeldoRTChunk* file = CreateItemChunk(probe, "File 1");
      // Asks for "File 1" after each removal, relying on the next file moving up into that place,
      // until none exists.
      while (file != nullptr && ChunkExists(file)) {
        KeldoRTChunk::Remove(file);
        DeleteChunk(file);
        file = CreateItemChunk(probe, "File 1");
      }
      DeleteChunk(file);
      EnsureDefaultChunk(probe);
      if (probe->defaultChunk != nullptr)
        content = KeldoRTChunk::GetPropertyNumber(probe->defaultChunk, "ContainsSomething") != 0;
    }
    // The probe goes before the note it is connected to is closed.
    DeleteExportItem(probe);
  }
  NoteClose(copy);
  return content;
}

void WriteFieldFile(ExportRun& run, ExportItemDef& d) {
  KeldoRTItem* item = run.repeat.fieldItem;
  const std::string base = FieldFileBaseName(run.records.uniqueFieldId, ExportFieldName(d));
  std::snprintf(run.workPath, kExportPathSize, "%s%s.htm", run.exportDirectory, base.c_str());
  const std::string options =
      FieldFileOptions(run) + " UniqueIDCalculated='" + run.attachmentDirectory + base + "'";
  Status s = 0;
  // If the rendering throws, the guard reports it and `s` stays 0, so the status check below does
  // not report the same failure twice.
  RunExportStretch(run, ExportStretch::kExportingHtml, d.name, nullptr,
                   [&] { s = ExportToHTMLBackend(item, run.workPath, "XHTML", options.c_str(), 0, 0); });
  if (s != 0) ReportRecordFailure(run, std::string("Writing the field's HTML file failed for field '") + d.name + "'");
  // Counted and flagged even when the writing failed, so the field still gives its repetition.
  ++run.repeat.fieldFileCount;
  d.flags |= repeat_flag::kWrittenToFile;
}

void SetUpAttachments(ExportRun& run) {
  ExportRepeatState& r = run.repeat;
  r.fileItemCount = CountFileItems(run.noteHandle);
  const bool skipAttachmentOnly = [&] {
    std::string value;
    return RunOption(run, "SkipAttachmentOnlyFields=", &value) && AsciiEqualNoCase(value, "Yes");
  }();
  ExportOptionBlock* block = run.optionBlock;
  for (std::uint16_t i = 0; block != nullptr && i < block->mainCount; ++i) {
    ExportItemDef& d = block->main[i];
    // The definitions outlive the document, so the mark left by the one before has to go first.
    d.flags &= ~repeat_flag::kWrittenToFile;
    if ((d.flags & export_flag::kRichText) == 0 || d.name == nullptr) continue;
    ReleaseFieldItem(run);
    r.fieldItem = NewExportItem(run);
    if (r.fieldItem == nullptr) continue;
    ConnectItemToNote(r.fieldItem, run.noteHandle, d.name, 1);
    const bool connected = r.fieldItem->isConnected != 0;
    // The test opens the document a second time, so it runs only for a connected field and only
    // when the option asks for it.
    const bool content = !connected || !skipAttachmentOnly || HasMoreThanAttachments(run, d.name);
    if (content && connected) WriteFieldFile(run, d);
    ReleaseFieldItem(run);
  }
  // StartNextRepetition stops on a non-zero status, so an old one must not remain. A failure to
  // read the first file item, on the other hand, ends the repetitions at once.
  run.lastStatus = 0;
  if (r.fileItemCount > 0)
    run.lastStatus = ItemInfo(run.noteHandle, "$FILE", 5, &r.fileItem, nullptr, &r.fileValue, &r.fileValueLength);
  // Three "$FILE" items and two field files give five repetitions: 1 to 3 walk the file items,
  // while 4 and 5 leave fileItem on the last one.
  r.repetitionCount = r.fieldFileCount + r.fileItemCount;
}

}  // namespace

KeldoRTItem* NewExportItem(ExportRun& run) { return NewCollectionItem(run.collection, run.session); }

void DeleteExportItem(KeldoRTItem* item) {
  if (item != nullptr) item->Destroy(1);
}

bool RepeatsDocumentHead(const ExportRun& run) {
  return run.repeatByChunk || run.valueListCount > 0 || run.repeatByAttachment || run.repeatByResponse;
}

void FindFirstResponse(ExportRun& run) {
  ExportRepeatState& r = run.repeat;
  FreeResponseTable(r);
  if (!run.includeResponses) return;
  MemHandle table = 0;
  if (NoteGetHeader(run.noteHandle, NoteMember::ResponseTable, &table) != 0 || table == 0) return;
  r.responseTable = table;
  // The cap applies to the ids scanned, not to the responses that qualify: of 1200 ids, those
  // after the first 1000 are never opened.
  r.responseCount = static_cast<std::uint16_t>(std::min<std::uint32_t>(IdTableCount(table), kExportResponseMax));
  TakeQualifyingResponse(run, true);
  // With no qualifying response the table goes at once, so the set-up falls through to a single
  // record.
  if (r.responseCount == 0) FreeResponseTable(r);
}

Status SetUpRepetitions(ExportRun& run) {
  ExportRepeatState& r = run.repeat;
  // The response count is not reset here, because FindFirstResponse has already filled it for this
  // document.
  r.repetitionCount = r.repetitionNumber = 0;
  r.fileItemCount = r.fieldFileCount = 0;
  r.extractedNames.clear();
  r.itemPass = 0;
  r.repetitionItem = nullptr;
  if (run.repeatByChunk) {
    RunExportStretch(run, ExportStretch::kRepeatingChunks, run.repeatBodyItem.c_str(), nullptr,
                     [&] { SetUpChunks(run); });
  } else if (run.repeatByAttachment) {
    SetUpAttachments(run);
  } else if (run.repeatByResponse && r.responseCount > 0) {
    r.repetitionCount = r.responseCount;
    run.lastStatus = 0;
  } else {
    r.repetitionCount = 1;
    run.lastStatus = 0;
  }
  r.repetitionNumber = 0;
  // A document without attachments still gives one record when includeNoAttachments is set; one
  // without matching chunks gives none.
  if (r.repetitionCount == 0 && !run.repeatByChunk && run.valueListCount == 0 &&
      (!run.repeatByAttachment || run.includeNoAttachments))
    r.repetitionCount = 1;
  if (run.valueListCount > 0) {
    // An offset into the output buffer, so it holds only as long as the buffer is not cleared.
    r.itemsStart = PendingOutput(run);
    r.itemPass = 0;
    r.itemsFound = 0;
  } else {
    r.itemsStart = 0;
    r.itemPass = 1;
  }
  DeleteChunk(r.repetitionChunk);
  // This pointer is borrowed from the repeat state and must not outlive the chunk deleted above.
  run.repetition.chunk = nullptr;
  if (run.repeatByChunk) run.records.memberWritten = false;
  run.repetition.count = r.repetitionCount;
  return 0;
}

bool StartNextRepetition(ExportRun& run) {
  ExportRepeatState& r = run.repeat;
  // A rejected chunk uses up its number: with five chunks and the second rejected, the records
  // carry 1, 3, 4 and 5, and rowsWritten grows by four.
  for (;;) {
    if (run.lastStatus != 0 || r.repetitionNumber >= r.repetitionCount) return false;
    ++r.repetitionNumber;
    if (!run.repeatByChunk) break;
    if (TakeRepetitionChunk(run)) break;
  }
  if (run.repeatByChunk) ++run.rowsWritten;
  run.repetition.number = r.repetitionNumber;
  run.repetition.count = r.repetitionCount;
  run.repetition.chunk = r.repetitionChunk;
  run.repetition.chunkFieldName = run.repeatByChunk ? run.repeatBodyItem : std::string();
  WriteRepetitionColumns(run);
  return true;
}

void StepRepetitionSource(ExportRun& run) {
  ExportRepeatState& r = run.repeat;
  if (run.repeatByAttachment && r.repetitionNumber < r.fileItemCount) {
    // The status stays in lastStatus, so a failed step makes StartNextRepetition end the loop.
    run.lastStatus =
        ItemInfoNext(run.noteHandle, r.fileItem, "$FILE", 5, &r.fileItem, nullptr, &r.fileValue, &r.fileValueLength);
    return;
  }
  if (run.repeatByResponse && r.responseTable != 0 && r.repetitionNumber < r.repetitionCount) {
    CloseResponse(run);
    // Dropped before the scan, because the count includes the current response. After record 1 of
    // 4 it falls to 3; if the scan then passes one over it is 2, and the total becomes 1 + 2 = 3.
    --r.responseCount;  // the one just written
    TakeQualifyingResponse(run, false);
    // Responses passed over shorten the document's repetitions.
    r.repetitionCount = r.repetitionNumber + r.responseCount;
    run.lastStatus = 0;
    return;
  }
  run.lastStatus = 0;
}

void ReleaseFieldItem(ExportRun& run) {
  ExportRepeatState& r = run.repeat;
  // Spares the item whose chunks the repetitions still walk; EndDocumentRepetitions deletes that
  // one.
  if (r.fieldItem != nullptr && r.fieldItem != r.repetitionItem) DeleteExportItem(r.fieldItem);
  r.fieldItem = nullptr;
}

void EndDocumentRepetitions(ExportRun& run) {
  ExportRepeatState& r = run.repeat;
  // The chunk goes before the item it was created from.
  DeleteChunk(r.repetitionChunk);
  run.repetition.chunk = nullptr;
  // Both pointers may name one object; clearing this one keeps ReleaseFieldItem from destroying it
  // again.
  if (r.fieldItem == r.repetitionItem) r.fieldItem = nullptr;
  DeleteExportItem(r.repetitionItem);
  r.repetitionItem = nullptr;
  ReleaseFieldItem(run);
  CloseResponse(run);
  FreeResponseTable(r);
  r.fileItem = BlockId{};
  r.fileValue = BlockId{};
}

// The run's destructor calls this on every way out. Each release clears its pointer or handle, so
// nothing is freed twice after a document has already ended normally.
void ReleaseRepeatState(ExportRun& run) {
  EndDocumentRepetitions(run);
  ReleaseFieldItem(run);
}

}  // namespace vorta
