// Where an imported picture comes from: the sources in the order they are
// tried. The first that applies decides; the later ones are not tried.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "files/attach/attachments.h"
#include "files/codecs/base64.h"
#include "files/codecs/mime_images.h"
#include "files/zip/zipstor.h"
#include "foundation/base/logging.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "foundation/base/text.h"
#include "foundation/data/database.h"
#include "foundation/data/view_selection.h"
#include "files/codecs/url_text.h"
#include "htmlimport/context/document_text.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/css/node_queries.h"
#include "htmlimport/handlers/image_import.h"
#include "htmlimport/handlers/image_notes.h"
#include "htmlparse/tree/html_node.h"
#include "platform/core/log.h"
#include "platform/core/memory.h"
#include "platform/graphic/image_header.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/store/lookup/profile.h"
#include "platform/text/ascii_case.h"
#include "platform/view/id_table.h"
#include "platform/view/view_index.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/builders/build_graphic.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/para/image_records.h"
#include "richtext/records/para/image_resource_size.h"
#include "richtext/records/para/image_size.h"
#include "richtext/records/para/unid_text.h"

namespace vorta {

namespace {

constexpr std::uint16_t kResourceKind = 3;
constexpr std::uint16_t kImageResourceClass = 19;
constexpr std::size_t kSourceReplicaDigits = 16;
constexpr std::size_t kSourceUnidDigits = 32;
constexpr std::size_t kImageKeyMax = 31;
constexpr std::size_t kResourceNameAt = 24;  // after "/__", the replica id, ".rzd/"
constexpr std::size_t kEditorReplicaTail = 27;
constexpr std::uint16_t kAttachKeyLimit = 4;
constexpr char kResourceImageView[] = "$AFIV";
constexpr std::uint16_t kSourceTraceLevel = 2;

bool SourceHas(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

const char* SourceProductName(const ImportHtmlContext* context) {
  return context->session != nullptr && context->session->productName[0] != '\0' ? context->session->productName
                                                                                 : "Vorta";
}
void SourceTrace(const ImportHtmlContext* context, const char* text) {
  if (DebugLevel > kSourceTraceLevel) LogMessage(0, "%s: %s", SourceProductName(context), text);
}

struct Source {
  OperationState* state;
  ImportHtmlContext* context;
  ImageDescription& image;

  std::string_view src() const { return image.src; }
  KeldoSession* session() const { return context->session; }
  ItemBase* item() const { return StateItem(state); }
  DbHandle itemDb() const {
    if (state->itemDatabase != 0) return state->itemDatabase;
    return item() != nullptr ? item()->dbHandle : 0;
  }
  NoteHandle itemNote() const {
    if (state->itemNote != 0) return state->itemNote;
    return item() != nullptr ? item()->noteHandle : 0;
  }
  bool InsideLink() const {
    return context->hotspotOpen != 0 && image.element->parent != nullptr && ElementNamed(image.element->parent, "a");
  }
  ImageRecordOptions Options() const { return image.RecordOptions(true); }
};

// A resource's name as the page gives it (the document's text of an
// address, its escapes as the characters they stand for: the HTML export
// writes them so) in the platform's set the store's titles and the
// references are in.
std::string StoredName(Source& s, const std::string& name) {
  return ImportTextToPlatform(s.context, PercentDecoded(name));
}

// The resource check: an image resource of the name in the resource
// database, whose size fills the sides still unknown.
bool ResourceExists(Source& s, const std::string& name) {
  if (s.context->resourceDb == 0 || name.empty()) return false;
  NoteId id = 0;
  std::uint16_t width = s.image.width;
  std::uint16_t height = s.image.height;
  if (GetImageResourceSize(s.session(), s.context->resourceDb, StoredName(s, name).c_str(), &id, &width, &height) == 0)
    return false;
  s.image.width = width;
  s.image.height = height;
  return true;
}

Status ResourceReference(Source& s, const std::string& name, const char* options, bool withAlt = true) {
  const ImageDescription& i = s.image;
  return BuildGraphicRecords(kResourceKind, kImageResourceClass, StoredName(s, name).c_str(), options, 0, s.state, i.width, i.height,
                             withAlt ? i.Alt() : nullptr, i.Align(), i.Hspace(), i.Vspace(), i.Border());
}
Status ResourceReference(Source& s, const std::string& name) {
  return ResourceReference(s, name, s.context->replicaIdOption);
}

std::string ReplicaOption(std::string_view digits) {
  return "ReplicaID='" + std::string(digits.substr(0, kSourceReplicaDigits)) + "'";
}

// Type 1 for a GIF name, 3 for a PNG name, else 2.
std::uint16_t AttachmentType(std::string_view name) {
  const std::uint16_t type = ImageTypeFromName(name);
  if (type != 0) return type;
  if (SourceHas(name, ".gif")) return image_type::kGif;
  if (SourceHas(name, ".png")) return image_type::kPng;
  return image_type::kJpeg;
}

// An attachment of the note, written as its picture; 1028 when the note
// has none of the name (an empty name: its first attachment).
Status AttachmentPicture(Source& s, NoteHandle note, std::string name) {
  name.resize(std::max<std::size_t>(name.size() + 1, 256), '\0');
  if (AttachmentExists(note, name.data(), name.size(), true, false) == 0) return lib::kMissing;
  name.resize(std::strlen(name.c_str()));
  return AttachmentToImageRecords(note, name.c_str(), AttachmentType(name), &s.state->writer, s.Options());
}

// Package entry.
bool FromPackage(Source& s, Status* status) {
  ZipStorage* package = s.session()->state != nullptr ? s.session()->state->packageArchive : nullptr;
  if (package == nullptr || AsciiStartsWithNoCase(s.src(), "http:") || AsciiStartsWithNoCase(s.src(), "https:"))
    return false;
  std::string path(s.src());
  ZipStorageEntry* entry = ZipFindEntry(package, path.data());
  if (entry == nullptr) return false;
  SourceTrace(s.context, "Inside first condition");
  if (ZipReadEntryByName(package, entry, true) != 0 || ZipEntryData(entry) == nullptr) {
    *status = lib::kMissing;
    return true;
  }
  *status =
      WriteInlinePicture(s.state, s.context, s.image, {ZipEntryData(entry), entry->size}, ImageTypeFromName(s.src()));
  // The records hold their copy: a page of many pictures keeps one entry's bytes at a time.
  ZipEntryClearData(entry);
  return true;
}

// data:image/<type>[;base64],<data>
Status FromDataAddress(Source& s) {
  const std::string_view src = s.src();
  const std::size_t media = src.find("image/");
  if (media == std::string_view::npos) return 0;
  const std::size_t comma = src.find(',', media);
  if (comma == std::string_view::npos) return 0;
  const std::string_view type = src.substr(media + 6);
  std::uint16_t kind = AsciiStartsWithNoCase(type, "gif")                                               ? image_type::kGif
                             : AsciiStartsWithNoCase(type, "jpeg") || AsciiStartsWithNoCase(type, "jpg") ? image_type::kJpeg
                             : AsciiStartsWithNoCase(type, "png")                                        ? image_type::kPng
                                                                                                         : 0;
  const std::string_view text = src.substr(comma + 1);
  std::vector<std::uint8_t> bytes;
  try {
    bytes.resize(text.size() / 4 * 3 + 3);
  } catch (const std::bad_alloc&) {
    return 0;  // no picture, but the image map still follows
  }
  const std::uint32_t length = Base64Decode(text.data(), bytes.data(), static_cast<std::uint32_t>(text.size()),
                                            static_cast<std::uint32_t>(bytes.size()));
  // The bytes say what they are, whatever type the address names: a GIF
  // sent as image/png is kept, and shown, as a GIF.
  static_assert(static_cast<std::uint16_t>(ImageKind::Png) == image_type::kPng);
  ImageKind found{};
  std::uint16_t width = 0, height = 0;
  if (length != 0 && ImageSizeFromBytes({bytes.data(), length}, &found, &width, &height) == st::kOk)
    kind = static_cast<std::uint16_t>(found);
  const Status status = length != 0 ? WriteInlinePicture(s.state, s.context, s.image, {bytes.data(), length}, kind)
                                     : lib::kRefused;
  if (status != 0) {
    // A picture of a kind the store keeps none of (SVG among them), or of
    // no data, is left out, and the log says so.
    const std::string_view named = src.substr(media, std::min(src.find_first_of(";,", media), comma) - media);
    LogMessage(0, "HTML import: a data: picture of type %.*s is left out; pictures are kept as GIF, JPEG or PNG",
               static_cast<int>(named.size()), named.data());
  }
  return length != 0 ? status : 0;
}

bool IsLinkIcon(std::string_view src) {
  static constexpr const char* kIcons[] = {"icons/doclink.gif", "icons/viewlink.gif", "icons/dblink.gif",
                                           "icons/textlink.gif", "cid:_a_doclink",    "cid:_a_viewlink",
                                           "cid:_a_dblink",      "cid:_a_textlink"};
  for (const char* icon : kIcons)
    if (SourceHas(src, icon)) return true;
  return false;
}

// The attachment icons inside a link: the resource's picture, or nothing.
bool FromFileIcon(Source& s, Status* status) {
  if (!s.InsideLink() || s.context->resolveLocalResources == 0) return false;
  if (SourceHas(s.src(), "/icons/fileatt.gif")) {
    SourceTrace(s.context, "Inside second condition");
    const std::string name = "icons/fileatt.gif";
    if (ResourceExists(s, name)) *status = ResourceReference(s, name);
    return true;
  }
  if (SourceHas(s.src(), "/icons/fileattsm.gif") || SourceHas(s.src(), "/icons/vwicn005.gif")) {
    SourceTrace(s.context, "Inside third condition");
    const std::string name = "icons/fileattsm.gif";
    if (ResourceExists(s, name) && s.context->annotateFileIcon == 0) *status = ResourceReference(s, name);
    return true;
  }
  return false;
}

bool FromDbResource(Source& s, Status* status) {
  const std::string& prefix = s.context->dbResourceName;
  if (s.context->resourceDb == 0 || prefix.empty()) return false;
  const std::size_t at = s.src().find(prefix);
  if (at == std::string::npos) return false;
  const std::size_t from = at + prefix.size() + 1;
  const std::string name(from < s.src().size() ? s.src().substr(from) : std::string_view());
  if (!ResourceExists(s, name)) return false;
  SourceTrace(s.context, "Resolved as local db resource image");
  *status = ResourceReference(s, name);
  return true;
}

bool FromLocalPrefix(Source& s, Status* status) {
  const std::string& prefix = s.context->localResourcePrefix;
  if (s.context->resolveLocalResources == 0 || prefix.empty()) return false;
  const std::size_t at = s.src().find(prefix);
  if (at == std::string::npos) return false;
  for (const std::size_t from : {at + 1, at + prefix.size()}) {
    const std::string name(from < s.src().size() ? s.src().substr(from) : std::string_view());
    if (!ResourceExists(s, name)) continue;
    SourceTrace(s.context, "Resolved as local image");
    *status = ResourceReference(s, name);
    return true;
  }
  return false;
}

bool FromOpenImageResource(Source& s, Status* status) {
  const std::string_view src = s.src();
  const std::string_view base(s.context->basePath);
  if (s.context->resolveLocalResources == 0 || !src.starts_with("/") || src.starts_with("//") ||
      !SourceHas(src, "OpenImageResource") || base.empty())
    return false;
  const std::string_view after = std::string_view(src).substr(1);
  if (!AsciiStartsWithNoCase(after, base) || after.size() <= base.size() || after[base.size()] != '/') return false;
  const std::string name(after.substr(base.size() + 1));
  if (!ResourceExists(s, name)) return false;
  SourceTrace(s.context, "Inside fourth condition");
  *status = ResourceReference(s, name);
  return true;
}

bool FromReplicaResource(Source& s, Status* status) {
  const std::string_view src = s.src();
  if (!src.starts_with("/__") || !SourceHas(src, "OpenImageResource")) return false;
  SourceTrace(s.context, "Inside fifth condition");
  const std::string_view replica = src.substr(3, kSourceReplicaDigits);
  const bool hex = std::all_of(replica.begin(), replica.end(), [](char ch) { return IsHexDigitChar(ch); });
  if (src.size() <= kResourceNameAt || replica.size() != kSourceReplicaDigits || !hex) {
    *status = lib::kInvalid;
    return true;
  }
  *status = ResourceReference(s, std::string(src.substr(kResourceNameAt)), ReplicaOption(std::string_view(src).substr(3)).c_str());
  return true;
}

// An editor's copy of a resource picture keeps the resource's name and
// replica in its alt text.
bool FromEditorResource(Source& s, Status* status) {
  const std::string_view src = s.src();
  if (s.context->editorMode == 0 || !s.image.hasAlt || !src.starts_with("cid:") || src.size() == 4) return false;
  const std::string name(src.substr(4));
  const std::string& alt = s.image.alt;
  const std::size_t from = alt.find(" from __");
  if (!alt.starts_with(name) || from == std::string::npos || alt.size() - from <= kEditorReplicaTail) return false;
  SourceTrace(s.context, "Inside fifth plus condition");
  *status = ResourceReference(s, name, ReplicaOption(std::string_view(alt).substr(from + 8)).c_str(), false);
  return true;
}

bool IsLocalPath(std::string_view path) {
  return (path.size() > 1 && path[1] == ':') || (path.starts_with("\\") && !path.starts_with("\\\\"));
}

// A local file, read through the platform's file services only.
bool FromLocalFile(Source& s, Status* status) {
  if (!IsLocalPath(s.src()) || !IsLocalPath(s.context->basePath)) return false;
  SourceTrace(s.context, "About to GenerateCDRecordsFromGraphicFile");
  const std::uint16_t type = SourceHas(s.src(), ".gif") ? image_type::kGif : SourceHas(s.src(), ".png") ? image_type::kPng
                                                                                            : image_type::kJpeg;
  ImageRecordOptions options = s.Options();
  options.borderOptions = s.image.borderOptions.c_str();
  *status = ConvertImageFileToRecords(s.src().data(), type, &s.state->writer, options);
  return true;
}

// The message's image parts: those the MIME body conversion gave the
// import, else those left with the operation's chunk.
const MimeImageNode* MimeParts(const Source& s) {
  if (s.context->mimeImageParts != nullptr) return s.context->mimeImageParts;
  const KeldoRTChunk* chunk = s.state->chunk;
  return chunk != nullptr && chunk->side != nullptr ? chunk->side->mimeImageParts : nullptr;
}

Status MimePicture(Source& s, const MimeImageNode* part) {
  if (part->data == nullptr || part->length == 0) return lib::kMissing;
  return WriteInlinePicture(s.state, s.context, s.image, {part->data, part->length}, part->kind);
}

bool FromMimePart(Source& s, Status* status) {
  if (!s.src().starts_with("cid:") || MimeParts(s) == nullptr) return false;
  SourceTrace(s.context, "cid condition");
  const std::string_view name = std::string_view(s.src()).substr(4);
  *status = lib::kMissing;
  if (name.starts_with("_a_") && !SourceHas(name, ".")) return true;
  for (const MimeImageNode* part = MimeParts(s); part != nullptr; part = part->next) {
    for (const char* partName : {part->contentId, part->attachmentName, part->secondName}) {
      if (partName == nullptr || !AsciiEqualNoCase(partName, name)) continue;
      *status = MimePicture(s, part);
      return true;
    }
  }
  return true;
}

bool FromPersistedPart(Source& s, Status* status) {
  if (!SourceHas(s.src(), "xsp/.ibmmodres/persistence/ZuzuduDoc-") || MimeParts(s) == nullptr) return false;
  SourceTrace(s.context, "xsp/.ibmmodres/persistence/ZuzuduDoc- -> cid condition");
  const std::size_t slash = s.src().rfind('/');
  const std::string_view segment = std::string_view(s.src()).substr(slash + 1);
  *status = lib::kMissing;
  for (const MimeImageNode* part = MimeParts(s); part != nullptr; part = part->next) {
    for (const char* partName : {part->contentId, part->attachmentName, part->secondName}) {
      if (partName == nullptr || partName[0] == '\0') continue;
      if (!SourceHas(segment, std::string(partName) + ".")) continue;
      *status = MimePicture(s, part);
      return true;
    }
  }
  return true;
}

// "/0/" with 32 characters and a slash after it: where they begin.
std::size_t NoteAddress(std::string_view src) {
  for (std::size_t at = src.find("/0/"); at != std::string_view::npos; at = src.find("/0/", at + 1)) {
    if (src.size() > at + 3 + kSourceUnidDigits && src[at + 3 + kSourceUnidDigits] == '/') return at + 3;
  }
  return std::string_view::npos;
}

bool ParseUnidDigits(std::string_view digits, Unid* unid) {
  if (digits.size() != kSourceUnidDigits) return false;
  for (char ch : digits)
    if (!IsHexDigitChar(ch)) return false;
  const std::string text(digits);
  return ParseUnid(unid, text.c_str(), false, false, false) != 0;
}

// Another note's picture: its first attachment.
bool FromOtherNote(Source& s, Status* status) {
  const std::string_view src = s.src();
  const std::size_t at = NoteAddress(src);
  if (!SourceHas(src, s.context->basePath) || at == std::string::npos ||
      src.substr(at + kSourceUnidDigits + 1, 5) != "$File" || !(SourceHas(src, ".gif") || SourceHas(src, ".jp")))
    return false;
  SourceTrace(s.context, "Inside sixth condition");
  Unid unid;
  if (!ParseUnidDigits(std::string_view(src).substr(at, kSourceUnidDigits), &unid)) {
    *status = lib::kInvalid;
    return true;
  }
  NoteHandle note = 0;
  *status = OpenNoteByUnid(s.session(), s.itemDb(), &unid, &note, 0, 0, nullptr);
  if (*status != 0) {
    SourceTrace(s.context, "Resolved as unid but unable to open");
    return true;
  }
  SourceTrace(s.context, "Resolved as unid");
  *status = AttachmentPicture(s, note, std::string());
  char key[kAttachKeyLimit] = {};
  ItemGetText(note, "AttachKey", key, sizeof key);
  NoteClose(note);
  const std::size_t keyLength = std::strlen(key);
  if (keyLength != 0) {
    if (DebugLevel > 0) LogMessage(0, "%s: Recognized as profile note", SourceProductName(s.context));
    ProfileNoteLookup(s.itemDb(), std::string_view(key, keyLength));
  }
  return true;
}

bool FromOwnAttachment(Source& s, Status* status) {
  const std::string_view src = s.src();
  const std::size_t prefix = src.starts_with("$File/") ? 6 : src.starts_with("./$File/") ? 8 : 0;
  if (prefix == 0 || !(SourceHas(src, ".gif") || SourceHas(src, ".jp") || SourceHas(src, ".png"))) return false;
  *status = AttachmentPicture(s, s.itemNote(), std::string(src.substr(prefix)));
  return true;
}

// The key between the view name and the separator before "$File".
std::string ImageDocumentKey(std::string_view src, std::string_view view) {
  const std::size_t at = src.find(view);
  const std::size_t from = at + view.size() + 1;
  const std::size_t file = src.find("$File", from);
  if (file == std::string::npos || file <= from) return {};
  return std::string(src.substr(from, std::min(file - 1 - from, kImageKeyMax)));
}

// An image document of the view under the key: its picture, and the
// document noted for deletion when the import ends.
Status ImageDocument(Source& s, DbHandle db, const char* view, bool named) {
  const std::string key = ImageDocumentKey(s.src(), s.context->imageViewName);
  if (db == 0 || key.empty()) return lib::kMissing;
  std::uint16_t index = 0;
  MemHandle table = 0;
  Status status = OpenViewOrSelection(s.session(), db, view, key.c_str(), 0, &index, &table, nullptr);
  if (index != 0) ViewIndexClose(index);
  NoteId id = 0;
  if (status == 0 && !IdTableScan(table, true, &id)) status = lib::kMissing;
  if (table != 0) MemFree(table);
  if (status != 0) {
    SourceTrace(s.context, "Resolved as note id but no note id");
    return status;
  }
  NoteHandle note = 0;
  if (status = NoteOpen(db, id, 0, &note); status != 0) {
    SourceTrace(s.context, "Resolved as note id but error");
    return status;
  }
  SourceTrace(s.context, "Resolved as note id");
  std::string name;
  if (const std::size_t at = s.src().find("/$File/"); named && at != std::string::npos) name = std::string(s.src().substr(at + 7));
  status = AttachmentPicture(s, note, name);
  NoteClose(note);
  if (status == 0) QueueImageNoteDeletion(s.context, db, id);
  return status;
}

bool FromImageDocument(Source& s, Status* status) {
  const std::string_view src = s.src();
  const std::string_view view = s.context->imageViewName;
  if (view.empty() || !SourceHas(src, "$File") || !SourceHas(src, view) || !(SourceHas(src, ".gif") || SourceHas(src, ".jp"))) return false;
  if (!s.context->dbResourceName.empty() && SourceHas(src, s.context->dbResourceName)) {
    *status = ImageDocument(s, s.context->resourceDb, kResourceImageView, false);
    return true;
  }
  if (SourceHas(src, s.context->basePath)) {
    *status = ImageDocument(s, s.itemDb(), s.context->imageViewName, true);
    return true;
  }
  return false;
}

}  // namespace

Status ConvertImageSource(OperationState* state, ImportHtmlContext* context, ImageDescription& image, bool* stop) {
  Source s{state, context, image};
  const std::string_view src = image.src;
  Status status = 0;
  if (FromPackage(s, &status)) return status;
  if (src.starts_with("data:")) return FromDataAddress(s);
  if (s.InsideLink() && IsLinkIcon(src)) return 0;
  if (FromFileIcon(s, &status) || FromDbResource(s, &status) || FromLocalPrefix(s, &status) ||
      FromOpenImageResource(s, &status) || FromReplicaResource(s, &status) || FromEditorResource(s, &status) ||
      FromLocalFile(s, &status) || FromMimePart(s, &status) || FromPersistedPart(s, &status))
    return status;
  if (SourceHas(src, "$File") && SourceHas(src, "?OpenElement") && !SourceHas(src, "FieldElemFormat")) {
    status = WriteLinkedAttachmentImage(state, image);
    *stop = status == lib::kNoMemory;
    return status;
  }
  if (context->hotspotOpen != 0 && !src.starts_with("0/") && SourceHas(src, "/M1.")) return 0;
  if (FromOtherNote(s, &status) || FromOwnAttachment(s, &status) || FromImageDocument(s, &status)) return status;
  SourceTrace(context, "Resolved another way");
  if (CopyAddressedGraphic(state, context, image, &status)) return status;
  status = WriteLinkedImage(state, context, image);
  *stop = status == lib::kNoMemory;
  return status;
}

}  // namespace vorta
