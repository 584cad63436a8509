// The collection's HTML, MHT and EML export engine: the run's set-up, the
// walk over the sorted entries (each document opened, turned into a
// connected item, handed to the script and to its exporter) and the
// combined document of the capsule layout.
#include "collection/docexport/coll_html_export.h"

#include <new>

#include <cstdio>
#include <cstring>
#include <string>

#include "collection/core/base/c_string_checks.h"
#include "collection/core/object/coll.h"
#include "collection/core/object/coll_entries.h"
#include "collection/core/object/coll_events.h"
#include "collection/core/object/coll_slots.h"
#include "collection/docexport/coll_export_log.h"
#include "collection/docexport/coll_export_names.h"
#include "collection/docexport/coll_html_run.h"
#include "collection/core/object/coll_sort.h"
#include "collection/docexport/coll_toc.h"
#include "collection/core/design/form_lookup.h"
#include "foundation/base/logging.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "foundation/elements/names/default_form.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "platform/time/timedate.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/hooks/chunk_hooks.h"
#include "richtext/records/para/unid_text.h"
#include "script/classes/error_table.h"

namespace vorta {
namespace {

constexpr ComposeFont kPassThroughFont{1, 0, 0, 10};
constexpr std::uint32_t kDataImagesYes = 8192;
constexpr std::uint32_t kDataImagesMin = 256;
constexpr std::size_t kRenderFormNameMax = 132;

const char* KindLabel(std::uint16_t kind) {
  if (kind == export_kind::kHtml) return "HTML";
  return kind == export_kind::kEml ? "Mail Archive (.eml)" : "Web Archive (.mht)";
}

const char* KindSuffix(std::uint16_t kind) {
  if (kind == export_kind::kHtml) return "-HTML";
  return kind == export_kind::kEml ? "-EML" : "-MHT";
}

std::string Given(const char* text, std::uint16_t length) {
  if (text == nullptr) return {};
  return std::string(text, length != 0 ? strnlen(text, length) : std::strlen(text));
}

std::uint32_t Number(const std::string& text) { return static_cast<std::uint32_t>(std::strtoul(text.c_str(), nullptr, 10)); }

void RemoveFrom(std::string& options, const char* name) {
  std::vector<char> room(options.begin(), options.end());
  room.push_back('\0');
  while (RemoveOption(room.data(), name) != 0) {
  }
  options = room.data();
}

// Argument defaults, the text-callback rule and the option index.
void SetUp(HtmlExportRun& run) {
  const CollectionHtmlExport& r = *run.request;
  KeldoCollection* c = run.collection;
  run.kind = r.kind <= export_kind::kEml ? r.kind : export_kind::kMht;
  run.kindLabel = KindLabel(run.kind);
  run.htmlType = IsEmptyText(r.htmlType) ? "HTML" : r.htmlType;
  run.closer = AsciiEqualNoCase(run.htmlType, "xhtml") ? " /" : "";
  run.mailHeaders = r.mailHeaders != nullptr ? r.mailHeaders : "";
  run.given = Given(r.htmlOptions, r.htmlOptionsLength);
  run.htmlOptions = run.given;
  run.mimeIsHtml = r.mimeOptions == nullptr;
  run.mimeOptions = run.mimeIsHtml ? run.given : Given(r.mimeOptions, r.mimeOptionsLength);
  if (r.textCallback != nullptr || r.textCallbackValue != 0) {
    if (r.textCallback != nullptr) c->textCallback = r.textCallback;
    c->textCallbackValue = r.textCallbackValue;
  }
  if (c->textCallback == nullptr) {
    for (std::string* s : {&run.htmlOptions, &run.mimeOptions}) {
      RemoveFrom(*s, "OutputToEvent=");
      RemoveFrom(*s, "OutputAllToEvent=");
    }
  }
  run.index = MakeOptionIndex(run.given.c_str(), run.optionNames, run.optionLengths, kRunOptionIndexSize);
  run.hasTarget = !IsEmptyText(r.target);
  run.target = run.hasTarget ? r.target : "";
}

void ReadDataImages(HtmlExportRun& run) {
  std::string v;
  if (!RunOption(run, "DataImages=", &v) || v.empty()) return;
  if (AsciiEqualNoCase(v, "Yes")) run.dataImages = kDataImagesYes;
  else if (AsciiStartsWithNoCase(v, "Max")) run.dataImages = 0xFFFFFFFFu;
  else if (AsciiEqualNoCase(v, "No")) run.dataImages = 0;
  else run.dataImages = std::max(Number(v), kDataImagesMin);
}

// "Capsule=": No 0, Yes 1, else its number (above 2: 2); appended as '2'
// when absent.
void ReadLayout(HtmlExportRun& run) {
  std::string v;
  if (RunOption(run, "Capsule=", &v)) {
    if (AsciiEqualNoCase(v, "No")) run.capsule = 0;
    else if (AsciiEqualNoCase(v, "Yes")) run.capsule = 1;
    else run.capsule = static_cast<int>(std::min<std::uint32_t>(Number(v), 2));
  } else {
    run.htmlOptions += " Capsule='2'";
  }
  if (RunOption(run, "IncludeTOC=", &v)) {
    if (AsciiEqualNoCase(v, "Yes")) run.toc = true;
    else if (!AsciiEqualNoCase(v, "No") && Number(v) > 0) run.toc = run.collection->count >= Number(v);
  }
}

void ReadRendering(HtmlExportRun& run) {
  KeldoCollection* c = run.collection;
  std::string v;
  if (RunOption(run, "ReportInterval=", &v)) run.reportInterval = Number(v);
  if (RunOption(run, "RenderWithForm=", &v) && !v.empty()) {
    if (AsciiEqualNoCase(v, "No")) run.renderWithForm = false;
    else if (AsciiEqualNoCase(v, "Exact")) run.exactForm = true;
    else if (!AsciiEqualNoCase(v, "Yes")) c->forcedFormName = v;
  }
  if (run.renderWithForm && RunOption(run, "GetHandleForDB=", &v) && !v.empty()) {
    // A handle from option text counts only for an open note.
    const auto note = static_cast<NoteHandle>(Number(v));
    DbHandle db = 0;
    if (note != 0 && NoteGetHeader(note, NoteMember::Db, &db) == 0) run.formDb = db;
  }
  run.nativeRender = RunOptionYes(run, "NativeRender=");
  if (RunOption(run, "UniqueIDFormula=", &v)) run.uniqueIdFormula = v;
}

// The renderer names a linked document of the collection by this prefix,
// the separator included, so that the link is the file the run writes.
void AppendRunSuffix(HtmlExportRun& run) {
  run.htmlOptions += " PreserveSpaces='yes' CollectionPrefix='" + DocumentLinkPrefix(run) + "' Extension='" +
                     run.extension + "'";
}

std::uint16_t DatabaseNumber(const KeldoCollection* c) { return static_cast<std::uint16_t>(c->databases.currentSlot + 1); }

// The connected item of a document, per RenderWithForm= and NativeRender=.
struct DocumentItem {
  KeldoRTItem* item = nullptr;
  bool connected = false;
};

void PrepareHtmlItem(KeldoRTItem* item, KeldoCollection* c) {
  SilenceItem(item);
  ConvertItemBitmaps(item);
  RaiseCollectionActOnResult(c, item);
  SilenceItem(item);
  // The handler may have taken the default chunk.
  EnsureDefaultChunk(item);
}

// The per-document state the loop carries between its steps.
struct DocumentStep {
  CollectionEntry* entry = nullptr;
  NoteHandle note = 0;
  NoteHandle form = 0;
  bool ownForm = false;  // a direct search's note, closed after the document
  char background[32] = {};
  char backgroundImage[kFormNoteIdTextSize] = {};
  bool withForm = false;
};

void Discard(CompoundTextHandle& builder) {
  if (builder != 0) CompoundTextDiscard(builder);
  builder = 0;
}

// Steps 9 and 10: the form to render with, and the native rendering.
void ChooseForm(HtmlExportRun& run, DocumentStep& d) {
  KeldoCollection* c = run.collection;
  if (!run.renderWithForm) return;
  char form[kRenderFormNameMax + 1] = {};
  ItemGetText(d.note, "Form", form, sizeof form);
  if (form[0] == '\0' && c->forcedFormName.empty()) {
    char fallback[kDefaultFormNameSize] = {};
    if (GetDefaultFormName(CurrentCollectionDatabase(c), fallback) == 0)
      std::snprintf(run.formForReports, sizeof run.formForReports, "%s", fallback);
    return;
  }
  d.withForm = true;
  const char* suffix = run.exactForm ? "" : KindSuffix(run.kind);
  d.form = ResolveFormBackgroundColor(c, form, suffix, d.background, d.backgroundImage, run.formDb);
  d.ownForm = d.form != 0 && !IsCachedFormNote(c, d.form);
}

void AppendBackground(HtmlExportRun& run, const DocumentStep& d) {
  if (!d.withForm || d.form == 0) return;
  if (std::strlen(d.background) == 7 && !AsciiEqualNoCase(d.background, "#ffffff"))
    run.htmlOptions += std::string(" bgcolor='") + d.background + "'";
  if (d.backgroundImage[0] != '\0') run.htmlOptions += std::string(" BackgroundImgNoteID='") + d.backgroundImage + "'";
}

// Step 14 and on: the item, the event, the export and the log line.
void ExportDocument(HtmlExportRun& run, DocumentStep& d, bool rendered) {
  KeldoCollection* c = run.collection;
  KeldoRTItem* item = NewRunItem(run);
  if (item == nullptr) return;
  try {
    Status connected = 0;
    if (rendered) {
      connected = ConnectItemToNote(item, run.workNote, "Body", 0);
    } else if (d.withForm && d.form != 0 && !run.nativeRender) {
      connected = ConnectOrCreateRichTextItem(item, run.workNote, "Body", 1);
      if (connected == 0) connected = CurrentCollectionDocumentExporters().renderNote(item, d.note, d.form,
                                                                                       run.htmlOptions.c_str());
    } else if (ItemExists(d.note, "Body")) {
      connected = ConnectItemToNote(item, d.note, "Body", 0);
    } else {
      // A document without a body still gets its page, an empty one.
      connected = ConnectOrCreateRichTextItem(item, run.workNote, "Body", 1);
    }
    item->renderNoteHandle = d.note;
    if (connected == 0 && item->isConnected != 0) {
      PrepareHtmlItem(item, c);
      OriginatorId oid;
      NoteGetHeader(d.note, NoteMember::Originator, &oid);
      ExportRunItem(run, item, DocumentFileName(run, run.baseName), reinterpret_cast<const std::uint8_t*>(&oid));
    }
    LogProcessed(run);
  } catch (const std::bad_alloc&) {
    // No fault of the document: the call fails for lack of memory.
    DestroyRunItem(item);
    throw;
  } catch (...) {
    ReportCatastrophe(run, Catastrophe::Document, __LINE__);
  }
  DestroyRunItem(item);
}

// An opened document of the run: rendered, or passed into the combined
// capsule, and exported; false when its form passes it over. The caller
// closes its notes.
bool ExportOpenedDocument(HtmlExportRun& run, DocumentStep& d, DbHandle db, CompoundTextHandle& builder) {
  KeldoCollection* c = run.collection;
  c->errorMarker = 0;
  FormatUnid(&d.entry->identity.note, run.unidText);
  run.baseName = DocumentBaseName(run, d.note, run.unidText);
  LogAboutToProcess(run);
  run.formForReports[0] = '\0';
  ItemGetText(d.note, "Form", run.formForReports, sizeof run.formForReports);
  const CollectionEntry* entry = d.entry;
  if ((entry->kind & entry_kind::kViewRange) != 0 && entry->cursor != nullptr && entry->cursor->formName[0] != '\0') {
    const char* wanted = entry->cursor->formName;
    if (std::strlen(wanted) != std::strlen(run.formForReports) || !AsciiEqualNoCase(wanted, run.formForReports))
      return false;
  }
  ++c->entriesProcessed;
  ReportProgress(run);
  AddCollectionRunNote(c, d.note);
  bool native = run.capsule == 1;
  if (run.capsule == 1) {
    if (run.builder != 0 &&
        CompoundTextAddText(run.builder, CapsuleOpening(run, run.considered, db), kPassThroughFont, "\r\n") != 0)
      Discard(run.builder);
  } else {
    while (ItemDelete(run.workNote, "Body", 4) == 0) {
    }
    if (run.nativeRender) {
      native = true;
      if (const Status s = CompoundTextCreate(run.workNote, "Body", &builder); s != 0) {
        builder = 0;
        LogRenderFailure(d.entry, s);
      }
    }
  }
  ChooseForm(run, d);
  CompoundTextHandle& target = run.capsule == 1 ? run.builder : builder;
  if (target != 0 && native) {
    if (const Status s = CompoundTextAddRenderedNote(target, d.note, d.form); s != 0) {
      LogRenderFailure(d.entry, s);
      Discard(target);
    }
  }
  AppendBackground(run, d);
  bool exportIt = true;
  if (native && target == 0) {
    exportIt = false;
  } else if (run.capsule == 1) {
    if (CompoundTextAddText(run.builder, CapsuleClosing(run.considered), kPassThroughFont, "") != 0)
      Discard(run.builder);
    exportIt = false;
  } else if (builder != 0) {
    if (CompoundTextClose(builder) != 0) {
      Discard(builder);
      exportIt = false;
    }
    builder = 0;
  }
  if (exportIt) ExportDocument(run, d, native);
  return true;
}

// One entry, from its skip tests to its interrupt test; false when the run
// was interrupted.
bool ExportEntry(HtmlExportRun& run, CollectionEntry* entry) {
  KeldoCollection* c = run.collection;
  const Unid& unid = entry->identity.note;
  if (IsExcluded(run, unid)) return true;
  if (run.resumePending) {
    if (unid == run.resumeAfter) run.resumePending = false;
    return true;
  }
  ++run.considered;
  if (CollectionSelectDatabase(c, entry->identity.replica, 1) == 0) return true;
  const DbHandle db = CurrentCollectionDatabase(c);
  if (db == 0) return true;
  DocumentStep d;
  d.entry = entry;
  NoteId id = 0;
  if (NoteIdFromUnid(db, unid, &id) != 0 || NoteOpen(db, id, kOpenKeepMime, &d.note) != 0) return true;
  // The document's notes are closed on every way out, a failed
  // allocation's as well.
  const std::size_t optionsEnd = run.htmlOptions.size();
  CompoundTextHandle builder = 0;
  auto end = [&] {
    Discard(builder);
    run.htmlOptions.resize(optionsEnd);
    if (d.ownForm) NoteClose(d.form);
    RemoveCollectionRunNote(c, d.note);
    NoteClose(d.note);
  };
  bool exported = false;
  try {
    exported = ExportOpenedDocument(run, d, db, builder);
  } catch (const std::bad_alloc&) {
    end();
    throw;
  }
  end();
  return !exported || !ExportInterrupted(run);
}

// The combined document of the capsule layout, exported once.
void ExportCombined(HtmlExportRun& run) {
  KeldoCollection* c = run.collection;
  if (run.builder == 0) return;
  const Status closed = CompoundTextClose(run.builder);
  if (closed != 0) {
    Discard(run.builder);
    return;
  }
  run.builder = 0;
  KeldoRTItem* item = NewRunItem(run);
  if (item == nullptr) return;
  try {
    if (ConnectItemToNote(item, run.workNote, "Body", 0) == 0 && item->isConnected != 0) {
      item->renderNoteHandle = run.workNote;
      PrepareHtmlItem(item, c);
      KeldoRTChunk* chunk = item->defaultChunk;
      const CollectionHtmlExport& r = *run.request;
      if (r.frontPages != nullptr && chunk != nullptr) {
        KeldoRTChunk::InsertParagraph(chunk, "Justify='Left' Below='Single' ", "Plain 10pt Default Sans Serif",
                                      nullptr, 0);
        KeldoRTChunk::InsertRTItem(chunk, r.frontPages);
        item->renderNoteHandle = r.frontPages->noteHandle;
      }
      if (r.endPages != nullptr && chunk != nullptr) {
        KeldoRTChunk::AppendNewLines(chunk, 0, 1);
        char marker[64];
        std::snprintf(marker, sizeof marker, "[<!--$hNote=%ld-->]", static_cast<long>(r.endPages->noteHandle));
        AddCollectionRunNote(c, r.endPages->noteHandle);
        KeldoRTChunk::AppendText(chunk, marker, static_cast<std::uint32_t>(std::strlen(marker)), "Plain 10pt");
        KeldoRTChunk::AppendRTItem(chunk, r.endPages);
      }
      if (chunk != nullptr) KeldoRTChunk::ConvertBitmaps(chunk, "");
      ExportRunItem(run, item, run.hasTarget ? run.target : std::string("0"), nullptr);
    }
  } catch (const std::bad_alloc&) {
    DestroyRunItem(item);
    throw;
  } catch (...) {
    ReportCatastrophe(run, Catastrophe::Document, __LINE__);
  }
  DestroyRunItem(item);
}

// The end of every run: the log, the buffer's length, the working note.
void Finish(HtmlExportRun& run, bool closingLines) {
  CloseExportLog(run, closingLines);
  Discard(run.builder);
  if (run.workNote != 0) NoteClose(run.workNote);
  run.workNote = 0;
  const CollectionHtmlExport& r = *run.request;
  if (r.buffer != nullptr && r.length != nullptr) *r.length = run.position;
  ClearCollectionRunNotes(run.collection);
}

}  // namespace

bool RunOption(const HtmlExportRun& run, const char* name, std::string* value) {
  char text[kOptionValueMax + 1] = {};
  if (GetIndexedOption(run.index.names, run.index.lengths, run.index.count, name, text) == 0) return false;
  *value = text;
  return true;
}

bool RunOptionYes(const HtmlExportRun& run, const char* name) {
  char word[kOptionShortMax + 1] = {};
  return GetIndexedOptionYesNo(run.index.names, run.index.lengths, run.index.count, name, word, 0) != 0;
}

Status ExportRunItem(HtmlExportRun& run, KeldoRTItem* item, const std::string& fileName,
                     const std::uint8_t* originatorId) {
  KeldoCollection* c = run.collection;
  CollectionDocumentExport d;
  d.item = item;
  d.kind = run.kind;
  d.fileName = run.hasTarget ? fileName.c_str() : "0";
  d.mailHeaders = run.mailHeaders.c_str();
  d.htmlType = run.htmlType.c_str();
  const std::string& mime = run.mimeIsHtml ? run.htmlOptions : run.mimeOptions;
  d.mimeOptions = mime.c_str();
  d.mimeOptionsLength = static_cast<std::uint16_t>(std::min<std::size_t>(mime.size(), 0xFFFF));
  d.htmlOptions = run.htmlOptions.c_str();
  d.htmlOptionsLength = static_cast<std::uint16_t>(std::min<std::size_t>(run.htmlOptions.size(), 0xFFFF));
  d.buffer = run.buffer;
  d.position = run.buffer != nullptr ? &run.position : nullptr;
  d.capacity = run.buffer != nullptr ? kCollectionOutputBlock : 0;
  d.toFile = run.hasTarget ? 1 : 0;
  d.collection = c;
  d.originatorId = originatorId;
  d.databaseNumber = DatabaseNumber(c);
  const CollectionDocumentExporters& e = CurrentCollectionDocumentExporters();
  const Status s = run.kind == export_kind::kHtml ? e.exportHtml(d) : e.exportMime(d);
  // The exporters' outcome is theirs to report, but a cut output and a file
  // that could not be written are the run's.
  if (s == lib::kNoRoom && c->status == 0) c->status = lib::kNoRoom;
  if (s != 0 && FileErrorNoted(run.session)) {
    if (c->status == 0) c->status = s;
    FailCollectionFile(c, fileName, s);
  }
  return s;
}

namespace {

void RunHtmlExport(HtmlExportRun& run) {
  const CollectionHtmlExport& r = *run.request;
  KeldoCollection* c = run.collection;
  SetUp(run);
  ReadSkipOptions(run);
  ReadDataImages(run);
  run.runStart = run.lastReport = run.documentStart = TimeNow();
  c->entriesProcessed = 0;
  c->errorMarker = 0;
  OpenExportLog(run);
  if (r.buffer != nullptr && r.length != nullptr) {
    run.buffer = r.buffer;
    run.position = *r.length < kCollectionOutputBlock ? *r.length : kCollectionOutputBlock - 1;
  } else if (r.toFile == 0) {
    run.ownBuffer.assign(kCollectionOutputBlock, '\0');
    run.buffer = run.ownBuffer.data();
  }
  SortCollectionEntries(c, nullptr, nullptr, nullptr, run.given.c_str());
  char word[kOptionShortMax + 1] = {};
  run.useSubdirectory = GetOptionYesNo(run.mimeOptions.c_str(), "UseSubdirectory=", word, 0) != 0;
  ReadLayout(run);
  CollectionEntry* first = NextCollectionEntry(c->entries.first, 1, 0);
  // A file export that would write no file says so, naming the file and why.
  const char* target = r.toFile != 0 && r.target != nullptr ? r.target : "";
  if (first == nullptr) {
    if (r.toFile != 0) {
      c->status = st::kNotFound;
      FailCollectionCall(c, target, kNothingToExport);
    }
    Finish(run, false);
    return;
  }
  if (CollectionSelectDatabase(c, first->identity.replica, 1) == 0 || CurrentCollectionDatabase(c) == 0) {
    c->status = lib::kFileNotOpened;
    FailCollectionCall(c, target, kFirstDatabaseUnopened);
    Finish(run, false);
    return;
  }
  run.firstDb = CurrentCollectionDatabase(c);
  ReadRendering(run);
  std::string prefix;
  const bool prefixGiven = RunOption(run, "CollectionPrefix=", &prefix);
  FormRunNames(run, prefix.c_str(), prefixGiven);
  AppendRunSuffix(run);
  if (!ExportTablesOfContents(run)) {
    Finish(run, false);
    return;
  }
  if (const Status s = NoteCreate(run.firstDb, &run.workNote); s != 0) {
    run.workNote = 0;
    FailRun(run, "RenderWithForm: ", s);
    Finish(run, false);
    return;
  }
  AddCollectionRunNote(c, run.workNote);
  if (run.capsule == 1) {
    if (const Status s = CompoundTextCreate(run.workNote, "Body", &run.builder); s != 0) {
      run.builder = 0;
      FailRun(run, "RenderWithForm: ", s);
      Finish(run, false);
      return;
    }
  }
  for (CollectionEntry* e = first; e != nullptr; e = NextCollectionEntry(e, 0, 0)) {
    if (!ExportEntry(run, e)) {
      Finish(run, false);
      return;
    }
  }
  ReportFinalProgress(run);
  if (run.capsule == 1) ExportCombined(run);
  Finish(run, true);
}

}  // namespace

void ExportHtmlDocuments(const CollectionHtmlExport& r) {
  KeldoCollection* c = r.collection;
  if (c == nullptr) return;
  HtmlExportRun run;
  run.request = &r;
  run.collection = c;
  run.session = c->session();
  // A failed allocation ends the run as other failures do, its log, builder
  // and working note closed, before the call fails.
  try {
    RunHtmlExport(run);
  } catch (const std::bad_alloc&) {
    Finish(run, false);
    throw;
  }
}

}  // namespace vorta
