// The multipart structure of a MIME export: which levels exist, the
// top-level Content-type, the openings and closings of the levels on each
// output, and their entries in a JSON description.
#include "export/mime/mime_body.h"

#include <cstring>

#include "export/mime/mime_setup.h"
#include "files/attach/named_text_out.h"
#include "foundation/base/named_buffers.h"
#include "foundation/base/le_bytes.h"
#include "platform/core/settings.h"
#include "platform/store/core/item.h"
#include "platform/store/content/mime_part.h"
#include "platform/text/ascii_case.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/core/record_chain.h"

namespace vorta {

namespace {

std::uint16_t Word(const RecordNode* n, std::size_t at) {
  return n->data != nullptr && at + 2 <= n->length ? GetU16(n->data, at) : 0;
}

// What one record of the item asks of the levels.
void ScanRecord(MimeState& s, const RecordNode* n, bool* inAttachment) {
  const auto resource = [&]() {
    const std::uint16_t type = Word(n, 8);
    if (type == 2) {
      s.related = s.mixed = s.alternative = s.attachments = true;
      s.callerAttachments = false;
    } else if (type == 3 && Word(n, 10) == 19 && Word(n, 14) == 0 && Word(n, 16) == 0 && Word(n, 12) > 0) {
      s.related = s.alternative = true;
    }
  };
  switch (n->signature) {
    case 125:
      if (!*inAttachment) s.related = s.pictures = true;
      break;
    case 0xFFA9:
      if ((Word(n, 4) == 4 || Word(n, 4) == 10) && Word(n, 12) > 0) {
        s.mixed = s.attachments = true;
        s.callerAttachments = false;
        *inAttachment = true;
      }
      break;
    case 170:
      *inAttachment = false;
      break;
    case 0xFFAC:
      s.related = s.pictures = true;
      break;
    case 0xFFE3:
      if ((Word(n, 138) & 0x0002) != 0) s.related = s.pictures = true;
      break;
    case 0xFF91:
    case 0xFF92:
      s.related = s.alternative = true;
      break;
    case 0xFFF6:
    case 0xFF71:
    case 0xFF78:
    case 0xFF5A:
      resource();
      break;
    case 0xFF82: {
      const std::uint16_t f1 = Word(n, 62), f2 = Word(n, 68);
      if ((f1 & 0x0400) != 0 && (f1 & 0x1000) == 0 &&
          (((f2 & 0x2000) != 0 && (f2 & 0x1802) == 0) || ((f2 & 0x0002) != 0 && (f2 & 0x3800) == 0)))
        s.related = true;
      break;
    }
    default:
      break;
  }
}

void ScanRecords(MimeState& s) {
  const ItemStateBlock* state = s.item->state;
  if (state == nullptr || state->records == nullptr) return;
  bool inAttachment = false;
  for (const RecordNode* n = NextRecord(state->records, nullptr); n != nullptr; n = n->next) {
    ScanRecord(s, n, &inAttachment);
    if (s.related && s.mixed) return;
  }
}

std::string Separator(MimeState& s) {
  std::string sep = s.firstEntry ? std::string() : std::string(",") + s.eol;
  s.firstEntry = false;
  return sep;
}

void JsonLevels(MimeState& s) {
  const std::string e = s.eol;
  const bool buffer = s.output == MimeOutput::kBuffer;
  if (s.mixed) {
    const std::string type = s.envelope == 0 ? "multipart\\/related; boundary=\\\"" + s.relatedBoundary + "\\\""
                                             : "multipart\\/mixed; boundary=\\\"" + s.mixedBoundary + "\\\"";
    PutText(s, Separator(s) + " {" + e + " \"contentType\":\"" + type + "\"" +
                   (buffer ? "," + e + " \"contentDisposition\":\"inline\"" : std::string()) + e + " }");
  }
  if (s.related)
    PutText(s, Separator(s) + " {" + e + " \"contentType\":\"multipart\\/related; Boundary=\\\"" + s.relatedBoundary +
                   "\\\"\"" + e + " }");
  if (s.alternative) {
    const std::string type = "multipart\\/alternative; Boundary=\\\"" + s.alternativeBoundary + "\\\"";
    std::string entry = Separator(s) + " {" + e + " \"contentType\":\"" + type + "\"";
    if (buffer) entry += "," + e + " \"contentDisposition\":\"inline\"";
    if (s.related) entry += "," + e + " \"boundary\":\"" + s.relatedBoundary + "\"";
    PutText(s, entry + e + " }," + e);
  }
}

std::string NamedText(KeldoSession* session, const char* bufferName) {
  std::string text(NamedBufferLength(session, bufferName), '\0');
  if (!text.empty()) ReadNamedBuffer(session, static_cast<std::uint32_t>(text.size()), bufferName, text.data());
  return text;
}

void WriteJournalReport(MimeState& s) {
  if (s.envelope == 0 || s.textHeader.empty()) return;
  const std::string e = s.eol;
  if (s.output == MimeOutput::kStream) {
    PutText(s, e + "--" + s.mixedBoundary + e + s.textHeader + e + e);
    std::fflush(s.stream);
    const Status st = WriteNamedTextToFile(s.session, s.item->noteHandle, s.stream, "JournalHeader");
    if (st != 0) s.status = st;
    PutText(s, e);
  } else if (s.output == MimeOutput::kItem) {
    // Without a header file the body is the journal report text itself.
    std::string body;
    std::uint32_t flags = 3;
    if (!s.headerFile.empty()) {
      body = s.headerFile;
      flags |= kMimePartBodyInFile;
    } else {
      body = "\r\n" + NamedText(s.session, "JournalHeader");
    }
    AppendPartItem(s, kMimePartBody, flags, "--" + s.mixedBoundary + "\r\n", s.textHeader + "\r\n\r\n", body);
  }
}

}  // namespace

void DecideLevels(MimeState& s) {
  const MimeExport& r = *s.request;
  if (r.callerAttachments > 0) s.mixed = s.callerAttachments = s.attachments = true;
  if (s.attachmentList != nullptr) s.mixed = s.attachments = true;
  if (s.envelope == 0 && !s.textHeader.empty()) s.alternative = true;
  else if (s.calendarKind != 0 && EnvInt("VortaInviteHandling") >= 0) s.alternative = true;
  if (ItemExists(s.note, "$BackgroundBody")) s.related = s.pictures = true;
  if (s.envelope == 0) ScanRecords(s);
  if (s.envelope > 0) {
    s.mixed = true;
    s.related = s.alternative = false;
    s.fullExport = false;
    return;
  }
  if (s.output != MimeOutput::kItem) {
    if (s.fullExport) s.alternative = true;
    else s.related = true;
  }
  if (s.mixed) s.related = true;
  if (s.related) s.alternative = true;
}

void DecideAltField(MimeState& s) {
  std::string value;
  const char* own = s.item->fieldName != nullptr ? s.item->fieldName : "";
  if (!MimeOption(s, "AltMimeField=", &value) || value.empty() || AsciiEqualNoCase(value, own)) return;
  if (value.size() > 32) value.resize(32);
  s.altField = value;
  s.alternative = true;
  if (!s.textHeader.empty()) return;
  if (MimeOption(s, "AltMimeHeader=", &value)) {
    s.textHeader = value;
    return;
  }
  const std::string charset = MimePartCharset(s);
  // As the HTML part: text beyond ASCII travels quoted-printable.
  if (MimeOptionYes(s, "QuotedPrintable=") || (!s.jsonMode && !AsciiEqualNoCase(charset, "us-ascii")))
    s.textHeader = "Content-type: text/plain; charset=\"" + charset + "\"\r\nContent-Transfer-Encoding: quoted-printable";
  else
    s.textHeader = "Content-type: text/plain; charset=\"" + charset + "\"";
}

void WriteTopContentType(MimeState& s) {
  if (s.output == MimeOutput::kItem || s.jsonMode) return;
  if (!s.mixed && !s.related && !s.alternative) return;
  const std::string e = s.eol;
  std::string type;
  if (s.mixed && s.envelope == 1)
    type = "multipart/mixed; " + e + "\tboundary=\"" + s.mixedBoundary + "\"; " + e + " type=\"message/rfc822\"";
  else if (s.mixed && s.envelope == 2)
    type = "multipart/mixed; " + e + "\tboundary=\"" + s.mixedBoundary + "\"; ";
  else if (s.mixed)
    type = "multipart/mixed; " + e + "\tboundary=\"" + s.mixedBoundary + "\"; " + e + " type=\"text/html\"";
  else if (s.related)
    type = "multipart/related; " + e + "\tboundary=\"" + s.relatedBoundary + "\"; " + e + " type=\"text/html\"";
  else
    type = "multipart/alternative; " + e + "\tboundary=\"" + s.alternativeBoundary + "\"; " + e + " type=\"text/html\"";
  PutText(s, "Content-type: " + type + e + e);
  HandOver(s);
}

void OpenLevels(MimeState& s) {
  s.relatedOpen = s.related;
  if (s.jsonMode) {
    JsonLevels(s);
    return;
  }
  const std::string e = s.eol;
  if (s.mixed) {
    s.status = 0;
    if (s.output == MimeOutput::kItem) {
      AppendPartItem(s, kMimePartProlog, 2, {},
                     "Content-type: multipart/mixed;\r\n\tboundary=\"" + s.mixedBoundary + "\"\r\n\r\n", "\r\n");
    } else if (s.envelope == 0) {
      // The related level opens inside the mixed part (literal LF on streams).
      const std::string le = s.output == MimeOutput::kStream ? "\n" : "\r\n";
      PutText(s, "--" + s.mixedBoundary + le + "Content-type: multipart/related;" + le +
                     "\ttype=\"multipart/alternative\";" + le + "\tboundary=\"" + s.relatedBoundary + "\"" + le + le);
    }
  }
  if (s.related && s.output == MimeOutput::kItem) {
    s.status = 0;
    const std::string boundary = s.mixed ? "--" + s.mixedBoundary + "\r\n" : std::string();
    AppendPartItem(s, kMimePartProlog, s.mixed ? 3 : 2, boundary,
                   "Content-type: multipart/related; boundary=\"" + s.relatedBoundary + "\"\r\n\r\n", "\r\n");
  }
  if (s.alternative) {
    s.status = 0;
    if (s.output == MimeOutput::kItem) {
      const std::string boundary = s.related || s.mixed ? "--" + s.relatedBoundary + "\r\n" : std::string();
      AppendPartItem(s, kMimePartProlog, 3, boundary,
                     "Content-type: multipart/alternative; \r\n\tBoundary=\"" + s.alternativeBoundary + "\"\r\n",
                     "\r\n");
    } else if (s.related || s.envelope > 0) {
      // Nested in the level around it (with an envelope the mixed one);
      // as the only level its header is the message's own.
      const std::string& outer = s.envelope > 0 ? s.mixedBoundary : s.relatedBoundary;
      PutText(s, "--" + outer + e + "Content-Type: multipart/alternative; " + e + "\tboundary=\"" +
                     s.alternativeBoundary + "\"" + e + e);
    }
  }
  WriteJournalReport(s);
}

void CloseAlternative(MimeState& s) {
  if (!s.alternative || s.jsonMode) return;
  if (s.output == MimeOutput::kItem) {
    AppendPartItem(s, kMimePartEpilog, 1, "\r\n\r\n--" + s.alternativeBoundary + "--\r\n\r\n\r\n", {}, {});
    return;
  }
  const std::string e = s.eol;
  PutText(s, e + "--" + s.alternativeBoundary + "--" + e + e);
  HandOver(s);
}

}  // namespace vorta
