// WriteAttachmentParts and WriteLinkIconParts.
#include "export/ics/ics_parts.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "files/attach/attach_base64.h"
#include "files/attach/attachments.h"
#include "files/codecs/base64.h"
#include "foundation/base/charsets.h"
#include "foundation/data/link_refs.h"
#include "platform/annotate/annotate.h"
#include "platform/core/settings.h"
#include "platform/store/core/note.h"
#include "platform/text/xlate.h"
#include "render/links/link_icons.h"
#include "richtext/engine/pictures/picture_records.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/para/image_base64.h"
#include "richtext/records/scan/scan_signatures.h"

namespace vorta {

namespace {

constexpr char kAttachPrefix[] = "ATTACH;ENCODING=BASE64;VALUE=BINARY;X-FILENAME=\"";
// The drawing is told of 64 bytes less than the block holds.
constexpr std::uint32_t kGifRoom = 65342;
constexpr std::uint32_t kGifBlock = 65406;
constexpr std::size_t kCaptionMax = 255;
constexpr std::uint16_t kUtf8Set = 171;

// The stream is a text file: its LF line ends become CR LF there.
Status WriteText(std::FILE* stream, std::string_view text) {
  // A short write counts as kIoError; an empty text succeeds.
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() ? 0 : st::kIoError;
}

// The property line, folded, the file name in UTF-8 as all calendar text;
// the value follows on continuation lines. The encoder's lines have a
// space between them; an attachment's lines each begin with their own,
// the first too, so `space` is false for them.
Status WriteAttachLine(std::FILE* stream, std::string_view name, bool space = true) {
  // The column starts at 0 because a property begins on a fresh line. The prefix takes 48 octets,
  // which leaves 27 before the first fold: 25 ASCII characters of the name and the closing quote
  // and colon.
  std::size_t column = 0;
  const std::string line = std::string(kAttachPrefix) + IcsParameterText(FromPlatform(name)) + "\":";
  return WriteText(stream, IcsFolded(line, "\n", &column) + (space ? "\n " : "\n"));
}

// Folded base64 lines (mode 2 ends with a line feed), the first one's
// leading space already written.
Status WriteFolded(std::FILE* stream, const std::string& lines) { return WriteText(stream, lines); }

Status WriteBytes(std::FILE* stream, const void* bytes, std::uint32_t count) {
  // The text is allocated at the estimated size and then cut to the count the encoder returns.
  const std::uint32_t size = Base64EncodedLength(count, base64_mode::kFolded, 1) + 1;
  std::string text(size, '\0');
  const std::uint32_t n = Base64Encode(text.data(), size, bytes, count, nullptr, base64_mode::kFolded, 1);
  text.resize(n);
  return WriteFolded(stream, text);
}

// Carries the arguments through the untyped context of WalkAttachments and brings back the first
// failure.
struct AttachmentWalk {
  KeldoSession* session;
  NoteHandle note;
  std::FILE* stream;
  Status status = 0;
};

bool WriteOneAttachment(const AttachmentMatch& match, void* context) {
  auto& walk = *static_cast<AttachmentWalk*>(context);
  const std::string_view name(match.name, match.nameLength);
  Status s = WriteAttachLine(walk.stream, name, false);
  std::uint32_t size = 0;
  if (s == 0) s = GetAttachmentSize(NoteGetDb(walk.note), walk.note, match.name, &size, false);
  std::string text;
  if (s == 0) {
    // The encoder keeps room for a whole line beyond the text.
    const std::uint32_t room = Base64EncodedLength(size, base64_mode::kFolded, 1) + kAttachLineRoom + 1;
    text.assign(room, '\0');
    std::uint32_t count = 0;
    s = AttachmentToBase64(walk.session, walk.note, text.data(), room, match.name, nullptr, nullptr,
                           base64_mode::kFolded, &count);
    text.resize(count);
  }
  if (s == 0 && !text.empty()) s = WriteFolded(walk.stream, text);
  if (s != 0 && walk.status == 0) walk.status = s;
  // Going on after a failure lets the remaining attachments be written; the status kept above
  // still reports the first one.
  return true;
}

// What the look-ahead after a picture record found.
struct PictureScan {
  const RecordNode* header = nullptr;    // image header (125)
  const RecordNode* altText = nullptr;   // 0xFFCA
  bool imageLink = false;                // a named shared image stands for the picture
};

// Looks ahead from a picture record without moving the caller's walk, up to SigEnd or the first
// text run. The first header and the first alternate text win.
PictureScan ScanPicture(const RecordNode* picture) {
  PictureScan scan;
  for (const RecordNode* n = picture->next; n != nullptr; n = n->next) {
    if (n->signature == SigEnd || IsTextRunSignature(n->signature)) break;
    if (n->signature == SigImageHeader && scan.header == nullptr) scan.header = n;
    else if (n->signature == SigAlternateText && scan.altText == nullptr) scan.altText = n;
    else if (IsPictureResourceRef(n->signature) && WordAt(n->data, n->length, 8) == kResourceTypeNamedElement &&
             WordAt(n->data, n->length, 10) == kResourceClassImage)
      scan.imageLink = true;
  }
  return scan;
}

// Tells by its alternate text whether a picture is just the icon of a link; links get their
// built-in icon through linkIcon instead. The accepted lengths are those of the three texts: 12
// for "Raziz dblink", 13 for "Raziz doclink", 14 for "Raziz viewlink". The text starts at byte 12,
// so a length of 13 needs a record of at least 25 bytes.
bool IsLinkIconPicture(const RecordNode* alt) {
  if (alt == nullptr) return false;
  const std::uint16_t n = WordAt(alt->data, alt->length, 4);
  if (n < 12 || n > 14 || alt->length < 12u + n) return false;
  const std::string_view text(reinterpret_cast<const char*>(alt->data) + 12, n);
  return text.starts_with("Raziz doclink") || text.starts_with("Raziz viewlink") || text.starts_with("Raziz dblink");
}

const char* Extension(const RecordNode* header) {
  // Without a header there is no stored image, and the only thing picture can write is the icon it
  // draws, a GIF.
  if (header == nullptr) return "gif";
  switch (WordAt(header->data, header->length, kImageType)) {
    case kImageGif: return "gif";
    case kImagePng: return "png";
    default: return "jpg";
  }
}

// The hotspot the walk is inside: the attachment's name and caption, in UTF-8.
struct HotspotState {
  bool inside = false;
  std::string fileName;
  std::string caption;
};

std::string Utf8Of(KeldoSession* session, std::string_view text) {
  // Only the first 255 bytes are converted. The output is zero-filled and one byte larger than the
  // room passed on, so the result ends in NUL.
  std::string source(text.substr(0, std::min(text.size(), kCaptionMax)));
  char out[kCaptionMax + 2] = {};
  ConvertToCharset(session, source.c_str(), static_cast<std::uint16_t>(source.size()), out, sizeof out - 1, kUtf8Set, 0);
  return out;
}

// The captioned icon of an attachment; empty when it cannot be drawn.
std::vector<std::uint8_t> DrawAttachmentIcon(const std::string& caption) {
  // The last dot decides, so "report.v2.pdf" is drawn as ".pdf", dot included. A caption without a
  // dot gives no icon, and the caller falls back to the stored image.
  const std::size_t dot = caption.rfind('.');
  if (dot == std::string::npos) return {};
  char font[64] = "Arial";
  // Arial is copied in again because the lookup may have changed the buffer.
  if (!EnvText("VortaIconFont", font, sizeof font) || font[0] == '\0') std::strcpy(font, "Arial");
  long points = EnvInt("VortaIconPtSize");
  if (points == 0) points = 12;
  // Applied after 0 has become 12, so a setting of 5 gives 8 and one of 100 gives 72.
  points = std::clamp(points, 8L, 72L);
  std::vector<std::uint8_t> gif(kGifBlock);
  // Goes in as the room and comes back as the size of the drawing; 0 or more than the room counts
  // as not drawn.
  std::uint32_t size = kGifRoom;
  if (AnnotateGifToBuffer(nullptr, caption.c_str(), gif.data(), &size, 1, static_cast<std::uint32_t>(points),
                          caption.c_str() + dot, nullptr, font, nullptr, nullptr) != 0 ||
      size == 0 || size > kGifRoom)
    return {};
  gif.resize(size);
  return gif;
}

// Walks the records once in order, remembering whether it is inside an attachment's hotspot, and
// writes pictures and link icons as it meets them. The first failed write ends the walk.
class IconWriter {
 public:
  IconWriter(KeldoRTItem* item, std::FILE* stream, bool attachmentLinks)
      : item_(item), stream_(stream), attachmentLinks_(attachmentLinks) {}

  Status walk(const ParsedItem* records) {
    for (const RecordNode* n = NextRecord(records, nullptr); n != nullptr && status_ == 0; n = n->next) {
      // The handlers below read the record's bytes without a check of their own.
      if (n->data == nullptr) continue;
      // The begin record must come before its pictures, since picture takes the caption from the
      // hotspot state. That state is a single flag, so any hotspot end clears it.
      if (IsAttachmentHotspot(n->data, n->signature, n->length)) beginHotspot(n);
      else if (IsHotspotEndSignature(n->signature)) hotspot_.inside = false;
      else if (n->signature == SigPicture && n->extra != nullptr) picture(n);
      else linkIcon(n);
    }
    return status_;
  }

 private:
  void beginHotspot(const RecordNode* n) {
    hotspot_.inside = true;
    const std::string_view file = HotspotDataText(n->data, n->length);
    std::string_view caption = HotspotAttachedName(n->data, n->length);
    // A hotspot without an attached name shows its file name as the caption.
    if (caption.empty()) caption = file;
    KeldoSession* session = item_->ItemBase::session;
    hotspot_.fileName = Utf8Of(session, file);
    hotspot_.caption = Utf8Of(session, caption);
  }

  void picture(const RecordNode* n) {
    const PictureScan scan = ScanPicture(n);
    const RecordNode* data = scan.header;
    bool written = false;
    // Without a header there is no image data, so the picture counts only inside a hotspot, where
    // an icon can be drawn.
    if (scan.header == nullptr) {
      written = hotspot_.inside;
    } else if (scan.header->next != nullptr && scan.header->next->signature == SigImageHeaderExtension) {
      const RecordNode* ext = scan.header->next;
      // With an extension record the data size is read from there, not from the header, and a
      // shared image is accepted even when that size is 0.
      written = scan.imageLink || LongAt(ext->data, ext->length, kExtensionDataSize) != 0;
    } else {
      // A plain header needs data of its own and must be neither a shared image nor a link's icon.
      written = !scan.imageLink && LongAt(scan.header->data, scan.header->length, kImageDataSize) != 0 &&
                !IsLinkIconPicture(scan.altText);
    }
    if (!written) return;
    if (hotspot_.inside && !attachmentLinks_) return;
    const auto* position = static_cast<const PositionExtra*>(n->extra);
    char name[512];
    // The position keeps names apart within an item: field "Body", segment 2, offset 26 and a GIF
    // give "Body_2_1a.gif", the offset in hexadecimal.
    std::snprintf(name, sizeof name, "%s_%d_%x.%s", item_->fieldName != nullptr ? item_->fieldName : "",
                  position->segmentIndex, position->offset, Extension(scan.header));
    // An attachment's icon is drawn with its caption; when it cannot be,
    // the stored image stands in, and without one nothing is written.
    std::vector<std::uint8_t> gif;
    if (hotspot_.inside) gif = DrawAttachmentIcon(hotspot_.caption);
    if (gif.empty() && data == nullptr) return;
    // Leaves the stream just after the space that opens the first value line, so a value must
    // follow at once.
    if ((status_ = WriteAttachLine(stream_, name)) != 0) return;
    if (!gif.empty()) {
      status_ = WriteBytes(stream_, gif.data(), static_cast<std::uint32_t>(gif.size()));
      return;
    }
    const std::uint32_t room = ImageBase64Length(data, base64_mode::kFolded, 1) + 1;
    std::string text(room, '\0');
    std::uint32_t count = 0;
    const Status s = Base64EncodeImageRecords(text.data(), room, data, nullptr, base64_mode::kFolded, 1, nullptr, &count);
    text.resize(s == 0 ? count : 0);
    // When the image yields no text, the line feed still closes the line begun above; without it
    // the next property would run on in the same line. An image that cannot be encoded does not
    // stop the walk, only a failed write does.
    status_ = WriteFolded(stream_, text.empty() ? std::string("\n") : text);
  }

  // The note link of a link record, and the length of its anchor text.
  bool noteLink(const RecordNode* n, std::uint8_t link[kLinkTargetSize], std::size_t* anchor) {
    const std::uint8_t* d = n->data;
    const std::uint32_t len = n->length;
    auto texts = [&](std::uint32_t from) {
      // Three NUL-ended texts; the third is the anchor.
      std::uint32_t at = from;
      // Skips two texts with their NULs. When a NUL is missing the position moves to the record's
      // end, and the anchor length comes out as 0.
      for (int i = 0; i < 2 && at < len; ++i) {
        const void* nul = std::memchr(d + at, 0, len - at);
        at = nul == nullptr ? len : static_cast<std::uint32_t>(static_cast<const std::uint8_t*>(nul) - d) + 1;
      }
      std::size_t n3 = 0;
      while (at + n3 < len && d[at + n3] != 0) ++n3;
      return n3;
    };
    // This record holds the whole link from byte 4, with the texts from byte 44.
    if (n->signature == SigDoclink) {
      if (len < 4 + kLinkTargetSize) return false;
      std::memcpy(link, d + 4, kLinkTargetSize);
      *anchor = texts(44);
      return true;
    }
    // This one holds only an index at byte 4, which must be resolved through a note, with the
    // texts from byte 6.
    if (n->signature == SigDoclink2) {
      if (!resolve(WordAt(d, len, 4), link)) return false;
      *anchor = texts(6);
      return true;
    }
    if (!IsPictureResourceRef(n->signature) || WordAt(d, len, 8) != kResourceTypeNoteLink) return false;
    *anchor = WordAt(d, len, 12);
    // Two variable parts, their lengths in the words at 14 and 16, stand before the link: lengths
    // 5 and 10 put it 15 bytes after the fixed part.
    const std::uint32_t at = kResourceReferenceFixed + WordAt(d, len, 14) + WordAt(d, len, 16);
    // With this bit the link itself is stored in the record; otherwise a two-byte index stands in
    // the same place.
    if ((LongAt(d, len, 4) & 0x4) != 0) {
      if (at + kLinkTargetSize > len) return false;
      std::memcpy(link, d + at, kLinkTargetSize);
      return true;
    }
    return at + 2 <= len && resolve(WordAt(d, len, at), link);
  }

  bool resolve(std::uint16_t index, std::uint8_t link[kLinkTargetSize]) {
    // The note being rendered to is asked first when there is one, then the item's own note,
    // unless both are the same.
    const NoteHandle output = item_->renderNoteHandle != 0 ? item_->renderNoteHandle : item_->noteHandle;
    if (ResolveLinkReference(output, link, index, 1, 1) == 0) return true;
    return output != item_->noteHandle && ResolveLinkReference(item_->noteHandle, link, index, 1, 1) == 0;
  }

  void linkIcon(const RecordNode* n) {
    std::uint8_t link[kLinkTargetSize] = {};
    std::size_t anchor = 0;
    if (!noteLink(n, link, &anchor)) return;
    // A part of the link is set only when both its 4-byte halves are nonzero.
    auto set = [&](std::size_t at) {
      std::uint32_t a = 0, b = 0;
      std::memcpy(&a, link + at, 4);
      std::memcpy(&b, link + at + 4, 4);
      return a != 0 && b != 0;
    };
    int icon = -1;
    // Tested from the end of the link towards its start, so a link with several parts set takes
    // the icon of the last one. Only the part at 32 looks at the anchor, which chooses between the
    // text link and the document link icon.
    if (set(32)) icon = anchor != 0 ? 0 : 1;
    else if (set(16)) icon = 2;
    else if (set(0)) icon = 3;
    // One icon per kind for each writer: ten document links without anchor text give a single
    // doclink.gif. The index serves both written_ and kIcons, so their order must agree with the
    // choice above.
    if (icon < 0 || written_[icon]) return;
    written_[icon] = true;
    static constexpr struct {
      const char* name;
      LinkIconKind kind;
    } kIcons[] = {{"textlink.gif", LinkIconKind::kAnchor},
                  {"doclink.gif", LinkIconKind::kDoclink},
                  {"viewlink.gif", LinkIconKind::kView},
                  {"dblink.gif", LinkIconKind::kDatabase}};
    const char* base64 = BuiltInLinkIcon(kIcons[icon].kind);
    if ((status_ = WriteAttachLine(stream_, kIcons[icon].name)) != 0) return;
    const auto length = static_cast<std::uint32_t>(std::strlen(base64));
    // The icon is base64 text already and is only wrapped, not encoded again. Sizing the room as
    // if it were raw bytes gives about a third more than its characters, which leaves space for
    // the line breaks.
    const std::uint32_t room = Base64EncodedLength(length, base64_mode::kFolded, 1) + 1;
    std::string text(room, '\0');
    text.resize(WrapBase64Text(text.data(), room, base64, length, nullptr, base64_mode::kFolded, 1));
    status_ = WriteFolded(stream_, text);
  }

  KeldoRTItem* item_;
  std::FILE* stream_;
  bool attachmentLinks_;
  HotspotState hotspot_;
  bool written_[4] = {};
  Status status_ = 0;
};

}  // namespace

// Copies character by character, counting octets. At column 74 a two-byte character would reach
// 76, so the fold goes before it, and the column becomes 1 for the space plus 2.
std::string IcsFolded(std::string_view text, const char* end, std::size_t* lineLength) {
  constexpr std::size_t kLineOctets = 75;
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // A character cut off at the end of the text must not be read beyond it.
    n = std::min(n, text.size() - i);
    // A line feed restarts the column and a carriage return is not counted, so line ends never
    // cause a fold.
    if (lead == '\n') {
      *lineLength = 0;
    } else if (lead != '\r') {
      if (*lineLength + n > kLineOctets) {
        out += end;
        out += ' ';
        *lineLength = 1;
      }
      *lineLength += n;
    }
    out.append(text.substr(i, n));
    i += n;
  }
  return out;
}

std::string IcsParameterText(std::string_view text) {
  std::string out;
  for (char c : text) {
    // Without the unsigned cast, the bytes of a UTF-8 character could be negative and be dropped
    // as control characters.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7F && c != '"') out += c;
  }
  return out;
}

Status WriteAttachmentParts(KeldoSession* session, NoteHandle note, std::FILE* stream) {
  if (stream == nullptr || note == 0) return 0;
  AttachmentWalk walk{session, note, stream};
  // The walk lives on this frame, and the callback fills its status before the call returns.
  WalkAttachments(note, &WriteOneAttachment, &walk);
  return walk.status;
}

Status WriteLinkIconParts(KeldoRTItem* item, std::FILE* stream, std::uint32_t attachmentLinks) {
  if (item == nullptr || stream == nullptr || item->state == nullptr || item->state->records == nullptr) return 0;
  // A new writer for each call, so the one-icon-per-kind rule holds within one item and starts
  // afresh for the next.
  IconWriter writer(item, stream, attachmentLinks != 0);
  return writer.walk(item->state->records);
}

}  // namespace vorta
