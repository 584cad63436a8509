#include "export/mail_import.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "export/mail_lines.h"
#include "export/mime_part_fields.h"
#include "files/attach_names.h"
#include "files/attachments.h"
#include "files/mail_header_read.h"
#include "files/transfer_decode.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "platform/core/log.h"
#include "platform/core/memory.h"
#include "platform/ods/ods.h"
#include "platform/os/os_file.h"
#include "platform/store/item.h"
#include "platform/store/mime_part.h"
#include "platform/store/note.h"
#include "platform/text/ascii_case.h"
#include "platform/text/xlate.h"
#include "render/loop/unique_id.h"

namespace vorta {

namespace {

constexpr std::uint32_t kPartBufferSize = 65406;
constexpr std::size_t kBodyMax = 63358;
constexpr std::size_t kBoundaryMax = 131;
constexpr std::size_t kKnownBoundaries = 16;
constexpr std::size_t kMailOptionRoom = 4097;
constexpr std::uint16_t kSaveFlag = 1;
constexpr char kPartItem[] = "Body";
constexpr std::string_view kContentType = "Content-Type:";

struct HeaderItem {
  std::string_view header;
  const char* item;
};
// Looked up in this order; a header's name must be followed by ":".
constexpr std::array<HeaderItem, 6> kHeaderItems = {{{"Bcc", "BlindCopyTo"},
                                                      {"Cc", "CopyTo"},
                                                      {"From", "Principal"},
                                                      {"Sender", "From"},
                                                      {"Subject", "Subject"},
                                                      {"To", "SendTo"}}};

bool IsEmptyLine(std::string_view line) { return line == "\n" || line.empty(); }

// A field name of printable characters and a colon.
bool IsHeaderLine(std::string_view line) {
  std::size_t at = 0;
  while (at < line.size() && line[at] > ' ' && line[at] < 0x7F && line[at] != ':') ++at;
  return at > 0 && at < line.size() && line[at] == ':';
}

// The subtype of the multipart kind the Content-Type line names ("mixed",
// "signed", "report" ...), or empty. Every kind splits its body at its
// boundary (one it does not know reads as mixed, RFC 2046).
std::string KindOf(std::string_view contentType) {
  std::string_view value = contentType.substr(std::min(contentType.size(), kContentType.size()));
  value.remove_prefix(std::min(value.size(), value.find_first_not_of(" \t")));
  if (!AsciiStartsWithNoCase(value, "multipart/")) return {};
  value.remove_prefix(10);
  const std::size_t end = value.find_first_of("; \t\r\n");
  return std::string(value.substr(0, end));
}

// The value of a parameter ("boundary=", "filename=") by the option
// rules, ending at a separator an unquoted value may run into.
std::string ParamOf(std::string_view field, const char* name) {
  const std::string line(field);
  char value[kMailOptionRoom] = {};
  if (GetOption(line.c_str(), name, value) == 0) return {};
  const std::string_view text(value);
  return std::string(text.substr(0, text.find_first_of(";\r\n\t")));
}

// The value of the header `name` in a part's header block (CR LF lines,
// continuations folded), or empty.
std::string_view FieldOf(std::string_view block, std::string_view name) {
  for (std::size_t at = 0; at < block.size();) {
    std::size_t end = block.find("\r\n", at);
    while (end != std::string_view::npos && end + 2 < block.size() && (block[end + 2] == ' ' || block[end + 2] == '\t'))
      end = block.find("\r\n", end + 2);
    if (end == std::string_view::npos) end = block.size();
    const std::string_view line = block.substr(at, end - at);
    if (AsciiStartsWithNoCase(line, name) && line.size() > name.size() && line[name.size()] == ':')
      return line.substr(name.size() + 1);
    at = end + 2;
  }
  return {};
}

std::string_view Trimmed(std::string_view value) {
  const std::size_t at = value.find_first_not_of(" \t");
  return at == std::string_view::npos ? std::string_view() : value.substr(at);
}

// CR LF line ends back to LF.
std::string WithoutCr(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at)
    if (!(text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')) out += text[at];
  return out;
}

// RFC 2231 "charset'language'percent-encoded" as UTF-8.
std::string ExtendedValue(std::string_view value) {
  const std::size_t first = value.find('\'');
  const std::size_t second = first == std::string_view::npos ? first : value.find('\'', first + 1);
  if (second == std::string_view::npos) return std::string(value);
  std::string bytes;
  for (std::size_t i = second + 1; i < value.size(); ++i) {
    if (value[i] == '%' && i + 2 < value.size() && IsHexDigitChar(value[i + 1]) && IsHexDigitChar(value[i + 2])) {
      bytes += static_cast<char>(HexDigitValue(value[i + 1]) * 16 + HexDigitValue(value[i + 2]));
      i += 2;
    } else {
      bytes += value[i];
    }
  }
  return TextToUtf8(bytes, std::string(value.substr(0, first)));
}

// The file name a part gives (UTF-8), or empty.
std::string FileNameOf(std::string_view header) {
  const std::string_view disposition = FieldOf(header, "Content-Disposition");
  const std::string_view type = FieldOf(header, "Content-Type");
  if (std::string extended = ParamOf(disposition, "filename*="); !extended.empty()) return ExtendedValue(extended);
  std::string name = ParamOf(disposition, "filename=");
  if (name.empty()) name = ParamOf(type, "name=");
  return DecodeHeaderValue(name);
}

// A file of the message rather than its text: a part sent as an
// attachment, or one without a disposition that names a file and is no
// picture the text refers to. (Inline files are the conversion's.)
bool IsAttachment(std::string_view header) {
  const std::string_view disposition = Trimmed(FieldOf(header, "Content-Disposition"));
  if (!disposition.empty()) return AsciiStartsWithNoCase(disposition, "attachment");
  return FieldOf(header, "Content-ID").empty() &&
         !AsciiStartsWithNoCase(Trimmed(FieldOf(header, "Content-Type")), "message/") && !FileNameOf(header).empty();
}

// A boundary as the file writes it, and as the items keep it: cut to 131
// characters, in the container header and every boundary line alike.
struct KnownBoundary {
  std::string kind;  // of the multipart it splits
  std::string full;
  std::string text;
};

// The boundaries met so far; a line matches the longest one it begins with
// (after "--").
class Boundaries {
 public:
  void Add(const std::string& kind, const std::string& full) {
    if (count_ < known_.size() && !full.empty()) known_[count_++] = {kind, full, full.substr(0, kBoundaryMax)};
  }
  // The boundary of a boundary line, or null; *closing when "--" follows.
  const KnownBoundary* Match(std::string_view line, bool* closing) const {
    if (!line.starts_with("--")) return nullptr;
    line.remove_prefix(2);
    const KnownBoundary* best = nullptr;
    for (std::size_t i = 0; i < count_; ++i)
      if (line.starts_with(known_[i].full) && (best == nullptr || known_[i].full.size() > best->full.size()))
        best = &known_[i];
    if (best != nullptr && closing != nullptr) *closing = line.substr(best->full.size()).starts_with("--");
    return best;
  }

 private:
  std::array<KnownBoundary, kKnownBoundaries> known_;
  std::size_t count_ = 0;
};

// The header block of a part or of the message: its lines with CR LF
// ends, continuations folded again with a tab; the Content-Type line kept.
struct HeaderBlock {
  std::string text;
  std::string contentType;
};

class MailImport {
 public:
  MailImport(NoteHandle note, std::FILE* file, std::uint8_t* buffer)
      : note_(note), reader_(file), buffer_(buffer), boundaryTest_([this](std::string_view line) {
          return boundaries_.Match(line, nullptr) != nullptr;
        }) {}

  Status Run(const char* path);

 private:
  bool FindMessage(bool* envelope);
  void MapHeader(std::string_view line);
  void AddHeaderLine(std::string_view line, HeaderBlock& block, std::size_t room);
  HeaderBlock ReadMessageHeaders();
  HeaderBlock ReadPartHeaders(std::string* firstBodyLine);
  std::size_t Room(std::size_t used) const { return kPartBufferSize - text_ - used; }
  void StorePart(std::uint8_t type, std::string_view boundary, std::string_view header, std::string_view body,
                 std::uint32_t flags = 0);
  void StoreInFile(std::uint8_t type, std::string_view boundary, const HeaderBlock& header, const std::string& body,
                   bool attachment);
  void StoreContentPart(std::uint8_t type, std::string_view boundary, const HeaderBlock& header,
                        std::string_view firstBodyLine);
  void StoreContainer(std::string_view boundary, const std::string& kind, const std::string& inner);
  void Multipart(const std::string& kind, const std::string& boundary);

  NoteHandle note_;
  MailLineReader reader_;
  std::uint8_t* buffer_;
  const std::size_t text_ = OdsLength(ods::kMimePart);
  Boundaries boundaries_;
  BoundaryTest boundaryTest_;
  std::string line_;
  std::string body_;
  bool cut_ = false;
  std::uint32_t mapped_ = 0;  // bits of kHeaderItems already written
  bool headers_ = false;      // the message has a header at all
  int spilled_ = 0;           // bodies kept in file objects
};

// The start of the first message: after its "From " envelope line, or at
// the first line of a file that begins with a header (a message on its own,
// as an EML file holds it).
bool MailImport::FindMessage(bool* envelope) {
  MailPiece piece;
  if (!reader_.Take(&piece)) return false;
  reader_.HoldBack();
  *envelope = false;
  if (!AsciiStartsWithNoCase(piece.text, "From ") && IsHeaderLine(piece.text)) return true;
  *envelope = true;
  while (ReadFoldedLine(reader_, &line_, &cut_))
    if (AsciiStartsWithNoCase(line_, "From ")) return true;
  return false;
}

// A mapped header's value, decoded, into its item; the first of a name
// counts, as for a reader of the message.
void MailImport::MapHeader(std::string_view line) {
  for (std::size_t i = 0; i < kHeaderItems.size(); ++i) {
    const HeaderItem& h = kHeaderItems[i];
    if (!AsciiStartsWithNoCase(line, h.header) || line.size() <= h.header.size() || line[h.header.size()] != ':')
      continue;
    if ((mapped_ & (1u << i)) != 0) return;
    mapped_ |= 1u << i;
    ItemSetText(note_, h.item, ToPlatform(DecodeHeaderValue(line.substr(h.header.size() + 1))));
    return;
  }
}

void MailImport::AddHeaderLine(std::string_view line, HeaderBlock& block, std::size_t room) {
  std::string folded;
  folded.reserve(line.size() + 8);
  for (std::size_t at = 0; at < line.size(); ++at) {
    if (line[at] != '\n') folded += line[at];
    else folded += at + 1 < line.size() ? "\r\n\t" : "\r\n";
  }
  if (line.empty() || line.back() != '\n') folded += "\r\n";
  // The blank line that ends the block keeps its room.
  if (block.text.size() + folded.size() + 2 > room) {
    cut_ = true;
    return;
  }
  block.text += folded;
  if (block.contentType.empty() && AsciiStartsWithNoCase(line, kContentType)) block.contentType = line;
}

// The headers up to the empty line: the mapped ones into items, the
// Content- ones into the message's header block.
HeaderBlock MailImport::ReadMessageHeaders() {
  HeaderBlock block;
  const std::size_t room = Room(0);
  while (ReadFoldedLine(reader_, &line_, &cut_) && !IsEmptyLine(line_)) {
    headers_ = headers_ || IsHeaderLine(line_);
    if (AsciiStartsWithNoCase(line_, "Content-")) AddHeaderLine(line_, block, room);
    else MapHeader(line_);
  }
  block.text += "\r\n";
  return block;
}

// A part's headers up to the empty line. A first line that is no header
// starts the body instead.
HeaderBlock MailImport::ReadPartHeaders(std::string* firstBodyLine) {
  HeaderBlock block;
  const std::size_t room = Room(kBoundaryMax + 6);
  while (ReadFoldedLine(reader_, &line_, &cut_, &boundaryTest_) && !IsEmptyLine(line_)) {
    if (!IsHeaderLine(line_)) {
      *firstBodyLine = line_;
      break;
    }
    AddHeaderLine(line_, block, room);
  }
  block.text += "\r\n";
  return block;
}

// Structure, boundary text, header block and body from the part buffer
// into a new "Body" item. A failed item write is not reported.
void MailImport::StorePart(std::uint8_t type, std::string_view boundary, std::string_view header,
                           std::string_view body, std::uint32_t flags) {
  std::uint8_t* text = buffer_ + text_;
  if (!boundary.empty()) std::memcpy(text, boundary.data(), boundary.size());
  if (!header.empty()) std::memcpy(text + boundary.size(), header.data(), header.size());
  if (!body.empty() && body.data() != reinterpret_cast<const char*>(text + boundary.size() + header.size()))
    std::memmove(text + boundary.size() + header.size(), body.data(), body.size());
  MimePartFields fields;
  fields.version = kMimePartVersion;
  fields.flags = flags | (boundary.empty() ? 0 : kMimePartHasBoundary) | (header.empty() ? 0 : kMimePartHasHeaders);
  fields.partType = type;
  fields.boundaryLength = static_cast<std::uint16_t>(boundary.size());
  fields.headerLength = static_cast<std::uint16_t>(header.size());
  fields.byteCount = static_cast<std::uint16_t>(boundary.size() + header.size() + body.size());
  std::span<std::uint8_t> stored(buffer_, text_);
  if (OdsWriteBounded(ods::kMimePart, stored, &fields, 1) != 0) return;
  ItemAppend(note_, kMimePartItemFlags, kPartItem, sizeof kPartItem - 1, item_type::kMimePart, buffer_,
             static_cast<std::uint32_t>(text_ + fields.byteCount));
}

// A body part. Its body goes into the part item when it fits there; an
// attachment, and a body too long for one item, go into a file object of
// the note that the part names (the attachment as a file of the document).
void MailImport::StoreContentPart(std::uint8_t type, std::string_view boundary, const HeaderBlock& header,
                                  std::string_view firstBodyLine) {
  // The body goes straight into the part buffer behind the header; one
  // that does not fit there goes on in the spill, whose room stays.
  char* stored = reinterpret_cast<char*>(buffer_ + text_ + boundary.size() + header.text.size());
  const std::size_t room = std::min(kBodyMax, Room(boundary.size() + header.text.size()));
  std::string& spill = body_;
  spill.clear();
  std::size_t used = 0;
  std::string first(firstBodyLine);
  if (!first.empty() && first.back() == '\n') first.replace(first.size() - 1, 1, "\r\n");
  if (first.size() <= room) {
    std::memcpy(stored, first.data(), first.size());
    used = first.size();
  } else {
    spill = first;
  }
  if (spill.empty()) used += ReadPartBody(reader_, boundaryTest_, stored + used, room - used, &spill);
  else ReadPartBody(reader_, boundaryTest_, nullptr, 0, &spill);
  const bool attachment = IsAttachment(header.text);
  if (!attachment && spill.empty()) StorePart(type, boundary, header.text, std::string_view(stored, used));
  else StoreInFile(type, boundary, header, spill.empty() ? std::string(stored, used) : spill, attachment);
}

// The body decoded into a file object; the part's header then says that
// the bytes stand as they are (8bit text, binary else), and its body names
// the object.
void MailImport::StoreInFile(std::uint8_t type, std::string_view boundary, const HeaderBlock& header,
                             const std::string& body, bool attachment) {
  const std::string_view encoding = FieldOf(header.text, "Content-Transfer-Encoding");
  const TransferEncoding decode = TransferEncodingOf(encoding);
  // A file's lines end as the mail file ends them; a text keeps the CR LF
  // its readers break lines at.
  std::string_view file = body;
  // The line end before a boundary line belongs to the boundary (RFC 2046).
  if (attachment && !boundary.empty() && file.ends_with("\r\n")) file.remove_suffix(2);
  const std::string bytes = DecodeTransferBody(attachment ? WithoutCr(file) : body, decode);
  // The name is one file-name component, never a path.
  std::string wanted = attachment ? ToPlatform(LastPathComponent(FileNameOf(header.text))) : std::string();
  if (wanted.empty()) wanted = attachment ? "file001" : "mime" + std::to_string(++spilled_) + "_body.htm";
  const std::size_t dot = wanted.rfind('.');
  char name[kCopyNameCap] = {};
  if (ChooseAttachmentName(wanted.c_str(), dot == std::string::npos ? "" : wanted.c_str() + dot, false,
                           &NoteAttachmentNameTaken, &note_, name, sizeof name) != 0 ||
      AttachBufferAsFile(NoteGetDb(note_), note_, name, bytes.data(), static_cast<std::uint32_t>(bytes.size())) != 0) {
    cut_ = true;
    return;
  }
  std::string headerText = header.text;
  if (decode != TransferEncoding::kIdentity) {
    const auto at = static_cast<std::size_t>(encoding.data() - header.text.data());
    const bool text = AsciiStartsWithNoCase(Trimmed(FieldOf(header.text, "Content-Type")), "text/");
    headerText.replace(at, encoding.size(), text ? " 8bit" : " binary");
  }
  StorePart(type, boundary, headerText, name, kMimePartBodyInFile | (attachment ? kMimePartFileIsOwn : 0));
}

// A multipart container: its own header block and a CR LF body; the lines
// up to its first boundary are passed over.
void MailImport::StoreContainer(std::string_view boundary, const std::string& kind, const std::string& inner) {
  const std::string header = "Content-type: multipart/" + kind +
                             ";\r\n\tboundary=\"" + inner.substr(0, kBoundaryMax) + "\"\r\n\r\n";
  StorePart(kMimePartProlog, boundary, header, "\r\n");
  ReadPartBody(reader_, boundaryTest_, nullptr, 0, nullptr);
}

void MailImport::Multipart(const std::string& kind, const std::string& boundary) {
  boundaries_.Add(kind, boundary);
  StoreContainer({}, kind, boundary);
  MailPiece piece;
  while (reader_.Take(&piece)) {
    bool closing = false;
    const KnownBoundary* known = boundaries_.Match(piece.text, &closing);
    const std::string text = known != nullptr ? "--" + known->text + (closing ? "--\r\n" : "\r\n") : std::string();
    // The rest of an overlong boundary line.
    for (bool ends = piece.endsLine; !ends && reader_.Take(&piece);) ends = piece.endsLine;
    if (known == nullptr) continue;
    if (closing) {
      StorePart(kMimePartEpilog, text, {}, "\r\n");
      ReadPartBody(reader_, boundaryTest_, nullptr, 0, nullptr);
      continue;
    }
    std::string firstBodyLine;
    HeaderBlock header = ReadPartHeaders(&firstBodyLine);
    // A part of a digest without a type of its own is a message (RFC 2046).
    if (header.contentType.empty() && AsciiEqualNoCase(known->kind, "digest"))
      header.text.insert(0, "Content-Type: message/rfc822\r\n");
    const std::string innerKind = KindOf(header.contentType);
    const std::string inner = !innerKind.empty() ? ParamOf(header.contentType, "boundary=") : std::string();
    if (!inner.empty() && firstBodyLine.empty()) {
      boundaries_.Add(innerKind, inner);
      StoreContainer(text, innerKind, inner);
    } else {
      StoreContentPart(kMimePartBody, text, header, firstBodyLine);
    }
  }
}

Status MailImport::Run(const char* path) {
  bool envelope = false;
  if (!FindMessage(&envelope)) return lib::kNoMessage;
  // A file of one message (no envelope) takes a body line "From " as text.
  if (envelope) reader_.StopAtEnvelope();
  const HeaderBlock message = ReadMessageHeaders();
  if (!headers_) return lib::kNoMessage;
  const std::string kind = KindOf(message.contentType);
  const std::string boundary = !kind.empty() ? ParamOf(message.contentType, "boundary=") : std::string();
  if (boundary.empty()) StoreContentPart(kMimePartBody, {}, message, {});
  else Multipart(kind, boundary);
  const Status saved = NoteUpdate(note_, kSaveFlag);
  if (!cut_) return saved;
  LogMessage(lib::kNoRoom, "Mail file %s: a part was cut to fit its item", path);
  return saved != 0 ? saved : lib::kNoRoom;
}

}  // namespace

Status CreateMimeFromMailFile(KeldoSession* session, DbHandle, NoteHandle note, const char* path) {
  if (path == nullptr || path[0] == '\0' || note == 0) return lib::kMissing;
  std::FILE* opened = nullptr;
  if (const Status s = OsOpenFile(path, "r", &opened); s != 0) {
    NoteFileError(session, path, s);
    return lib::kFileNotOpened;
  }
  const OsFilePtr file(opened);
  MemOwner buffer;
  if (MemAlloc(kMemTypeDefault, kPartBufferSize, buffer.out()) != 0) return lib::kNoMemory;
  const MemLockGuard lock(buffer.get());
  if (lock.get() == nullptr) return lib::kNoMemory;
  MailImport import(note, file.get(), lock.as<std::uint8_t>());
  return import.Run(path);
}

}  // namespace vorta
