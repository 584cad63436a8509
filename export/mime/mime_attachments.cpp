// The attachment stage of the MIME export: the attachments the body shows
// (in record order), then those only the note holds, each a part of the
// mixed level in the export's output.
#include <cctype>
#include <cstring>
#include <string>

#include "export/mime/mime_attachments.h"
#include "files/attach/attach_base64.h"
#include "files/attach/attach_names.h"
#include "files/attach/attachments.h"
#include "files/codecs/base64.h"
#include "files/codecs/escape.h"
#include "foundation/base/charsets.h"
#include "foundation/base/datetext.h"
#include "foundation/base/named_buffers.h"
#include "foundation/base/text.h"
#include "foundation/elements/names/lookups.h"
#include "platform/store/content/mime_part.h"
#include "platform/text/ascii_case.h"
#include "platform/text/charset_ids.h"
#include "richtext/engine/pictures/picture_records.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/core/record_chain.h"

namespace vorta {

namespace {

constexpr std::size_t kAttachmentNameMax = 255;
constexpr std::uint16_t kReferencePiece = 2;

struct Names {
  std::string attachment, file;              // as stored
  std::string nameParameter, fileParameter;  // name=... and filename=...
  std::string contentId, fileText;           // the names in a Content-ID
  bool encoded = false;
};

bool NeedsWord(std::string_view name) {
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == '"' || c == '\\') return true;
  }
  return false;
}

std::string Converted(KeldoSession* session, const std::string& text) {
  char out[kAttachmentNameMax + 2] = {};
  ConvertToCharset(session, text.c_str(), static_cast<std::uint16_t>(text.size()), out, sizeof out - 1, kCharsetUtf8, 0);
  return out;
}

std::string EncodedWord(const std::string& text) {
  const auto count = static_cast<std::uint32_t>(text.size());
  std::string digits(Base64EncodedLength(count, base64_mode::kCrLf, 0) + 1, '\0');
  digits.resize(Base64Encode(digits.data(), static_cast<std::uint32_t>(digits.size()), text.data(), count, nullptr,
                             base64_mode::kCrLf, 0));
  return "=?UTF-8?B?" + digits + "?=";
}

// A parameter in the extended form ("name*=UTF-8''%xx"): an encoded word
// inside a quoted value is not one a reader may decode.
std::string Parameter(const char* name, const std::string& plain, const std::string& utf8, bool encoded) {
  if (!encoded) return std::string(name) + "=\"" + plain + "\"";
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = std::string(name) + "*=UTF-8''";
  for (const char c : utf8) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || std::strchr("!#$&+-.^_`|~", c) != nullptr) {
      out += c;
    } else {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}

// The names as the headers give them: as they are, or, when conversion
// changes them or they hold what a quoted value cannot, in the extended
// parameter form and the Content-ID as an encoded word.
Names MakeNames(KeldoSession* session, std::string_view attachment, std::string_view file) {
  Names n;
  n.attachment.assign(attachment.substr(0, std::min(attachment.size(), kAttachmentNameMax)));
  n.file.assign(file.substr(0, std::min(file.size(), kAttachmentNameMax)));
  if (n.file.empty()) n.file = n.attachment;
  const std::string a = Converted(session, n.attachment), f = Converted(session, n.file);
  n.encoded = a != n.attachment || f != n.file || NeedsWord(a) || NeedsWord(f);
  n.nameParameter = Parameter("name", n.attachment, a, n.encoded);
  n.fileParameter = Parameter("filename", n.file, f, n.encoded);
  n.contentId = n.encoded ? EncodedWord(a) : n.attachment;
  n.fileText = n.encoded ? EncodedWord(f) : n.file;
  return n;
}

std::string ContentType(const std::string& file) {
  if (file.size() > 4 && AsciiEndsWithNoCase(file, ".txt")) return "text/plain";
  return std::string(MimeTypeForExtension(file));
}

// UseAttachedImages= leaves the pictures the image phase wrote inline;
// the extension is compared as stored.
bool InlineImage(const MimeState& s, const std::string& file) {
  if (!s.useAttachedImages) return false;
  const std::size_t dot = file.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string_view ext = std::string_view(file).substr(dot);
  return ext == ".gif" || ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

bool NameHas(const MimeState& s, const char* word) { return StrFindNoCase(s.outputName.c_str(), word) != nullptr; }

// Whether the output takes the part; `shown` for the attachments the body shows.
bool Wanted(const MimeState& s, const Names& n, bool shown) {
  if (s.output == MimeOutput::kBuffer) return true;
  if (s.output == MimeOutput::kItem)
    return StrFindNoCase(n.file.c_str(), ".icon.gif") == nullptr && StrFindNoCase(n.attachment.c_str(), ".icon.gif") == nullptr;
  std::string handling;
  if (!RenderOption(s, "AttachmentHandling=", &handling) || handling.empty()) return true;
  if (handling.size() > 63) handling.resize(63);
  const bool place = StrFindNoCase(handling.c_str(), "PLACE") != nullptr;
  const bool disk = StrFindNoCase(handling.c_str(), "DISK") != nullptr;
  if (!shown) return place || disk;
  const bool mail = NameHas(s, ".mht") || NameHas(s, ".eml") || NameHas(s, ".mbox") || s.mailFormat;
  return mail ? place : disk;
}

bool HandlingHas(const MimeState& s, const char* word) {
  std::string handling;
  return RenderOption(s, "AttachmentHandling=", &handling) && StrFindNoCase(handling.c_str(), word) != nullptr;
}

// "Content-Type" to the end of "Content-Disposition" with its parameters.
std::string TypeAndNames(const MimeState& s, const Names& n, const std::string& e) {
  std::string out = "Content-Type: " + ContentType(n.file) + "; " + n.nameParameter + e +
                    "Content-Disposition: attachment; " + n.fileParameter;
  TimeDate created, modified;
  std::uint32_t size = 0;
  if (GetAttachmentInfo(s.item->noteHandle, n.attachment.c_str(), &created, &modified, &size) == 0 && size != 0) {
    out += "; size=" + std::to_string(size);
    char date[64] = {};
    if (FormatRfc822Date(&created, date) > 0) out += ";" + e + " creation-date=\"" + date + "\"";
    if (FormatRfc822Date(&modified, date) > 0) out += ";" + e + " modification-date=\"" + date + "\"";
  }
  return out;
}

std::string AttachmentJsonOpening(MimeState& s, const Names& n) {
  const std::string e = s.eol;
  std::string out = s.firstEntry ? std::string() : "," + e;
  s.firstEntry = false;
  out += " {" + e + " \"contentType\":\"" + JsonEscaped(ContentType(n.file) + "; " + n.nameParameter) + "\"," + e;
  out += " \"contentID\":\"" + JsonEscaped(n.encoded ? n.fileText : n.attachment) + "\"," + e;
  out += " \"contentDisposition\":\"" + JsonEscaped("attachment; " + n.fileParameter) + "\"," + e;
  out += " \"contentTransferEncoding\":\"base64\"," + e + " \"data\":\"";
  return out;
}

std::string AttachmentJsonClosing(const MimeState& s) {
  const std::string e = s.eol;
  return "\"," + e + " \"boundary\":\"" + s.mixedBoundary + "\"" + e + " }";
}

Status WritePart(MimeState& s, const Names& n) {
  const std::string e = s.eol;
  KeldoSession* session = s.session;
  const void* extraction = ExtractionKey(s.item);
  std::uint32_t count = 0;
  if (s.output == MimeOutput::kItem) {
    const std::string headers = TypeAndNames(s, n, "\r\n") + "\r\nContent-Transfer-Encoding: binary\r\nContent-ID: <" +
                                n.contentId + ">\r\n\r\n";
    AppendPartItem(s, kMimePartBody, 15, "--" + s.mixedBoundary + "\r\n", headers, n.attachment);
    return 0;
  }
  const std::string head = s.jsonMode ? AttachmentJsonOpening(s, n)
                                      : "--" + s.mixedBoundary + e + TypeAndNames(s, n, e) + e +
                                            "Content-Transfer-Encoding: base64" + e + "Content-ID: <" +
                                            n.contentId + ">" + e + e;
  if (s.output == MimeOutput::kStream) {
    PutText(s, head);
    std::fflush(s.stream);
    const Status st = AttachmentToBase64(session, s.note, nullptr, 0, n.attachment.c_str(), extraction, s.stream,
                                         s.jsonMode ? base64_mode::kJson : base64_mode::kLf, &count);
    if (s.jsonMode) PutText(s, AttachmentJsonClosing(s));
    std::fflush(s.stream);
    return st != 0 ? st : s.status;
  }
  HandOver(s);
  PutText(s, head);
  HandOver(s);
  Status st = 0;
  if (s.jsonMode || HandlingHas(s, "DISK")) {
    st = AttachmentToBase64NamedText(session, s.note, kActOnTextBuffer, n.attachment.c_str(), extraction,
                                     s.jsonMode ? base64_mode::kJson : base64_mode::kCrLf, &count);
  } else {
    // A reference piece: the data is read when the named text is written out.
    const auto length = static_cast<std::uint32_t>(n.attachment.size() + 1);
    if (AppendNamedText(session, length, kActOnTextBuffer, n.attachment.c_str(), kReferencePiece) != length)
      st = lib::kNoMemory;
  }
  if (s.jsonMode) PutText(s, AttachmentJsonClosing(s));
  return st;
}

void Write(MimeState& s, const Names& n) {
  if (const Status st = WritePart(s, n); st != 0) {
    s.status = st;
    ReportStatus(s, st);
  }
}

}  // namespace

Status WriteMimeAttachmentParts(MimeState& s) {
  const MimeExport& r = *s.request;
  if (r.attachmentCounter != nullptr) *r.attachmentCounter = 0;
  if (r.callerAttachments > 0) return 0;
  if (s.output == MimeOutput::kBuffer && r.textCallback == nullptr &&
      (r.exportContext == nullptr || r.exportContext->textCallback == nullptr))
    return 0;
  const auto count = [&] {
    if (r.attachmentCounter != nullptr) ++*r.attachmentCounter;
  };
  AttachmentNameNode* list = s.attachmentList.get();
  const ItemStateBlock* state = s.item->state;
  if (state != nullptr && state->records != nullptr) {
    for (const RecordNode* n = NextRecord(state->records, nullptr); n != nullptr; n = n->next) {
      if (n->data == nullptr || !IsAttachmentHotspot(n->data, n->signature, n->length)) continue;
      count();
      const Names names = MakeNames(s.session, HotspotDataText(n->data, n->length), HotspotAttachedName(n->data, n->length));
      for (AttachmentNameNode* node = list; node != nullptr; node = node->next)
        if (names.attachment == node->storedName) node->reserved = 1;
      if (InlineImage(s, names.file) || !Wanted(s, names, true)) continue;
      Write(s, names);
    }
  }
  for (AttachmentNameNode* node = list; node != nullptr; node = node->next) {
    if (node->reserved != 0) continue;
    node->reserved = 1;
    count();
    const Names names = MakeNames(s.session, node->storedName, node->displayName);
    if (InlineImage(s, names.file) || !Wanted(s, names, false)) continue;
    Write(s, names);
  }
  return 0;
}

}  // namespace vorta
