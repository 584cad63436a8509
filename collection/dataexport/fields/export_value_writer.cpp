// The common writer of a data export's values: the "$$" store items, the
// Zuzudu type description, numbers, lists, empty values and CDATA, the
// CSV cell decisions and the cell stage of texts made elsewhere, and what
// follows every field: the cell limit, the flush and the group's end.
#include <cstring>
#include <string>
#include <string_view>

#include "collection/dataexport/engine/export_fields.h"
#include "collection/dataexport/engine/export_records.h"
#include "collection/dataexport/engine/export_run.h"
#include "collection/dataexport/engine/export_run_checks.h"
#include "files/codecs/escape.h"
#include "foundation/base/logging.h"
#include "foundation/base/session.h"
#include "platform/store/core/item.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

// Every element the field head opened is closed, and only those.
void CloseElement(ExportRun& run, const ExportItemDef& def) {
  if (run.fields.headWritten) AppendOutput(run, "</" + ExportElementName(run, def) + ">\n");
}

// The value also goes into the document as its "$$" item, once.
void StoreScratchItem(ExportRun& run) {
  ExportFieldState& f = run.fields;
  if (f.scratchItemName.empty() || f.note == 0) return;
  if (!HasExportFlag(*f.definition, export_flag::kPlainText) && !IsRichItemType(f.valueType)) return;
  if (ItemExists(f.note, f.scratchItemName)) return;
  const Status s = ItemSetText(f.note, f.scratchItemName, f.value);
  if (s != 0) run.lastStatus = s;
}

const char* FlagWord(std::uint16_t flags) {
  if ((flags & item_flag::kAuthors) != 0) return "authors";
  if ((flags & item_flag::kReaders) != 0) return "readers";
  if ((flags & item_flag::kNames) != 0) return "names";
  return nullptr;
}

void WriteTypeDescription(ExportRun& run) {
  ExportFieldState& f = run.fields;
  const bool text = f.valueType == item_type::kText || f.valueType == item_type::kTextList;
  const bool summary = (f.itemFlags & item_flag::kSummary) != 0;
  const bool described = (!IsRichItemType(f.valueType) && !summary) || (text && f.itemFlags != item_flag::kSummary);
  if (!described) return;
  std::string head = "{";
  const char* word = FlagWord(f.itemFlags);
  if (!text && word != nullptr) head += std::string("\"") + word + "\":true,";
  if (!summary) head += "\"summary\":false,";
  head += "\"type\":\"";
  if (text) head += word != nullptr ? word : "";
  else if (f.valueType == item_type::kNumber || f.valueType == item_type::kNumberRange) head += "number";
  else if (f.valueType == item_type::kTime || f.valueType == item_type::kTimeRange) head += "time";
  head += "\", \"content\":";
  AppendOutput(run, head);
  f.typeDescriptionOpen = true;
}

void CloseJsonValue(ExportRun& run) {
  ExportFieldState& f = run.fields;
  if (f.listBracketOpen) AppendOutput(run, "]");
  if (f.typeDescriptionOpen) AppendOutput(run, "}");
  f.listBracketOpen = f.typeDescriptionOpen = false;
}

void WriteNumber(ExportRun& run, const ExportItemDef& def) {
  ExportFieldState& f = run.fields;
  const bool list = f.valueType == item_type::kNumberRange && f.listEntries > 1;
  if (IsJsonRun(run) && list) AppendOutput(run, "[");
  // A list's own commas would split the cell.
  const bool ownSeparator = IsCsvRun(run) && f.value.find(run.csvSeparator.empty() ? ',' : run.csvSeparator[0]) != std::string::npos;
  if (!IsCommaSeparatedRun(run) || HasExportFlag(def, export_flag::kLength) || ownSeparator) AppendOutput(run, "\"" + f.value + "\"");
  else AppendOutput(run, f.value);
  if (IsJsonRun(run)) {
    if (list) AppendOutput(run, "]");
    CloseJsonValue(run);
  } else if (IsXmlRun(run)) {
    CloseElement(run, def);
  }
}

// Rich text comes as markup of its own; list entries with their tags are
// escaped already.
void WriteXmlValue(ExportRun& run, const ExportItemDef& def) {
  ExportFieldState& f = run.fields;
  if (!f.headWritten) return;
  if (f.valueFinal || (IsRichItemType(f.valueType) && !f.cdataOpen)) WriteRawValue(run, f.value);
  else WriteXmlValueText(run, f.value, f.cdataOpen);
  if (f.cdataOpen) AppendOutput(run, "]]>");
  f.cdataOpen = false;
  CloseElement(run, def);
}

// CSV: the quick path for a plain value, else the character loop.
void WriteCsvText(ExportRun& run, const ExportItemDef& def) {
  const std::string& v = run.fields.value;
  const bool quick = IsCommaSeparatedRun(run) && v.find_first_of(std::string_view("\"\n\r,\0", 5)) == std::string::npos;
  if (quick) WriteRawValue(run, v);
  else WriteEscapedValue(run, v);
  (void)def;
}

}  // namespace

std::string CsvCell(const ExportRun& run, std::string_view text) {
  const char separator = run.csvSeparator.empty() ? ',' : run.csvSeparator[0];
  const char needs[] = {separator, '"', '\r', '\n'};
  if (text.find_first_of(std::string_view(needs, sizeof needs)) == std::string_view::npos) return std::string(text);
  std::string cell = "\"";
  for (char c : text) {
    if (c == '"') cell += '"';
    cell += c;
  }
  return cell + "\"";
}

void WriteSeparatorIfDue(ExportRun& run) {
  ExportRecordState& r = run.records;
  if (!r.memberWritten || IsXmlRun(run) || IsViewTableRun(run)) return;
  AppendOutput(run, run.csvSeparator);
  r.memberWritten = false;
}

const ExportElementNames& ExportNamesOf(ExportRun& run, const ExportItemDef& def) {
  const char* name = def.identifier != nullptr ? def.identifier : def.name != nullptr ? def.name : "";
  ExportElementNames& names = run.fields.names[&def];
  if (names.source == name) return names;
  names.source = name;
  names.element = ExportNameText(run.outputCharset, name);
  names.jsonMember = std::string(run.lineBreak) + "\"" + JsonEscaped(names.element) + "\":";
  return names;
}

const std::string& ExportElementName(ExportRun& run, const ExportItemDef& def) {
  return ExportNamesOf(run, def).element;
}

void WriteFieldValue(ExportRun& run) {
  ExportFieldState& f = run.fields;
  const ExportItemDef& def = *f.definition;
  StoreScratchItem(run);
  if (IsJsonRun(run) && f.itemFlagsRead && !HasExportFlag(def, export_flag::kPlainText)) WriteTypeDescription(run);
  const bool rich = IsRichItemType(f.valueType);
  if (HasExportFlag(def, export_flag::kPlainText)) {
    // stored only
  } else if (f.cellWritten) {
    // The cell stage wrote the value; its closings follow.
    if (IsJsonRun(run)) {
      CloseJsonValue(run);
      if (run.records.contentObjectOpen) AppendOutput(run, "}");
      run.records.contentObjectOpen = false;
    } else if (IsXmlRun(run)) {
      if (f.cdataOpen) AppendOutput(run, "]]>");
      f.cdataOpen = false;
      CloseElement(run, def);
    }
  } else if (rich && HasExportFlag(def, export_flag::kHasProperty)) {
    if (IsXmlRun(run)) CloseElement(run, def);
  } else if (f.value.empty() && !rich && !HasExportFlag(def, export_flag::kBoolean | export_flag::kNumber | export_flag::kLiteral)) {
    if (IsJsonRun(run)) {
      AppendOutput(run, "\"\"");
      CloseJsonValue(run);
    } else if (IsXmlRun(run)) {
      if (f.cdataOpen) AppendOutput(run, "]]>");
      f.cdataOpen = false;
      CloseElement(run, def);
    } else if (IsCsvRun(run) && !IsCommaSeparatedRun(run)) {
      AppendOutput(run, "\"\"");
    }
  } else if (f.valueType == item_type::kNumber || f.valueType == item_type::kNumberRange) {
    WriteNumber(run, def);
  } else if (IsXmlRun(run)) {
    WriteXmlValue(run, def);
  } else {
    const bool list = (f.valueType == item_type::kTextList && f.value.find("];[") != std::string::npos) ||
                      (f.valueType == item_type::kTimeRange && f.listEntries > 1);
    if (IsJsonRun(run) && list) {
      AppendOutput(run, "[");
      f.listBracketOpen = true;
    }
    if (IsCsvRun(run)) WriteCsvText(run, def);
    else WriteEscapedValue(run, f.value);
    if (IsJsonRun(run)) {
      CloseJsonValue(run);
      if (run.records.contentObjectOpen) AppendOutput(run, "}");
      run.records.contentObjectOpen = false;
    }
  }
  StoreScratchItem(run);
}

void WriteValueStage(ExportRun& run, std::string_view text, ValueStageEntry entry, bool ownText) {
  ExportFieldState& f = run.fields;
  const ExportItemDef& def = *f.definition;
  std::string value(text);
  if (entry == ValueStageEntry::kCopy) {
    f.value.assign(value.substr(0, kExportValueCapacity));
    return;
  }
  if (entry == ValueStageEntry::kFull) {
    if (def.startMarker != nullptr) {
      const std::size_t at = value.find(def.startMarker);
      value = at == std::string::npos ? std::string() : value.substr(at + std::strlen(def.startMarker));
    }
    if (def.endMarker != nullptr) {
      const std::size_t at = value.find(def.endMarker);
      if (at != std::string::npos) value.resize(at);
    }
    auto accepted = [](char c) {
      const unsigned char u = static_cast<unsigned char>(c);
      return u >= 0x80 || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
    };
    if (def.endMarker != nullptr && !value.empty()) {
      std::size_t first = 0;
      while (first < value.size() && !accepted(value[first])) ++first;
      value.erase(0, first);
    }
    if (def.startMarker != nullptr) {
      std::size_t end = value.size();
      while (end > 1 && !accepted(value[end - 1])) --end;
      value.resize(end);
    }
    if (HasExportFlag(def, export_flag::kBoolean)) {
      AppendOutput(run, ExportBooleanWord(value, true) ? "true" : "false");
      f.value.clear();
      f.cellWritten = true;
      return;
    }
    f.valueNeedsQuotes = false;
    if (!value.empty()) {
      const char separator = run.csvSeparator.empty() ? ',' : run.csvSeparator[0];
      for (char c : value) {
        if (c == separator || c == '"' || c == '\'' || c == '-' || c == '=' || c == '@') f.valueNeedsQuotes = true;
      }
    }
  }
  const bool chunk = HasExportFlag(def, export_flag::kHasProperty | export_flag::kNumericProperty);
  if ((IsJsonRun(run) || IsXmlRun(run)) && chunk && !value.empty() &&
      ((HasExportFlag(def, export_flag::kObject) && value[0] == '{') || (HasExportFlag(def, export_flag::kObject | export_flag::kArray) && value[0] == '[')))
    f.valueNeedsQuotes = false;
  else if (IsJsonRun(run) && HasExportFlag(def, export_flag::kHasProperty) && !HasExportFlag(def, export_flag::kNumericProperty))
    f.valueNeedsQuotes = true;
  if (HasExportFlag(def, export_flag::kPlainText)) {
    f.valueNeedsQuotes = false;
    f.value.assign(value.substr(0, kExportValueCapacity));
    return;
  }
  f.cellWritten = true;
  if (HasExportFlag(def, export_flag::kBoolean) || HasExportFlag(def, export_flag::kNumericProperty)) {
    AppendOutput(run, value);
    f.value.clear();
    return;
  }
  if (f.valueNeedsQuotes && value.empty()) {
    // A whole empty cell: the writer adds nothing to it.
    if (!IsViewTableRun(run)) AppendOutput(run, "\"\"");
    f.valueNeedsQuotes = false;
    f.value.clear();
    return;
  }
  if (!value.empty()) {
    if (f.valueNeedsQuotes) AppendOutput(run, "\"");
    if (IsJsonRun(run)) {
      AppendOutput(run, value);
    } else {
      std::string doubled;
      doubled.reserve(value.size());
      for (char c : value) {
        doubled += c;
        if (c == '"') doubled += '"';
      }
      AppendOutput(run, doubled);
    }
    if (f.valueNeedsQuotes || (ownText && IsRichItemType(f.valueType) && run.records.richTextFileMode == 999))
      AppendOutput(run, "\"");
    f.valueNeedsQuotes = false;
    f.value.clear();
    return;
  }
  // An empty cell is written the same for every destination: two quotes
  // in JSON (a string) and where the separator is not a comma.
  if (IsJsonRun(run) || (!IsViewTableRun(run) && !IsXmlRun(run) && !IsCommaSeparatedRun(run))) AppendOutput(run, "\"\"");
  f.value.clear();
}

void EndField(ExportRun& run) {
  ExportFieldState& f = run.fields;
  ExportRecordState& r = run.records;
  KeldoCollection* c = run.collection;
  if (c->errorCode == script_error::kCsvFieldLimit) {
    if (f.raiseOnFieldLimit < 0) f.raiseOnFieldLimit = RunOptionYesNo(run, "RaiseErrorOnFieldSizeLimit=", false) ? 1 : 0;
    if (f.raiseOnFieldLimit == 1) {
      LogMessage("CSV field size limit exceeded - field truncated");
      const char* name = f.definition->name != nullptr ? f.definition->name : "";
      NoteFailure(run.session, name, "a cell of more than " + std::to_string(kExportCsvCellLimit) +
                                         " bytes, cut there; the export stopped after its document");
    } else {
      c->errorCode = 0;
    }
  }
  if (f.written) {
    const bool rowPass = run.repetition.itemPass > 0;
    if (!HasExportFlag(*f.definition, export_flag::kPlainText) && (IsCsvRun(run) || IsJsonRun(run)) && rowPass) r.memberWritten = true;
  }
  ReleaseFieldItem(run);
  if (IsViewTableRun(run)) CloseViewCell(run);
  const std::uint32_t n = PendingOutput(run);
  if (run.outputFile != nullptr && n > kExportEventPiece) {
    WritePendingOutput(run);
    if (n > 1000) std::fflush(run.outputFile);
    ClearOutput(run);
  } else if (run.outputToEvent) {
    HandOverToEvent(run);
  }
  if (f.lastOfList && f.openGroupName != nullptr) {
    if (IsJsonRun(run)) AppendOutput(run, "}");
    else if (IsXmlRun(run)) AppendOutput(run, std::string("</") + f.openGroupName + ">");
    f.openGroupName = nullptr;
    if (IsJsonRun(run)) r.memberWritten = true;
  }
}

}  // namespace vorta
