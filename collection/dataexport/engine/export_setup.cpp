// The set-up options of a data export run: the format item, the order and
// selection of documents, the JSON flavour, the output character set, the
// option text of renderings, and the CSV separator, direct-print header
// and JSON layout.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "collection/core/object/coll_sort.h"
#include "collection/dataexport/engine/export_run.h"
#include "collection/dataexport/items/export_items.h"
#include "foundation/base/charsets.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "foundation/base/text.h"
#include "platform/store/core/item.h"
#include "platform/text/ascii_case.h"
#include "richtext/records/para/unid_text.h"

namespace vorta {

namespace {

constexpr std::uint16_t kCharsetUtf8Id = 171;
constexpr std::uint16_t kCharsetLatin1Id = 32;
constexpr std::size_t kFormatItemMax = 63;
constexpr std::size_t kSalesforceItemMax = 35;
constexpr std::size_t kSeparatorMax = 11;
constexpr std::uint32_t kRenderOptionsRoom = 2048;

// A value read as a decimal number of 32 bits; 0 for anything else.
std::uint32_t DecimalHandle(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 10) return 0;
  const unsigned long long n = std::strtoull(text.c_str(), nullptr, 10);
  return n > 0xFFFFFFFFull ? 0 : static_cast<std::uint32_t>(n);
}

// The note's "Fmt" item: a leading JSON, XML or CSV replaces the mode;
// HTML (without "with") or plain add the kind of bodies.
void ReadFormatItem(ExportRun& run, NoteHandle note) {
  run.directNote = note;
  char* format = run.session->WorkText;
  format[0] = '\0';
  ItemGetText(note, "Fmt", format, kFormatItemMax + 1);
  const std::string value(format);
  if (value.empty()) return;
  if (AsciiStartsWithNoCase(value, "JSON")) run.mode = export_mode::kJson;
  if (AsciiStartsWithNoCase(value, "XML"))
    run.mode = export_mode::kXml;
  else if (AsciiStartsWithNoCase(value, "CSV"))
    run.mode = export_mode::kCsv;
  const bool with = ValueContains(value, "with");
  if (ValueContains(value, "HTML") && !with) {
    run.mode |= export_mode::kHtml;
    return;
  }
  if (ValueContains(value, "plain")) {
    if (!with) run.mode |= export_mode::kPlainText;
    run.plainFormat = true;
  }
}

void ReadExcludedUnids(ExportRun& run) {
  // The whole value: every id it lists is kept, however many.
  std::vector<char> value(run.options.size() + 1, '\0');
  const auto maximum = static_cast<std::uint16_t>(std::min<std::size_t>(run.options.size(), 0xFFFF));
  if (GetIndexedOptionValue(run.optionNames, run.optionLengths, run.index.count, "ExcludeUNIDs=", value.data(),
                            maximum) == 0)
    return;
  std::string_view list(value.data());
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    const std::string piece(list.substr(0, comma));
    Unid unid;
    if (!piece.empty() && ParseUnid(&unid, piece.c_str(), false, false, false) == 1) run.excludedUnids.push_back(unid);
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  run.excludedSorted = run.excludedUnids;
  std::sort(run.excludedSorted.begin(), run.excludedSorted.end(),
            [](const Unid& a, const Unid& b) { return std::memcmp(&a, &b, sizeof a) < 0; });
}

void ChooseFlavour(ExportRun& run) {
  std::string format;
  const bool named = RunOption(run, "JSONFormat=", &format) && !format.empty();
  if (named) {
    if (ValueContains(format, "Cloud")) run.flavour = JsonFlavour::kCloudant;
    else if (ValueContains(format, "Zuzudu") || ValueContains(format, "Note")) run.flavour = JsonFlavour::kZuzudu;
    else if (ValueContains(format, "salesforce")) run.flavour = JsonFlavour::kSalesforce;
    else if (ValueContains(format, "mongo")) run.flavour = JsonFlavour::kMongo;
    else if (ValueContains(format, "watson")) run.flavour = JsonFlavour::kWatson;
  } else if (run.singleDocument != nullptr) {
    run.flavour = JsonFlavour::kZuzudu;
  }
  if (run.flavour != JsonFlavour::kPlain) return;
  struct Switch {
    const char* name;
    JsonFlavour flavour;
  };
  static constexpr Switch kSwitches[] = {{"Cloudant=", JsonFlavour::kCloudant},
                                         {"Zuzudu=", JsonFlavour::kZuzudu},
                                         {"MongoDB=", JsonFlavour::kMongo},
                                         {"Salesforce=", JsonFlavour::kSalesforce},
                                         {"Watson=", JsonFlavour::kWatson}};
  for (const Switch& s : kSwitches) {
    std::string value;
    if (RunOption(run, s.name, &value, kOptionShortMax) && AsciiEqualNoCase(value, "Yes")) {
      run.flavour = s.flavour;
      return;
    }
  }
}

void SetMetadata(ExportRun& run, bool on) {
  run.zuzuduMetadata = run.includeUnid = run.includeParentUnid = run.omitEmptyParentUnid = on;
}

// Equal to a word, any case.
bool OptionEquals(const ExportRun& run, const char* name, const char* word) {
  std::string value;
  return RunOption(run, name, &value, kOptionShortMax) && AsciiEqualNoCase(value, word);
}

void MakeOutputConverter(ExportRun& run, std::uint16_t charset) {
  run.outputCharset = charset;
  if (charset == 0) return;
  auto* converter = new (std::nothrow) CharsetConverter();
  if (converter == nullptr) {
    run.converterStatus = lib::kNoMemory;
    return;
  }
  run.converterStatus = CharsetConverterOpen(charset, converter);
  run.session->state->outputConverter = converter;
}

void ChooseOutputCharset(ExportRun& run) {
  FreeOutputConverter(run.session);
  std::string name;
  bool named = false;
  if ((run.mode & export_mode::kJson) != 0) {
    MakeOutputConverter(run, kCharsetUtf8Id);
  } else if (RunOption(run, "Charset=", &name) && !name.empty() && !AsciiEqualNoCase(name, "XHTML")) {
    MakeOutputConverter(run, CharsetIdFromName(name.c_str(), kCharsetLatin1Id));
    named = true;
  } else if ((run.mode & (export_mode::kXml | export_mode::kViewTable | export_mode::kCsv)) != 0) {
    // What the XML declaration and the view table's meta element name; CSV
    // too, as no reader reads the platform's own set.
    MakeOutputConverter(run, kCharsetUtf8Id);
  }
  const CharsetConverter* converter = run.session->state->outputConverter;
  run.collection->exportCharset = converter != nullptr && converter->valid() ? run.outputCharset : 0;
  // The byte-order mark comes with a UTF-8 the options ask for.
  run.addBom = (run.mode & export_mode::kCsv) != 0 && named && run.outputCharset == kCharsetUtf8Id;
  if ((run.mode & export_mode::kCsv) != 0) run.addBom = RunOptionYesNo(run, "AddBOM=", run.addBom);
}

// The directory options are spliced in quoted, so that no name can end
// its value early or read as another option.
std::string DirectoryOptions(const ExportRun& run) {
  if (run.outputFileName.empty()) return {};
  std::string text = " AttachmentHandling='DISK' ImageHandling='DISK' AttachmentDirectory=";
  if (OptionEquals(run, "MD5AsName=", "Yes")) {
    const std::string directory = QuoteOptionValue(run.exportDirectory);
    return text + directory + " ImageDirectory=" + directory + " DefaultURLDirectory='' ";
  }
  const std::string directory = QuoteOptionValue(run.filesDirectory);
  return text + directory + " ImageDirectory=" + directory +
         " DefaultURLDirectory=" + QuoteOptionValue(run.filesFolderName + "/") + " ImageUNIDAsPrefix='Yes' ";
}

std::string RenderOptionText(const ExportRun& run) {
  std::string text;
  if ((run.mode & (export_mode::kPlainText | export_mode::kHtml)) == 0) {
    if ((run.mode & export_mode::kXml) != 0)
      text = "XML='Yes' UseXMLEntities='yes' Generation='whole' AllowRemoteImages='yes' ";
    else if ((run.mode & export_mode::kJson) != 0)
      text = "JSON='Yes' ";
    else if ((run.mode & export_mode::kCsv) != 0)
      text = "CSV='Yes' ";
  }
  text += run.options;
  text += DirectoryOptions(run);
  // A value sits inside the output's own document: a rich-text field is
  // rendered as a fragment of it (a view table's cell, too).
  if ((run.mode & (export_mode::kCsv | export_mode::kXml | export_mode::kViewTable)) != 0)
    text += " Generation='Fragment'";
  text += " AddNewlines='No'";
  return text;
}

void ReadSeparator(ExportRun& run) {
  std::string value;
  if ((run.mode & export_mode::kCsv) == 0 || !RunOption(run, "Separator=", &value) || value.empty()) return;
  if (AsciiEqualNoCase(value, "comma")) run.csvSeparator = ",";
  else if (AsciiEqualNoCase(value, "caret")) run.csvSeparator = "^";
  else if (AsciiEqualNoCase(value, "tab")) run.csvSeparator = "\t";
  else run.csvSeparator = value.substr(0, kSeparatorMax);
}

void WriteDirectPrintHeader(ExportRun& run) {
  std::string name;
  if (!RunOption(run, "DirectPrint=", &name) || name.empty()) return;
  if ((run.mode & export_mode::kJson) != 0)
    AppendOutput(run, "Content-Type: application/json\r\n");
  else if ((run.mode & export_mode::kXml) != 0)
    AppendOutput(run, "Content-Type: text/xml\r\n");
  else
    AppendOutput(run, "Content-Type: text/csv; name=\"" + name + "\"\r\nContent-Disposition: attachment; filename=\"" +
                          name + "\"\r\n");
  AppendOutput(run, "\r\n");
}

}  // namespace

void ReadSourceOptions(ExportRun& run) {
  if (run.mode == export_mode::kCsv) run.renderPrefix = "CSV='yes' ";
  else if (run.mode == export_mode::kJson) run.renderPrefix = "JSON='yes' ";
  std::string value;
  if (RunOption(run, "DirectHandle=", &value))
    if (const NoteHandle note = DecimalHandle(value); note != 0) ReadFormatItem(run, note);
  run.label = ExportLabel(run.mode);
  if (RunOptionYesNo(run, "Sort=", false)) SortCollectionEntries(run.collection, nullptr, nullptr, nullptr, run.options.c_str());
  ReadExcludedUnids(run);
  Unid unid;
  if (RunOption(run, "ResumeAfterUNID=", &value) && ParseUnid(&unid, value.c_str(), false, false, false) == 1) {
    run.resumeUnid = unid;
    run.resumePending = run.resuming = true;
  }
}

void ReadFormatOptions(ExportRun& run) {
  const bool json = (run.mode & export_mode::kJson) != 0;
  const bool xml = (run.mode & export_mode::kXml) != 0;
  if (json) ChooseFlavour(run);
  if (xml && OptionEquals(run, "ZuzuduMetadata=", "Yes")) SetMetadata(run, true);
  if (json && run.flavour == JsonFlavour::kZuzudu) SetMetadata(run, !OptionEquals(run, "ZuzuduMetadata=", "No"));
  std::string value;
  if (json && run.flavour == JsonFlavour::kSalesforce && RunOption(run, "SalesforceIDItem=", &value, kSalesforceItemMax))
    run.salesforceIdItem = value;
  run.separateListEntries = xml && RunOptionYesNo(run, "SeparateListEntries=", true);
  run.unidAsFolder = RunOptionYesNo(run, "UNIDAsFolder=", true);
  run.singleObject = run.flavour == JsonFlavour::kZuzudu || run.singleDocument != nullptr;
  if (json && run.flavour != JsonFlavour::kCloudant) {
    if (OptionEquals(run, "Single=", "Yes")) run.singleObject = true;
    else if (OptionEquals(run, "Single=", "No")) run.singleObject = false;
  }
  if (RunOption(run, "ISODate=", &value)) {
    const auto mode = static_cast<std::uint16_t>(std::strtol(value.c_str(), nullptr, 10));
    run.isoDateMode = mode > 7 ? 0 : mode;
  }
  if (xml && RunOption(run, "SkipDoctype=", &value) && !AsciiEqualNoCase(value, "No")) run.writeXmlDeclaration = false;
}

bool PrepareRenderOptions(ExportRun& run) {
  ChooseOutputCharset(run);
  if (!PrepareAttachmentDirectory(run)) return false;
  const std::string text = RenderOptionText(run);
  run.renderOptionsSize = static_cast<std::uint32_t>(std::max<std::size_t>(run.optionsLength + kRenderOptionsRoom, text.size() + 1));
  run.renderOptions = run.renderOptionsBlock.allocate(run.session, __LINE__, run.renderOptionsSize);
  if (run.renderOptions == nullptr) {
    run.collection->status = lib::kNoMemory;
    FreeOutputConverter(run.session);
    return false;
  }
  std::memcpy(run.renderOptions, text.c_str(), text.size() + 1);
  return true;
}

bool StartOutputBuffer(ExportRun& run) {
  if (run.callerBuffer != nullptr) {
    run.outputBuffer = run.callerBuffer;
  } else {
    run.outputBuffer = run.ownBuffer.allocate(run.session, __LINE__, kExportBufferSize);
    if (run.outputBuffer == nullptr) {
      EndRunEarly(run, lib::kNoMemory, {});
      return false;
    }
  }
  run.outputBuffer[0] = '\0';
  run.writePosition = run.outputBuffer;
  ReadSeparator(run);
  WriteDirectPrintHeader(run);
  if (run.addBom) AppendOutput(run, "\xEF\xBB\xBF");
  if ((run.mode & (export_mode::kXml | export_mode::kViewTable)) == 0 && OptionEquals(run, "PrettyPrint=", "Yes")) {
    run.prettyPrint = true;
    run.lineBreak = "\n    ";
  }
  return true;
}

}  // namespace vorta
