// The iteration plan of a data export run: what one record stands for
// (a document, or a chunk, item group, response or attachment of it), the
// hand-over of output to ActOnText, the progress interval, and the
// filters at the head of the document loop.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "collection/core/object/coll_slots.h"
#include "collection/dataexport/engine/export_run.h"
#include "collection/dataexport/items/export_items.h"
#include "foundation/base/text.h"
#include "platform/store/core/item.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

// Turns the run's options and settings note into the flags and counts on ExportRun that say what
// one record stands for, and filters collection entries as the document loop reaches them.
// ReadIterationPlan clears the plan, then reads the related-document settings, the repetition, the
// events and the report interval in that order, so a repetition option can override what the
// related settings chose. CheckLoopEntry judges one entry at a time and changes the run as it
// goes: it ends a pending resume and sets the database handle.
constexpr std::uint16_t kSettingsTextMax = 64;
constexpr std::uint16_t kRelatedFormMax = 131;
constexpr std::uint16_t kChunkDefinitionMax = 127;
constexpr std::uint16_t kBodyItemMax = 63;
constexpr std::uint16_t kSelectionMax = 255;
constexpr std::uint32_t kViewReportMinimum = 100;

// A text item of the settings note (empty without one).
std::string PlanSettingsText(const ExportRun& run, const char* item) {
  if (run.directNote == 0) return {};
  char text[kSettingsTextMax + 1] = {};
  ItemGetText(run.directNote, item, text, sizeof text);
  return text;
}

// "Yes" sets the flag, "No" clears it, anything else keeps it.
void ReadFlag(const ExportRun& run, const char* name, bool* flag) {
  std::string value;
  if (!RunOption(run, name, &value, kOptionShortMax)) return;
  if (AsciiEqualNoCase(value, "Yes")) *flag = true;
  else if (AsciiEqualNoCase(value, "No")) *flag = false;
}

void ReadRelated(ExportRun& run) {
  std::string related = PlanSettingsText(run, "IterType");
  // The note's value wins, and the option is looked up only when the note gives none. With
  // neither, the function leaves before it touches repeatAtLeastOnce or relatedForm.
  if (related.empty() && (!RunOption(run, "IncludeRelated=", &related) || related.empty())) return;
  if (ValueContains(related, "Response")) run.includeResponses = run.repeatByResponse = true;
  run.repeatAtLeastOnce = true;
  const std::string form = PlanSettingsText(run, "IterForm");
  std::string value;
  if (!form.empty()) run.relatedForm = form.substr(0, kRelatedFormMax);
  else if (RunOption(run, "RestrictRelatedToForm=", &value, kRelatedFormMax)) run.relatedForm = value;
}

void ReadRepeatBy(ExportRun& run) {
  std::string by;
  if (!RunOption(run, "RepeatBy=", &by) || by.empty()) return;
  std::string value;
  // The first matching word decides: a value holding both "Chunk" and "Item" repeats by chunk.
  if (ValueContains(by, "Chunk")) {
    run.repeatByChunk = run.includeRepeatInfo = true;
    if (!RunOption(run, "RepeatChunk=", &run.repeatChunkDefinition, kChunkDefinitionMax)) {
      // Chunk repetition needs a definition, so without RepeatChunk= it is switched off again.
      run.repeatByChunk = false;
    } else {
      if (!RunOption(run, "RepeatBody=", &run.repeatBodyItem, kBodyItemMax)) run.repeatBodyItem = "Body";
      // The last '*' marks where the repetition number goes; npos means there is none and the
      // number is appended instead.
      run.repeatChunkWildcard = run.repeatChunkDefinition.rfind('*');
      if (!RunOption(run, "RepeatChunkSelection=", &run.repeatChunkSelection, kSelectionMax))
        run.repeatChunkSelection.clear();
    }
  } else if (ValueContains(by, "Item")) {
    const long n = RunOption(run, "RepeatItems=", &value) ? std::strtol(value.c_str(), nullptr, 10) : 0;
    // A zero, negative or unreadable number counts as 1, because a count above 0 is what marks
    // repetition by items elsewhere.
    run.valueListCount = n > 0 ? static_cast<std::uint16_t>(std::min<long>(n, kValueListMax)) : 1;
    // Replaces the true that ReadRelated may have set, so here the option alone decides.
    run.repeatAtLeastOnce = RunOptionYesNo(run, "RepeatAtLeastOnce=", false);
  } else if (ValueContains(by, "Response")) {
    run.includeResponses = run.repeatByResponse = true;
    run.repeatAtLeastOnce = RunOptionYesNo(run, "RepeatAtLeastOnce=", false);
  } else if (ValueContains(by, "attach") || ValueContains(by, "file")) {
    run.repeatByAttachment = run.includeRepeatInfo = true;
    ReadFlag(run, "IncludeNoAttachments=", &run.includeNoAttachments);
  } else {
    run.includeRepeatInfo = false;
  }
  run.includeHash = RunOptionYesNo(run, "IncludeHash=", false);
  ReadFlag(run, "IncludeRepeatInfo=", &run.includeRepeatInfo);
  // Given here, the form replaces the one ReadRelated took from the settings note.
  if (RunOption(run, "RestrictRelatedToForm=", &value, kRelatedFormMax)) run.relatedForm = value;
}

void ReadEvents(ExportRun& run) {
  std::string value;
  run.richTextEvent = RunOption(run, "RichTextEvent=", &value, kOptionShortMax) && !AsciiEqualNoCase(value, "No");
  run.outputToEvent = false;
  run.eventThreshold = 0;
  if (!RunOption(run, "OutputToEvent=", &value)) return;
  if (AsciiEqualNoCase(value, "Yes")) {
    run.outputToEvent = true;
    return;
  }
  // Taken as a 16-bit number, as the event's length word holds it.
  const auto n = static_cast<std::uint16_t>(std::strtoll(value.c_str(), nullptr, 10));
  // Text that is no number gives 0, and so does 65536 after the cast; both leave the event off.
  if (n == 0) return;
  run.outputToEvent = true;
  run.eventThreshold = std::clamp(n, kEventThresholdMin, kEventThresholdMax);
}

void ReadReportInterval(ExportRun& run) {
  std::string value;
  run.reportInterval = 0;
  if (!RunOption(run, "ReportInterval=", &value) || value.empty()) return;
  const auto n = static_cast<std::uint32_t>(std::strtoll(value.c_str(), nullptr, 10));
  const bool view = (run.mode & export_mode::kViewTable) != 0;
  // A view table drops an interval below 100 or above maxToAdd, while other formats take the
  // number as given: 50 becomes 0 for a view and stays 50 for CSV.
  run.reportInterval = view && (n < kViewReportMinimum || n > run.collection->maxToAdd) ? 0 : n;
}

// Plain byte order. The binary search finds an id only if excludedSorted was sorted by this same
// comparison.
bool UnidLess(const Unid& a, const Unid& b) { return std::memcmp(&a, &b, sizeof a) < 0; }

}  // namespace

void ReadIterationPlan(ExportRun& run) {
  run.repeatChunkDefinition.clear();
  run.relatedForm.clear();
  run.repeatByChunk = run.repeatByAttachment = run.includeRepeatInfo = run.includeHash = false;
  run.includeNoAttachments = false;
  run.valueListCount = 0;
  ReadRelated(run);
  run.repeatChunkSelection.clear();
  ReadRepeatBy(run);
  ReadEvents(run);
  ReadReportInterval(run);
}

bool IsExcludedUnid(const ExportRun& run, const Unid& unid) {
  return std::binary_search(run.excludedSorted.begin(), run.excludedSorted.end(), unid, UnidLess);
}

EntryVerdict CheckLoopEntry(ExportRun& run, CollectionEntry* entry) {
  const Unid& unid = entry->identity.note;
  if (run.singleDocument != nullptr && !(unid == *run.singleDocument)) return EntryVerdict::kSkip;
  if (run.singleObject && run.documentsProcessed >= 1) return EntryVerdict::kStop;
  if (IsExcludedUnid(run, unid)) return EntryVerdict::kSkip;
  if (run.resumePending) {
    // The entry of the id is passed over too: the export goes on after it.
    if (unid == run.resumeUnid) run.resumePending = false;
    return EntryVerdict::kSkip;
  }
  KeldoCollection* c = run.collection;
  // An entry whose database cannot be selected is passed over without an error, and the loop goes
  // on.
  if (CollectionSelectDatabase(c, entry->identity.replica, 1) == 0) return EntryVerdict::kSkip;
  const DbHandle db = CurrentCollectionDatabase(c);
  if (db == 0) return EntryVerdict::kSkip;
  // Set only for entries that will be exported; the repetition code opens responses and second
  // copies of the document through this handle.
  run.databaseHandle = db;
  return EntryVerdict::kExport;
}

}  // namespace vorta
