#include "export/mimeread/mail_import.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "export/mimeread/mail_lines.h"
#include "export/mimeread/mime_part_fields.h"
#include "files/attach/attach_names.h"
#include "files/attach/attachments.h"
#include "files/codecs/mail_header_read.h"
#include "files/codecs/mime_fields.h"
#include "files/codecs/transfer_decode.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "platform/core/log.h"
#include "platform/core/memory.h"
#include "platform/ods/ods.h"
#include "platform/os/os_file.h"
#include "platform/store/content/mime_part.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "platform/text/xlate.h"
#include "platform/time/timedate.h"
#include "render/base/unique_id.h"

namespace vorta {

namespace {

constexpr std::uint32_t kPartBufferSize = 65406;
constexpr std::size_t kBodyMax = 63358;
constexpr std::size_t kBoundaryMax = 131;
// Multiparts and messages inside the message, counted together: a message
// nested deeper is refused as a whole, not read in part.
constexpr std::size_t kNestingMax = 100;
// A header of the message is kept whole (a To of thousands of addresses).
constexpr std::size_t kMessageHeaderMax = std::size_t{8} << 20;
constexpr std::uint16_t kSaveFlag = 1;
constexpr char kPartItem[] = "Body";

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

// The subtype of the multipart kind a header block's Content-Type names
// ("mixed", "signed", "report" ...), or empty. Every kind splits its body
// at its boundary (one it does not know reads as mixed, RFC 2046).
std::string KindOf(std::string_view block) {
  const std::string type = MediaType(block);
  return type.starts_with("multipart/") ? type.substr(10) : std::string();
}

std::string BoundaryOf(std::string_view block) {
  return HeaderParameter(HeaderField(block, "Content-Type"), "boundary");
}

// A message of its own inside the message: a forward, a returned message,
// an entry of a digest.
bool IsMessageType(const std::string& type) { return type == "message/rfc822" || type == "message/global"; }

std::string_view Trimmed(std::string_view value) {
  const std::size_t at = value.find_first_not_of(" \t");
  return at == std::string_view::npos ? std::string_view() : value.substr(at);
}

// The time a Date header gives, its comments left out; false when it
// reads as no time.
bool MailDate(std::string_view raw, TimeDate* when) {
  std::string text;
  int depth = 0;
  for (const char c : raw) {
    if (c == '(') ++depth;
    else if (c == ')' && depth > 0) --depth;
    else if (depth == 0) text += c == '\r' || c == '\n' || c == '\t' ? ' ' : c;
  }
  if (TimeFromText(text, when) == 0) return true;
  // A weekday the reader does not take ("Tues,") is no part of the time.
  const std::size_t comma = text.find(',');
  return comma != std::string::npos && TimeFromText(std::string_view(text).substr(comma + 1), when) == 0;
}

// A boundary as the file writes it, and as the items keep it: cut to 131
// characters, in the container header and every boundary line alike.
struct KnownBoundary {
  std::string kind;  // of the multipart it splits
  std::string full;
  std::string text;
};

// The boundaries of the multiparts open at a line, outermost first; a line
// matches the longest one it begins with (after "--"), the innermost of
// equal ones.
class Boundaries {
 public:
  void Add(const std::string& kind, const std::string& full) {
    if (!full.empty()) known_.push_back({kind, full, full.substr(0, kBoundaryMax)});
  }
  std::size_t count() const { return known_.size(); }
  // The boundary of a boundary line, or null; *closing when "--" follows.
  const KnownBoundary* Match(std::string_view line, bool* closing) const {
    if (!line.starts_with("--")) return nullptr;
    line.remove_prefix(2);
    const KnownBoundary* best = nullptr;
    for (const KnownBoundary& known : known_)
      if (line.starts_with(known.full) && (best == nullptr || known.full.size() >= best->full.size())) best = &known;
    if (best != nullptr && closing != nullptr) *closing = line.substr(best->full.size()).starts_with("--");
    return best;
  }
  // A boundary line of an outer multipart ends every multipart inside it
  // (a closing line that multipart too): from there on their boundaries
  // are text, as in any part that is no multipart.
  void EndInside(const KnownBoundary* known, bool closing) {
    known_.resize(static_cast<std::size_t>(known - known_.data()) + (closing ? 0 : 1));
  }

 private:
  std::vector<KnownBoundary> known_;
};

// The header block of a part or of the message: its lines with CR LF
// ends, continuations folded again with a tab.
struct HeaderBlock {
  std::string text;
};

class MailImport {
 public:
  // `depth` 0 for the message of the file, else the levels (multiparts
  // and messages) around a message inside it, read from the memory file
  // of its body.
  MailImport(NoteHandle note, std::FILE* file, std::uint8_t* buffer, std::size_t depth, int* spilled)
      : note_(note), reader_(file), buffer_(buffer), depth_(depth), spilled_(spilled),
        boundaryTest_([this](std::string_view line) { return boundaries_.Match(line, nullptr) != nullptr; }) {}

  Status Run(const char* path);
  // A message inside a message: its headers other than Content- ones as a
  // message part, then its body as the file's message body.
  void RunNested();
  bool cut() const { return cut_; }
  bool tooDeep() const { return tooDeep_; }
  // The status of the note's save, once Run has saved it (0: saved).
  Status SaveStatus() const { return saved_; }
  // The first failure to store a file of the message (0: none failed).
  Status StoreFailure() const { return stored_; }

 private:
  bool FindMessage(bool* envelope);
  void MapHeader(std::string_view line);
  void AddHeaderLine(std::string_view line, HeaderBlock& block, std::size_t room);
  HeaderBlock ReadMessageHeaders(std::string* firstBodyLine, HeaderBlock* others);
  HeaderBlock ReadPartHeaders(std::string* firstBodyLine);
  std::size_t Room(std::size_t used) const { return kPartBufferSize - text_ - used; }
  void StorePart(std::uint8_t type, std::string_view boundary, std::string_view header, std::string_view body,
                 std::uint32_t flags = 0);
  bool AttachFile(const HeaderBlock& header, const std::string& bytes, const std::string& fallback,
                  char (&name)[kCopyNameCap]);
  void StoreInFile(std::uint8_t type, std::string_view boundary, const HeaderBlock& header, const std::string& body,
                   bool attachment);
  void StoreContentPart(std::uint8_t type, std::string_view boundary, const HeaderBlock& header,
                        std::string_view firstBodyLine);
  void StoreMessagePart(std::string_view boundary, const HeaderBlock& header, std::string_view firstBodyLine);
  void StoreBody(std::string_view boundary, const HeaderBlock& header, std::string_view firstBodyLine);
  // The container of a multipart; `firstBodyLine` a line its headers ended
  // at without an empty line.
  void StoreContainer(std::string_view boundary, const std::string& kind, const std::string& inner,
                      std::string_view firstBodyLine = {});
  // The next piece: a boundary line held back first.
  bool TakeLine(MailPiece* piece);
  void Multipart(const std::string& kind, const std::string& boundary, std::string_view firstBodyLine = {});
  // Opens the multipart of the boundary inside the levels open; false
  // (tooDeep_ set) past kNestingMax of them.
  bool OpenLevel(const std::string& kind, const std::string& boundary);

  NoteHandle note_;
  Status saved_ = 0;
  Status stored_ = 0;
  MailLineReader reader_;
  std::uint8_t* buffer_;
  std::size_t depth_;
  int* spilled_;  // bodies kept in file objects, over the nested messages too
  const std::size_t text_ = OdsLength(ods::kMimePart);
  Boundaries boundaries_;
  BoundaryTest boundaryTest_;
  std::string line_;
  std::string body_;
  std::string held_, heldText_;  // a boundary line read with the headers
  bool cut_ = false;
  bool tooDeep_ = false;      // a level past kNestingMax: nothing more is read
  std::uint32_t mapped_ = 0;  // bits of kHeaderItems already written
  bool dated_ = false;        // the first Date is the posted date
  bool headers_ = false;      // the message has a header at all
};

// The start of the first message: after its "From " envelope line, or at
// the first line of a file that begins with a header (a message on its own,
// as an EML file holds it), and of a file without either that holds text
// (a message without headers).
bool MailImport::FindMessage(bool* envelope) {
  reader_.SkipByteOrderMark();
  MailPiece piece;
  if (!reader_.Take(&piece)) return false;
  reader_.HoldBack();
  *envelope = false;
  if (!AsciiStartsWithNoCase(piece.text, "From ") &&
      (IsHeaderLine(piece.text) || piece.text == "\n" || piece.text == "\r\n"))
    return true;
  *envelope = true;
  bool text = false;
  while (ReadFoldedLine(reader_, &line_, &cut_)) {
    if (AsciiStartsWithNoCase(line_, "From ")) return true;
    text = text || line_.find_first_not_of(" \t\r\n") != std::string::npos;
  }
  if (!text) return false;
  *envelope = false;
  reader_.Rewind();
  reader_.SkipByteOrderMark();
  return true;
}

// A mapped header's value, decoded, into its item; the first of a name
// counts, as for a reader of the message. The Date is the posted date.
void MailImport::MapHeader(std::string_view line) {
  if (AsciiStartsWithNoCase(line, "Date:")) {
    TimeDate when{};
    if (!dated_ && MailDate(line.substr(5), &when)) {
      dated_ = true;
      ItemSetTime(note_, "PostedDate", when);
    }
    return;
  }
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
}

// The headers up to the empty line: the Content- ones into the message's
// header block; the others into items (the file's message) or into
// `others` (a message inside it). A line that is no header ends them and
// starts the body.
HeaderBlock MailImport::ReadMessageHeaders(std::string* firstBodyLine, HeaderBlock* others) {
  HeaderBlock block;
  const std::size_t room = Room(0);
  while (ReadFoldedLine(reader_, &line_, &cut_, nullptr, kMessageHeaderMax) && !IsEmptyLine(line_)) {
    const bool header = IsHeaderLine(line_);
    if (!header) {
      *firstBodyLine = line_;
      break;
    }
    headers_ = true;
    if (AsciiStartsWithNoCase(line_, "Content-")) AddHeaderLine(line_, block, room);
    else if (others != nullptr) AddHeaderLine(line_, *others, room);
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

// The body of a part: into the part item when it fits there; an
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
  // A file sent as an attachment becomes a file of the note; one sent as
  // it stands keeps the line ends the mail file gives it.
  const bool sentAsFile = IsSentAsFile(header.text);
  const std::string_view encoding = HeaderField(header.text, "Content-Transfer-Encoding");
  const bool binary = AsciiStartsWithNoCase(Trimmed(encoding), "binary") ||
                      (sentAsFile && TransferEncodingOf(encoding) == TransferEncoding::kIdentity && !IsUuencoding(encoding));
  if (spill.empty()) used += ReadPartBody(reader_, boundaryTest_, stored + used, room - used, &spill, binary);
  else ReadPartBody(reader_, boundaryTest_, nullptr, 0, &spill, binary);
  // An inline file that fits its part item is the conversion's, else its
  // object would go with the parts.
  const bool attachment = sentAsFile || (!spill.empty() && IsInlineFile(header.text));
  if (!attachment && spill.empty()) StorePart(type, boundary, header.text, std::string_view(stored, used));
  else StoreInFile(type, boundary, header, spill.empty() ? std::string(stored, used) : spill, attachment);
}

// The bytes as a file of the note under the part's name (one file-name
// component, never a path), else `fallback`; false when it cannot be had.
bool MailImport::AttachFile(const HeaderBlock& header, const std::string& bytes, const std::string& fallback,
                            char (&name)[kCopyNameCap]) {
  std::string wanted = ToPlatform(LastPathComponent(PartFileName(header.text)));
  if (wanted.empty()) wanted = fallback;
  const std::size_t dot = wanted.rfind('.');
  if (ChooseAttachmentName(wanted.c_str(), dot == std::string::npos ? "" : wanted.c_str() + dot, false,
                           &NoteAttachmentNameTaken, &note_, name, sizeof name) != 0) {
    cut_ = true;
    return false;
  }
  // A store that cannot take the file (a full disk) says so: the call's
  // failure is its reason, not a cut part.
  if (const Status s =
          AttachBufferAsFile(NoteGetDb(note_), note_, name, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
      s != 0) {
    if (stored_ == 0) stored_ = s;
    cut_ = true;
    return false;
  }
  return true;
}

// The body decoded into a file object; the part's header then says that
// the bytes stand as they are (8bit for a text that is no file, binary
// else), and its body names the object.
void MailImport::StoreInFile(std::uint8_t type, std::string_view boundary, const HeaderBlock& header,
                             const std::string& body, bool attachment) {
  const std::string_view encoding = HeaderField(header.text, "Content-Transfer-Encoding");
  std::string fallback = attachment ? "file001" : "mime" + std::to_string(++*spilled_) + "_body.htm";
  std::string uuName;
  // A file's lines end as the mail file ends them; a text keeps the CR LF
  // its readers break lines at.
  const std::string bytes = attachment ? DecodeFileBody(body, encoding, !boundary.empty(), &uuName)
                                       : DecodeTransferBody(body, TransferEncodingOf(encoding));
  if (!uuName.empty()) fallback = ToPlatform(LastPathComponent(uuName));
  char name[kCopyNameCap] = {};
  if (!AttachFile(attachment ? header : HeaderBlock{}, bytes, fallback, name)) return;
  std::string headerText = header.text;
  if (TransferEncodingOf(encoding) != TransferEncoding::kIdentity || IsUuencoding(encoding)) {
    // A file goes out again byte for byte (binary is sent as base64); a
    // text as text, whose line ends its writer sets.
    const auto at = static_cast<std::size_t>(encoding.data() - header.text.data());
    const bool text = !attachment && MediaType(header.text).starts_with("text/");
    headerText.replace(at, encoding.size(), text ? " 8bit" : " binary");
  }
  StorePart(type, boundary, headerText, name, kMimePartBodyInFile | (attachment ? kMimePartFileIsOwn : 0));
}

// A message inside the message: a container part for it, the file of it
// when it is sent as an attachment, then the message read as its parts,
// so that its text and files are the note's as the outer message's are.
void MailImport::StoreMessagePart(std::string_view boundary, const HeaderBlock& header,
                                  std::string_view firstBodyLine) {
  std::string body(firstBodyLine);
  if (!body.empty() && body.back() == '\n') body.replace(body.size() - 1, 1, "\r\n");
  std::string& rest = body_;
  rest.clear();
  ReadPartBody(reader_, boundaryTest_, nullptr, 0, &rest);
  body += rest;
  // The message as the file holds it: LF line ends, the line end before
  // the next delimiter the delimiter's.
  std::string message = CrLfToLf(body);
  if (!boundary.empty() && message.ends_with('\n')) message.pop_back();
  if (AsciiStartsWithNoCase(Trimmed(HeaderField(header.text, "Content-Disposition")), "attachment")) {
    char name[kCopyNameCap] = {};
    (void)AttachFile(header, message, "message.eml", name);
  }
  StorePart(kMimePartProlog, boundary, header.text, {});
  if (message.empty()) return;
  std::FILE* file = fmemopen(message.data(), message.size(), "r");
  if (file == nullptr) {
    cut_ = true;
    return;
  }
  const OsFilePtr owned(file);
  const std::size_t depth = depth_ + boundaries_.count() + 1;
  if (depth > kNestingMax) {
    tooDeep_ = true;
    return;
  }
  MailImport inner(note_, file, buffer_, depth, spilled_);
  inner.RunNested();
  cut_ = cut_ || inner.cut();
  tooDeep_ = tooDeep_ || inner.tooDeep();
  if (stored_ == 0) stored_ = inner.StoreFailure();
}

// A body part, or a message of its own.
void MailImport::StoreBody(std::string_view boundary, const HeaderBlock& header, std::string_view firstBodyLine) {
  if (IsMessageType(MediaType(header.text)))
    StoreMessagePart(boundary, header, firstBodyLine);
  else
    StoreContentPart(kMimePartBody, boundary, header, firstBodyLine);
}

// A multipart container: its own header block and a CR LF body; the lines
// up to its first boundary are passed over.
void MailImport::StoreContainer(std::string_view boundary, const std::string& kind, const std::string& inner,
                                std::string_view firstBodyLine) {
  const std::string header = "Content-type: multipart/" + kind +
                             ";\r\n\tboundary=\"" + inner.substr(0, kBoundaryMax) + "\"\r\n\r\n";
  StorePart(kMimePartProlog, boundary, header, "\r\n");
  // Headers that end without their empty line may stand right before the
  // first boundary: that line is read next.
  if (boundaries_.Match(firstBodyLine, nullptr) != nullptr) held_ = firstBodyLine;
  else ReadPartBody(reader_, boundaryTest_, nullptr, 0, nullptr);
}

bool MailImport::TakeLine(MailPiece* piece) {
  if (held_.empty()) return reader_.Take(piece);
  heldText_ = std::move(held_);
  held_.clear();
  *piece = MailPiece{heldText_, true, true, false};
  return true;
}

bool MailImport::OpenLevel(const std::string& kind, const std::string& boundary) {
  if (depth_ + boundaries_.count() + 1 > kNestingMax) {
    tooDeep_ = true;
    return false;
  }
  boundaries_.Add(kind, boundary);
  return true;
}

void MailImport::Multipart(const std::string& kind, const std::string& boundary, std::string_view firstBodyLine) {
  if (!OpenLevel(kind, boundary)) return;
  StoreContainer({}, kind, boundary, firstBodyLine);
  MailPiece piece;
  while (!tooDeep_ && TakeLine(&piece)) {
    bool closing = false;
    const KnownBoundary* known = boundaries_.Match(piece.text, &closing);
    const std::string text = known != nullptr ? "--" + known->text + (closing ? "--\r\n" : "\r\n") : std::string();
    // The rest of an overlong boundary line.
    for (bool ends = piece.endsLine; !ends && reader_.Take(&piece);) ends = piece.endsLine;
    if (known == nullptr) continue;
    boundaries_.EndInside(known, closing);
    if (closing) {
      StorePart(kMimePartEpilog, text, {}, "\r\n");
      ReadPartBody(reader_, boundaryTest_, nullptr, 0, nullptr);
      continue;
    }
    std::string firstBodyLine;
    HeaderBlock header = ReadPartHeaders(&firstBodyLine);
    // A part of a digest without a type of its own is a message (RFC 2046).
    if (AsciiEqualNoCase(known->kind, "digest") && MediaType(header.text, {}).empty())
      header.text.insert(0, "Content-Type: message/rfc822\r\n");
    const std::string innerKind = KindOf(header.text);
    const std::string inner = !innerKind.empty() ? BoundaryOf(header.text) : std::string();
    if (!inner.empty()) {
      if (OpenLevel(innerKind, inner)) StoreContainer(text, innerKind, inner, firstBodyLine);
    } else {
      StoreBody(text, header, firstBodyLine);
    }
  }
}

void MailImport::RunNested() {
  std::string firstBodyLine;
  HeaderBlock others;
  const HeaderBlock message = ReadMessageHeaders(&firstBodyLine, &others);
  if (!others.text.empty()) StorePart(kMimePartMessage, {}, others.text, {});
  const std::string kind = KindOf(message.text);
  const std::string boundary = !kind.empty() ? BoundaryOf(message.text) : std::string();
  if (boundary.empty()) StoreBody({}, message, firstBodyLine);
  else Multipart(kind, boundary, firstBodyLine);
}

Status MailImport::Run(const char* path) {
  bool envelope = false;
  if (!FindMessage(&envelope)) return lib::kNoMessage;
  // A file of one message (no envelope) takes a body line "From " as text.
  if (envelope) reader_.StopAtEnvelope();
  reader_.SkipByteOrderMark();
  std::string firstBodyLine;
  const HeaderBlock message = ReadMessageHeaders(&firstBodyLine, nullptr);
  if (!headers_) {
    // A message without headers is its body, when it has one.
    MailPiece piece;
    bool body = firstBodyLine.find_first_not_of(" \t\r\n") != std::string::npos;
    while (!body && reader_.Take(&piece)) body = piece.text.find_first_not_of(" \t\r\n") != std::string_view::npos;
    if (!body) return lib::kNoMessage;
    if (firstBodyLine.empty()) reader_.HoldBack();
  }
  const std::string kind = KindOf(message.text);
  const std::string boundary = !kind.empty() ? BoundaryOf(message.text) : std::string();
  if (boundary.empty()) StoreBody({}, message, firstBodyLine);
  else Multipart(kind, boundary, firstBodyLine);
  if (tooDeep_) {
    LogMessage(lib::kMailTooDeep, "Mail file %s: nested deeper than %zu levels", path, kNestingMax);
    return lib::kMailTooDeep;
  }
  const Status saved = saved_ = NoteUpdate(note_, kSaveFlag);
  if (!cut_) return saved;
  if (stored_ != 0) {
    LogMessage(stored_, "Mail file %s: a file of the message could not be stored", path);
    return saved != 0 ? saved : stored_;
  }
  LogMessage(lib::kNoRoom, "Mail file %s: a part was cut to fit its item", path);
  return saved != 0 ? saved : lib::kNoRoom;
}

}  // namespace

Status CreateMimeFromMailFile(KeldoSession* session, DbHandle, NoteHandle note, const char* path) {
  if (path == nullptr || path[0] == '\0' || note == 0) return lib::kMissing;
  std::FILE* opened = nullptr;
  // Read as bytes: the reader takes CR LF line ends as text does, and a
  // binary body keeps its CR bytes.
  if (const Status s = OsOpenFile(path, "rb", &opened); s != 0) {
    NoteFileError(session, path, s);
    return lib::kFileNotOpened;
  }
  const OsFilePtr file(opened);
  MemOwner buffer;
  if (MemAlloc(kMemTypeDefault, kPartBufferSize, buffer.out()) != 0) return lib::kNoMemory;
  const MemLockGuard lock(buffer.get());
  if (lock.get() == nullptr) return lib::kNoMemory;
  int spilled = 0;
  MailImport import(note, file.get(), lock.as<std::uint8_t>(), 0, &spilled);
  const Status s = import.Run(path);
  // A note that would not save, or a file of the message the store would
  // not take, names its database and the reason.
  if (import.SaveStatus() != 0) NoteSaveError(session, note, import.SaveStatus());
  else if (import.StoreFailure() != 0) NoteSaveError(session, note, import.StoreFailure());
  return s;
}

}  // namespace vorta
