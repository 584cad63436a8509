// A rich-text or MIME field of a data export, from its item object to the
// value the value writer gets. Per-field additions to the render options
// never outlive the field; text a renderer writes straight to the output
// file lands after the pending output, which is flushed before it.
#include "collection/dataexport/fields/export_richtext.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "collection/core/object/coll.h"
#include "collection/core/object/coll_events.h"
#include "collection/dataexport/engine/export_fields.h"
#include "collection/dataexport/engine/export_guard.h"
#include "collection/dataexport/items/export_item_text.h"
#include "collection/dataexport/items/export_items.h"
#include "collection/dataexport/engine/export_repeat.h"
#include "collection/dataexport/engine/export_run.h"
#include "collection/dataexport/engine/export_run_checks.h"
#include "collection/dataexport/fields/export_values.h"
#include "export/html/html_export.h"
#include "export/item/item_ready.h"
#include "export/mime/mime_export.h"
#include "foundation/base/charsets.h"
#include "foundation/base/logging.h"
#include "foundation/base/markup_cut.h"
#include "foundation/base/named_buffers.h"
#include "files/attach/named_text_out.h"
#include "platform/text/ascii_case.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "script/rendering/render_document.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

constexpr std::uint16_t kUtf8Charset = 171;
constexpr char kEventOptions[] = " OutputToEvent='Yes' OutputAllToEvent='Yes' ";

// The render options as they were when the field began; cut back on every
// way out of the field.
class OptionsMark {
 public:
  explicit OptionsMark(ExportRun& run) : run_(run), end_(std::strlen(run.renderOptions)) {}
  ~OptionsMark() { Cut(); }
  OptionsMark(const OptionsMark&) = delete;
  OptionsMark& operator=(const OptionsMark&) = delete;
  void Cut() { run_.renderOptions[end_] = '\0'; }
  std::size_t end() const { return end_; }

 private:
  ExportRun& run_;
  std::size_t end_;
};

void AppendOptions(ExportRun& run, const std::string& text) {
  const std::size_t n = std::strlen(run.renderOptions);
  if (n + text.size() + 1 > run.renderOptionsSize) return;
  std::memcpy(run.renderOptions + n, text.c_str(), text.size() + 1);
}

void ReportFailure(ExportRun& run, const char* what, const ExportItemDef& d) {
  ReportRecordFailure(run, std::string(what) + " failed for field '" + d.name + "'");
}

// The pending output leaves the buffer before a renderer writes on its own:
// to the file, or to ActOnText; in the caller's buffer it stays.
void FlushPending(ExportRun& run, bool eventEvenEmpty = false) {
  const std::uint32_t n = PendingOutput(run);
  if (run.outputFile != nullptr) {
    if (n > 0) WritePendingOutput(run);
    ClearOutput(run);
  } else if (run.outputToEvent && (n > 0 || eventEvenEmpty)) {
    RaiseCollectionActOnText(run.collection, run.outputBuffer, n);
    ClearOutput(run);
  }
}

bool Captured(const ExportRun& run, const ExportItemDef& d) {
  return run.outputToEvent || (d.flags & export_flag::kPlainText) != 0;
}
bool StoreOnly(const ExportItemDef& d) { return (d.flags & export_flag::kPlainText) != 0; }

// The renderer hands its event text to the collection; while a captured
// rendering runs, the collection's text callback is AppendActOnText, so the
// text collects in "ActOnText". Afterwards the collection has its own
// callback back (the caller's, when the caller gave one).
class CapturedRendering {
 public:
  CapturedRendering(ExportRun& run, bool collect) : collection_(run.collection), kept_(run.collection->textCallback) {
    if (collect) collection_->textCallback = &AppendActOnText;
  }
  ~CapturedRendering() { collection_->textCallback = kept_; }
  CapturedRendering(const CapturedRendering&) = delete;
  CapturedRendering& operator=(const CapturedRendering&) = delete;

 private:
  KeldoCollection* collection_;
  CollectionTextCallback kept_;
};

// A field stored only and not handed to events leaves the caller's own
// callback in place: the caller takes that text, and the field keeps none.
bool CollectsInline(const ExportRun& run, const ExportItemDef& d) {
  return !(StoreOnly(d) && !run.outputToEvent && run.callerTextCallback != nullptr);
}

std::string ReadCapture(ExportRun& run) {
  std::string text(kCaptureMax, '\0');
  text.resize(ReadNamedBuffer(run.session, kCaptureMax, kActOnTextBuffer, text.data()));
  return text;
}

// The field's chunk definition: the repetition's chunk first when the
// field is the repeated item, then the field's own.
std::string FieldChunkDefinition(const ExportRun& run, const ExportItemDef& d) {
  std::string out;
  const bool chunkPart = (d.flags & export_flag::kRichText) != 0 && (d.chunkDefinition != nullptr || d.property != nullptr);
  if (run.repeatByChunk && chunkPart && AsciiEqualNoCase(d.name, run.repeatBodyItem)) {
    out = run.repeat.repetitionChunkDefinition;
    if (d.chunkDefinition != nullptr && d.chunkDefinition[0] != '\0') out += std::string("; ") + d.chunkDefinition;
  } else {
    out = d.chunkDefinition != nullptr && d.chunkDefinition[0] != '\0' ? d.chunkDefinition : "Everything";
  }
  if (out.size() > kFieldChunkDefinitionMax) out.resize(kFieldChunkDefinitionMax);
  return out;
}

void PrepareItem(KeldoRTItem* item) {
  EnsureDefaultChunk(item);
  if (item->defaultChunk != nullptr) KeldoRTChunk::ConvertBitmaps(item->defaultChunk, "");
  ReadyRecords(item);
}

// --- files per field ---------------------------------------------------------------

void FieldFile(ExportRun& run, const ExportItemDef& d, KeldoRTItem* item, bool mht) {
  if (run.attachmentDirectory[0] == '\0')
    std::snprintf(run.attachmentDirectory, kExportPathSize, "%s", run.exportDirectory);
  const std::string base = FieldFileBaseName(run.records.uniqueFieldId, ExportFieldName(d));
  std::snprintf(run.workPath, kExportPathSize, "%s%s.%s", run.attachmentDirectory, base.c_str(), mht ? "mht" : "htm");
  const std::string options = FieldFileOptions(run) + " UniqueIDCalculated='" + run.attachmentDirectory + base + "'";
  bool write = true;
  if (run.records.skipEmptyRichText && item->defaultChunk != nullptr)
    write = KeldoRTChunk::GetPropertyNumber(item->defaultChunk, "ContainsSomething") != 0;
  if (write) {
    Status s = 0;
    RunExportStretch(run, ExportStretch::kExportingHtml, d.name, nullptr, [&] {
      if (mht) {
        MimeExport m;
        m.item = item;
        m.outputName = run.workPath;
        m.htmlDialect = "HTML";
        m.mimeOptions = options.c_str();
        m.renderOptions = options.c_str();
        s = ExportDocumentToMIMEForCollection(m);
      } else {
        s = ExportToHTMLBackend(item, run.workPath, "HTML", options.c_str(), 0, 0);
      }
    });
    if (s != 0) ReportFailure(run, mht ? "Writing the field's MHT file" : "Writing the field's HTML file", d);
  }
}

// --- captured and direct renderings ---------------------------------------------------

// The hand-over of captured plain text and XHTML.
void HandOverCapture(ExportRun& run, RichTextValue& out) {
  Status s = 0;
  if (run.outputToEvent) {
    int printed = 0;
    s = PrintNamedText(run.session, run.collection, kActOnTextBuffer, &printed);
    if (printed != 0) out.needsQuotes = true;
  } else if (run.outputFile != nullptr) {
    s = WriteNamedTextToFile(run.session, run.noteHandle, run.outputFile, kActOnTextBuffer);
  }
  run.lastStatus = s;
  FreeNamedBuffer(run.session, kActOnTextBuffer);
}

bool CsvCellLimited(const ExportRun& run) {
  return (run.mode & export_mode::kCsv) != 0 && RunOptionYesNo(run, "CSVFieldSizeLimit=", true);
}

// GenerateChunkHTML over the item's whole text or a chunk of it; the
// returned block is the value candidate. A CSV cell always comes back as a
// block: the value writer quotes it and doubles its quotes, and its size
// limit holds whatever the destination.
char* Render(ExportRun& run, KeldoRTItem* item, const char* definition, const char* format, bool captured) {
  if (item->defaultChunk == nullptr) return nullptr;
  std::FILE* file = captured || IsCsvRun(run) ? nullptr : run.outputFile;
  // Plain text leaves the renderer in the platform's set, where markup
  // leaves it as references: written into a file, the renderer translates
  // it into the output's set on its way out.
  if (file != nullptr && AsciiEqualNoCase(format, "Plain Text"))
    AppendOptions(run, std::string(" Translation='Yes' Charset='") + CharsetNameFromId(run.outputCharset, "UTF-8") + "' ");
  if (file != nullptr && IsJsonRun(run)) {
    // The renderer writes the value's text into the file; its string
    // opens here (the value's end closes it).
    AppendOutput(run, "\"");
    FlushPending(run);
  }
  // A captured rendering hands its text to the collection; any other keeps
  // it in the file or the returned block.
  RenderExportState state;
  state.textCollection = run.collection;
  return GenerateChunkHTML(item->defaultChunk, definition, format, run.renderOptions, 0, captured ? &state : nullptr,
                           file, nullptr, nullptr, nullptr);
}

void TakeBlock(ExportRun& run, char* block, RichTextValue& out) {
  if (block == nullptr) return;
  if (!out.present) {
    out.text = block;
    out.present = true;
  }
  KeldoFree(run.session, __LINE__, "colli", block);
}

void InlineText(ExportRun& run, const ExportItemDef& d, KeldoRTItem* item, const char* format, std::string* capture,
                RichTextValue& out) {
  const bool captured = Captured(run, d);
  if (captured) FreeNamedBuffer(run.session, kActOnTextBuffer);
  char* block = nullptr;
  {
    CapturedRendering scope(run, captured && CollectsInline(run, d));
    block = Render(run, item, "", format, captured);
  }
  if (!captured) {
    TakeBlock(run, block, out);
    return;
  }
  if (StoreOnly(d)) {
    // Stored only: the text becomes the "$$" item and nothing of it goes to
    // the output, which would take it raw, outside any value.
    *capture = ReadCapture(run);
    FreeNamedBuffer(run.session, kActOnTextBuffer);
  } else {
    HandOverCapture(run, out);
  }
  TakeBlock(run, block, out);
}

void InlineXhtml(ExportRun& run, const ExportItemDef& d, KeldoRTItem* item, std::string* capture,
                 RichTextValue& out) {
  if (IsJsonRun(run)) {
    AppendOutput(run, "{\"type\":\"html\",\n\"content\":");
    run.records.contentObjectOpen = true;
  }
  if (run.outputFile != nullptr) {
    FlushPending(run);
  } else {
    if (run.debugLevel > 3) LogMessage("Step 6c10");
    if (run.outputToEvent) FlushPending(run, true);
  }
  InlineText(run, d, item, "XHTML", capture, out);
}

// --- MIME -----------------------------------------------------------------------------

// The content-type text of a MIME part; `utf8` names the charset the
// output really has.
std::string ContentType(bool json, const char* type, bool utf8, bool capitalType = false) {
  const char* charset = utf8 ? "utf-8" : "iso-8859-1";
  if (json) return std::string("\"contentType\":\"text\\/") + type + "; charset=\\\"" + charset + "\\\"\"";
  return std::string(capitalType ? "Content-Type" : "Content-type") + ": text/" + type + "; charset=\"" + charset + "\"";
}

bool Utf8Output(const ExportRun& run) { return run.outputCharset == kUtf8Charset; }

char* MimeBuffer(ExportRun& run) {
  char* buffer = run.richTextBuffer.get();
  if (buffer == nullptr) return run.richTextBuffer.allocate(run.session, __LINE__, kExportBufferSize);
  std::memset(buffer, 0, kExportBufferSize);
  return buffer;
}

// Places text at the write position when it fits beside the pending text;
// otherwise the pending text is handed over first, and what still does not
// fit is reported.
void PlaceText(ExportRun& run, const ExportItemDef& d, std::string_view text) {
  if (text.empty()) return;
  if (PendingOutput(run) + text.size() >= kExportBufferSize) FlushPending(run);
  if (PendingOutput(run) + text.size() >= kExportBufferSize) {
    ReportFailure(run, "Placing the field's MIME text", d);
    return;
  }
  AppendOutput(run, text);
}

// A MIME message at the write position; in CSV it is one quoted cell, so
// its line breaks stay inside the row.
void PlaceMime(ExportRun& run, const ExportItemDef& d, std::string_view rest, std::string_view collected) {
  std::string text(rest);
  text.append(collected);
  if ((run.mode & export_mode::kCsv) == 0 || text.empty()) {
    PlaceText(run, d, text);
    return;
  }
  PlaceText(run, d, CsvCell(run, text));
}

void InlineMime(ExportRun& run, const ExportItemDef& d, KeldoRTItem* item) {
  const bool utf8 = Utf8Output(run);
  AppendOptions(run, std::string(" CSSBorders='Yes' XPage='Yes' charset='") + (utf8 ? "utf-8" : "iso-8859-1") +
                         "' Overwrite='Yes' ForceSave='No' ");
  const std::string htmlType = ContentType(IsJsonRun(run), "html", utf8);
  char* buffer = MimeBuffer(run);
  if (buffer == nullptr) return;
  std::uint32_t length = kExportBufferSize;
  const bool captured = Captured(run, d);
  MimeExport m;
  m.item = item;
  m.htmlPartHeader = htmlType.c_str();
  m.htmlDialect = "HTML";
  m.mimeOptions = run.renderPrefix;
  m.renderOptions = run.renderOptions;
  m.callerBuffer = buffer;
  m.callerLength = &length;
  if (captured) FreeNamedBuffer(run.session, kActOnTextBuffer);
  const Status s = ExportDocumentToMIMEBuffer(m, 0);
  if (s != 0 && length == 0) ReportFailure(run, "Rendering the field as MIME", d);
  if (run.outputFile == nullptr && run.outputToEvent && PendingOutput(run) > 0 &&
      (run.eventThreshold == 0 || PendingOutput(run) >= run.eventThreshold))
    FlushPending(run);
  // The exporter hands its runs to "ActOnText" as well as the buffer's rest.
  const std::string collected = ReadCapture(run);
  PlaceMime(run, d, std::string_view(buffer, std::min<std::uint32_t>(length, kExportBufferSize)), collected);
  if (collected.empty() && captured && run.outputToEvent && run.outputFile == nullptr)
    PrintNamedText(run.session, run.collection, kActOnTextBuffer, nullptr);
  FreeNamedBuffer(run.session, kActOnTextBuffer);
}

// A MIME field with the definition "Plain Text": the message as XHTML,
// with no value of its own.
void PlainTextMime(ExportRun& run, const ExportItemDef& d, KeldoRTItem* item) {
  const bool utf8 = Utf8Output(run);
  char* buffer = MimeBuffer(run);
  if (buffer == nullptr) return;
  std::uint32_t length = kExportBufferSize;
  const std::string plain = StoreOnly(d) ? ContentType(IsJsonRun(run), "plain", utf8) : ContentType(false, "plain", utf8, true);
  const std::string html = ContentType(false, "html", utf8, true);
  MimeExport m;
  m.item = item;
  m.htmlPartHeader = StoreOnly(d) ? plain.c_str() : html.c_str();
  m.textPartHeader = StoreOnly(d) ? nullptr : plain.c_str();
  m.htmlDialect = "XHTML";
  m.mimeOptions = run.renderPrefix;
  m.renderOptions = run.renderOptions;
  m.callerBuffer = buffer;
  m.callerLength = &length;
  if (ExportDocumentToMIMEBuffer(m, 0) != 0 && length == 0) ReportFailure(run, "Rendering the field as MIME", d);
  // The exporter fills the buffer: the message goes where the output goes.
  PlaceMime(run, d, std::string_view(buffer, std::min<std::uint32_t>(length, kExportBufferSize)), ReadCapture(run));
  FreeNamedBuffer(run.session, kActOnTextBuffer);
}

// --- the value ---------------------------------------------------------------------------

void SettleValue(const std::string& capture, bool wholeItem, const ExportRun& run, RichTextValue& out) {
  if (wholeItem && run.workPath[0] != '\0') {
    out.text = run.workPath;
    out.present = true;
    return;
  }
  if (!capture.empty()) {
    std::string_view v = capture;
    if (v.front() == '"') v.remove_prefix(1);
    if (capture.size() >= 2 && !v.empty() && v.back() == '"') v.remove_suffix(1);
    out.text.assign(v);
    out.present = true;
  }
}

bool WholeItem(const ExportRun& run, const ExportItemDef& d) {
  return d.chunkDefinition == nullptr && d.property == nullptr && !run.repeatByChunk;
}

}  // namespace

RichTextOutcome ConvertRichTextField(ExportRun& run) {
  ExportFieldState& f = run.fields;
  f.value.clear();
  // A rendering that throws leaves no value: the field closes empty.
  RichTextValue v;
  RunExportStretch(run, ExportStretch::kGeneratingHtml, f.definition->name, &f.value,
                   [&] { v = ExportRichTextField(run, *f.definition, f.note); });
  // MIME text is out already: only the closings follow.
  if (v.placed) return RichTextOutcome::kSkipped;
  // A field passed over still closes its member or element, empty.
  if (v.skipped || !v.present) return RichTextOutcome::kValue;
  if (v.chunkValue) {
    f.valueNeedsQuotes = v.needsQuotes;
    WriteValueStage(run, v.text, v.entry == RichTextEntry::kShort ? ValueStageEntry::kShort : ValueStageEntry::kFull,
                    false);
    return RichTextOutcome::kValue;
  }
  if (IsJsonRun(run) && (f.definition->flags & export_flag::kPlainText) == 0) {
    // A JSON run's renderer writes its markup as JSON string text already.
    f.valueNeedsQuotes = true;
    WriteValueStage(run, v.text.substr(0, kExportValueCapacity), ValueStageEntry::kShort, false);
    return RichTextOutcome::kValue;
  }
  // The rendering comes back in the platform's set; a CSV cell is written
  // as it is given, so it goes into the output's set here. A file takes a
  // cell of any length (the writer writes it in pieces). A value stored
  // only is no cell: it becomes a text item, in the platform's set.
  if (IsCsvRun(run) && !StoreOnly(*f.definition)) v.text = TextInOutputSet(run, v.text);
  f.value.assign(IsCsvRun(run) && run.outputFile != nullptr ? v.text : v.text.substr(0, kExportValueCapacity));
  f.valueNeedsQuotes = v.needsQuotes;
  if (CsvCellLimited(run) && run.workPath[0] == '\0' && run.collection->errorCode == script_error::kCsvFieldLimit) {
    // A cell was cut in this document and the run stops after it: the
    // later limited cells of the document are empty.
    f.value.clear();
  } else if (CsvCellLimited(run) && run.workPath[0] == '\0' && f.value.size() > kExportCsvCellLimit) {
    // The cell stops at its limit, on a whole character and a whole
    // reference; the field's end decides whether the run stops with the
    // script error.
    f.value.resize(MarkupCutEnd(f.value, kExportCsvCellLimit));
    run.collection->errorCode = script_error::kCsvFieldLimit;
  }
  return RichTextOutcome::kValue;
}

RichTextValue ExportRichTextField(ExportRun& run, ExportItemDef& d, NoteHandle note) {
  RichTextValue out;
  OptionsMark mark(run);
  run.workPath[0] = '\0';
  if (StoreOnly(d)) AppendOptions(run, kEventOptions);
  if (run.flavour == JsonFlavour::kZuzudu && (d.flags & export_flag::kHtml) == 0) d.flags |= export_flag::kMime;
  if (d.name == nullptr || d.name[0] == '$') return out;
  if (run.valueListCount != 0 && run.repeat.itemPass == 0) return out;
  ReleaseFieldItem(run);
  KeldoRTItem* item = NewExportItem(run);
  if (item == nullptr) return out;
  run.repeat.fieldItem = item;
  ConnectItemToNote(item, note, d.name, 1);
  if (item->isConnected == 0) {
    ReleaseFieldItem(run);
    return out;
  }
  EnsureDefaultChunk(item);
  if (run.richTextEvent) {
    PrepareItem(item);
    if (item->defaultChunk != nullptr) item->defaultChunk->AddRef();
    item->AddRef();
    RaiseCollectionActOnResult(run.collection, item);
  }
  const std::string definition = FieldChunkDefinition(run, d);
  FlushPending(run);
  out.skipped = false;
  std::string capture;
  const bool plainTextDefinition = d.chunkDefinition != nullptr && AsciiEqualNoCase(d.chunkDefinition, "Plain Text");
  if (WholeItem(run, d)) {
    if (!run.richTextEvent) PrepareItem(item);
    if (run.records.richTextFileMode == 0 || run.records.richTextFileMode == 1) {
      FieldFile(run, d, item, run.records.richTextFileMode == 1);
    } else if (run.plainFormat || (d.flags & export_flag::kLength) != 0) {
      InlineText(run, d, item, "Plain Text", &capture, out);
    } else if ((d.flags & export_flag::kMime) != 0) {
      InlineMime(run, d, item);
      out.placed = true;
    } else {
      InlineXhtml(run, d, item, &capture, out);
    }
    SettleValue(capture, true, run, out);
  } else if (plainTextDefinition) {
    if ((d.flags & export_flag::kMime) != 0) {
      PlainTextMime(run, d, item);
      out.placed = true;
    } else {
      InlineText(run, d, item, "Plain Text", &capture, out);
      SettleValue(capture, false, run, out);
    }
  } else if ((d.flags & export_flag::kHasChunkDefinition) != 0 || run.repeatByChunk) {
    if (!run.richTextEvent) PrepareItem(item);
    if (d.property != nullptr && (d.flags & (export_flag::kCount | export_flag::kHasProperty)) != 0) {
      mark.Cut();
      return ExportChunkValue(run, d, definition, true);
    }
    const char* format = run.plainFormat ? "Plain Text" : run.htmlType.c_str();
    const char* sub = definition == "Everything" ? "" : definition.c_str();
    if (StoreOnly(d)) {
      FreeNamedBuffer(run.session, kActOnTextBuffer);
      char* block = nullptr;
      {
        CapturedRendering scope(run, run.callerTextCallback == nullptr);
        block = Render(run, item, sub, format, true);
      }
      capture = ReadCapture(run);
      FreeNamedBuffer(run.session, kActOnTextBuffer);
      TakeBlock(run, block, out);
      SettleValue(capture, false, run, out);
    } else {
      out.needsQuotes = true;
      TakeBlock(run, Render(run, item, sub, format, false), out);
    }
  } else {
    mark.Cut();
    return ExportChunkValue(run, d, "Everything", false);
  }
  return out;
}

}  // namespace vorta
