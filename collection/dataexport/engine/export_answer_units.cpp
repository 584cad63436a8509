// The answer units of a JSON export record, and the document files that
// the XHTML and plain-text forms write instead. Every id, title and path
// in the JSON is escaped as JSON; titles in an XHTML file as XML. The
// expanded templates are the settings note's markup and go in as they are.
#include "collection/dataexport/engine/export_answer_units.h"

#include <cstring>
#include <string>
#include <string_view>

#include "collection/core/object/coll_events.h"
#include "collection/dataexport/engine/export_fields.h"
#include "collection/dataexport/engine/export_records.h"
#include "collection/dataexport/engine/export_run.h"
#include "collection/dataexport/items/export_item_text.h"
#include "collection/dataexport/items/export_items.h"
#include "files/codecs/escape.h"
#include "platform/os/os_file.h"
#include "platform/store/core/item.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

constexpr std::uint16_t kItemNameMax = 256;
constexpr std::uint16_t kTagMax = 32;
constexpr std::uint32_t kExpandedMax = 65341;
constexpr char kXhtmlHead[] =
    "<?xml version='1.0' encoding='UTF-8' standalone='yes'?><html>\n<head>\n"
    "  <meta content=\"text/html; charset=UTF-8\" http-equiv=\"Content-Type\"/>\n";

enum class FileForm : std::uint8_t { kNone, kXhtml, kText };

FileForm FormOf(const ExportRun& run) {
  if ((run.mode & export_mode::kHtml) != 0) return FileForm::kXhtml;
  if ((run.mode & export_mode::kPlainText) != 0) return FileForm::kText;
  return FileForm::kNone;
}

std::string SettingsText(const ExportRun& run, const char* item, std::uint16_t maximum) {
  std::string text(maximum + 1u, '\0');
  text.resize(ItemGetText(run.directNote, item, text.data(), maximum));
  return text;
}

// A header tag: absent gives `fallback`, "none" none; otherwise the value
// lowercased, kept to letters and digits so that it stays one tag name.
std::string HeaderTag(const ExportRun& run, const char* item, const char* fallback) {
  if (!ItemExists(run.directNote, item)) return fallback;
  const std::string value = SettingsText(run, item, kTagMax);
  if (AsciiEqualNoCase(value, "none")) return {};
  std::string tag;
  for (const char ch : value)
    if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) tag += AsciiLower(ch);
  return tag;
}

void ReadSettings(ExportRun& run) {
  AnswerUnitState& a = run.answerUnits;
  if (a.settingsRead) return;
  a.settingsRead = true;
  a.docTitleItem = SettingsText(run, "DocTitle", kItemNameMax);
  a.bodyTitleItem = SettingsText(run, "BodyTitle", kItemNameMax);
  a.iterationTitleItem = SettingsText(run, "IterationTitle", kItemNameMax);
  a.bodyTag = HeaderTag(run, "BodyHdr", "h1");
  a.iterationTag = HeaderTag(run, "IterHdr", "h2");
}

// The document's item that `item` names, or `fallback` when either is
// absent or the value is empty.
std::string TitleOf(const ExportRun& run, const std::string& item, const char* fallback) {
  if (item.empty()) return fallback;
  std::string text(kItemNameMax + 1u, '\0');
  text.resize(ItemGetText(run.noteHandle, item, text.data(), kItemNameMax));
  return text.empty() ? std::string(fallback) : text;
}

std::string Expanded(ExportRun& run, const std::string& templ) {
  std::string text(kExpandedMax + 1u, '\0');
  std::memcpy(text.data(), templ.data(), std::min<std::size_t>(templ.size(), kExpandedMax));
  const std::uint32_t n =
      ExpandFormatBodyPlaceholders(run.session, run.noteHandle, text.data(), kExpandedMax, run.mode, run.plainFormat);
  text.resize(std::min<std::uint32_t>(n, kExpandedMax));
  return text;
}

std::string FilePath(const ExportRun& run, FileForm form) {
  const std::string directory = run.exportDirectory != nullptr ? run.exportDirectory : "";
  return directory + ExportFileNameId(run.records.uniqueId) + (form == FileForm::kXhtml ? ".htm" : ".txt");
}

// A title line of the document file.
std::string FileTitle(FileForm form, const std::string& tag, const std::string& title) {
  if (form == FileForm::kText) return title + "\n\n";
  const std::string text = XmlEscaped(title);
  return tag.empty() ? text + "\n" : "<" + tag + ">" + text + "</" + tag + ">\n";
}

void WriteToFile(std::FILE* file, std::string_view text) {
  if (file != nullptr && !text.empty()) std::fwrite(text.data(), 1, text.size(), file);
}

// The units' text in the main output: after the pending text, which goes
// first, so that a long text need not fit the buffer.
void WriteUnitText(ExportRun& run, const std::string& text) {
  if (run.outputFile != nullptr) {
    WritePendingOutput(run);
    ClearOutput(run);
    std::fwrite(text.data(), 1, text.size(), run.outputFile);
    if (text.size() > 1000) std::fflush(run.outputFile);
  } else if (run.outputToEvent) {
    if (PendingOutput(run) > 0) RaiseCollectionActOnText(run.collection, run.outputBuffer, PendingOutput(run));
    ClearOutput(run);
    RaiseCollectionActOnText(run.collection, text.c_str(), static_cast<std::uint32_t>(text.size()));
  } else {
    AppendOutput(run, text);
  }
}

void WriteUnit(ExportRun& run, const std::string& id, const std::string& type, const std::string& title,
               const std::string& text) {
  AppendOutput(run, "{\"id\":\"" + JsonEscaped(id) + "\", \"type\":\"" + JsonEscaped(type) +
                        "\",\"parent_id\":\"\",\"title\":\"" + JsonEscaped(title) +
                        "\",\"direction\":\"ltr\",\"content\":[{\"media_type\":\"text/html\",\"text\":\"");
  WriteUnitText(run, text);
  AppendOutput(run, "\"}]}");
}

std::string UnitId(const ExportRun& run, std::uint32_t repetition, std::uint32_t count, char kind) {
  return run.records.unidText + "-" + std::to_string(repetition) + "-" + std::to_string(count) + "-" + kind;
}

// The document file: made at the first repetition, added to at the later
// ones; the output of the record stays where it goes.
std::FILE* OpenDocumentFile(ExportRun& run, FileForm form, bool first) {
  std::FILE* file = nullptr;
  if (OsOpenFile(FilePath(run, form), first ? "w" : "a", &file) != 0) return nullptr;
  return file;
}

void CloseFile(AnswerUnitState& a) {
  if (a.file != nullptr) std::fclose(a.file);
  a.file = nullptr;
}

}  // namespace

bool AnswerUnitsApply(const ExportRun& run) {
  return (run.mode & export_mode::kJson) != 0 && run.flavour == JsonFlavour::kWatson && run.directNote != 0;
}

Status WriteAnswerUnits(ExportRun& run) {
  const std::uint32_t repetition = run.repetition.number, count = run.repetition.count;
  ReadSettings(run);
  AnswerUnitState& a = run.answerUnits;
  const ExportRecordState& r = run.records;
  const FileForm form = FormOf(run);
  const bool first = repetition <= 1;
  AppendOutput(run, std::string(r.memberWritten ? ", " : "") + "\"answer_units\":[");
  if (form != FileForm::kNone)
    AppendOutput(run, "{\"pathname\":\"" + JsonEscaped(FilePath(run, form)) + "\"}]}");
  HandOverOutput(run);

  const bool bodyTemplate = !r.formatBodyTemplate.empty();
  const bool iterationTemplate = !r.formatIterationTemplate.empty();
  const std::string body = first && bodyTemplate ? Expanded(run, r.formatBodyTemplate) : std::string();
  const std::string iteration = iterationTemplate ? Expanded(run, r.formatIterationTemplate) : std::string();

  if (form != FileForm::kNone) {
    if ((bodyTemplate || iterationTemplate) && (first || a.file == nullptr)) a.file = OpenDocumentFile(run, form, first);
    if (first) a.headWritten = false;
    // The head depends on this document's own texts: a document with
    // nothing to show gets an empty file.
    if (first && (!body.empty() || !iteration.empty())) {
      const std::string title = TitleOf(run, a.docTitleItem, "No title");
      if (form == FileForm::kXhtml)
        WriteToFile(a.file, std::string(kXhtmlHead) + "<title>" + XmlEscaped(title) + "</title>\n</head>\n<body>\n");
      else
        WriteToFile(a.file, title + "\n\n");
      a.headWritten = true;
    }
    if (!body.empty()) {
      WriteToFile(a.file, FileTitle(form, a.bodyTag, TitleOf(run, a.bodyTitleItem, "no-title")));
      WriteToFile(a.file, body);
    }
    if (!iteration.empty()) {
      WriteToFile(a.file, FileTitle(form, a.iterationTag, TitleOf(run, a.iterationTitleItem, "no-title")));
      WriteToFile(a.file, iteration);
    }
    // The document's page ends with its last repetition.
    const bool last = repetition >= count;
    if (last && a.headWritten && form == FileForm::kXhtml) WriteToFile(a.file, "</body></html>\n");
    if (last || a.file == nullptr) CloseFile(a);
    HandOverOutput(run);
    return 0;
  }

  bool unitWritten = false;
  if (!body.empty()) {
    WriteUnit(run, UnitId(run, repetition, count, 'm'), "body", TitleOf(run, a.bodyTitleItem, "no-title"), body);
    unitWritten = true;
  }
  if (!iteration.empty()) {
    if (unitWritten) AppendOutput(run, ",");
    WriteUnit(run, UnitId(run, repetition, count, 'i'), a.iterationTag, TitleOf(run, a.iterationTitleItem, "no-title"),
              iteration);
  }
  AppendOutput(run, "]}");
  HandOverOutput(run);
  return 0;
}

}  // namespace vorta
