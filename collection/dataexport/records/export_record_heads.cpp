// The heads of a data export's records: the JSON object with its metadata
// members, the XML start tag with its attributes, the RSS guid and the view
// table row, and the heads of repeated records. Every value from a
// document or an option is escaped for its format; only DocExtra= is the
// script's own markup and goes in as it is.
#include <cstdio>
#include <cstring>
#include <string>

#include "collection/core/object/coll_events.h"
#include "collection/dataexport/engine/export_records.h"
#include "collection/dataexport/engine/export_run.h"
#include "collection/dataexport/fields/export_values.h"
#include "collection/dataexport/items/export_items.h"
#include "files/codecs/escape.h"
#include "foundation/base/datetext.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "render/text/text_convert.h"

namespace vorta {

namespace {

constexpr char kNoParent[] = "00000000000000000000000000000000";

struct FlavourNames {
  const char* unid;
  const char* parent;
};

FlavourNames NamesOf(JsonFlavour f) {
  switch (f) {
    case JsonFlavour::kZuzudu:
      return {"@unid", "@parentunid"};
    case JsonFlavour::kSalesforce:
      return {"NotesUNID__c", "NotesParentUNID__c"};
    case JsonFlavour::kMongo:
    case JsonFlavour::kCloudant:
      return {"_id", "_id_parent"};
    default:
      return {"UNID", "PARENTUNID"};
  }
}

// A member whose value is already JSON text.
void MemberRaw(ExportRun& run, std::string_view name, std::string_view jsonValue) {
  ExportRecordState& r = run.records;
  if (r.memberWritten) AppendOutput(run, ", ");
  AppendOutput(run, run.lineBreak);
  AppendOutput(run, "\"");
  AppendOutput(run, JsonEscaped(name));
  AppendOutput(run, "\":\"");
  AppendOutput(run, jsonValue);
  AppendOutput(run, "\"");
  r.memberWritten = true;
}

void Member(ExportRun& run, std::string_view name, std::string_view value) { MemberRaw(run, name, JsonEscaped(value)); }

void Attribute(ExportRun& run, const char* name, std::string_view value) {
  AppendOutput(run, std::string(" ") + name + "=\"" + XmlEscaped(value) + "\"");
}

std::string ItemText(const ExportRun& run, const char* name, std::uint16_t maximum) {
  std::string text(maximum + 1u, '\0');
  text.resize(ItemGetText(run.noteHandle, name, text.data(), static_cast<std::uint16_t>(maximum + 1u)));
  return text;
}

std::string ItemList(const ExportRun& run, const char* name, std::uint16_t maximum) {
  std::string text(maximum + 1u, '\0');
  text.resize(ItemGetTextJoined(run.noteHandle, name, text.data(), static_cast<std::uint16_t>(maximum + 1u), ','));
  return text;
}

std::string DateText(const ExportRun& run, const TimeDate& td) {
  char text[96] = {};
  std::uint16_t length = 0;
  if (FormatIsoDateTime(&td, text, &length, run.isoDateMode) != 0 && text[0] != '\0') return text;
  TimeToText(nullptr, td, text, 81, &length);
  return text;
}

struct NoteDates {
  std::string created;
  std::string modified;
};

NoteDates DatesOf(const ExportRun& run) {
  NoteDates d;
  TimeDate created, modified;
  if (NoteGetHeader(run.noteHandle, NoteMember::Created, &created) == 0) d.created = DateText(run, created);
  if (NoteGetHeader(run.noteHandle, NoteMember::Modified, &modified) == 0) d.modified = DateText(run, modified);
  return d;
}

std::string NoteIdHex(const ExportRun& run) {
  NoteId id = 0;
  NoteGetHeader(run.noteHandle, NoteMember::Id, &id);
  char text[16];
  std::snprintf(text, sizeof text, "%lX", static_cast<unsigned long>(id));
  return text;
}

void ReadParent(ExportRun& run) {
  ExportRecordState& r = run.records;
  r.parentUnidText = ItemList(run, "$REF", 32);
  if (r.parentUnidText.empty()) r.parentUnidText = kNoParent;
}

std::string LinkPath(const ExportRun& run) {
  const ExportRecordState& r = run.records;
  return r.linkUrlDirectory + r.uniqueId + r.linkFileExtension;
}

bool HasLinkPath(const ExportRun& run) {
  return !run.records.linkUrlDirectory.empty() || !run.records.linkFileExtension.empty();
}

// The JSON metadata members; `readers`: "@readers" too.
void JsonMetadata(ExportRun& run, bool readers) {
  Member(run, "@noteid", NoteIdHex(run));
  const NoteDates dates = DatesOf(run);
  if (!dates.created.empty()) Member(run, "@created", dates.created);
  if (!dates.modified.empty()) Member(run, "@modified", dates.modified);
  // The note keeps names and the form in the platform's set; the output
  // has its own.
  Member(run, "@authors", TextInOutputSet(run, ItemList(run, "$UpdatedBy", 2048)));
  if (readers) {
    const std::string list = ItemList(run, "$Readers", 2048);
    if (!list.empty()) Member(run, "@readers", TextInOutputSet(run, list));
  }
  Member(run, "@form", TextInOutputSet(run, ItemText(run, "Form", 256)));
}

void JsonHeadMembers(ExportRun& run, bool repetition) {
  ExportRecordState& r = run.records;
  const FlavourNames names = NamesOf(run.flavour);
  const bool zuzudu = run.flavour == JsonFlavour::kZuzudu;
  if (run.flavour == JsonFlavour::kSalesforce && !run.salesforceIdItem.empty())
    Member(run, "Id", ItemText(run, run.salesforceIdItem.c_str(), 63));
  std::string base;
  if (zuzudu && RunOption(run, "HREFBase=", &base)) {
    char text[161] = {};
    std::strncpy(text, base.c_str(), 159);
    EscapeJsonShort(text);
    MemberRaw(run, "@href", std::string(text) + JsonEscaped(r.uniqueId));
  }
  if (repetition ? (run.includeUnid || zuzudu) : (run.includeUnid || (zuzudu && run.zuzuduMetadata))) {
    const bool calculated = !repetition && r.uniqueIdCalculated;
    Member(run, calculated ? r.xmlDocTag : names.unid, calculated ? r.uniqueId : r.unidText);
  }
  if (repetition ? zuzudu : run.zuzuduMetadata) JsonMetadata(run, !repetition);
  if (run.includeParentUnid) {
    if (!repetition) ReadParent(run);
    if (!(repetition && run.omitEmptyParentUnid && r.parentUnidText == kNoParent))
      Member(run, names.parent, r.parentUnidText);
  }
  if (HasLinkPath(run)) Member(run, "LINKPATH", LinkPath(run));
}

void XmlHeadAttributes(ExportRun& run) {
  ExportRecordState& r = run.records;
  if (run.includeUnid) Attribute(run, "unid", r.unidText);
  if (run.zuzuduMetadata) {
    Attribute(run, "noteid", NoteIdHex(run));
    const NoteDates dates = DatesOf(run);
    if (!dates.created.empty()) Attribute(run, "created", dates.created);
    if (!dates.modified.empty()) Attribute(run, "modified", dates.modified);
    Attribute(run, "form", TextInOutputSet(run, ItemText(run, "Form", 256)));
    r.memberWritten = true;
  }
  if (run.includeParentUnid) Attribute(run, "parentunid", r.parentUnidText);
}

void WriteDocExtra(ExportRun& run) {
  std::string extra;
  if (RunOption(run, "DocExtra=", &extra)) AppendOutput(run, TextInOutputSet(run, extra));
}

bool Repeating(const ExportRun& run) { return RepeatsDocumentHead(run); }

// When a document gives several records the head waits in `savedHead` for
// the records that repeat it, so each record opens with it.
void SetHeadAside(ExportRun& run, bool cutAtTag) {
  const std::uint32_t start = run.records.headStart;
  std::uint32_t end = PendingOutput(run);
  if (cutAtTag) {
    const std::string_view head(run.outputBuffer + start, end - start);
    const std::size_t close = head.rfind('>');
    end = close == std::string_view::npos ? start : start + static_cast<std::uint32_t>(close) + 1;
  }
  run.savedHead.assign(run.outputBuffer + start, end - start);
  std::memset(run.outputBuffer + start, 0, PendingOutput(run) - start);
  run.writePosition = run.outputBuffer + start;
}

void WriteJsonDocumentHead(ExportRun& run) {
  ExportRecordState& r = run.records;
  if (!Repeating(run)) WriteJsonRecordSeparator(run);
  r.headStart = PendingOutput(run);
  AppendOutput(run, "{");
  r.memberWritten = r.contentObjectOpen = false;
  JsonHeadMembers(run, false);
  run.repeat.headMembers = r.memberWritten;
  if (Repeating(run)) SetHeadAside(run, false);
}

void WriteXmlDocumentHead(ExportRun& run) {
  ExportRecordState& r = run.records;
  if (run.collection->entriesProcessed > 1) HandOverOutput(run);
  r.headStart = PendingOutput(run);
  AppendOutput(run, "<" + r.xmlDocTag);
  r.memberWritten = false;
  if (run.includeParentUnid) ReadParent(run);
  XmlHeadAttributes(run);
  AppendOutput(run, ">\n");
  if (HasLinkPath(run))
    AppendOutput(run, std::string(run.lineBreak) + "<linkpath>" + XmlEscaped(LinkPath(run)) + "</linkpath>\n");
  WriteDocExtra(run);
  if (Repeating(run)) SetHeadAside(run, true);
}

void WriteRssGuid(ExportRun& run) {
  std::string value;
  char base[1024] = {};
  if (RunOption(run, "PermalinkBase=", &value)) TextToHtmlEntities(run.session, run.outputCharset, value, base, sizeof base, false, false, false);
  if (RunOption(run, "Permalink=", &value) && !value.empty()) {
    const std::string link = ItemText(run, value.c_str(), 63);
    char converted[1024] = {};
    if (!link.empty() && TextToHtmlEntities(run.session, run.outputCharset, link, converted, sizeof converted, false, false, false)) {
      AppendOutput(run, std::string("<guid isPermaLink=\"true\">") + base + converted + "</guid>\n");
      return;
    }
  }
  AppendOutput(run, std::string("<guid isPermaLink=\"false\">") + base + run.records.unidText + "</guid>\n");
}

void WriteViewRow(ExportRun& run) {
  ExportRecordState& r = run.records;
  r.headStart = PendingOutput(run);
  if (run.viewRowOpen) {
    AppendOutput(run, "</tr>");
    ++run.rowsWritten;
    run.viewRowOpen = false;
    HandOverOutput(run, 2048);
  }
  HandOverOutput(run);
  if (run.viewCellOpen) AppendOutput(run, "</td>");
  run.viewCellOpen = false;
  const std::string& colour = r.alternateColours && r.alternateRow ? r.alternateRowColour : r.rowColour;
  AppendOutput(run, "<tr bgcolor=\"" + XmlEscaped(colour) + "\">");
  r.alternateRow = !r.alternateRow;
  ++run.rowsWritten;
  run.viewRowOpen = r.rowFirstCell = true;
  StartViewRowCells(run);
}

}  // namespace

void HandOverOutput(ExportRun& run, std::uint32_t fileFloor) {
  const std::uint32_t n = PendingOutput(run);
  if (n == 0) return;
  if (run.outputFile != nullptr) {
    if (n <= fileFloor) return;
    WritePendingOutput(run);
    if (n > 1000) std::fflush(run.outputFile);
    ClearOutput(run);
    return;
  }
  if (run.outputToEvent && (run.eventThreshold == 0 || n >= run.eventThreshold)) {
    RaiseCollectionActOnText(run.collection, run.outputBuffer, n);
    ClearOutput(run);
  }
}

void WriteJsonRecordSeparator(ExportRun& run) {
  if (run.records.jsonRecords++ == 0) return;
  AppendOutput(run, ",\n");
  HandOverOutput(run);
}

void WriteDocumentHead(ExportRun& run) {
  if ((run.mode & export_mode::kJson) != 0) WriteJsonDocumentHead(run);
  else if ((run.mode & export_mode::kXml) != 0) WriteXmlDocumentHead(run);
  else if ((run.mode & export_mode::kViewTable) != 0) WriteViewRow(run);
  if (run.records.rssFeed) WriteRssGuid(run);
}

void WriteJsonRepetitionHead(ExportRun& run) {
  ExportRecordState& r = run.records;
  WriteJsonRecordSeparator(run);
  r.headStart = PendingOutput(run);
  AppendOutput(run, "{");
  r.memberWritten = r.contentObjectOpen = false;
  JsonHeadMembers(run, true);
}

void WriteXmlRepetitionHead(ExportRun& run) {
  ExportRecordState& r = run.records;
  if (run.rowsWritten > 1) HandOverOutput(run);
  r.headStart = PendingOutput(run);
  AppendOutput(run, "<" + r.xmlDocTag);
  XmlHeadAttributes(run);
  WriteDocExtra(run);
}

}  // namespace vorta
