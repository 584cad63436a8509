// Tables of contents and capsule navigation of the collection export.
#include "collection/docexport/coll_toc.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "collection/core/object/coll_entries.h"
#include "collection/core/object/coll_slots.h"
#include "collection/core/object/coll_sort.h"
#include "collection/docexport/coll_export_log.h"
#include "collection/docexport/coll_export_names.h"
#include "foundation/base/logging.h"
#include "foundation/base/status.h"
#include "foundation/data/database.h"
#include "htmlparse/streams/entities.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "platform/text/platform_set.h"
#include "platform/time/timedate.h"
#include "render/text/bracketed_html.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/hooks/chunk_hooks.h"
#include "richtext/records/para/unid_text.h"
#include "script/classes/error_table.h"
#include "script/session/rsx_base.h"

namespace vorta {
namespace {

constexpr char kTitleStyle[] = "Justify='Center' Below='Double' ";
constexpr char kTitleFont[] = "Bold 14pt";
constexpr char kBodyStyle[] = "Justify='Left' Below='Single' ";
constexpr char kBodyFont[] = "Plain 10pt Default Sans Serif";
constexpr char kPlainFont[] = "Plain 10pt";
constexpr std::size_t kTocTitleMax = 95;
constexpr std::uint32_t kLinesPerParagraph = 10;

// One table of contents: a note never saved, a blank "Body" and a chunk
// over everything.
struct Toc {
  HtmlExportRun& run;
  NoteHandle note = 0;
  KeldoRTItem* item = nullptr;
  KeldoRTChunk* chunk = nullptr;

  explicit Toc(HtmlExportRun& r) : run(r) {}
  ~Toc() { Close(); }
  Toc(const Toc&) = delete;
  Toc& operator=(const Toc&) = delete;

  // False when the run has to end.
  bool Open() {
    if (const Status s = NoteCreate(run.firstDb, &note); s != 0) {
      note = 0;
      FailRun(run, "RenderWithForm: ", s);
      return false;
    }
    item = NewRunItem(run);
    if (item == nullptr) {
      NoteClose(note);
      note = 0;
      FailRun(run, "CreateTOC: ", lib::kNoMemory);
      return false;
    }
    if (ConnectOrCreateRichTextItem(item, note, "Body", 1) == 0 && item->isConnected != 0) {
      SilenceItem(item);
      chunk = CreateItemChunk(item, "Everything");
    }
    return true;
  }
  void Close() {
    if (item != nullptr) DestroyRunItem(item);
    item = nullptr;
    chunk = nullptr;
    if (note != 0) NoteClose(note);
    note = 0;
  }
  bool Ready() const { return chunk != nullptr; }

  void Paragraph(const char* style, const char* font) { KeldoRTChunk::AppendParagraph(chunk, style, font, nullptr, 0); }
  void Text(const std::string& text, const char* font) {
    KeldoRTChunk::AppendText(chunk, text.data(), static_cast<std::uint32_t>(text.size()), font);
  }
  void Link(const std::string& text, const std::string& target) {
    KeldoRTChunk::AppendOrInsertLink(chunk, text.data(), static_cast<std::uint16_t>(text.size()), target.c_str(),
                                     nullptr, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, 1);
  }
  void Indent(std::uint16_t level) {
    if (level != 0) Text(std::string(2u * level, ' '), kPlainFont);
  }
  // Counts the line: a new paragraph after every tenth, else a line break.
  void EndLine() {
    ++run.tocLines;
    if (run.tocLines % kLinesPerParagraph == 0) KeldoRTChunk::AppendNewLines(chunk, 0, 1);
    else KeldoRTChunk::AppendNewLines(chunk, 1, 0);
  }
  // The heading, and the page's title: a page is never untitled, so an
  // empty TOCTitle= leaves out the heading alone.
  void Title(const char* defaultTitle) {
    std::string title = defaultTitle;
    RunOption(run, "TOCTitle=", &title);
    if (title.size() > kTocTitleMax) title.resize(kTocTitleMax);
    if (!title.empty()) {
      Paragraph(kTitleStyle, kTitleFont);
      Text(title, kTitleFont);
    }
    Paragraph(kBodyStyle, kBodyFont);
    ItemSetText(note, "Subject", title.empty() ? std::string(defaultTitle) : title);
  }

  // Exported to `fileName` (the placeholder "0" without a target file).
  void Export(const std::string& fileName) {
    if (item == nullptr || item->isConnected == 0) return;
    if (ExportRunItem(run, item, run.hasTarget ? fileName : std::string("0"), nullptr) == 0 && run.hasTarget)
      run.tocFiles.push_back(fileName);
  }
};

std::string LineText(const CollectionEntry* entry) {
  const std::string title = HtmlTextToCharacters(entry->key->titleKey);
  if (entry->key->linkingEntry == nullptr) return title;
  return "Link: " + title;
}

// The base name the document loop gives the entry's file: with
// "UniqueIDFormula=" the document is opened for it.
std::string EntryBaseName(HtmlExportRun& run, const CollectionEntry* e) {
  char unid[kUnidTextSize];
  FormatUnid(&e->identity.note, unid);
  if (run.uniqueIdFormula.empty()) return unid;
  KeldoCollection* c = run.collection;
  const std::uint16_t current = c->databases.currentSlot;
  std::string name = unid;
  NoteId id = 0;
  NoteHandle note = 0;
  if (CollectionSelectDatabase(c, e->identity.replica, 1) != 0 && CurrentCollectionDatabase(c) != 0 &&
      NoteIdFromUnid(CurrentCollectionDatabase(c), e->identity.note, &id) == 0 &&
      NoteOpen(CurrentCollectionDatabase(c), id, kOpenKeepMime, &note) == 0) {
    name = DocumentBaseName(run, note, unid);
    NoteClose(note);
  }
  c->databases.currentSlot = current;
  return name;
}

void CategoryEntries(Toc& toc, const CollectionCategory* category, bool linked) {
  for (CollectionEntry* e = category->firstEntry; e != nullptr; e = e->key != nullptr ? e->key->nextInCategory : nullptr) {
    if (e->key == nullptr) break;
    if ((e->key->linkingEntry != nullptr) != linked) continue;
    toc.Indent(e->level);
    toc.Link(LineText(e), DocumentLink(toc.run, EntryBaseName(toc.run, e)));
    toc.EndLine();
  }
}

std::string Keyed(std::string_view key) {
  const std::string text = HtmlTextToCharacters(key);
  return text.empty() ? std::string("[n/a]") : text;
}

void CategoryTable(HtmlExportRun& run, const CollectionCategory* category, std::uint32_t number) {
  Toc toc(run);
  run.collection->errorMarker = 0;
  if (!toc.Open()) return;
  try {
    if (toc.Ready()) {
      toc.Paragraph(kTitleStyle, kTitleFont);
      std::string prefix = "Contents - ";
      RunOption(run, "TOCPrefix=", &prefix);
      std::string heading = prefix + Keyed(category->key1);
      if (category->key2[0] != '\0') heading += " / " + Keyed(category->key2);
      toc.Paragraph(kTitleStyle, kTitleFont);
      toc.Text(heading, kTitleFont);
      toc.Paragraph(kBodyStyle, kBodyFont);
      CategoryEntries(toc, category, false);
      CategoryEntries(toc, category, true);
    }
    toc.Export(TocFileName(run, number));
    LogTocCompleted(run);
  } catch (...) {
    ReportCatastrophe(run, Catastrophe::CategoryToc, __LINE__);
  }
}

void MasterTable(HtmlExportRun& run) {
  Toc toc(run);
  if (!toc.Open()) return;
  if (toc.Ready()) {
    toc.Title("Table of Contents");
    run.tocLines = 0;
    std::string previous;
    std::uint32_t number = 0;
    for (const CollectionCategory* cat = run.collection->entries.firstCategory; cat != nullptr; cat = cat->next) {
      ++number;
      const std::string first = HtmlTextToCharacters(cat->key1);
      const bool second = cat->key2[0] != '\0';
      if (!first.empty() && first != previous) {
        if (second) toc.Text(first, kPlainFont);
        else toc.Link(first, TocLink(run, number));
        ++run.tocLines;
        previous = first;
      }
      if (second) {
        toc.Text("  ", kPlainFont);
        toc.Link(HtmlTextToCharacters(cat->key2), TocLink(run, number));
        ++run.tocLines;
      }
      if (run.tocLines % kLinesPerParagraph == 0) KeldoRTChunk::AppendNewLines(toc.chunk, 0, 1);
      else KeldoRTChunk::AppendNewLines(toc.chunk, 1, 0);
    }
  }
  toc.Export(run.pathBase + run.extension);
}

// The line of a view-range document: its "Title", else "Subject", else
// "Document n".
std::string ViewRangeLine(NoteHandle note, std::uint32_t line) {
  std::string title = DocumentTitleText(note);
  return !title.empty() ? title : "Document " + std::to_string(line);
}

void FlatTable(HtmlExportRun& run) {
  Toc toc(run);
  if (!toc.Open()) return;
  KeldoCollection* c = run.collection;
  try {
    if (toc.Ready()) {
      if (run.request->frontPages != nullptr) {
        KeldoRTChunk::AppendRTItem(toc.chunk, run.request->frontPages);
        toc.Paragraph(kBodyStyle, kBodyFont);
      }
      toc.Title("Table of Contents");
      run.tocLines = 0;
      run.runStart = run.lastReport = TimeNow();
      for (CollectionEntry* e = NextCollectionEntry(c->entries.first, 1, 0); e != nullptr;
           e = NextCollectionEntry(e, 0, 0)) {
        if (IsExcluded(run, e->identity.note)) continue;
        if (CollectionSelectDatabase(c, e->identity.replica, 1) == 0) continue;
        const DbHandle db = CurrentCollectionDatabase(c);
        NoteHandle note = 0;
        const bool view = (e->kind & entry_kind::kViewRange) != 0;
        NoteId id = 0;
        const Status opened = db == 0 ? lib::kInvalid
                              : view  ? (NoteIdFromUnid(db, e->identity.note, &id) == 0
                                             ? NoteOpen(db, id, kOpenKeepMime, &note)
                                             : lib::kInvalid)
                                      : NoteOpenByUnid(db, e->identity.note, 0, &note);
        if (opened != 0) continue;
        FormatUnid(&e->identity.note, run.unidText);
        run.baseName = DocumentBaseName(run, note, run.unidText);
        LogAboutToProcess(run);
        std::string text;
        if (!view) {
          if (e->key == nullptr) {
            NoteClose(note);
            continue;
          }
          // A link without text could not be followed.
          text = e->key->titleKey[0] != '\0' ? LineText(e) : ViewRangeLine(note, run.tocLines + 1);
        } else {
          char form[64] = {};
          ItemGetText(note, "Form", form, sizeof form);
          if (e->cursor != nullptr && e->cursor->formName[0] != '\0' && !AsciiEqualNoCase(form, e->cursor->formName)) {
            NoteClose(note);
            continue;
          }
          text = ViewRangeLine(note, run.tocLines + 1);
        }
        NoteClose(note);
        toc.Indent(e->level);
        toc.Link(text, DocumentLink(run, run.baseName));
        toc.EndLine();
      }
      if (run.request->endPages != nullptr) {
        KeldoRTChunk::AppendNewLines(toc.chunk, 0, 1);
        KeldoRTChunk::AppendRTItem(toc.chunk, run.request->endPages);
      }
    }
    toc.Export(run.target);
    ++c->entriesProcessed;
  } catch (...) {
    ReportCatastrophe(run, Catastrophe::FlatToc, __LINE__);
  }
}

// "IncludeTOC=": No, Yes, or a number n asking for one from n documents on.
bool Wanted(HtmlExportRun& run) {
  return run.toc && (run.capsule == 1 || run.capsule == 2);
}

}  // namespace

KeldoRTItem* NewRunItem(HtmlExportRun& run) { return NewCollectionItem(run.collection, run.session); }

void SilenceItem(KeldoRTItem* item) {
  item->suppressMessages = 1;
  MessageSuppression = 1;
}

void DestroyRunItem(KeldoRTItem* item) {
  if (item != nullptr) item->Destroy(1);
}

void FailRun(HtmlExportRun& run, const char* prefix, Status status) {
  char text[256];
  const std::size_t n = std::snprintf(text, sizeof text, "%s", prefix);
  StatusText(status, text + n, sizeof text - n);
  LogMessage(text);
  KeldoCollection* c = run.collection;
  CloseCollectionDatabases(c);
  c->status = walk::kEnd;
  c->errorCode = script_error::kArgumentInvalid;
}

bool ExportTablesOfContents(HtmlExportRun& run) {
  if (!Wanted(run)) return true;
  KeldoCollection* c = run.collection;
  if (c->entries.firstCategory == nullptr) {
    FlatTable(run);
    return c->status != walk::kEnd || c->errorCode != script_error::kArgumentInvalid;
  }
  std::uint32_t number = 0;
  run.tocLines = 0;
  for (const CollectionCategory* cat = c->entries.firstCategory; cat != nullptr; cat = cat->next) {
    CategoryTable(run, cat, ++number);
    if (c->errorCode == script_error::kArgumentInvalid && c->status == walk::kEnd) return false;
  }
  MasterTable(run);
  return !(c->errorCode == script_error::kArgumentInvalid && c->status == walk::kEnd);
}

std::string CapsuleOpening(const HtmlExportRun& run, std::uint32_t n, DbHandle db) {
  const std::uint32_t count = run.collection->count;
  const char* closer = run.closer;
  char piece[1024];
  std::string out;
  std::snprintf(piece, sizeof piece, "[<!--$hDB=%ld$unid=%s-->", static_cast<long>(db), run.unidText);
  out += piece;
  if (n > 1) {
    std::snprintf(piece, sizeof piece, "<hr width='100%%'%s>", closer);
    out += piece;
  }
  std::snprintf(piece, sizeof piece, "<a name='capsuleDoc%u'></a>", n);
  out += piece;
  const std::size_t imageLength = std::strlen(kCapsuleNavBar);
  if (imageLength > run.dataImages) {
    const char* source = run.kind == export_kind::kHtml ? "capsulenavbar.jpg" : "cid:_a_capsulenavbar";
    std::snprintf(piece, sizeof piece,
                  "<img src=\"%s\" height=\"24\" width=\"95\" alt=\"Capsule Nav Bar\" border=\"0\" align='top' "
                  "usemap=\"#capsulemap%u\"%s><span style=\"font-size: 16pt; font-family: Arial; \">%u / %u</span>",
                  source, n, closer, n, count);
    out += piece;
  } else {
    out += "<img src=\"data:image/jpeg;base64,";
    out += kCapsuleNavBar;
    std::snprintf(piece, sizeof piece,
                  "\" height=\"24\" width=\"95\" alt=\"Capsule Nav Bar\" border=\"0\" align='top' "
                  "usemap=\"#capsulemap%u\"%s><span style=\"font-size: 16pt; font-family: Arial;\">%u / %u</span>",
                  n, closer, n, count);
    out += piece;
  }
  const std::uint32_t previous = n > 1 ? n - 1 : 1;
  const std::uint32_t next = n < count ? n + 1 : count;
  std::snprintf(piece, sizeof piece,
                "<map name=\"capsulemap%u\" id=\"capsulemap%u\">"
                "<area shape=\"rect\" coords=\"3,4,24,20\" alt=\"#1 (first)\" href=\"#capsuleDoc1\"%s>"
                "<area shape=\"rect\" coords=\"25,4,46,20\" alt=\"#%u\" href=\"#capsuleDoc%u\"%s>"
                "<area shape=\"rect\" coords=\"47,4,68,20\" alt=\"#%u\" href=\"#capsuleDoc%u\"%s>"
                "<area shape=\"rect\" coords=\"69,4,90,20\" alt=\"#%u (last)\" href=\"#capsuleDoc%u\"%s>"
                "</map><div id='DcapsuleDoc%u'>]",
                n, n, closer, previous, previous, closer, next, next, closer, count, count, closer, n);
  out += piece;
  return out;
}

std::string CapsuleClosing(std::uint32_t n) {
  char text[64];
  std::snprintf(text, sizeof text, "[</div><!--capsuleDoc%u-->]", n);
  return text;
}

}  // namespace vorta
