// The image list and the element URLs of the companion item.
#include "export/mime/mime_image_list.h"

#include <cstring>
#include <new>

#include "export/item/item_ready.h"
#include "export/mime/mime_icons.h"
#include "files/attach/attachments.h"
#include "files/codecs/base64.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/memory.h"
#include "platform/core/settings.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/chain/fonts/note_fonts.h"
#include "richtext/records/chain/writeback/write_back.h"
#include "richtext/records/chain/writer/record_writer.h"
#include "richtext/records/para/image_records.h"
#include "richtext/records/para/unid_text.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

// Attachment names are cut to this many bytes before their extension is looked at.
constexpr std::size_t kImageListNameMax = 131;
constexpr std::size_t kUrlMax = 132;
constexpr std::uint16_t kNotRichText = 20026;

// The state of one build.
struct UrlWork {
  RecordWriter writer;
  // When null, nothing is listed and the records outside pictures are copied too.
  std::vector<ImageListNode>* list = nullptr;
  std::string base;
  // Byte position of the next record in the companion item, which the URLs carry in hex. Each
  // append has to be matched by an equal step here, or later URLs point at the wrong place.
  std::uint32_t offset = 2;
  // Counts the source records seen, copied or not, so that a picture can be identified by its
  // place in the source.
  std::uint32_t records = 0;
  // True from a picture record until a record that EndsPicture recognises.
  bool insidePicture = false;
  bool found = false;
};

// Only the last extension counts, in either case: "photo.JPG" passes, "a.png.zip" does not.
bool IsPictureName(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view ext = name.substr(dot);
  return AsciiEqualNoCase(ext, ".jpg") || AsciiEqualNoCase(ext, ".jpeg") || AsciiEqualNoCase(ext, ".gif") ||
         AsciiEqualNoCase(ext, ".png");
}

struct AttachmentList {
  std::vector<ImageListNode>* list;
  bool* found;
};

// Returns true for skipped files as well, so that the walk goes on to the next attachment. The
// file size stored in the node matters later: WriteIcons passes over nodes whose size is not 0.
bool ListOne(const AttachmentMatch& match, void* context) {
  auto& a = *static_cast<AttachmentList*>(context);
  const std::string_view name(match.name, std::min<std::size_t>(match.nameLength, kImageListNameMax));
  if (!IsPictureName(name)) return true;
  ImageListNode node;
  node.size = match.desc.fileSize;
  node.name.assign(name);
  a.list->push_back(std::move(node));
  *a.found = true;
  return true;
}

std::string Url(const UrlWork& w, const char* format) {
  char url[kUrlMax + 1];
  // An offset of 38 with "gif" gives the base followed by
  // "0.26?OpenElement&amp;FieldElemFormat=gif". The ampersand is already escaped for use in HTML.
  std::snprintf(url, sizeof url, "%s%d.%x?OpenElement&amp;FieldElemFormat=%s", w.base.c_str(), 0, w.offset, format);
  return url;
}

// "/path/0/<unid>/<item>/": the path relative to the data directory when
// the database lies under it, with "/" separators.
std::string BaseUrl(const KeldoRTItem* companion) {
  char path[1024] = {};
  DbPath(companion->dbHandle, path, sizeof path);
  std::string text = std::string("/") + path;
  const std::string data = DataDirectory();
  if (!data.empty() && AsciiStartsWithNoCase(std::string_view(text).substr(1), data))
    text = text.substr(std::min(text.size(), data.size() + 2));
  else if (!data.empty() && AsciiStartsWithNoCase(text, data))
    text = text.substr(data.size());
  // Done only after the comparisons above, which need the path in the same separators as the data
  // directory.
  for (char& c : text)
    if (c == '\\') c = '/';
  char unid[kUnidTextSize];
  FormatNoteUnid(companion->noteHandle, unid);
  char base[kUrlMax + 1];
  std::snprintf(base, sizeof base, "%s/0/%s/%s/", text.c_str(), unid, companion->fieldName != nullptr ? companion->fieldName : "");
  return base;
}

// Builds a record of 2 or 4 bytes: the signature's low byte, the length, and for 4 bytes a value
// word. With length 2 the value is ignored; a greater length than 4 would overrun the buffer.
Status AppendFixed(UrlWork& w, std::uint16_t signature, std::uint8_t length, std::uint16_t value) {
  std::uint8_t record[4] = {static_cast<std::uint8_t>(signature), length, 0, 0};
  if (length == 4) PutU16(record, 2, value);
  w.offset += length;
  return AppendRecord(record, signature, length, &w.writer);
}

Status EmptyRun(UrlWork& w) {
  w.offset += 8;
  return AppendTextRun("", 0, nullptr, &w.writer);
}

Status WriteIcons(UrlWork& w) {
  if (const Status st = AppendFixed(w, SigPabReference, 4, 1); st != 0) return st;
  for (ImageListNode& node : *w.list) {
    // Built-in icons have size 0 and their base64 from position 16 of the name, the layout
    // AddBuiltInIcons makes; change the two together.
    if (node.size != 0 || node.name.size() <= 16) continue;
    const std::string_view text = std::string_view(node.name).substr(16);
    std::vector<std::uint8_t> bytes(text.size());
    const std::uint32_t n = Base64Decode(text.data(), bytes.data(), static_cast<std::uint32_t>(text.size()),
                                         static_cast<std::uint32_t>(bytes.size()));
    if (n > 0) {
      if (const Status st = ImageBufferToRecords(bytes.data(), n, 1, &w.writer, ImageRecordOptions{}, true); st != 0)
        return st;
      if (const Status st = AppendTextRun("", 0, nullptr, &w.writer); st != 0) return st;
    }
    // The URL has to be made between the two additions, as it points 32 bytes past the icon's
    // start. The first icon starts at 6 (2, plus the 4-byte reference), so its URL says 38, hex
    // 26. If it decodes to 97 bytes, 97 + 52 + 1 more leads to 188; the last term keeps the offset
    // even.
    w.offset += 32;
    node.url = Url(w, "gif");
    w.offset += n + 52 + (n & 1);
  }
  return 0;
}

bool EndsPicture(std::uint16_t signature) {
  switch (signature) {
    case SigTextRun: case SigAltTextRun: case SigParagraph: case SigBegin: case SigEnd:
    case 0xFFCA: case 0xFF7A: case 0xFFFC:
      return true;
    default:
      return false;
  }
}

Status CopyRecordForElementUrl(const RecordNode* r, UrlWork& w) {
  ++w.records;
  if (r->signature == SigPicture) {
    // Each picture gets its own paragraph ahead of it; control then falls through, so the picture
    // record itself is copied below.
    if (const Status st = AppendFixed(w, SigParagraph, 2, 0); st != 0) return st;
    if (const Status st = AppendFixed(w, SigPabReference, 4, 1); st != 0) return st;
    w.insidePicture = true;
  } else if (w.insidePicture && EndsPicture(r->signature)) {
    // The record that ends the picture is not copied; an empty text run takes its place.
    w.insidePicture = false;
    return EmptyRun(w);
  }
  if (w.list != nullptr && !w.insidePicture) return 0;
  if (r->signature == SigImageHeader && w.list != nullptr) {
    ImageListNode node;
    // Zero-based place of the image header in the source: the fifth record gets 4.
    node.kind = w.records - 1;
    // A value of 2 in the word at offset 8 selects jpeg; other values, and records too short to
    // hold the word, give gif. The URL is made before the offset moves on, so it points at the
    // start of this header.
    node.url = Url(w, r->length >= 10 && GetU16(r->data, 8) == 2 ? "jpeg" : "gif");
    w.list->push_back(std::move(node));
    w.found = true;
  }
  w.offset += r->length;
  return AppendRecord(r->data, r->signature, r->length, &w.writer);
}

// Every value of the source's field must be rich text.
Status CheckSourceValues(KeldoRTItem* source) {
  const char* name = source->fieldName != nullptr ? source->fieldName : "";
  const auto length = static_cast<std::uint16_t>(std::strlen(name));
  BlockId item{}, value{};
  std::uint16_t type = 0;
  std::uint32_t valueLength = 0;
  // Any nonzero status ends the loop as the end of the values, so a field without values passes
  // the check.
  for (Status st = ItemInfo(source->noteHandle, name, length, &item, &type, &value, &valueLength); st == 0;
       st = ItemInfoNext(source->noteHandle, item, name, length, &item, &type, &value, &valueLength))
    if (type != item_type::kComposite) {
      source->errorToRaise = kNotRichText;
      return lib::kInvalid;
    }
  return 0;
}

}  // namespace

void AddBuiltInIcons(std::vector<ImageListNode>* list) {
  for (const BuiltInIcon& icon : BuiltInIcons()) {
    ImageListNode node;
    node.kind = icon.kind;
    char field[17];
    // Pads or cuts the id to exactly 15 characters; with the NUL added below, the base64 starts at
    // 16. "_a_doclink" gets five blanks.
    std::snprintf(field, sizeof field, "%-15.15s", icon.contentId);
    field[15] = '\0';
    node.name.assign(field, 15);
    node.name += '\0';
    node.name += icon.picture;
    list->push_back(std::move(node));
  }
}

Status ListImageAttachments(NoteHandle note, bool* found, std::vector<ImageListNode>* list) {
  if (list == nullptr) return lib::kMissing;
  bool ignored = false;
  AttachmentList a{list, found != nullptr ? found : &ignored};
  const Status st = WalkAttachments(note, &ListOne, &a);
  // A note without attachments is a normal case, not a failure.
  return st == st::kItemNotFound ? 0 : st;
}

// Writes the icons and then the source's pictures into a new record chain, collecting their URLs
// on the way, and only then replaces the companion's stored item. Each step runs only while the
// status is 0. Entries and URLs already put in `list` stay there when a later step fails.
Status BuildImageElementUrls(KeldoRTItem* source, KeldoRTItem* companion, bool merged, bool* found,
                             std::vector<ImageListNode>* list) {
  if (source == nullptr || companion == nullptr || companion->state == nullptr) return lib::kInvalid;
  if (!merged) {
    if (const Status st = MergeFontTableFromNote(companion, source->noteHandle); st != 0) return st;
  }
  UrlWork w;
  w.list = list;
  w.base = BaseUrl(companion);
  w.writer.session = companion->ItemBase::session;
  w.writer.item = companion;
  Status st = BeginOutputSegment(&w.writer);
  if (st == 0 && list != nullptr) st = WriteIcons(w);
  if (st == 0) st = CheckSourceValues(source);
  if (st == 0) st = ReadyRecords(source);
  // Fetched after ReadyRecords, which prepares the records that the loop walks.
  const ItemStateBlock* state = source->state;
  if (st == 0 && state != nullptr && state->records != nullptr)
    for (const RecordNode* n = NextRecord(state->records, nullptr); n != nullptr && st == 0; n = n->next)
      if (n->data != nullptr) st = CopyRecordForElementUrl(n, w);
  if (st == 0) st = CloseOutputSegment(&w.writer);
  if (st == 0) {
    const char* name = companion->fieldName != nullptr ? companion->fieldName : "";
    // A field can be stored as several items of one name, so deletion repeats until it fails. This
    // happens only after the whole chain was built, so an earlier failure leaves the stored values
    // alone.
    while (ItemDelete(companion->noteHandle, name, static_cast<std::uint16_t>(std::strlen(name))) == 0) {
    }
    if (companion->state->outputRecords != nullptr)
      st = WriteRecordChainToItem(companion->state->outputRecords, companion);
  }
  if (st != 0) ReleaseWriterHandles(&w.writer, 0);
  // Runs on success and on failure: the chain is only needed until it is stored, and clearing the
  // pointer keeps the companion from reaching freed memory.
  if (ItemStateBlock* out = companion->state; out->outputRecords != nullptr) {
    FreeParsedItem(companion->ItemBase::session, out->outputRecords);
    KeldoFree(companion->ItemBase::session, __LINE__, __FILE_NAME__, out->outputRecords);
    out->outputRecords = nullptr;
  }
  // Raised but never cleared here, so a true value the caller already holds survives.
  if (found != nullptr && w.found) *found = true;
  return st;
}

void PrepareImageList(MimeState& s) {
  const MimeExport& r = *s.request;
  bool found = false;
  // The icons are added under the same condition that lets the companion be built below, since
  // that build gives them their URLs. They come first in the list, before attachments and the
  // note's own pictures.
  if (r.toFile == 0 && s.output != MimeOutput::kStream && s.fullExport) AddBuiltInIcons(&s.imageList);
  if (s.useAttachedImages) {
    // A failure is reported, but the companion is still built.
    if (const Status st = ListImageAttachments(s.item->noteHandle, &found, &s.imageList); st != 0) ReportStatus(s, st);
  }
  if (r.toFile != 0 || s.output == MimeOutput::kStream || !s.fullExport) return;
  // "Body" becomes "Body_M$"; the cut keeps the name within 63 bytes.
  const std::string name = s.outputName.substr(0, 60) + "_M$";
  auto* companion = new (std::nothrow) KeldoRTItem(s.session, nullptr);
  if (companion == nullptr) {
    ReportStatus(s, lib::kNoMemory);
    return;
  }
  Status st = ConnectOrCreateRichTextItem(companion, s.item->noteHandle, name.c_str(), 1);
  if (st == 0) st = BuildImageElementUrls(s.item, companion, true, &found, &s.imageList);
  if (st != 0) ReportStatus(s, st);
  // Reached after a failed connect or build too, so the companion object is released on every path
  // that created it.
  delete companion;
}

}  // namespace vorta
