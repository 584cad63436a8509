/*
 * Turns stored MIME parts back into message text. The public calls check their target, then either
 * walk a note's items or take one value; both ways end in PartWriter::Convert, which puts out
 * boundary, headers and body in that order. A null stream selects the session's named buffer, and
 * this choice also decides line ends and cleaning. Two things carry over between the parts of a
 * walk: the counter, which limits where an envelope opens, and the last byte written, which tells
 * whether a delimiter first needs a line end. A body marked binary is announced as base64, so its
 * header is changed before it goes out.
 */
#include "export/mimeread/mime_write.h"

#include <array>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "export/mimeread/mime_part_fields.h"
#include "export/mimeread/mime_part_view.h"
#include "files/attach/attach_base64.h"
#include "files/codecs/base64.h"
#include "foundation/base/named_buffers.h"
#include "foundation/base/status.h"
#include "platform/store/content/mime_part.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

constexpr std::size_t kEnvelopeRoom = 2048;
constexpr std::size_t kObjectNameLimit = 2048;  // names this long are cut ...
constexpr std::size_t kObjectNameCut = 131;     // ... to this
constexpr std::size_t kImagePiece = 60;
constexpr std::size_t kHtmlTail = 6;            // "/html" and at least one header byte after it
constexpr std::array<std::string_view, 3> kImageTypes = {"image/gif", "image/jpeg", "image/png"};

// An HTML body part in HTML-body-only mode: no header block, or one that
// names "/html" with a byte after it.
bool TakenForHtml(const MimePartView& part) {
  if (part.fields.partType != kMimePartBody) return false;
  if (part.header.empty()) return true;
  if (part.header.size() < kHtmlTail) return false;
  // The search leaves out the last header byte: of "/html;" (6 bytes) the first 5 are searched and
  // match, while a header that stops right after "/html" does not.
  return AsciiFindNoCase(part.header.substr(0, part.header.size() - kHtmlTail + 5), "/html") != std::string_view::npos;
}

// The value of the header block's own Content-Transfer-Encoding header:
// its position and length in `header`, or npos.
std::size_t TransferEncodingAt(std::string_view header, std::size_t* length) {
  constexpr std::string_view kName = "Content-Transfer-Encoding:";
  // The name is compared at line starts only, so the same words inside another header's value are
  // passed over. With "Content-Transfer-Encoding: binary" at offset 0, the name takes 26 bytes and
  // the blank one more: the result is 27, the length 6. When the header is absent, *length stays
  // untouched.
  for (std::size_t at = 0; at < header.size();) {
    if (AsciiStartsWithNoCase(header.substr(at), kName)) {
      std::size_t from = at + kName.size();
      while (from < header.size() && (header[from] == ' ' || header[from] == '\t')) ++from;
      std::size_t to = from;
      while (to < header.size() && std::string_view(" \t;\r\n").find(header[to]) == std::string_view::npos) ++to;
      *length = to - from;
      return from;
    }
    const std::size_t next = header.find('\n', at);
    if (next == std::string_view::npos) break;
    at = next + 1;
  }
  return std::string_view::npos;
}

// Writes to a stream or to "ActOnText", cleaning as the target wants:
// NUL bytes become blanks, and for a stream CR LF becomes LF.
class PartWriter {
 public:
  PartWriter(KeldoSession* session, std::FILE* stream) : session_(session), stream_(stream) {}

  std::string_view LineEnd() const { return stream_ != nullptr ? "\n" : "\r\n"; }

  // With `piece` 60, a text of 130 bytes goes out as 60, 60 and 10; 0 means all at once. Empty
  // text returns early, so last_ still describes what was written before it.
  void Write(std::string_view text, std::size_t piece = 0) {
    if (text.empty()) return;
    if (piece == 0) piece = text.size();
    for (std::size_t at = 0; at < text.size(); at += piece) {
      const std::string_view part = text.substr(at, piece);
      if (stream_ != nullptr) std::fwrite(part.data(), 1, part.size(), stream_);
      else AppendNamedText(session_, static_cast<std::uint32_t>(part.size()), kActOnTextBuffer, part.data(), 0);
    }
    last_ = text.back();
  }

  // `raw` must not view `out`, which is emptied first. For a stream, "a\r\nb" becomes "a\nb"; a CR
  // without an LF right after it stays.
  std::string& Clean(std::string_view raw, std::string& out) const {
    out.clear();
    out.reserve(raw.size());
    for (std::size_t at = 0; at < raw.size(); ++at) {
      const char c = raw[at];
      if (c == '\0') out += ' ';
      else if (c == '\r' && stream_ != nullptr && at + 1 < raw.size() && raw[at + 1] == '\n') continue;
      else out += c;
    }
    return out;
  }

  Status Convert(NoteHandle note, std::span<const std::uint8_t> value, std::uint16_t* counter, bool htmlOnly);

 private:
  void Envelope(NoteHandle note, bool opening);
  Status AttachedBody(NoteHandle note, std::string_view name, bool base64, bool binary);
  void EncodedBody(std::string_view body);

  KeldoSession* session_;
  std::FILE* stream_;
  // Scratch for Clean, reused from part to part; a view into either holds only until the next
  // Clean into it.
  std::string header_, body_;
  // Starts as a line end, so a delimiter at the very beginning gets no empty line before it.
  char last_ = '\n';
};

// "_alt1" and the second half of the document's universal id: its words
// at byte offsets 12 and 8.
void PartWriter::Envelope(NoteHandle note, bool opening) {
  OriginatorId origin;
  NoteGetHeader(note, NoteMember::Originator, &origin);
  // Both calls for a part read the id from the same note, so the closing delimiter matches the
  // opening one. Words 0x1A and 0x2B give "_alt1 0000001A0000002B_".
  const unsigned high = origin.unid.w[3], low = origin.unid.w[2];
  const std::string end(LineEnd());
  char text[kEnvelopeRoom];
  int n = 0;
  if (opening)
    n = std::snprintf(text, sizeof text,
                      "Content-type: multipart/alternative; %s\tBoundary=\"_alt1 %08X%08X_\"%s%s--_alt1 %08X%08X_%s",
                      end.c_str(), high, low, end.c_str(), end.c_str(), high, low, end.c_str());
  else
    n = std::snprintf(text, sizeof text, "--_alt1 %08X%08X_--", high, low);
  if (n > 0) Write(std::string_view(text, static_cast<std::size_t>(n)));
}

// The body kept in an attached object named by the stored body.
Status PartWriter::AttachedBody(NoteHandle note, std::string_view name, bool base64, bool binary) {
  const std::string object(name.substr(0, name.size() >= kObjectNameLimit ? kObjectNameCut : name.size()));
  // Base64 lines end with their line end; a file's text may end without one.
  last_ = binary || base64 ? '\n' : '\0';
  // The buffer gets the object's name with its NUL, marked by the tag, and not the file's content.
  // A result of 0 from the append counts as out of memory.
  if (stream_ == nullptr) {
    const auto tag = binary ? PieceTag::AttachmentBase64 : PieceTag::AttachmentText;
    const std::uint32_t placed = AppendNamedText(session_, static_cast<std::uint32_t>(object.size() + 1),
                                                 kActOnTextBuffer, object.c_str(), static_cast<std::uint16_t>(tag));
    return placed != 0 ? 0 : lib::kNoMemory;
  }
  if (!base64) return ExtractAttachmentAsText(note, object.c_str(), nullptr, stream_);
  std::uint32_t count = 0;
  return AttachmentToBase64(session_, note, nullptr, 0, object.c_str(), nullptr, stream_, base64_mode::kLf, &count);
}

// A binary body as base64 lines of 76 (the text ends with its line end).
void PartWriter::EncodedBody(std::string_view body) {
  if (body.empty()) return;
  if (stream_ != nullptr) Base64Encode(nullptr, 0, body.data(), static_cast<std::uint32_t>(body.size()), stream_, base64_mode::kLf, 1);
  else Base64EncodeToNamedText(session_, body.data(), static_cast<std::uint32_t>(body.size()), kActOnTextBuffer, base64_mode::kCrLf, 1);
  last_ = '\n';
}

Status PartWriter::Convert(NoteHandle note, std::span<const std::uint8_t> value, std::uint16_t* counter,
                           bool htmlOnly) {
  MimePartView part;
  if (!ReadMimePartView(value, &part)) return lib::kBadValueLayout;
  // A part passed over here is a success and leaves the counter as it was.
  if (htmlOnly && !TakenForHtml(part)) return 0;
  const std::uint32_t flags = part.fields.flags;
  const bool envelope = counter != nullptr && *counter == 0 && part.fields.partType == kMimePartBody &&
                        (flags & kMimePartHasBoundary) == 0 && !htmlOnly;
  if (envelope) {
    // Opening, part and closing each count once, so an enveloped part leaves the counter at 3 and
    // the next part of the walk gets no second envelope.
    ++*counter;
    Envelope(note, true);
  }
  if (counter != nullptr) ++*counter;
  if ((flags & kMimePartHasBoundary) != 0 && !part.boundary.empty() && !htmlOnly) {
    // A delimiter starts a line of its own, also after a file whose bytes
    // end without a line end.
    if (last_ != '\n' && part.boundary.starts_with("--")) Write(LineEnd());
    Write(Clean(part.boundary, body_));
  }

  bool base64 = false, binary = false, image = false;
  if ((flags & kMimePartHasHeaders) != 0) {
    // The encoding is looked up in the cleaned copy, because the position found must fit the
    // string that is changed and written below.
    Clean(part.header, header_);
    std::size_t length = 0;
    const std::size_t at = TransferEncodingAt(header_, &length);
    if (at != std::string::npos) {
      const std::string_view encoding = std::string_view(header_).substr(at, length);
      base64 = AsciiEqualNoCase(encoding, "base64");
      binary = AsciiEqualNoCase(encoding, "binary");
      // `encoding` views header_, so both comparisons come before the replace, and the header is
      // written only after it.
      if (binary) {
        header_.replace(at, length, "base64");
        base64 = true;
      }
    }
    if (!htmlOnly) Write(header_);
    for (std::string_view type : kImageTypes) image = image || AsciiFindNoCase(header_, type) != std::string::npos;
  }

  Status status = 0;
  // This flag is tested first, since part.body is then an object's name; encoding or cleaning it
  // as content would write the name into the message.
  if ((flags & kMimePartBodyInFile) != 0) status = AttachedBody(note, part.body, base64, binary);
  else if (binary) EncodedBody(part.body);
  else Write(Clean(part.body, body_), image ? kImagePiece : 0);

  // Runs also after a failed body, so an opened envelope is closed whatever `status` holds.
  if (envelope) {
    // The closing delimiter must start a line of its own.
    if (last_ != '\n') Write(LineEnd());
    ++*counter;
    Envelope(note, false);
  }
  return status;
}

Status WalkMimeItems(KeldoSession* session, NoteHandle note, const char* itemName, std::FILE* stream,
                     std::uint32_t htmlBodyOnly) {
  if (itemName == nullptr || (stream == nullptr && session == nullptr)) return lib::kInvalid;
  // One writer serves the whole walk, because last_ must carry over from one part to the next
  // part's delimiter.
  PartWriter writer(session, stream);
  const auto nameLength = static_cast<std::uint16_t>(std::strlen(itemName));
  BlockId item{}, value{};
  std::uint16_t type = 0;
  std::uint32_t valueLength = 0;
  std::uint16_t counter = 0;
  Status failure = 0;
  Status status = ItemInfo(note, itemName, nameLength, &item, &type, &value, &valueLength);
  // The lookup's status only ends the loop and is not returned: a note without such an item gives
  // 0 and no output.
  while (status == 0) {
    if (type == item_type::kMimePart) {
      const auto* bytes = static_cast<const std::uint8_t*>(ValueLock(value));
      const Status s = bytes != nullptr ? writer.Convert(note, {bytes, valueLength}, &counter, htmlBodyOnly != 0)
                                        : lib::kBadValueLayout;
      if (bytes != nullptr) ValueUnlock(value);
      // Keeps the first failure and goes on with the next item.
      if (failure == 0) failure = s;
    }
    status = ItemInfoNext(note, item, itemName, nameLength, &item, &type, &value, &valueLength);
  }
  return failure;
}

}  // namespace

Status ConvertMimeParts(KeldoSession* session, NoteHandle note, BlockId value, std::uint32_t valueLength,
                        std::uint16_t* counter, std::FILE* stream, std::uint32_t htmlBodyOnly) {
  if (stream == nullptr && session == nullptr) return lib::kInvalid;
  const auto* bytes = static_cast<const std::uint8_t*>(ValueLock(value));
  if (bytes == nullptr) return lib::kBadValueLayout;
  PartWriter writer(session, stream);
  // Convert reads the value in place, so the unlock has to wait until it returns. With a null
  // `counter` no envelope is written.
  const Status status = writer.Convert(note, {bytes, valueLength}, counter, htmlBodyOnly != 0);
  ValueUnlock(value);
  return status;
}

Status WriteMimeItemsToFile(KeldoSession* session, NoteHandle note, const char* itemName, std::FILE* stream,
                            std::uint32_t htmlBodyOnly) {
  // Without this check a null stream would select the session's buffer instead of failing.
  if (stream == nullptr) return lib::kInvalid;
  return WalkMimeItems(session, note, itemName, stream, htmlBodyOnly);
}

Status WriteMimeItemsToBuffer(KeldoSession* session, NoteHandle note, const char* itemName,
                              std::uint32_t htmlBodyOnly) {
  if (session == nullptr) return lib::kInvalid;
  return WalkMimeItems(session, note, itemName, nullptr, htmlBodyOnly);
}

}  // namespace vorta
