// The head of a data export's output: the CSV title row, the opening of
// the JSON containers, and the XML declaration, root and group (the RSS
// channel for feeds).
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "collection/core/object/coll.h"
#include "collection/core/object/coll_slots.h"
#include "collection/dataexport/items/export_items.h"
#include "collection/dataexport/engine/export_records.h"
#include "collection/dataexport/engine/export_run.h"
#include "collection/dataexport/fields/export_values.h"
#include "collection/dataexport/engine/export_run_checks.h"
#include "files/codecs/escape.h"
#include "foundation/base/datetext.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "platform/store/core/db.h"
#include "platform/text/ascii_case.h"
#include "platform/time/timedate.h"
#include "render/text/text_convert.h"

namespace vorta {

namespace {

constexpr std::size_t kChannelTitleMax = 127;
constexpr char kDefaultRoot[] = "vorta-results";
constexpr char kContentNamespace[] = "xmlns:content=\"http://purl.org/rss/1.0/modules/content/\" version=\"2.0\"";

const char* DefinitionTitle(const ExportItemDef& d) { return d.identifier != nullptr ? d.identifier : d.name; }

void AppendTitle(ExportRun& run, const ExportItemDef& d, bool last) {
  AppendOutput(run, CsvCell(run, ExportNameText(run.outputCharset, DefinitionTitle(d))));
  AppendOutput(run, last ? std::string_view(CsvRowEnd(run)) : std::string_view(run.csvSeparator));
}

void WriteCsvTitles(ExportRun& run) {
  const ExportOptionBlock* b = run.optionBlock;
  const bool byItems = run.valueListCount > 0;
  if (!byItems && run.includeRepeatInfo) {
    if (run.repeatByAttachment) AppendOutput(run, "ATTNAME" + run.csvSeparator + "ATTPOS" + run.csvSeparator + "ATTCOUNT" + run.csvSeparator);
    else if (run.repeatByChunk) AppendOutput(run, "CHUNKRTFIELD" + run.csvSeparator + "CHUNKTARGET" + run.csvSeparator);
  }
  // Chunk rows carry no digest, so only attachment rows get its title.
  if (run.repeatByAttachment && run.includeHash) AppendOutput(run, "MD5HASH" + run.csvSeparator);
  // Attachment rows carry the id as the data does.
  if (run.includeUnid || run.repeatByAttachment) AppendOutput(run, "UNID" + run.csvSeparator);
  if (run.includeParentUnid) AppendOutput(run, "PARENTUNID" + run.csvSeparator);
  if (!run.records.linkFileExtension.empty() || !run.records.linkUrlDirectory.empty())
    AppendOutput(run, "LINKPATH" + run.csvSeparator);
  const bool links = b->linkCount > 0;
  for (std::uint16_t i = 0; i < b->mainCount; ++i) {
    const ExportItemDef& d = b->main[i];
    const bool last = i + 1 == b->mainCount && !links;
    if (d.name == nullptr && d.identifier == nullptr) continue;
    const bool richText = (d.flags & export_flag::kRichText) != 0;
    if (richText && b->richTextItems == 0) continue;
    if (richText && run.repeatByAttachment) {
      if (last) AppendOutput(run, CsvRowEnd(run));
      continue;
    }
    if (i == 0 && byItems && run.includeRepeatInfo) AppendOutput(run, "ITEMPOS" + run.csvSeparator);
    AppendTitle(run, d, last);
  }
  for (std::uint16_t i = 0; i < b->linkCount; ++i) {
    const ExportItemDef& d = b->link[i];
    const bool last = i + 1 == b->linkCount;
    if ((d.flags & export_flag::kRichText) != 0 && run.repeatByAttachment) {
      if (last) AppendOutput(run, CsvRowEnd(run));
      continue;
    }
    if (d.name == nullptr && d.identifier == nullptr) continue;
    AppendTitle(run, d, last);
  }
  if (PendingOutput(run) > 0) run.titleText.assign(run.outputBuffer, PendingOutput(run));
}

std::string JsonQuoted(const std::string& name) { return "\"" + JsonEscaped(name) + "\""; }

void WriteJsonHead(ExportRun& run) {
  std::string name;
  run.xmlRootTag = RunOption(run, "ObjectName=", &name) ? CleanExportName(name) : kDefaultRoot;
  const char* container = run.repeatByChunk ? "chunks" : run.valueListCount > 0 ? "items"
                        : run.repeatByAttachment ? "attachments" : "documents";
  switch (run.envelope) {
    case ExportEnvelope::kJsonArray:
      AppendOutput(run, "[\n");
      return;
    case ExportEnvelope::kJsonObject:
      AppendOutput(run, "{" + JsonQuoted(run.xmlRootTag) + ":");
      return;
    case ExportEnvelope::kJsonCloudant:
      container = run.repeatByChunk ? "chunks" : run.valueListCount > 0 ? "docs-by-item"
                : run.repeatByAttachment ? "docs-by-attachment" : "docs";
      AppendOutput(run, std::string("{") + JsonQuoted(container) + ":[");
      break;
    case ExportEnvelope::kJsonPlain:
      AppendOutput(run, "{" + JsonQuoted(run.xmlRootTag) + ": {\n " + JsonQuoted(container) + ":[");
      break;
    default:
      return;
  }
  FlushOutput(run, false);
}

std::string CleanOption(const ExportRun& run, const char* name) {
  std::string value;
  return RunOption(run, name, &value) ? CleanExportName(value) : std::string();
}

// The text in the output set, escaped for an element.
std::string OutputElementText(const ExportRun& run, std::string_view text) {
  std::string out(text.size() * 4 + 16, '\0');
  std::uint32_t length = static_cast<std::uint32_t>(out.size() - 1);
  TranslateToOutputCharset(run.session, text, out.data(), &length, zero_mode::kSpace);
  out.resize(std::min<std::size_t>(length, out.size()));
  return XmlEscaped(out);
}

DbHandle FirstDocumentsDatabase(ExportRun& run) {
  KeldoCollection* c = run.collection;
  if (c->entries.first == nullptr || CollectionSelectDatabase(c, c->entries.first->identity.replica, 1) == 0) return 0;
  return CurrentCollectionDatabase(c);
}

// The first document's database: its title (else the file's name) and
// its file, unless HREFBase= or the output file name a link.
std::string ChannelTitle(ExportRun& run, DbHandle db) {
  char title[kChannelTitleMax + 1] = {};
  if (db != 0) DbTitle(db, title, sizeof title);
  if (title[0] != '\0') return OutputElementText(run, title);
  std::string name = run.outputFileName;
  name = name.substr(name.find_last_of("/\\") + 1);
  name = name.substr(0, name.rfind('.'));
  return XmlEscaped(name.empty() ? "Documents" : name);
}

std::string ChannelLink(ExportRun& run, DbHandle db) {
  std::string link;
  if (RunOption(run, "HREFBase=", &link) && !link.empty()) return link;
  if (!run.outputFileName.empty()) return run.outputFileName;
  char path[kChannelTitleMax + 1] = {};
  if (db != 0) DbPath(db, path, sizeof path);
  return path[0] != '\0' ? path : "Documents";
}

// RSS 2.0 wants a title, a link and a description in every channel; those
// GroupExtra= gave already are not written again.
void WriteRssChannelHead(ExportRun& run, const std::string& groupExtra) {
  const DbHandle db = FirstDocumentsDatabase(run);
  const std::string title = ChannelTitle(run, db);
  if (groupExtra.find("<title") == std::string::npos) AppendOutput(run, "<title>" + title + "</title>\n");
  if (groupExtra.find("<link") == std::string::npos)
    AppendOutput(run, "<link>" + OutputElementText(run, ChannelLink(run, db)) + "</link>\n");
  if (groupExtra.find("<description") == std::string::npos)
    AppendOutput(run, "<description>Documents exported from " + title + "</description>\n");
}

void WriteRssChannelDates(ExportRun& run) {
  run.stampTime = TimeNow();
  char date[96] = {};
  std::uint16_t length = 0;
  if (FormatIsoDateTime(&run.stampTime, date, &length, iso_layout::kRfc822) == 0 || date[0] == '\0')
    TimeToText(nullptr, run.stampTime, date, 81, &length);
  AppendOutput(run, std::string("<pubDate>") + XmlEscaped(date) + "</pubDate>\n");
  const char* banner = run.session->productName[0] != '\0' ? run.session->productName : "Vorta";
  AppendOutput(run, std::string("<generator>") + XmlEscaped(banner) + " data export</generator>\n");
}

void WriteXmlHead(ExportRun& run) {
  ExportRecordState& r = run.records;
  if (run.writeXmlDeclaration)
    AppendOutput(run, std::string("<?xml version=\"1.0\" encoding=\"") + XmlEncodingName(run.outputCharset) + "\"?>\n");
  const std::string root = CleanOption(run, "ObjectName=");
  std::string format;
  if (root.empty() && RunOption(run, "XMLFormat=", &format) && ValueContains(format, "RSS")) {
    run.xmlRootTag = "rss";
    r.xmlRootAttributes = kContentNamespace;
    run.xmlGroupTag = "channel";
    r.xmlDocTag = "item";
    r.rssFeed = true;
    run.isoDateMode = iso_layout::kRfc822;
    run.includeUnid = false;
  } else {
    run.xmlRootTag = root.empty() ? kDefaultRoot : root;
    run.xmlGroupTag = CleanOption(run, "GroupTag=");
    if (run.xmlGroupTag.empty())
      run.xmlGroupTag = run.repeatByChunk ? "chunks" : run.valueListCount > 0 ? "iterations"
                      : run.repeatByAttachment ? "attachments" : "documents";
    std::string args;
    r.xmlRootAttributes = RunOption(run, "ObjectArgs=", &args, 127) ? args : "";
    r.xmlDocTag = CleanOption(run, "DocTag=");
    if (r.xmlDocTag.empty()) r.xmlDocTag = run.repeatByChunk ? "chunk" : run.valueListCount > 0 ? "iteration" : "document";
  }
  if (run.envelope != ExportEnvelope::kXml) return;
  AppendOutput(run, "<" + run.xmlRootTag + (r.xmlRootAttributes.empty() ? "" : " " + r.xmlRootAttributes) + ">\n");
  // Markup given in the options is written as it stands, in the output's set.
  std::string extra;
  if (RunOption(run, "ObjectExtra=", &extra)) AppendOutput(run, TextInOutputSet(run, extra));
  AppendOutput(run, "<" + run.xmlGroupTag + ">\n");
  extra.clear();
  if (RunOption(run, "GroupExtra=", &extra)) extra = TextInOutputSet(run, extra);
  AppendOutput(run, extra);
  if (r.rssFeed) {
    WriteRssChannelHead(run, extra);
    WriteRssChannelDates(run);
  }
  FlushOutput(run, false);
}

}  // namespace

Status WriteExportFormatHead(ExportRun& run) {
  run.envelope = ChooseExportEnvelope(run);
  if ((run.mode & export_mode::kCsv) != 0) {
    std::string titles;
    if (RunOption(run, "FieldTitles=", &titles, kOptionShortMax) && AsciiEqualNoCase(titles, "Yes") &&
        !run.resumePending)
      WriteCsvTitles(run);
  } else if ((run.mode & export_mode::kJson) != 0) {
    WriteJsonHead(run);
  } else if ((run.mode & export_mode::kXml) != 0) {
    WriteXmlHead(run);
  }
  return 0;
}

}  // namespace vorta
