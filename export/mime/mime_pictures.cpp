// The image phase of the MIME export and its walk over the item's records:
// collection markers, attachment hotspots with their captioned icons, the
// pictures of the rich text, section bars, checklists and image resources.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "export/mime/mime_icons.h"
#include "export/mime/mime_image_part.h"
#include "export/mime/mime_images.h"
#include "files/attach/icons.h"
#include "files/codecs/base64.h"
#include "foundation/base/charsets.h"
#include "foundation/base/text.h"
#include "platform/annotate/annotate.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "platform/text/charset_ids.h"
#include "richtext/engine/pictures/picture_records.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/para/image_base64.h"
#include "richtext/records/para/unid_text.h"
#include "richtext/records/scan/scan_signatures.h"

namespace vorta {

namespace {

constexpr std::size_t kPictureNameMax = 255;
constexpr std::uint32_t kPictureGifRoom = 65342;
constexpr char kHostWord[] = "vorta";
constexpr std::uint16_t kSectionBar = 0xFFAC;

struct Hotspot {
  bool inside = false;
  std::string name, display;  // converted to UTF-8
};

struct Walk {
  MimeState& s;
  int pass;
  Hotspot hotspot;
};

std::string Utf8(KeldoSession* session, std::string_view text) {
  const std::string source(text.substr(0, std::min(text.size(), kPictureNameMax)));
  char out[kPictureNameMax + 2] = {};
  ConvertToCharset(session, source.c_str(), static_cast<std::uint16_t>(source.size()), out, sizeof out - 1, kCharsetUtf8, 0);
  return out;
}

std::string_view RunText(const RecordNode* n) {
  const auto* extra = static_cast<const TextRunExtra*>(n->extra);
  if (extra == nullptr || extra->text == nullptr) return {};
  return {extra->text, extra->textLength};
}

// A database handle the collection context holds in its table.
bool ContextHolds(const MimeState& s, DbHandle db) {
  const MimeExportContext* c = s.request->exportContext;
  if (c == nullptr || c->databases == nullptr || db == 0) return false;
  for (std::uint16_t i = 0; i < c->databaseCount; ++i)
    if (c->databases[i] == db) return true;
  return false;
}

void CloseMarkedNote(MimeState& s) {
  if (s.markedNote == 0) return;
  if (s.note == s.markedNote) s.note = s.item->renderNoteHandle != 0 ? s.item->renderNoteHandle : s.item->noteHandle;
  NoteClose(s.markedNote);
  s.markedNote = 0;
}

void SetSourceNote(MimeState& s, NoteHandle note) {
  char unid[kUnidTextSize];
  s.sourceUnid = FormatNoteUnid(note, unid);
}

// "[<!--$hDB=<handle>$unid=<32 digits>-->...]": the following pictures come
// from that note. Only handles of the collection's own databases count.
void DatabaseMarker(MimeState& s, std::string_view text) {
  const std::string_view inner = text.substr(1, text.size() - 2);
  const std::size_t cut = inner.find('$', 9);
  if (cut == std::string_view::npos || inner.size() < cut + 6 + 32) return;
  const std::string handleText(inner.substr(9, cut - 9));
  char* end = nullptr;
  const unsigned long handle = std::strtoul(handleText.c_str(), &end, 10);
  if (end == handleText.c_str() || *end != '\0') return;
  const auto db = static_cast<DbHandle>(handle);
  const std::string digits(inner.substr(cut + 6, 32));
  Unid unid;
  if (!ContextHolds(s, db) || ParseUnid(&unid, digits.c_str(), false, false, false) == 0) return;
  CloseMarkedNote(s);
  NoteHandle note = 0;
  const Status st = NoteOpenByUnid(db, unid, 0, &note);
  if (st != 0) {
    s.status = st;
    return;
  }
  s.markedNote = s.note = note;
  s.sourceUnid = digits;
  for (char& c : s.sourceUnid) c = AsciiUpper(c);
}

// "[<!--$hNote=<handle>-->]": a note of one of the collection's databases.
void NoteMarker(MimeState& s, std::string_view text) {
  const std::string handleText(text.substr(12));
  char* end = nullptr;
  const unsigned long handle = std::strtoul(handleText.c_str(), &end, 10);
  if (end == handleText.c_str() || std::strcmp(end, "-->]") != 0) return;
  const auto note = static_cast<NoteHandle>(handle);
  if (!ContextHolds(s, NoteGetDb(note))) return;
  CloseMarkedNote(s);
  s.note = note;
  SetSourceNote(s, note);
}

void Markers(MimeState& s, const RecordNode* n) {
  if (s.request->exportContext == nullptr) return;
  const std::string_view text = RunText(n);
  if (text.empty() || text.back() != ']') return;
  if (text.size() > 35 && text.starts_with("[<!--$hDB=")) DatabaseMarker(s, text);
  else if (text.size() > 16 && text.starts_with("[<!--$hNote=")) NoteMarker(s, text);
}

void BeginHotspot(Walk& w, const RecordNode* n) {
  const std::string_view name = HotspotDataText(n->data, n->length);
  std::string_view display = HotspotAttachedName(n->data, n->length);
  if (display.empty()) display = name;
  w.hotspot.inside = true;
  w.hotspot.name = Utf8(w.s.session, name);
  w.hotspot.display = Utf8(w.s.session, display);
}

// What the records of one picture hold, up to its END or text run.
struct MimePictureScan {
  const RecordNode* header = nullptr;
  const RecordNode* altText = nullptr;
  bool resource = false;
};

MimePictureScan Scan(const RecordNode* graphic) {
  MimePictureScan scan;
  for (const RecordNode* n = graphic->next; n != nullptr; n = n->next) {
    if (n->signature == SigEnd || IsTextRunSignature(n->signature)) break;
    if (n->signature == SigImageHeader) scan.header = n;
    else if (n->signature == SigAlternateText) scan.altText = n;
    else if (IsImageResourceRef(n)) scan.resource = true;
  }
  return scan;
}

bool IsLinkIcon(const RecordNode* alt) {
  if (alt == nullptr) return false;
  const std::uint16_t n = WordAt(alt->data, alt->length, 4);
  if (n < 12 || n > 14 || alt->length < 12u + n) return false;
  const std::string_view text(reinterpret_cast<const char*>(alt->data) + 12, n);
  return text.starts_with("Raziz doclink") || text.starts_with("Raziz viewlink") || text.starts_with("Raziz dblink");
}

// Mail files and AttachmentHandling= NAME or REF get no captioned icons.
bool DrawsAttachmentIcons(const MimeState& s) {
  if (s.mailFormat) return false;
  std::string handling;
  if (!RenderOption(s, "AttachmentHandling=", &handling)) return true;
  if (handling.size() > 63) handling.resize(63);
  return StrFindNoCase(handling.c_str(), "NAME") == nullptr && StrFindNoCase(handling.c_str(), "REF") == nullptr;
}

// The captioned icon of the hotspot's file; empty when none is drawn.
std::vector<std::uint8_t> CaptionedIcon(Walk& w) {
  const std::string& caption = w.hotspot.display;
  const std::size_t dot = caption.rfind('.');
  if (dot == std::string::npos) return {};
  char font[kIconFontCap] = {};
  std::uint32_t points = kIconPointDefault;
  if (ChooseIconFont(w.s.session, caption.c_str(), w.s.mimeOptions.c_str(), true, font, &points) == 0) {
    std::strcpy(font, "Arial");
    points = kIconPointDefault;
  }
  std::vector<std::uint8_t> gif(kMimePartBlock);
  std::uint32_t size = kPictureGifRoom;
  const std::uint32_t st = AnnotateGifToBuffer(nullptr, caption.c_str(), gif.data(), &size, 1, points,
                                               caption.c_str() + dot, nullptr, font, nullptr, nullptr);
  if (st != 0) {
    w.s.status = static_cast<Status>(st);
    ReportStatus(w.s, w.s.status);
    return {};
  }
  gif.resize(size <= kPictureGifRoom ? size : 0);
  return gif;
}

const char* Subtype(std::uint16_t kind) { return kind == kImageGif ? "gif" : kind == kImagePng ? "png" : "jpeg"; }

void Picture(Walk& w, const RecordNode* g) {
  MimeState& s = w.s;
  const bool attachment = w.hotspot.inside;
  const auto* at = static_cast<const PositionExtra*>(g->extra);
  if (at == nullptr) return;
  const MimePictureScan scan = Scan(g);
  const RecordNode* header = scan.header;
  // Image resources are the resource parts' (they have no data here).
  if (scan.resource) return;
  std::uint32_t size = 0;
  if (header == nullptr) {
    if (!attachment) return;
  } else if (header->next != nullptr && header->next->signature == SigImageHeaderExtension) {
    size = LongAt(header->next->data, header->next->length, kExtensionDataSize);
    if (size == 0) return;
  } else {
    size = LongAt(header->data, header->length, kImageDataSize);
    if (size == 0) return;
    const auto limit = static_cast<std::uint32_t>(s.dataImages);
    if (limit > 0 && size <= limit) return;  // the renderer wrote it as a data URL
    if (IsLinkIcon(scan.altText)) return;
  }
  std::uint16_t kind = kImageGif;
  if (header != nullptr) {
    const std::uint16_t type = WordAt(header->data, header->length, kImageType);
    kind = type == kImageGif ? kImageGif : type == kImagePng ? kImagePng : kImageJpeg;
  }
  std::vector<std::uint8_t> gif;
  // Without a captioned icon the stored one stands in: the text still
  // refers to it.
  if (w.pass == 0 && attachment && DrawsAttachmentIcons(s)) gif = CaptionedIcon(w);
  if ((w.pass == 0) != attachment) return;
  if (gif.empty() && size == 0) return;

  ImagePart part;
  part.contentId = PictureContentId(s, kind, at->segmentIndex, at->offset);
  part.layout = s.output == MimeOutput::kItem && s.calendarKind == 1 && s.calendarOptions.find('I') != std::string::npos
                    ? ImageLayout::kPictureNamed
                    : ImageLayout::kPicture;
  if (!gif.empty()) {
    // A drawn icon is a GIF whatever the stored picture was.
    part.type = "image/gif";
    const auto count = static_cast<std::uint32_t>(gif.size());
    std::string text(Base64EncodedLength(count, ImageLineMode(s), 1) + 1, '\0');
    text.resize(Base64Encode(text.data(), static_cast<std::uint32_t>(text.size()), gif.data(), count, nullptr,
                             ImageLineMode(s), 1));
    part.data = std::move(text);
  } else {
    part.type = std::string("image/") + Subtype(kind);
    part.writeData = [header](std::FILE* f, std::uint16_t mode) {
      std::uint32_t count = 0;
      return Base64EncodeImageRecords(nullptr, 0, header, f, mode, 1, nullptr, &count);
    };
    if (s.output == MimeOutput::kItem && ImageBase64Length(header, base64_mode::kCrLf, 1) > kSpillBase64) {
      NumberRecords(s.item->state->records);
      part.spill = true;
      part.spillName = "mime" + std::to_string(header->recordNumber) + "_" + s.sourceUnid.substr(24) + "." +
                       Subtype(kind);
    }
  }
  WriteImagePart(s, part);
  w.hotspot.inside = false;
}

void WalkRecords(MimeState& s, int pass) {
  ItemStateBlock* state = s.item->state;
  if (state == nullptr || state->records == nullptr) return;
  Walk w{s, pass, {}};
  for (const RecordNode* n = NextRecord(state->records, nullptr); n != nullptr; n = n->next) {
    if (n->data == nullptr) continue;
    if (n->signature == SigTextRun) Markers(s, n);
    else if (IsAttachmentHotspot(n->data, n->signature, n->length)) BeginHotspot(w, n);
    else if (n->signature == SigHotspotEnd2) w.hotspot.inside = false;
    else if (n->signature == SigPicture) Picture(w, n);
    else if (n->signature == kSectionBar) WriteCollapseIcon(s);
    else if (n->signature == SigPabDefinition) WriteCheckboxIcons(s, n);
    else if (pass == 1 && IsImageResourceRef(n)) WriteResourcePart(s, n);
  }
}

}  // namespace

std::string PictureContentId(const MimeState& s, std::uint16_t kind, std::uint16_t segment, std::uint32_t offset) {
  char id[64];
  const std::string tail = s.sourceUnid.size() >= 16 ? s.sourceUnid.substr(s.sourceUnid.size() - 16) : s.sourceUnid;
  std::snprintf(id, sizeof id, "<_%d_%.6d%.6x%s%s%s>", kind, segment, offset, tail.c_str(), s.jsonMode ? "@" : "",
                s.jsonMode ? kHostWord : "");
  UppercaseShortText(id);
  return id;
}

char* UppercaseShortText(char* text) {
  constexpr std::size_t kBound = 64;
  if (text == nullptr) return nullptr;
  const std::size_t n = strnlen(text, kBound);
  if (n == kBound) {
    text[0] = '\0';
    return nullptr;
  }
  for (std::size_t i = 0; i < n; ++i) text[i] = AsciiUpper(text[i]);
  return text;
}

Status WriteMimeImageParts(MimeState& s) {
  // A level the text found late (a background) has no place in the message.
  if (!s.relatedOpen) return 0;
  WriteCollectionIcons(s);
  const NoteHandle evaluation = s.note;
  for (int pass = s.mixed || s.pictures ? 0 : 1; pass <= 1; ++pass) {
    SetSourceNote(s, s.item->noteHandle);
    if (pass == 1) {
      WriteBackgroundPart(s);
      WriteUsedLinkIcons(s);
      WriteAttachedImageParts(s);
    }
    if (s.fullExport) WalkRecords(s, pass);
    CloseMarkedNote(s);
    s.note = evaluation != 0 ? evaluation : s.item->noteHandle;
  }
  if (!s.mixed) s.writtenResources.clear();
  return 0;
}

}  // namespace vorta
