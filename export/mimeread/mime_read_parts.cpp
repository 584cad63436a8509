/*
 * Turns the parts of a MIME message into a list of decoded images and a set of stored files.
 * ReadMimeImageParts and ReadMimeAttachmentParts each set up a MimeWalkContext and go through
 * RunWalk, where VisitPart calls the matching decoder for each part item. A decoder answers
 * walk::kEnd for a part that is not its kind, which lets the walk go on past the first part.
 * Images join the context's list, which the caller then owns; files go to the directory, or to the
 * note when there is none or the write fails.
 */
#include "export/mimeread/mime_read_parts.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "export/mimeread/mime_part_view.h"
#include "files/attach/attachments.h"
#include "files/codecs/base64.h"
#include "files/disk/disk_dirs.h"
#include "files/codecs/mail_header_read.h"
#include "files/codecs/mime_fields.h"
#include "files/codecs/transfer_decode.h"
#include "foundation/base/charsets.h"
#include "foundation/base/logging.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "platform/os/os_file.h"
#include "platform/text/ascii_case.h"
#include "platform/text/charset_ids.h"
#include "platform/text/xlate.h"
#include "platform/store/core/item.h"
#include "platform/store/content/mime_part.h"
#include "platform/store/core/note.h"
#include "render/base/unique_id.h"

namespace vorta {

namespace {

constexpr std::uint32_t kBodyLimit = 65342;
constexpr std::size_t kPartObjectNameMax = 2047;
constexpr std::size_t kConvertedNameMax = 2048;
constexpr std::size_t kFileNameMax = 255;
constexpr char kDefaultFileName[] = "file001";
constexpr char kPartsModule[] = "rtproc4";

char* HeapCopy(std::string_view text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  return copy;
}

const char* Label(const KeldoSession* session) {
  return session != nullptr && session->productName[0] != '\0' ? session->productName : "Vorta";
}

// The body's length as the item's value gives it, for the size test.
bool TooLong(std::span<const std::uint8_t> value, const MimePartView& part) {
  // The type word and the fixed structure come before the texts; the first comparison below keeps
  // the unsigned subtraction from wrapping. A body of 65341 bytes passes and one of 65342 is too
  // long.
  const std::size_t fixed = 2 + kMimePartStructSize + part.fields.boundaryLength + part.fields.headerLength;
  return value.size() > fixed && value.size() - fixed >= kBodyLimit;
}

// A UTF-8 name in the platform set; the name as it stands when that gives
// nothing.
std::string PlatformName(KeldoSession* session, std::string_view name) {
  char converted[kConvertedNameMax + 1] = {};
  // The converter measures its source up to a terminator.
  const std::string source(name.substr(0, kConvertedNameMax));
  const std::uint16_t length = ConvertFromCharset(session, source.c_str(), static_cast<std::uint16_t>(source.size()),
                                                  converted, sizeof converted, kCharsetUtf8);
  return length > 0 ? std::string(converted, length) : std::string(name);
}

// Bytes of a part: base64 decoded when it says so.
class PartBytes {
 public:
  // Sole owner of one malloc block, so copying is ruled out; data goes in through Take or Adopt
  // and may leave through Release.
  PartBytes() = default;
  PartBytes(const PartBytes&) = delete;
  PartBytes& operator=(const PartBytes&) = delete;
  ~PartBytes() { std::free(data_); }
  bool Take(std::string_view body, bool base64) {
    std::free(data_);
    data_ = nullptr;
    length_ = 0;
    // Four base64 characters carry three bytes: a body of 1000 gets room for 754. The extra byte
    // in the malloc keeps an empty body from asking for zero bytes, where a null result would look
    // like lack of memory.
    const std::size_t room = base64 ? body.size() * 3 / 4 + 4 : body.size();
    data_ = static_cast<std::uint8_t*>(std::malloc(room + 1));
    if (data_ == nullptr) return false;
    if (base64) {
      length_ = Base64Decode(body.data(), data_, static_cast<std::uint32_t>(body.size()),
                             static_cast<std::uint32_t>(room));
    } else {
      std::memcpy(data_, body.data(), body.size());
      length_ = static_cast<std::uint32_t>(body.size());
    }
    return true;
  }
  // Takes over a block from the attachment reader.
  void Adopt(std::uint8_t* data, std::uint32_t length) {
    std::free(data_);
    data_ = data;
    length_ = length;
  }
  // The caller must free the block from here on; the object is left empty, so its destructor frees
  // nothing.
  std::uint8_t* Release() {
    std::uint8_t* out = data_;
    data_ = nullptr;
    length_ = 0;
    return out;
  }
  std::string_view text() const { return {reinterpret_cast<const char*>(data_), length_}; }
  std::uint32_t length() const { return length_; }

 private:
  std::uint8_t* data_ = nullptr;
  std::uint32_t length_ = 0;
};

// The name an attached body is stored under, or empty (a "<" makes it no
// name).
std::string AttachedObjectName(const MimePartView& part) {
  std::string_view stored = part.body.substr(0, std::min(part.body.size(), kPartObjectNameMax));
  // The name ends at the first NUL; without one, npos keeps the whole cut text. An empty result
  // makes DecodeMimeImageParts treat the body as the image data itself.
  stored = stored.substr(0, stored.find('\0'));
  if (stored.find('<') != std::string_view::npos) return {};
  return std::string(stored);
}

// The image kind of a media type; -1 for an image type not supported, 0
// for a type that names no image.
int ImageKindOf(std::string_view type) {
  // Compares exactly, with the type as MediaType gives it: "image/x-png" is a PNG, "image/tiff"
  // gives -1 and leads to RefuseImage, and "text/html" gives 0.
  if (!type.starts_with("image/")) return 0;
  type.remove_prefix(6);
  if (type == "gif") return kMimeImageGif;
  if (type == "jpg" || type == "jpeg" || type == "pjpeg") return kMimeImageJpeg;
  if (type == "png" || type == "x-png") return kMimeImagePng;
  return -1;
}

struct ImageHeaders {
  bool base64 = false;
  int kind = 0;
  std::string contentId;
};

ImageHeaders ScanImageHeaders(std::string_view header) {
  ImageHeaders facts;
  for (std::size_t at = 0; at + 6 <= header.size(); ++at) {
    const std::string_view rest = header.substr(at);
    if (AsciiStartsWithNoCase(rest, "Content-Transfer-Encoding")) {
      at += 25;
      // The encoding is looked for only up to the next ";" or "Content-type", whichever comes
      // first, or the header's end, so a "base64" further on does not count.
      std::size_t end = header.find(';', at);
      const std::size_t next = AsciiFindNoCase(header, "Content-type", at);
      end = std::min(end == std::string_view::npos ? header.size() : end,
                     next == std::string_view::npos ? header.size() : next);
      // Cutting the header at `end` but keeping its start lets `at` stay a position in the whole
      // header.
      if (AsciiFindNoCase(header.substr(0, end), "base64", at) != std::string_view::npos) facts.base64 = true;
      // Undoes the loop's own ++at, so that the scan resumes right behind the field name.
      --at;
    } else if (AsciiStartsWithNoCase(rest, "Content-ID")) {
      at += 10;
      const std::size_t open = header.find('<', at);
      // Without both brackets the id stays empty; "Content-ID: <pic1>" gives pic1.
      const std::size_t close = open == std::string_view::npos ? open : header.find('>', open + 1);
      if (close != std::string_view::npos) facts.contentId = std::string(header.substr(open + 1, close - open - 1));
      --at;
    }
  }
  // The kind is the Content-Type's alone.
  facts.kind = ImageKindOf(MediaType(header));
  return facts;
}

// Logs the refusal once with the status code and once as text alone, then answers kMimeRefused,
// which ends the walk in VisitPart whichever part it comes from.
Status RefuseImage(KeldoSession* session, std::string_view header) {
  if (AsciiFindNoCase(header, "image/svg") != std::string_view::npos) {
    LogMessage(lib::kMimeRefused, "%s: Rendering skipped due to SVG images", Label(session));
    char text[160];
    std::snprintf(text, sizeof text, "%s: Rendering skipped due to SVG images", Label(session));
    LogMessage(text);
    return lib::kMimeRefused;
  }
  std::size_t from = AsciiFindNoCase(header, "Content-type");
  // Starting at "Content-type" keeps an "image/" in an earlier field out of the message.
  from = AsciiFindNoCase(header, "image/", from == std::string_view::npos ? 0 : from);
  if (from == std::string_view::npos) from = AsciiFindNoCase(header, "image/");
  std::size_t to = header.find_first_of(";\r\n", from);
  if (to == std::string_view::npos) to = header.size();
  const int length = static_cast<int>(std::min<std::size_t>(to - from, 64));
  char text[256];
  std::snprintf(text, sizeof text, "%s: Rendering skipped due to unsupported image type '%.*s'", Label(session),
                length, header.data() + from);
  LogMessage(lib::kMimeRefused, "%s", text);
  LogMessage(text);
  return lib::kMimeRefused;
}

// The Content-ID header's value without its angle brackets, or empty.
std::string ContentIdValue(std::string_view header) {
  const std::size_t at = AsciiFindNoCase(header, "Content-ID:");
  if (at == std::string_view::npos) return {};
  std::size_t from = at + 11;
  while (from < header.size() && header[from] == ' ') ++from;
  std::size_t to = from;
  while (to < header.size() && header[to] != ' ' && header[to] != '\r' && header[to] != '\n' && header[to] != '\0')
    ++to;
  std::string_view value = header.substr(from, to - from);
  // Unlike ScanImageHeaders this takes an id without brackets too: both "<pic1>" and "pic1" give
  // pic1.
  if (value.size() >= 2 && value.front() == '<' && value.back() == '>') value = value.substr(1, value.size() - 2);
  return std::string(value);
}

// A disposition "attachment" with a "filename=": the name (to the line's
// end, quotes and all), else empty.
std::string DispositionFileName(std::string_view header) {
  const std::size_t at = AsciiFindNoCase(header, "Content-Disposition:");
  if (at == std::string_view::npos) return {};
  const std::size_t attachment = AsciiFindNoCase(header, "attachment", at);
  const std::size_t inlineAt = AsciiFindNoCase(header, "inline", at);
  // The first of the two words decides: "inline; filename=attachment.gif" does contain
  // "attachment", but after "inline", and so gives no name.
  if (attachment == std::string_view::npos || (inlineAt != std::string_view::npos && inlineAt < attachment))
    return {};
  const std::size_t name = AsciiFindNoCase(header, "filename=", attachment);
  if (name == std::string_view::npos) return {};
  const std::size_t from = name + 9;
  const std::size_t to = std::min(header.find_first_of("\r\n", from), header.size());
  return std::string(header.substr(from, to - from));
}

Status AppendImage(MimeWalkContext* context, PartBytes* bytes, const ImageHeaders& facts, bool fromAttachment,
                   const std::string& attachmentName, const std::string& secondName) {
  auto* node = static_cast<MimeImageNode*>(std::calloc(1, sizeof(MimeImageNode)));
  if (node == nullptr) {
    LogMessage(lib::kNoMemory, "Out of memory at %d in %s", __LINE__, kPartsModule);
    return lib::kNoMemory;
  }
  // The length is read first because Release sets it to 0; from then on the node holds the block.
  node->length = bytes->length();
  node->data = bytes->Release();
  node->kind = static_cast<std::uint16_t>(facts.kind);
  node->fromAttachment = fromAttachment ? 1 : 0;
  if (!facts.contentId.empty()) node->contentId = HeapCopy(facts.contentId);
  if (!attachmentName.empty()) node->attachmentName = HeapCopy(attachmentName);
  if (!secondName.empty()) node->secondName = HeapCopy(secondName);
  // Goes to the end of the list, so that images keep the order of their parts.
  MimeImageNode** tail = &context->head;
  while (*tail != nullptr) tail = &(*tail)->next;
  *tail = node;
  return 0;
}

}  // namespace

Status DecodeMimeImageParts(NoteHandle note, std::span<const std::uint8_t> value, MimeWalkContext* context) {
  MimePartView part;
  // Parts that are no image, and bodies over the limit, answer kEnd; as the first part, such a one
  // lets the walk go on.
  if (context == nullptr || !ReadMimePartView(value, &part) || part.fields.partType != kMimePartBody ||
      !part.hasHeader() || TooLong(value, part) || !MediaType(part.header).starts_with("image/"))
    return walk::kEnd;
  const ImageHeaders facts = ScanImageHeaders(part.header);
  if (facts.kind < 0) return RefuseImage(context->session, part.header);
  if (facts.kind == 0) return 0;
  PartBytes bytes;
  Status readStatus = 0;
  bool fromAttachment = false;
  std::string objectName = part.bodyInFile() ? AttachedObjectName(part) : std::string();
  std::string converted;
  if (!objectName.empty()) {
    // The object is looked up by the converted name; the stored one is kept as secondName when the
    // two differ.
    converted = PlatformName(context->session, objectName);
    std::uint8_t* data = nullptr;
    std::uint32_t length = 0;
    readStatus = ReadAttachmentToMemory(note, converted.c_str(), &data, &length, false);
    // A file object holds the part's bytes themselves, as the writers of
    // part items keep them (the message writer encodes them again).
    if (readStatus == 0) {
      fromAttachment = true;
      bytes.Adopt(data, length);
    }
  } else if (!bytes.Take(part.body, facts.base64)) {
    LogMessage(lib::kNoMemory, "Out of memory at %d in %s", __LINE__, kPartsModule);
    return lib::kNoMemory;
  }
  // No bytes means no node: an empty body in the item answers 0, an object that could not be read
  // gives its read status.
  if (bytes.length() == 0) return readStatus;
  if (context->directory != nullptr && context->directory[0] != '\0') (void)CreateDirectoryPath(context->directory);
  std::string secondName;
  if (!objectName.empty()) {
    if (converted != objectName) secondName = objectName;
    return AppendImage(context, &bytes, facts, fromAttachment, converted, secondName);
  }
  secondName = ContentIdValue(part.header);
  // For an image sent as a named attachment, the note's attachment of that name, when it can be
  // read, replaces the bytes taken from the part.
  if (const std::string fileName = DispositionFileName(part.header); !fileName.empty()) {
    const std::string name = PlatformName(context->session, fileName);
    std::uint8_t* data = nullptr;
    std::uint32_t length = 0;
    readStatus = ReadAttachmentToMemory(note, name.c_str(), &data, &length, false);
    if (readStatus == 0) {
      bytes.Adopt(data, length);
      fromAttachment = true;
    } else {
      bytes.Adopt(nullptr, 0);
    }
  }
  const Status appended = AppendImage(context, &bytes, facts, fromAttachment, std::string(), secondName);
  return appended != 0 ? appended : readStatus;
}

namespace {

// The part's file name in the platform set, encoded words and RFC 2231
// values decoded.
std::string InlineFileName(KeldoSession* session, std::string_view header) {
  const std::string name = PartFileName(header);
  return PlatformName(session, std::string_view(name).substr(0, std::min(name.size(), kFileNameMax)));
}

// Compares without regard to ASCII case: after "Plan.txt", "plan.TXT" is taken.
bool Taken(const std::vector<std::string>& written, const std::string& name) {
  return std::any_of(written.begin(), written.end(),
                     [&](const std::string& w) { return AsciiEqualNoCase(w, name); });
}

// The name as one file-name component, a variant of it when this message
// already wrote one of the name: "file002" after "file001", else
// "stem_2.ext".
std::string FreeFileName(MimeWalkContext* context, const std::string& wanted) {
  std::string name = LastPathComponent(wanted);
  // Directories in the wanted name are dropped; a name that leaves nothing becomes file001.
  if (name.empty()) name = kDefaultFileName;
  if (!Taken(context->written, name)) return name;
  if (name == kDefaultFileName) {
    // When file002 to file999 are all taken, this falls through to the general form, which begins
    // with file001_2.
    for (int n = 2; n < 1000; ++n) {
      char numbered[16];
      std::snprintf(numbered, sizeof numbered, "file%03d", n);
      if (!Taken(context->written, numbered)) return numbered;
    }
  }
  const std::size_t dot = name.rfind('.');
  // A leading dot starts no extension: "plan.txt" becomes "plan_2.txt", but ".plan" becomes
  // ".plan_2".
  const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
  const std::string extension = dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
  for (int n = 2;; ++n) {
    std::string candidate = stem + "_" + std::to_string(n) + extension;
    if (!Taken(context->written, candidate)) return candidate;
  }
}

Status WriteIntoDirectory(const char* directory, const std::string& name, const PartBytes& bytes) {
  // CreateDirectoryPath answers 0 for failure, the reverse of a Status. `directory` must not be
  // empty, since path.back() is read below.
  if (CreateDirectoryPath(directory) == 0) return lib::kInvalid;
  std::string path = directory;
  if (path.back() != '\\') path += '\\';
  // The attachment name is in the platform set; the file's is the host's.
  path += FromPlatform(name);
  std::FILE* file = nullptr;
  if (OsOpenFile(path, "wb", &file) != 0 || file == nullptr) return lib::kFileNotOpened;
  const std::size_t written = std::fwrite(bytes.text().data(), 1, bytes.length(), file);
  // Buffered bytes may be written out only in fclose, so its failure counts as a failed write.
  const bool closed = std::fclose(file) == 0;
  return written == bytes.length() && closed ? 0 : lib::kInvalid;
}

}  // namespace

Status DecodeMimeAttachmentParts(NoteHandle note, std::span<const std::uint8_t> value, MimeWalkContext* context) {
  MimePartView part;
  if (context == nullptr || !ReadMimePartView(value, &part) || part.fields.partType != kMimePartBody ||
      !part.hasHeader() || TooLong(value, part) || part.bodyInFile())
    return walk::kEnd;
  const std::string_view header = part.header;
  const std::string inlineName = InlineFileName(context->session, header);
  // An application type may go without a name, any other type needs one; both need the disposition
  // "inline" checked below.
  if (!MediaType(header).starts_with("application/") && inlineName.empty()) return walk::kEnd;
  std::string_view disposition = HeaderField(header, "Content-Disposition");
  disposition.remove_prefix(std::min(disposition.size(), disposition.find_first_not_of(" \t")));
  if (!AsciiStartsWithNoCase(disposition, "inline")) return walk::kEnd;
  // Decoded as a file sent as an attachment is: transfer encoding undone,
  // the line end before the next delimiter the delimiter's. An empty file
  // is a file too.
  std::string uuName;
  const std::string decoded = DecodeFileBody(part.body, HeaderField(header, "Content-Transfer-Encoding"),
                                             (part.fields.flags & kMimePartHasBoundary) != 0, &uuName);
  // The header's name comes first, the name DecodeFileBody found second; with neither,
  // FreeFileName starts from file001.
  const std::string name = FreeFileName(
      context, !inlineName.empty() || uuName.empty() ? inlineName : PlatformName(context->session, uuName));
  PartBytes bytes;
  if (!bytes.Take(decoded, false)) {
    LogMessage(lib::kNoMemory, "Out of memory at %d in %s", __LINE__, kPartsModule);
    return lib::kNoMemory;
  }
  // Recorded before the write, so the name stays taken even if storing fails.
  context->written.push_back(name);
  // A failed write is not reported: the file is attached to the note instead.
  if (context->directory != nullptr && context->directory[0] != '\0' &&
      WriteIntoDirectory(context->directory, name, bytes) == 0)
    return 0;
  DbHandle db = 0;
  (void)NoteGetHeader(note, NoteMember::Db, &db);
  return AttachBufferAsFile(db, note, name.c_str(), bytes.text().data(), bytes.length());
}

namespace {

using PartDecoder = Status (*)(NoteHandle, std::span<const std::uint8_t>, MimeWalkContext*);

// One walk's decoder and context, and the outcome VisitPart leaves for RunWalk, since the visitor
// itself can only answer go on or stop.
struct PartWalk {
  PartDecoder decode;
  MimeWalkContext* context;
  Status status = 0;
  bool firstNotMime = false;
};

bool VisitPart(const MimePartVisit& visit, void* data) {
  auto* walk = static_cast<PartWalk*>(data);
  if (visit.type != item_type::kMimePart) {
    // Only a first item of another type ends the walk; later ones are skipped.
    walk->firstNotMime = visit.index == 0;
    return visit.index != 0;
  }
  const Status status = walk->decode(visit.note, visit.value, walk->context);
  if (visit.index == 0) {
    walk->status = status;
    // The first part can settle the walk alone: 0 means it was handled and no other is read, a
    // failure stops too, and only kEnd goes on to the parts behind it.
    return status == walk::kEnd;
  }
  // After the first part, other failures are not kept, so one bad part does not cost the rest.
  if (status == lib::kMimeRefused) {
    walk->status = status;
    return false;
  }
  return true;
}

// The walk's status: the first part's when it ended the walk, 14409 from a
// later one, the lookup's failure, else 0.
Status RunWalk(NoteHandle note, const char* itemName, PartDecoder decode, MimeWalkContext* context,
               bool* firstNotMime) {
  PartWalk walk{decode, context};
  const Status ended = WalkMimeParts(note, itemName, &VisitPart, &walk);
  *firstNotMime = walk.firstNotMime;
  // `ended` is 0 when VisitPart stopped the walk; kEnd there means the items ran out, which is the
  // normal finish.
  if (ended == 0) return walk.status == walk::kEnd ? 0 : walk.status;
  return ended == walk::kEnd ? 0 : ended;
}

}  // namespace

MimeImageNode* ReadMimeImageParts(NoteHandle note, const char* itemName, const char* directory, Status* status,
                                  KeldoSession* session) {
  MimeWalkContext context;
  context.session = session;
  context.directory = directory;
  bool firstNotMime = false;
  const Status walked = RunWalk(note, itemName, &DecodeMimeImageParts, &context, &firstNotMime);
  // *status is left as the caller set it when the first item is no MIME part.
  if (firstNotMime) return nullptr;
  if (status != nullptr) *status = walked;
  // After a refusal the list still holds the images read before it; the caller frees it either
  // way.
  return context.head;
}

Status ReadMimeAttachmentParts(NoteHandle note, const char* itemName, const char* directory,
                               KeldoSession* session) {
  MimeWalkContext context;
  context.session = session;
  context.directory = directory;
  bool firstNotMime = false;
  const Status walked = RunWalk(note, itemName, &DecodeMimeAttachmentParts, &context, &firstNotMime);
  return firstNotMime ? 0 : walked;
}

}  // namespace vorta
