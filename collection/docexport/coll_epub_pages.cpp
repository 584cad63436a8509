// The EPUB export's pages: the front and end pages, then one XHTML page
// per document of the collection, each rendered by the page generator.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "collection/docexport/coll_doc_exporters.h"
#include "collection/core/object/coll_entries.h"
#include "collection/docexport/coll_epub.h"
#include "collection/core/object/coll_events.h"
#include "collection/core/object/coll_slots.h"
#include "collection/docexport/coll_toc.h"
#include "collection/core/design/form_lookup.h"
#include "foundation/base/charsets.h"
#include "foundation/base/logging.h"
#include "foundation/base/memory.h"
#include "foundation/base/options.h"
#include "foundation/base/status.h"
#include "export/epub/epub_pictures.h"
#include "foundation/elements/colors/form_background.h"
#include "platform/core/log.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "render/frame/page_look.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/para/unid_text.h"
#include "richtext/records/chain/hooks/chunk_hooks.h"
#include "script/classes/error_table.h"
#include "script/session/rsx_base.h"
#include "script/session/rsxapplx.h"
#include "files/codecs/escape.h"

namespace vorta {

namespace {

constexpr std::uint32_t kStopCheckEvery = 100;
constexpr std::uint32_t kTrimEvery = 1000;
constexpr std::size_t kFormNameMax = 132;

KeldoRTItem* NewItem(KeldoCollection* c) {
  void* memory = RsxNewWithSession(c->context(), sizeof(KeldoRTItem));
  if (memory == nullptr) return nullptr;
  auto* item = new (memory) KeldoRTItem(c->session(), nullptr);
  if (item->constructionStatus() != 0) {
    item->Destroy(1);
    return nullptr;
  }
  return item;
}

void PrepareEpubItem(KeldoRTItem* item) {
  SilenceItem(item);
  ConvertItemBitmaps(item);
}

void Merge(PageIconUse& into, const PageIconUse& page) {
  into.doclink |= page.doclink;
  into.viewlink |= page.viewlink;
  into.dblink |= page.dblink;
  into.anchorlink |= page.anchorlink;
  into.textlink |= page.textlink;
  into.collapse |= page.collapse;
}

// The page's own attributes after the caller's options.
std::string PageOptions(const EpubExportRun& run, const char* colour, const char* image) {
  std::string o = run.options;
  if (colour != nullptr && std::strlen(colour) == 7 && !AsciiEqualNoCase(colour, "#ffffff"))
    o += std::string(" bgcolor='") + colour + "'";
  if (image != nullptr && image[0] != '\0') o += std::string(" BackgroundImgNoteID='") + image + "'";
  return o;
}

// A page's title element may not be empty: a page whose document has no
// title of its own, and whose options give none, takes `fallback`.
std::string WithTitle(std::string options, NoteHandle document, const std::string& fallback) {
  // Only whether the option is there: its value may be as long as any.
  if (GetOptionValue(options.c_str(), "Title=", nullptr, 0) != 0 || ItemExists(document, "Title") ||
      ItemExists(document, "Subject"))
    return options;
  std::string title;
  for (const char ch : fallback)
    if (ch != '\'') title += ch;
  return options + " Title='" + title + "'";
}

bool Generate(EpubExportRun& run, KeldoRTItem* item, const std::string& entry, const std::string& given,
              NoteHandle document, std::uint16_t databaseNumber, const std::string& fallbackTitle) {
  if (item->defaultChunk == nullptr) return false;
  const std::string options = WithTitle(given, document, fallbackTitle);
  OriginatorId oid;
  NoteGetHeader(document, NoteMember::Originator, &oid);
  std::uint32_t doclinkState[4] = {};
  std::uint32_t doclinkCount = 0;
  PageIconUse used;
  const Status s = GenerateChunkXHTMLPage(
      item->defaultChunk, run.zip, entry.c_str(), options.empty() ? nullptr : options.c_str(),
      static_cast<std::uint16_t>(std::min<std::size_t>(options.size(), 0xFFFF)), nullptr, nullptr, doclinkState,
      &doclinkCount, reinterpret_cast<const std::uint8_t*>(&oid), databaseNumber, &used, run.collection);
  if (s != 0) return false;
  Merge(run.icons, used);
  return true;
}

// The image-resource folder of the pages: the current database's. Front
// and end pages take it too, so that their resources and references meet.
std::uint16_t ResourceFolder(const EpubExportRun& run) {
  return static_cast<std::uint16_t>(run.collection->databases.currentSlot + 1);
}

bool WriteEdgePage(EpubExportRun& run, KeldoRTItem* item, const char* entry, const char* title) {
  if (item == nullptr || item->isConnected == 0) return false;
  PrepareEpubItem(item);
  EvaluateRecordFormulas(item, run.images, run.collection->databases.currentSlot, item->noteHandle);
  WriteEpubGraphics(run, item, item->noteHandle);
  char colour[32] = {};
  if (ItemExists(item->noteHandle, "$Info")) GetFormBackgroundColor(item->noteHandle, colour);
  else GetPaperColor(item->noteHandle, colour);
  return Generate(run, item, entry, PageOptions(run, colour, nullptr), item->noteHandle, ResourceFolder(run), title);
}

// Once a document holds a link, the package carries the four link icons.
void TestForLinks(EpubExportRun& run, KeldoRTItem* item) {
  if (run.linkIcons) return;
  KeldoRTChunk* links = CreateItemChunk(item, "Doclink 1");
  if (links == nullptr) return;
  run.linkIcons = ChunkExists(links);
  links->Destroy(1);
}

// The attachment pictures of the page `name` (its entry name less
// ".xhtml"), and their manifest lines, named from the package document.
void WriteAttachmentPictures(EpubExportRun& run, KeldoRTItem* item, const std::string& name) {
  std::string text = WritePackageAttachmentIcons(item, run.zip, name);
  constexpr std::string_view kFromRoot = "href=\"EPUB/";
  for (std::size_t at = text.find(kFromRoot); at != std::string::npos; at = text.find(kFromRoot, at))
    text.erase(at + 6, 5);
  run.manifestExtra += text;
}

// An entry without sort keys is labelled as the flat table labels lines.
std::string EntryLabel(const CollectionEntry* e, NoteHandle note, std::size_t number) {
  std::string label;
  if (e->key != nullptr && e->key->titleKey[0] != '\0') {
    label = EpubKeyXml(e->key->titleKey);
  } else {
    const std::string text = DocumentTitleText(note);
    label = !text.empty() ? XmlEscaped(PlatformTextToUtf8(nullptr, text)) : "Document " + std::to_string(number);
  }
  if (e->key != nullptr && e->key->linkingEntry != nullptr) label = "Link: " + label;
  return label;
}

// The rich text of a document: its "BodyEpub" or "Body", or the document
// rendered through its form into a temporary note.
struct DocumentSource {
  NoteHandle temporary = 0;
  std::string options;
  ~DocumentSource() {
    if (temporary != 0) NoteClose(temporary);
  }
};

bool ConnectDocument(EpubExportRun& run, KeldoRTItem* item, const CollectionEntry* e, NoteHandle note,
                     DocumentSource& src) {
  KeldoCollection* c = run.collection;
  src.options = run.options;
  const char* field = ItemExists(note, "BodyEpub") ? "BodyEpub" : ItemExists(note, "Body") ? "Body" : nullptr;
  if (!run.renderWithForm && field != nullptr) return ConnectItemToNote(item, note, field, 0) == 0;
  if (const Status s = NoteCreate(CurrentCollectionDatabase(c), &src.temporary); s != 0) {
    src.temporary = 0;
    return false;
  }
  // A document without a body still gets its page, an empty one.
  if (!run.renderWithForm) {
    if (ConnectOrCreateRichTextItem(item, src.temporary, "Body", 1) != 0) return false;
    item->renderNoteHandle = note;
    return true;
  }
  char form[kFormNameMax + 1] = {};
  ItemGetText(note, "Form", form, sizeof form);
  NoteHandle formNote = 0;
  bool ownForm = false;
  if (form[0] != '\0' || !c->forcedFormName.empty()) {
    char colour[32] = {};
    char image[kFormNoteIdTextSize] = {};
    formNote = ResolveFormBackgroundColorDefault(c, form, run.exactForm ? "" : "-EPUB", colour, image);
    ownForm = formNote != 0 && !IsCachedFormNote(c, formNote);
    if (std::strlen(colour) == 7 || image[0] != '\0') src.options = PageOptions(run, colour, image);
  }
  Status s = ConnectOrCreateRichTextItem(item, src.temporary, "Body", 1);
  if (s == 0) s = CurrentCollectionDocumentExporters().renderNote(item, note, formNote, src.options.c_str());
  if (ownForm) NoteClose(formNote);
  if (s != 0) {
    LogRenderFailure(e, s);
    // A document its form cannot render (the database holds no form
    // design) still gets its page: from its body, else an empty one.
    if (field != nullptr) {
      // The render's failure is not the connect's.
      item->lastStatus = 0;
      item->errorToRaise = 0;
      return ConnectItemToNote(item, note, field, 0) == 0;
    }
    if (item->isConnected == 0) return false;
  }
  item->renderNoteHandle = note;
  return true;
}

void ReportEpubProgress(const EpubExportRun& run, std::uint32_t count, std::uint32_t total) {
  if (run.reportInterval == 0 || (count % run.reportInterval != 0 && count != total)) return;
  char text[64];
  std::snprintf(text, sizeof text, "%lu of %lu rendered to EPUB", static_cast<unsigned long>(count),
                static_cast<unsigned long>(total));
  LogMessage(text);
}

void WriteDocument(EpubExportRun& run, CollectionEntry* e, NoteHandle note) {
  KeldoCollection* c = run.collection;
  KeldoRTItem* item = NewItem(c);
  if (item == nullptr) return;
  DocumentSource src;
  if (ConnectDocument(run, item, e, note, src) && item->isConnected != 0) {
    PrepareEpubItem(item);
    RaiseCollectionActOnResult(c, item);
    SilenceItem(item);
    // The handler may have taken the default chunk.
    EnsureDefaultChunk(item);
    EvaluateRecordFormulas(item, run.images, c->databases.currentSlot, note);
    TestForLinks(run, item);
    WriteEpubGraphics(run, item, note);
    char unid[33] = {};
    FormatUnid(&e->identity.note, unid);
    const std::string name = std::string("EPUB/xhtml/") + unid;
    WriteAttachmentPictures(run, item, name);
    std::string label = EntryLabel(e, note, run.pages.size() + 1);
    if (Generate(run, item, name + ".xhtml", src.options, note, ResourceFolder(run), label))
      run.pages.push_back(
          EpubPage{unid, std::move(label), e->level, e->key != nullptr && e->key->linkingEntry != nullptr, e});
  }
  item->Destroy(1);
}

}  // namespace

void WriteEpubPages(EpubExportRun& run, KeldoRTItem* frontPages, KeldoRTItem* endPages) {
  KeldoCollection* c = run.collection;
  run.frontPage = WriteEdgePage(run, frontPages, "EPUB/xhtml/FrontPages.xhtml", "Front pages");
  run.endPage = WriteEdgePage(run, endPages, "EPUB/xhtml/EndPages.xhtml", "End pages");
  std::uint32_t total = 0;
  for (CollectionEntry* e = NextCollectionEntry(c->entries.first, 1, 0); e != nullptr; e = NextCollectionEntry(e, 0, 0))
    ++total;
  std::uint32_t count = 0;
  for (CollectionEntry* e = NextCollectionEntry(c->entries.first, 1, 0); e != nullptr; e = NextCollectionEntry(e, 0, 0)) {
    // An entry without a universal id has no page to name.
    if (e->identity.note.w[0] == 0 && e->identity.note.w[1] == 0) continue;
    if (CollectionSelectDatabase(c, e->identity.replica, 1) == 0) continue;
    const DbHandle db = CurrentCollectionDatabase(c);
    if (db == 0) continue;
    NoteId id = 0;
    NoteHandle note = 0;
    if (NoteIdFromUnid(db, e->identity.note, &id) != 0 || NoteOpen(db, id, kOpenKeepMime, &note) != 0) continue;
    ++count;
    ReportEpubProgress(run, count, total);
    if (count % kStopCheckEvery == 0 && UserBreakCheck != nullptr && UserBreakCheck()) {
      NoteClose(note);
      run.stopped = true;
      break;
    }
    if (count % kTrimEvery == 0) KeldoFreeUpExcess(c->session(), 0, 4096);
    WriteDocument(run, e, note);
    NoteClose(note);
    run.pagesWritten = count;
  }
}

}  // namespace vorta
