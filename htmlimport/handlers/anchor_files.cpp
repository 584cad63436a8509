// Attachment links: XPages attachment paths, "$File/" paths of the note
// and files of the image view's documents, each as a file hotspot with
// its icon.
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "files/attach/attach_names.h"
#include "files/attach/attachments.h"
#include "foundation/base/charsets.h"
#include "foundation/base/copy_cut.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/logging.h"
#include "foundation/base/memory.h"
#include "foundation/data/view_selection.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/css/node_queries.h"
#include "htmlimport/handlers/anchor_links.h"
#include "htmlimport/handlers/anchor_work.h"
#include "htmlimport/handlers/image_notes.h"
#include "htmlimport/handlers/sibling_images.h"
#include "htmlimport/styles/attribute_lookups.h"
#include "htmlparse/clean/clean_helpers.h"
#include "htmlparse/tree/html_node.h"
#include "platform/core/log.h"
#include "platform/core/memory.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "platform/view/id_table.h"
#include "platform/view/view_index.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/builders/build_attachment.h"
#include "richtext/engine/walk/build_common.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/core/item_attachments.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/chain/writeback/deferred_write.h"
#include "richtext/records/chain/writer/record_writer.h"
#include "richtext/records/para/image_records.h"
#include "richtext/records/para/record_passes.h"

namespace vorta {

namespace {

// Turns an anchor whose href points to an attachment into a file hotspot in the rich text.
// XPagesAttachment, FileAttachment and ImageViewFile test the href for their own form and return
// false to leave the anchor to another link kind. Otherwise they collect the file's name, display
// text and icon image in a FileLink and pass it to WriteFileHotspot. That writes the records
// first, sets hotspotOpen, and then lets WriteCaptionedIcon replace the anchor's image if
// annotateFileIcon is set. ImageViewFile first copies the file from another document into this
// note, so that document must stay open until its icon has been written.
constexpr std::string_view kXPagesPrefix = "xsp/.ibmmodres/zuzudu/OpenAttachment/";
constexpr std::uint32_t kHotspotFixed = 16;
constexpr std::uint16_t kGifImage = 1;
constexpr char kGeneratedIcon[] = ".icon.gif";
constexpr char kImageDocumentIcon[] = "icon.gif";
constexpr char kAnchorModule[] = "htmlanchor";


// Carries what a link kind has found out to WriteFileHotspot. A null icon means that no captioned
// icon is drawn, and a zero imageNote means that there is no document to close.
struct FileLink {
  std::string fileName;  // the attachment's name in this note
  std::string display;
  HtmlNode* icon = nullptr;  // the anchor's icon image, once seen
  NoteHandle imageNote = 0;  // the image view's document of the file
  NoteId imageNoteId = 0;
};

// An image document stays open for as long as its link is being written.
class OpenImageNote {
 public:
  // Keeps a reference, not the handle, because it is built before ResolveImageDocument opens the
  // note. The FileLink must therefore be declared first, so that it outlives this object.
  explicit OpenImageNote(FileLink& link) : link_(link) {}
  ~OpenImageNote() {
    if (link_.imageNote != 0) NoteClose(link_.imageNote);
    link_.imageNote = 0;
  }
  OpenImageNote(const OpenImageNote&) = delete;
  OpenImageNote& operator=(const OpenImageNote&) = delete;

 private:
  FileLink& link_;
};

// Without a slash the whole text comes back, and a text ending in a slash gives an empty name:
// "a/b/x.pdf" gives "x.pdf", "a/b/" gives "".
std::string_view AfterLastSlash(std::string_view text) {
  const std::size_t slash = text.rfind('/');
  return slash == std::string_view::npos ? text : text.substr(slash + 1);
}

HtmlNode* FirstImage(AnchorWork& w) {
  for (HtmlNode* n = w.node->content; n != nullptr; n = NextInSubtree(w.node, n))
    if (IsElement(n) && ElementNamed(n, "img")) return n;
  return nullptr;
}

bool AttachedToNote(const AnchorWork& w, std::string_view name) {
  // A name must be shorter than the buffer so that a terminating zero fits. A longer one counts as
  // not attached instead of being cut, since a cut name could match another file.
  if (w.note == 0 || name.empty() || name.size() >= kAttachmentNameCap) return false;
  std::string buffer(name);
  // The added zeros terminate the name and give the call the full capacity that is passed as the
  // buffer size.
  buffer.resize(kAttachmentNameCap);
  const bool utf8 = w.context->charsetId == import_html::kUtf8Charset;
  return AttachmentExists(w.note, buffer.data(), buffer.size(), false, utf8) != 0;
}

// The anchor's icon image: an icon generated for the file goes from the
// note (only one whose own name says it is such an icon), and its alt text
// can name the file.
void TakeIconImage(AnchorWork& w, HtmlNode* image, FileLink& link) {
  link.icon = image;
  // Set before an icon has been drawn; WriteCaptionedIcon takes it back when the drawing fails.
  w.context->annotateFileIcon = 1;
  const char* src = GetNodeAttributeValue(image, "src");
  // The suffix ".icon.gif" has 9 characters, so a longer src is needed for there to be something
  // in front of it.
  if (src != nullptr && std::strlen(src) > 9 && AsciiContainsNoCase(src, kGeneratedIcon)) {
    const std::string_view generated = AfterLastSlash(src);
    // The first test may have matched in a folder part: "x.icon.gif/photo.png" passes it and stops
    // here. AttachedToNote also proves the name shorter than the capacity, so the resize below can
    // only pad it.
    if (AsciiContainsNoCase(generated, kGeneratedIcon) && AttachedToNote(w, generated)) {
      std::string name(generated);
      name.resize(kAttachmentNameCap);
      ChangeNoteItems(w.item, w.note,
                      [&] { return static_cast<Status>(DetachFileByName(w.note, name.data(), name.size(), false)); });
    }
  }
  const char* alt = GetNodeAttributeValue(image, "alt");
  // The alt text replaces a display name that is empty or is the start of the file name. With file
  // "report.pdf", an alt of "Q3 report" replaces "report.pdf" or "", while a title such as
  // "Summary.v2" stays.
  if (alt != nullptr && alt[0] != '\0' && link.fileName.rfind(link.display, 0) == 0)
    link.display = std::string(CutText(alt, anchor_link::kDisplayNameMax));
}

std::string FirstText(const AnchorWork& w) {
  // Takes the first text node alone, even when markup splits the link text over several; with no
  // text nodes the result is empty and callers keep the name they have.
  if (w.textNodes.empty()) return {};
  return std::string(CutText(NodeSpan(w.context->lexer, w.textNodes.front()), anchor_link::kDisplayNameMax));
}

// Input set -> the platform's, and, for another input set than UTF-8, on to
// UTF-8; a conversion that fails keeps the text as it was.
std::string StoredName(const AnchorWork& w, std::string_view name) {
  const std::uint16_t set = w.context->charsetId;
  KeldoSession* session = w.state->session;
  // Four bytes for each input byte plus 16 leave space for growth, held to what the 16-bit length
  // parameters can carry: a 10-byte name gets 56 bytes.
  const auto room = static_cast<std::uint16_t>(std::min<std::size_t>(name.size() * 4 + 16, 0xFFFF));
  const auto length = static_cast<std::uint16_t>(std::min<std::size_t>(name.size(), 0xFFFF));
  std::string platform(room, '\0');
  std::uint16_t n = ConvertFromCharset(session, std::string(name).c_str(), length, platform.data(), room, set);
  // A count of zero is the failure sign here, and so the input is returned unconverted.
  if (n == 0) return std::string(name);
  platform.resize(n);
  if (set == import_html::kUtf8Charset) return platform;
  std::string utf8(room, '\0');
  n = ConvertToCharset(session, platform.c_str(), static_cast<std::uint16_t>(platform.size()), utf8.data(), room,
                       import_html::kUtf8Charset, 0);
  if (n == 0) return platform;
  utf8.resize(n);
  return utf8;
}

// The display name as the icon's caption: UTF-8.
std::string Caption(const AnchorWork& w, const std::string& display) {
  // With UTF-8 input the display name already has the wanted encoding, and StoredName would stop
  // at the platform's set. For other sets StoredName goes on to UTF-8.
  if (w.context->charsetId == import_html::kUtf8Charset) return display;
  return StoredName(w, display);
}

ItemAttachment* ListedAttachment(const AnchorWork& w, std::string_view fileName) {
  // An item without state has no list to search. Null makes WriteFileHotspot build both names from
  // the link itself.
  if (w.item == nullptr || w.item->state == nullptr) return nullptr;
  for (ItemAttachment* e = w.item->state->attachments; e != nullptr; e = e->next)
    if (AsciiEqualNoCase(e->referencedName, fileName)) return e;
  return nullptr;
}

// The captioned icon in place of the anchor's icon image; when it cannot
// be drawn the image is converted as the HTML has it.
Status WriteCaptionedIcon(AnchorWork& w, const FileLink& link) {
  KeldoSession* session = w.state->session;
  // The returned source may be null; otherwise it belongs to this function and is freed once the
  // drawing no longer needs it.
  char* custom = FileIconSource(w.state, link.display.c_str(), w.context->options.get());
  const std::string caption = Caption(w, link.display);
  const std::size_t dot = caption.rfind('.');
  // Points into caption, dot included, so caption must stay unchanged until the icon is drawn.
  // "a.tar.gz" gives ".gz"; a name without a dot gives null.
  const char* extension = dot != std::string::npos ? caption.c_str() + dot : nullptr;
  std::vector<std::uint8_t> gif;
  std::uint16_t width = 0, height = 0;
  Status status = DrawCaptionedFileIcon(custom, caption.c_str(), extension, w.context->iconFont, &gif, &width, &height);
  if (custom != nullptr) KeldoFree(session, __LINE__, kAnchorModule, custom);
  // The size is read back from the GIF itself, so the image record carries the dimensions of the
  // bytes actually stored.
  if (status == 0) status = GetGifDimensions(gif.data(), gif.size(), &width, &height);
  if (status == 0) {
    ImageRecordOptions options;
    options.width = width;
    options.height = height;
    status = ImageBufferToRecords(gif.data(), static_cast<std::uint32_t>(gif.size()), kGifImage, &w.state->writer,
                                  options, true);
  }
  if (status == 0) {
    // The content goes only after the icon's records were written, because the HTML image is still
    // needed if they fail. textNodes points into that content, so it is emptied at the same time.
    DiscardChildren(w.node);
    w.textNodes.clear();
  } else {
    w.context->annotateFileIcon = 0;
  }
  // A failed icon does not fail the link: the hotspot is already open, and the cleared flag hands
  // the image to the normal conversion.
  return 0;
}

// The BEGIN record, the hotspot record with the two names, and (for an
// icon image that is replaced) the captioned icon.
Status WriteFileHotspot(AnchorWork& w, const FileLink& link) {
  std::string first, second;
  // A listed attachment supplies its own stored names, which are used without conversion, so that
  // the hotspot agrees with the item's list.
  if (ItemAttachment* entry = ListedAttachment(w, link.fileName)) {
    if (entry->displayName[0] == '\0') CopyCut(entry->displayName, link.display);
    else if (link.display == entry->displayName) entry->used = 1;
    first = entry->fileName;
    second = entry->attachmentName[0] != '\0' ? entry->attachmentName : entry->fileName;
  } else {
    first = StoredName(w, link.fileName);
    second = StoredName(w, link.display);
  }
  // The 2 counts a terminating zero for each name. "a.pdf" and "Plan" give 5 + 4 + 2 = 11 bytes of
  // data and a record length of 27.
  const std::size_t dataLength = first.size() + second.size() + 2;
  // The extra byte is for padding an odd record to even length. The check comes before the BEGIN
  // record, so an oversized pair of names leaves nothing half written.
  if (kHotspotFixed + dataLength + 1 > kBuilderRecordRoom) return lib::kRefused;
  // Zero filling supplies the terminators after both names, the padding byte and the header bytes
  // that are not set below.
  std::uint8_t record[kBuilderRecordRoom] = {};
  const auto length = static_cast<std::uint32_t>(kHotspotFixed + dataLength);
  PutU16(record, 0, anchor_link::kSigFileHotspot);
  // The stored length is rounded up to even: 27 becomes 28, and 28 stays 28. AppendEven gets the
  // unrounded length.
  PutU16(record, 2, static_cast<std::uint16_t>((length + 1) & ~1u));
  PutU16(record, 4, anchor_link::kFileHotspotType);
  PutU32(record, 8, anchor_link::kFileHotspotFlags);
  PutU16(record, 12, static_cast<std::uint16_t>(dataLength));
  std::memcpy(record + kHotspotFixed, first.data(), first.size());
  std::memcpy(record + kHotspotFixed + first.size() + 1, second.data(), second.size());

  if (Status s = AppendBeginRecord(anchor_link::kSigFileHotspotBegin, 0, &w.state->writer); s != 0) return s;
  if (Status s = AppendEven(w.state, record, anchor_link::kSigFileHotspot, length); s != 0) return s;
  // Set once both records are in, and before the icon, so that the converter closes the hotspot
  // whatever becomes of the icon.
  w.context->hotspotOpen = 1;
  if (link.icon != nullptr && w.context->annotateFileIcon != 0) return WriteCaptionedIcon(w, link);
  return 0;
}

bool NamesThisNote(const AnchorWork& w) {
  // Ties the href to this note by its UNID. An empty UNID identifies no note, so it is turned down
  // before the search.
  return w.note != 0 && w.noteUnid[0] != '\0' && AsciiContainsNoCase(w.href, w.noteUnid);
}

// The file of the image view's document under `key`, copied into the
// note; false when there is none to copy.
bool ResolveImageDocument(AnchorWork& w, std::string_view key, std::string_view wanted, FileLink& link) {
  ImportHtmlContext* context = w.context;
  const bool trace = DebugLevel > 2;
  std::uint16_t index = 0;
  MemHandle table = 0;
  const std::string keyText(key);
  const Status found =
      OpenViewOrSelection(w.state->session, w.db, context->imageViewName, keyText.c_str(), 0, &index, &table, nullptr);
  // The index and the table are released before the result is judged, so the returns further down
  // need not care for them.
  if (index != 0) ViewIndexClose(index);
  NoteId id = 0;
  // Takes the first id in the table; id stays 0 when the key selected no document.
  if (found == 0 && table != 0) IdTableScan(table, true, &id);
  if (table != 0) MemFree(table);
  // The import's own note is never taken for an image document: it would
  // be deleted when the import ends.
  if (found == 0 && id != 0 && id == NoteGetId(w.note)) return false;
  if (found != 0 || id == 0) {
    if (trace) {
      if (found != 0) LogMessage(found, "Resolved as note id but error %u", static_cast<unsigned>(found));
      else LogMessage(0, "Resolved as note id but no note id");
    }
    return false;
  }
  // The handle goes straight into the link, where the caller's OpenImageNote closes it, also when
  // a later step here returns false.
  if (NoteOpen(w.db, id, 0, &link.imageNote) != 0) return false;
  if (trace) LogMessage(0, "File Resolved as note id %lX", static_cast<unsigned long>(id));
  auto match = std::make_unique<AttachmentMatch>();
  // A file that is not found by name is replaced by the document's first attachment: a link to
  // "a.png" gets "b.png" if that comes first. A document without attachments makes the function
  // return false.
  if (wanted.empty() || FindAttachment(link.imageNote, wanted, match.get()) != 0) {
    if (FirstAttachment(link.imageNote, match.get()) != 0) return false;
  }
  char copied[kCopyNameCap] = {};
  const Status copy = ChangeNoteItems(w.item, w.note, [&] {
    return CopyAttachmentUniqueName(w.db, link.imageNote, w.note, match->name, copied);
  });
  // Both the status and the name are checked, since the hotspot must name the copy in this note,
  // which can differ from match->name.
  if (copy != 0 || copied[0] == '\0') return false;
  link.fileName = copied;
  link.imageNoteId = id;
  return true;
}

}  // namespace

// A 13 x 11 page with a folded corner and three lines, eight colours,
// coded with a clear code after every second code.
const std::uint8_t kBuiltinFileIcon[kBuiltinIconSize] = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x0D, 0x00, 0x0B, 0x00, 0x82, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00,
    0x00, 0x80, 0x80, 0x80, 0x00, 0x00, 0xA0, 0xFF, 0xFF, 0xFF, 0xC0, 0xC0, 0xC0, 0x00, 0x80, 0x00, 0x80, 0x00,
    0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x0D, 0x00, 0x0B, 0x00, 0x00, 0x03, 0x58, 0x08, 0x81, 0xA1, 0x18, 0x8A,
    0x01, 0x08, 0x8A, 0x10, 0x48, 0x8A, 0xA4, 0x18, 0x81, 0xA0, 0x08, 0x81, 0xA4, 0x48, 0x8A, 0x21, 0x18, 0x80,
    0x00, 0x18, 0x84, 0xA4, 0x48, 0x84, 0xA1, 0x18, 0x80, 0x10, 0x48, 0x8A, 0xA4, 0x48, 0x8A, 0x12, 0x08, 0x81,
    0x34, 0x38, 0x8A, 0x33, 0x48, 0x84, 0x12, 0x08, 0x81, 0xA4, 0x48, 0x8A, 0xA4, 0x28, 0x81, 0x10, 0x48, 0x83,
    0xA3, 0x38, 0x83, 0x44, 0x28, 0x81, 0x10, 0x48, 0x8A, 0xA4, 0x48, 0x8A, 0x12, 0x08, 0x81, 0x34, 0x38, 0x8A,
    0xA4, 0x48, 0x82, 0x01, 0x18, 0x8A, 0xA1, 0x18, 0x8A, 0xA1, 0x09, 0x00, 0x3B};

bool XPagesAttachment(AnchorWork& w, Status* status) {
  const std::string_view href = w.href;
  if (!AsciiStartsWithNoCase(href, kXPagesPrefix) || href.find('?') != std::string_view::npos || !NamesThisNote(w))
    return false;
  FileLink link;
  link.fileName = std::string(AfterLastSlash(href));
  const AttachmentNameEntry* names =
      w.state->chunk != nullptr && w.state->chunk->side != nullptr ? w.state->chunk->side->attachmentNames : nullptr;
  // Either source will do: the chunk's list of attachment names or the note itself. Returning
  // false before TakeIconImage matters, as that can delete a generated icon from the note.
  if (link.fileName.empty() ||
      (FindAttachmentByFileName(names, link.fileName.c_str()) == nullptr && !AttachedToNote(w, link.fileName)))
    return false;
  // A title counts as a file name only if it has a dot: "Plan.doc" is taken, "Click here" is not.
  if (w.title != nullptr && std::strchr(w.title, '.') != nullptr)
    link.display = std::string(CutText(w.title, anchor_link::kDisplayNameMax));
  if (HtmlNode* image = FirstImage(w)) TakeIconImage(w, image, link);
  // The file name comes last, after title and alt text. TakeIconImage has to see the display name
  // still empty to let the alt text fill it.
  if (link.display.empty()) link.display = std::string(CutText(link.fileName, anchor_link::kDisplayNameMax));
  *status = WriteFileHotspot(w, link);
  return true;
}

bool FileAttachment(AnchorWork& w, Status* status) {
  const std::string_view href = w.href;
  if (w.context->autoAttachFiles == 0 || href.find('?') != std::string_view::npos || !NamesThisNote(w))
    return false;
  const std::size_t at = AsciiFindNoCase(href, "$File/");
  if (at == std::string_view::npos) return false;
  // Skips the 6 characters of "$File/", so ".../$File/plan.pdf" leaves "plan.pdf".
  const std::string_view name = href.substr(at + 6);
  // A name with separators would name something other than this note's file.
  if (name.find_first_of("/\\") != std::string_view::npos || !AttachedToNote(w, name)) return false;
  FileLink link;
  link.fileName = std::string(name);
  // Starting from the file name lets TakeIconImage replace it by the alt text. The link text is
  // used only when the anchor has no image.
  link.display = std::string(CutText(name, anchor_link::kDisplayNameMax));
  if (HtmlNode* image = FirstImage(w)) TakeIconImage(w, image, link);
  else if (std::string text = FirstText(w); !text.empty()) link.display = std::move(text);
  *status = WriteFileHotspot(w, link);
  return true;
}

bool ImageViewFile(AnchorWork& w, Status* status) {
  ImportHtmlContext* context = w.context;
  const std::string_view href = w.href;
  const std::string_view view = context->imageViewName;
  const std::string_view base = context->basePath;
  if (context->autoAttachFiles == 0 || view.empty() || base.empty() || w.note == 0 || w.db == 0) return false;
  const std::size_t file = AsciiFindNoCase(href, "$File");
  const std::size_t viewAt = AsciiFindNoCase(href, view);
  if (file == std::string_view::npos || viewAt == std::string_view::npos || !AsciiContainsNoCase(href, base)) return false;
  const std::size_t keyStart = viewAt + view.size();
  // "$File" in front of the end of the view name leaves no place for a key. The anchor is taken
  // with an error, so no further link kind tries it.
  if (file < keyStart) {
    *status = lib::kInvalid;
    return true;
  }
  // The key lies between view name and "$File", less one slash at each end: with view "icons",
  // "/db/icons/K1/$File/a.gif" gives "/K1/" and then "K1".
  std::string_view key = href.substr(keyStart, file - keyStart);
  if (!key.empty() && key.front() == '/') key.remove_prefix(1);
  if (!key.empty() && key.back() == '/') key.remove_suffix(1);
  key = key.substr(0, anchor_link::kImageKeyMax);
  // Skips the 5 characters of "$File", then a slash, and stops at a query or fragment:
  // "/a.gif?Open" gives "a.gif". An empty result makes ResolveImageDocument take the first
  // attachment.
  std::string_view shown = href.substr(file + 5);
  if (!shown.empty() && shown.front() == '/') shown.remove_prefix(1);
  shown = shown.substr(0, shown.find_first_of("?#"));

  FileLink link;
  // Declared after link and therefore destroyed before it; the image document stays open up to the
  // return, which the inline icon below needs.
  const OpenImageNote closes(link);
  // A document that cannot be found or whose file cannot be copied leaves
  // the href to the URL link.
  if (key.empty() || !ResolveImageDocument(w, key, shown, link)) return false;
  link.display = std::string(CutText(shown, anchor_link::kDisplayNameMax));
  if (std::string text = FirstText(w); !text.empty()) link.display = std::move(text);
  HtmlNode* image = FirstImage(w);
  if (image != nullptr) {
    link.icon = image;
    const char* src = GetNodeAttributeValue(image, "src");
    // This one icon is replaced by a captioned one. For other images the flag is left as it is,
    // and the inline branch below depends on it.
    if (src != nullptr && AsciiContainsNoCase(src, "vwicn005.gif")) context->annotateFileIcon = 1;
  }
  *status = WriteFileHotspot(w, link);
  if (*status != 0) return true;
  // Without an image the built-in icon is written. With one, a flag still set means the captioned
  // icon is in place; a cleared flag, also after a failed drawing, brings the document's own icon
  // inline.
  if (image == nullptr) {
    *status = AppendGifRecords(w.state, kBuiltinFileIcon, kBuiltinIconSize, 13, 11);
  } else if (context->annotateFileIcon == 0) {
    if (DebugLevel > 2) LogMessage(0, "Resolved to generate inline");
    ImageRecordOptions options;
    AttachmentToImageRecords(link.imageNote, kImageDocumentIcon, kGifImage, &w.state->writer, options);
    // Queued by id rather than deleted here, because the document is still open at this point.
    QueueImageNoteDeletion(context, w.db, link.imageNoteId);
  }
  return true;
}

}  // namespace vorta
