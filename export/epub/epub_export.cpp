#include "export/epub/epub_export.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/epub/epub_package.h"
#include "export/epub/epub_pictures.h"
#include "export/item/item_ready.h"
#include "files/attach/attachments.h"
#include "files/codecs/escape.h"
#include "files/zip/zipstor.h"
#include "foundation/base/charsets.h"
#include "foundation/base/session.h"
#include "foundation/elements/properties/option_value.h"
#include "platform/store/base/names_convert.h"
#include "platform/store/core/item.h"
#include "platform/store/names/names.h"
#include "platform/text/platform_set.h"
#include "richtext/chunk/html/chunk_html.h"
#include "richtext/item/connect/mime_reading.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "script/classes/error_table.h"
#include "script/rendering/render_reader.h"

namespace vorta {

namespace {

constexpr char kDefaultFile[] = "c:\\temp\\export.epub";
constexpr char kMimetype[] = "application/epub+zip";
constexpr char kPageFolder[] = "xhtml/";
constexpr char kPictureFolder[] = "images/";

struct Archive {
  ZipStorage* zip = nullptr;
  explicit Archive(KeldoSession* session) : zip(ZipStorageCtor(new (std::nothrow) ZipStorage, session)) {}
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;
  ~Archive() {
    if (zip != nullptr) ZipStorageDeletingDtor(zip, 1);
  }
};

// The media type of a picture entry by its extension.
std::string PictureMediaType(std::string_view entry) {
  if (entry.ends_with(".jpg")) return "image/jpeg";
  if (entry.ends_with(".png")) return "image/png";
  return "image/gif";
}

Status Add(ZipStorage* zip, const char* name, std::string_view text, bool store = false) {
  const ZipStatus s = ZipAddFile(zip, name, text.data(), static_cast<std::uint32_t>(text.size()), true, true, store);
  return s == 0 ? 0 : lib::kInvalid;
}

// A text item of at most 60 characters, cut between two of them, in UTF-8
// as the package holds it; else "".
std::string Text60(KeldoSession* session, NoteHandle note, const char* name) {
  char text[6 * 60 + 1] = {};  // a platform character takes at most six bytes
  ItemGetText(note, name, text, sizeof text);
  std::uint32_t bytes = 0;
  TextBytesOfChars(text, 60, &bytes);
  return PlatformTextToUtf8(session, std::string_view(text, bytes));
}

std::string NcxTitle(KeldoSession* session, NoteHandle note) {
  for (const char* name : {"Title", "Subject"})
    if (std::string t = Text60(session, note, name); !t.empty()) return t;
  return "Document 1";
}

// The current user in abbreviated form, or "" when the platform has none.
std::string UserCreator(KeldoSession* session) {
  char user[4096] = {};
  if (NamesUserName(user, sizeof user) != 0 || user[0] == '\0') return {};
  return PlatformTextToUtf8(session, store::AbbreviateNameText(store::CanonicalNameText(user)));
}

// Option values come in the platform set, as item texts do: both are
// converted to the package's UTF-8.
BookValues ReadBookValues(KeldoSession* session, OptionReader& o, NoteHandle note) {
  BookValues b;
  auto given = [&](const char* name, std::string* out) {
    if (o.Get(name) && o.value()[0] != '\0') *out = PlatformTextToUtf8(session, o.value());
    return !out->empty();
  };
  given("dc:description=", &b.description);
  given("dc:language=", &b.language);
  if (!given("dc:creator=", &b.creator)) b.creator = UserCreator(session);
  if (!given("dc:title=", &b.title)) b.title = NcxTitle(session, note);
  given("BookProducedBy=", &b.producer);
  b.ncxTitle = NcxTitle(session, note);
  return b;
}

}  // namespace

Status ExportDocumentToEPub(KeldoRTItem* item, const char* fileName, const char*, const char* options,
                            std::uint32_t optionsLength, std::uint32_t) {
  if (item == nullptr) return lib::kInvalid;
  KeldoSession* session = item->ItemBase::session;
  const std::string file = fileName != nullptr && fileName[0] != '\0' ? fileName : kDefaultFile;
  const std::string text =
      options == nullptr ? std::string() : std::string(options, optionsLength != 0 ? optionsLength : std::strlen(options));
  OptionReader o(nullptr, text.c_str());
  item->renderNoteHandle = o.Get("EvalHandle=") ? LeadingNumber(o.value()) : 0;
  const NoteHandle note = item->renderNoteHandle != 0 ? item->renderNoteHandle : item->noteHandle;

  char unid[33] = {};
  NoteUnidText(item->noteHandle, unid);
  if (const Status s = ReadyRecords(item); s != 0) return FailItemCall(item, s);
  // A MIME item's package shows the rich text its parts make, read in a
  // copy of the note, which keeps its parts; no step below converts it in
  // place under the chunk that runs the step.
  std::optional<MimeAsRichText> message;
  if (item->state != nullptr && item->state->containerType == kContainerMime && message.emplace(item).status() != 0)
    return FailItemCall(item, message->status());
  ResetDefaultChunk(item);
  KeldoRTChunk* chunk = item->defaultChunk;
  if (chunk == nullptr) return FailItemCall(item, lib::kNoMemory);
  KeldoRTChunk::ConvertBitmaps(chunk, "");
  if (const Status s = ReadyRecords(item); s != 0) return FailItemCall(item, s);

  // The page stands in a folder beside the pictures' one, as the renderer
  // links them ("../images/...").
  const std::string pageName = std::string(kPageFolder) + unid;
  const std::string page = pageName + ".html";
  Archive archive(session);
  if (archive.zip == nullptr || ZipExportOpen(archive.zip, 0, nullptr) != 0) return FailItemCall(item, lib::kNoMemory);
  Status status = Add(archive.zip, "mimetype", kMimetype, true);
  BookValues book = ReadBookValues(session, o, note);
  book.identifier = UuidForm(unid);
  book.page = page;
  if (status == 0) status = Add(archive.zip, "META-INF/container.xml", ContainerDocument());
  if (status == 0) status = Add(archive.zip, "stylesheet.css", StyleSheet());
  if (status == 0) status = Add(archive.zip, "titlepage.xhtml", TitlePage());
  if (status == 0) {
    std::vector<std::string> pictures;
    WritePackageGraphics(item, item->noteHandle, archive.zip, kPictureFolder, &pictures);
    std::size_t number = 0;
    for (const std::string& entry : pictures)
      book.pictures += "    <item href=\"" + XmlEscaped(entry) + "\" id=\"img" + std::to_string(++number) +
                       "\" media-type=\"" + PictureMediaType(entry) + "\"/>\r\n";
    book.pictures += WritePackageAttachmentIcons(item, archive.zip, pageName);
  }
  PageIconUse icons;
  if (status == 0) {
    std::uint32_t doclinkState[4] = {};
    std::uint32_t doclinkCount = 0;
    status = GenerateChunkXHTMLPage(chunk, archive.zip, page.c_str(), text.empty() ? nullptr : text.c_str(),
                                    static_cast<std::uint16_t>(text.size()), nullptr, nullptr, doclinkState,
                                    &doclinkCount, nullptr, 0, &icons);
  }
  // The package document lists every entry, the pictures too, so it is
  // written once the page has told which it uses.
  // The icons lie where the page looks for them, in its folder.
  book.icons = UsedIcons(icons);
  for (PackageIcon& icon : book.icons) icon.entry = kPageFolder + icon.entry;
  for (const PackageIcon& icon : book.icons)
    if (status == 0 && ZipAddBase64Text(session, archive.zip, icon.entry.c_str(), icon.base64, true, true, false) != 0)
      status = lib::kInvalid;
  if (status == 0) status = Add(archive.zip, "content.opf", PackageDocument(book));
  if (status == 0) status = Add(archive.zip, "toc.ncx", NcxDocument(book));
  if (ZipExportClose(archive.zip) != 0 && status == 0) status = lib::kInvalid;
  if (status == 0 && (status = ZipExportSave(archive.zip, file.c_str())) != 0) NoteFileError(session, file, status);
  return status != 0 ? FailItemCall(item, status) : 0;
}

Status ExportToEPubBackend(KeldoRTItem* item, const char* fileName, const char* epubKind, const char* options,
                           std::uint32_t optionsLength, std::uint32_t pageArgument) {
  return ExportDocumentToEPub(item, fileName, epubKind, options, optionsLength, pageArgument);
}

}  // namespace vorta
