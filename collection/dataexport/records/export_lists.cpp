// The item lists of a data export run, its view options, the Watson
// templates, and the options that decide how each record looks.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "collection/dataexport/items/export_item_text.h"
#include "collection/dataexport/items/export_items.h"
#include "collection/docexport/export_log_rule.h"
#include "collection/dataexport/engine/export_records.h"
#include "collection/dataexport/engine/export_run.h"
#include "files/disk/disk_dirs.h"
#include "foundation/base/memory.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "foundation/base/text.h"
#include "platform/store/core/item.h"
#include "platform/text/ascii_case.h"
#include "richtext/records/para/unid_text.h"

namespace vorta {

namespace {

constexpr std::uint32_t kTemplateMax = 65405;

bool AllItemsList(const char* list) { return list == nullptr || list[0] == '\0' || std::strcmp(list, "*") == 0; }

// A rejected list ends the run with the parser's status; the log file
// says why.
Status EndWithListError(ExportRun& run, Status status, const char* line) {
  KeldoCollection* c = run.collection;
  if (c->exportLog != nullptr) {
    std::fputs(kExportLogRule, c->exportLog);
    std::fprintf(c->exportLog, "%s\n", line);
    std::fclose(c->exportLog);
    c->exportLog = nullptr;
  }
  EndRunEarly(run, status, "");
  return status;
}

void ReadViewOptions(ExportRun& run) {
  ExportRecordState& r = run.records;
  char unidText[kSessionTextSize] = {};
  if (run.renderOptions != nullptr && GetOptionValue(run.renderOptions, "ViewUNID=", unidText, 64) != 0 &&
      ParseUnid(&r.viewUnid, unidText, false, false, false) != 0)
    run.lastStatus = 0;
  if ((run.mode & export_mode::kViewTable) == 0 || run.viewName == nullptr || run.viewName[0] == '\0') return;
  r.viewCategory.clear();
  std::string value;
  if (RunOption(run, "RestrictToCategory=", &value, 131)) r.viewCategory = value;
  r.linkExtension = RunOption(run, "LinkExtension=", &value, 7) ? value : "html";
  run.viewRenderedWhole = !RunOptionYesNo(run, "ExportViewAsItems=", false);
  run.viewCursor = ViewCursor{};
  run.lastStatus = OpenViewCursor(run.session, &run.viewCursor, run.databaseHandle, run.viewName, &r.viewUnid,
                                  r.viewCategory.c_str(), run.collection->maxToAdd);
  run.viewCursorActive = true;
}

// A template text item of the settings note, prepared for the mode.
std::string ReadTemplate(const ExportRun& run, const char* item) {
  std::string text(kTemplateMax + 1, '\0');
  const std::uint16_t n = ItemGetText(run.directNote, item, text.data(), kTemplateMax);
  text.resize(n);
  if ((run.mode & (export_mode::kPlainText | export_mode::kHtml)) != 0) {
    for (char& ch : text)
      if (ch == '\0') ch = '\n';
    return text;
  }
  std::string escaped;
  AppendExportEscaped(text, run.plainFormat, kExportLengthMax, &escaped);
  return escaped;
}

}  // namespace

Status ReadExportItemLists(ExportRun& run) {
  KeldoSession* s = run.session;
  void* memory = KeldoAllocate(s, __LINE__, "colli", sizeof(ExportOptionBlock), 1);
  if (memory == nullptr) return EndWithListError(run, lib::kNoMemory, "Error with item parsing.");
  ExportOptionBlock* block = new (memory) ExportOptionBlock();
  run.optionBlock = block;
  block->session = s;
  block->mode = run.mode;
  block->includeSystemItems = RunOptionYesNo(run, "SystemFields=", false) ? 1 : 0;
  block->richTextItems = RunOptionYesNo(run, "RichTextFields=", true) ? 1 : 0;
  ExportRecordState& r = run.records;
  if (run.directNote != 0) {
    r.listGiven = true;
    struct List {
      const char* prefix;
      std::uint16_t* count;
      ExportItemDef* entries;
    };
    const List lists[] = {{"Main", &block->mainCount, block->main},
                          {"Prnt", &block->parentCount, block->parent},
                          {"Resp", &block->responseCount, block->response},
                          {"Link", &block->linkCount, block->link}};
    // The settings note's definitions are used as far as they parse.
    for (const List& l : lists) ParseExportChunkDefinitions(s, run.directNote, l.prefix, 1, 20, run.mode, l.count, l.entries);
    if (run.flavour == JsonFlavour::kWatson) {
      r.formatBodyTemplate = ReadTemplate(run, "FormatBody");
      r.formatIterationTemplate = ReadTemplate(run, "FormatIteration");
    }
    return 0;
  }
  if (AllItemsList(run.itemList)) return 0;
  r.listGiven = true;
  Status status = ParseExportItemList(s, run.mode, run.itemList, &block->mainCount, block->main,
                                      &block->includeSystemItems);
  if (status != 0 && status != st::kNotFound) return EndWithListError(run, status, "Error with item parsing.");
  ReadViewOptions(run);
  const char* linked = (run.mode & export_mode::kViewTable) != 0 ? nullptr : run.viewName;
  if (linked == nullptr || linked[0] == '\0') return 0;
  status = ParseExportItemList(s, run.mode, linked, &block->linkCount, block->link, nullptr);
  if (status != 0 && status != st::kNotFound)
    return EndWithListError(run, status, "Error with linked item parsing.");
  return 0;
}

void ReadExportRecordOptions(ExportRun& run) {
  ExportRecordState& r = run.records;
  std::string value;
  const bool json = (run.mode & export_mode::kJson) != 0;
  if (json && !run.singleObject) run.includeUnid = true;
  if (RunOption(run, "IncludeUNID=", &value, kOptionShortMax)) {
    if (AsciiEqualNoCase(value, "Yes")) run.includeUnid = true;
    else if (AsciiEqualNoCase(value, "No")) run.includeUnid = false;
  }
  if (RunOption(run, "IncludeParentUNID=", &value, kOptionShortMax)) run.includeParentUnid = AsciiEqualNoCase(value, "Yes");
  r.richTextFileMode = 999;
  if (RunOption(run, "RTFieldsToFiles=", &value, kOptionShortMax)) {
    if (AsciiEqualNoCase(value, "No")) r.richTextFileMode = 999;
    else if (AsciiEqualNoCase(value, "MHT") || AsciiEqualNoCase(value, "Web Archive")) r.richTextFileMode = 1;
    else r.richTextFileMode = 0;
  }
  if (r.richTextFileMode != 999 && run.attachmentDirectory != nullptr && run.attachmentDirectory[0] != '\0')
    CreateDirectoryPath(run.attachmentDirectory);
  r.linkFileExtension.clear();
  r.linkUrlDirectory.clear();
  if (RunOption(run, "IncludeLink=", &value)) {
    if (!value.empty()) r.linkFileExtension = (value[0] == '.' ? "" : ".") + value.substr(0, 10);
    if (RunOption(run, "LinkURLDirectory=", &value, 132)) r.linkUrlDirectory = value;
  } else if ((run.mode & export_mode::kViewTable) != 0 && RunOption(run, "HREFBase=", &value, 254)) {
    r.linkUrlDirectory = value;
    if (!r.linkUrlDirectory.empty() && r.linkUrlDirectory.back() != '/') r.linkUrlDirectory += '/';
  }
  r.skipExtracts = !(RunOption(run, "SkipExtracts=", &value, kOptionShortMax) && AsciiEqualNoCase(value, "No"));
  r.skipEmptyRichText = RunOption(run, "SkipEmptyRT=", &value, kOptionShortMax) && AsciiEqualNoCase(value, "Yes");
  r.useCdata = (run.mode & export_mode::kXml) != 0 && RunOptionYesNo(run, "UseCDATA=", true);
  r.allItems = (run.mode & (export_mode::kJson | export_mode::kXml)) == 0;
  if (RunOption(run, "AllItems=", &value, kOptionShortMax)) {
    if (AsciiEqualNoCase(value, "Yes")) r.allItems = true;
    else if (AsciiEqualNoCase(value, "No")) r.allItems = false;
  }
}

}  // namespace vorta
