// The set-up of a MIME export: output name and kind, mode options, the
// calendar kind, the part header texts, the document id and boundaries,
// the evaluation note, the item and its default chunk, the output, the
// mail-field mode and the Internet domain.
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "export/ics/ics_export.h"
#include "export/item/export_args.h"
#include "export/item/item_fields.h"
#include "export/item/item_ready.h"
#include "export/mime/mime_image_list.h"
#include "export/mime/mime_setup.h"
#include "export/mimeread/mbox_frame.h"
#include "files/attach/attach_names.h"
#include "files/codecs/escape.h"
#include "foundation/base/charsets.h"
#include "foundation/base/session.h"
#include "foundation/elements/names/mail_names.h"
#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "platform/os/os_file.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

bool IsMailName(std::string_view name) { return AsciiContainsNoCase(name, ".eml") || AsciiContainsNoCase(name, ".mbox"); }

std::uint16_t ClampedWord(const MimeState& s, const char* name, std::uint16_t maximum) {
  std::string value;
  if (!MimeOption(s, name, &value)) return 0;
  const long n = std::strtol(value.c_str(), nullptr, 10);
  return n <= 0 ? 0 : n > maximum ? maximum : static_cast<std::uint16_t>(n);
}

void ReadOutputName(MimeState& s, const MimeExport& r) {
  const std::string given = r.outputName != nullptr ? r.outputName : "";
  const char* field = s.item->fieldName != nullptr ? s.item->fieldName : "";
  if (r.callerBuffer != nullptr) {
    s.bufferTag = given.empty() ? 0 : std::atoi(given.c_str());
    s.outputName = given.empty() ? "0" : field;
    s.buffer = r.callerBuffer;
    s.capacity = r.callerLength != nullptr ? *r.callerLength : 0;
  } else {
    s.bufferTag = -1;
    s.outputName = !given.empty() ? given : r.toFile != 0 ? "export.mht" : field;
  }
}

// The text of a part header's transfer encoding, empty for none:
// QuotedPrintable=Yes, else ContentTransferEncoding= (Yes meaning
// quoted-printable), else a character set other than us-ascii.
std::string TransferEncoding(MimeState& s, const std::string& charset, bool* fromCharset) {
  *fromCharset = false;
  if (MimeOptionYes(s, "QuotedPrintable=")) return "quoted-printable";
  std::string cte;
  if (MimeOption(s, "ContentTransferEncoding=", &cte) && !cte.empty())
    return AsciiEqualNoCase(cte, "Yes") ? "quoted-printable" : cte;
  if (!AsciiEqualNoCase(charset, "us-ascii")) {
    *fromCharset = true;
    return "quoted-printable";
  }
  return {};
}

// A header given in MIME form ("Content-Type: text/html") as the members
// of a JSON entry ("contentType":"text\/html"): the JSON description stays
// well formed whatever header the caller passed.
std::string HeaderAsMembers(const std::string& header, const std::string& eol) {
  if (header.empty() || header[0] == '"') return header;
  std::string out;
  std::size_t at = 0;
  while (at < header.size()) {
    std::size_t end = header.find_first_of("\r\n", at);
    if (end == std::string::npos) end = header.size();
    const std::string line = header.substr(at, end - at);
    at = header.find_first_not_of("\r\n", end);
    if (at == std::string::npos) at = header.size();
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string name;
    for (std::size_t i = 0; i < colon; ++i) {
      const char c = line[i];
      if (c == '-' || c == ' ') continue;
      const bool upper = !name.empty() && i > 0 && line[i - 1] == '-';
      name += static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(c))
                                      : name.empty() ? std::tolower(static_cast<unsigned char>(c)) : c);
    }
    std::string value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(' '));
    std::string escaped;
    char piece[8];
    for (const char c : value) escaped.append(piece, JsonEscapeChar(static_cast<unsigned char>(c), piece));
    if (!out.empty()) out += "," + eol + " ";
    out += "\"" + name + "\":\"" + escaped + "\"";
  }
  return out;
}

// The value of the charset parameter of a part header (plain or in member
// form), empty when it names none.
std::string HeaderCharset(std::string_view header) {
  static constexpr std::string_view kParameter = "charset=";
  for (std::size_t at = 0; at + kParameter.size() <= header.size(); ++at) {
    if (!AsciiEqualNoCase(header.substr(at, kParameter.size()), kParameter)) continue;
    std::size_t from = at + kParameter.size();
    while (from < header.size() && (header[from] == '"' || header[from] == '\\')) ++from;
    std::size_t to = from;
    while (to < header.size() && header[to] != '"' && header[to] != '\\' && header[to] != ';' &&
           header[to] != ' ' && header[to] != '\r' && header[to] != '\n')
      ++to;
    return std::string(header.substr(from, to - from));
  }
  return {};
}

// The body is rendered in the set its part header declares, unless the
// rendering options name one themselves.
void RenderInDeclaredSet(MimeState& s) {
  std::string given;
  if (RenderOption(s, "Charset=", &given) || RenderOption(s, "CharsetNum=", &given)) return;
  const std::string charset = HeaderCharset(s.htmlHeader);
  if (!charset.empty()) s.renderOptions += " Charset='" + charset + "' ";
}

void BuildHeaders(MimeState& s, const MimeExport& r) {
  const std::string eol = r.toFile != 0 || r.outputStream != nullptr ? "\n" : "\r\n";
  std::string named;
  const bool charsetNamed = MimeOption(s, "charset=", &named) && !named.empty();
  const std::string charset = MimePartCharset(s);
  // Mail is seven-bit text: a body in a set beyond ASCII, the UTF-8 default
  // as much as a set the caller names, travels quoted-printable. A JSON
  // description holds its text as it is unless the caller names a set.
  bool fromCharset = false;
  const std::string encoding = TransferEncoding(s, charsetNamed || !s.jsonMode ? charset : "us-ascii", &fromCharset);
  const bool callerHeader = r.htmlPartHeader != nullptr && r.htmlPartHeader[0] != '\0';
  // Later parts read the set's encoding as an option of their own copy; a
  // caller's header says itself how its body is encoded.
  if (fromCharset && !callerHeader) s.mimeOptions += " ContentTransferEncoding='quoted-printable' ";

  if (callerHeader) {
    s.htmlHeader = r.htmlPartHeader;
  } else if (s.envelope > 0) {
    s.htmlHeader = "Content-type: message/rfc822; charset=\"" + charset + "\"";
    if (!encoding.empty()) s.htmlHeader += eol + "Content-Transfer-Encoding: " + encoding;
  } else if (s.jsonMode) {
    s.htmlHeader = "\"contentType\":\"text\\/html; charset=\\\"" + charset + "\\\"\"";
    if (!encoding.empty()) s.htmlHeader += "," + eol + " \"contentTransferEncoding\":\"" + encoding + "\"";
  } else {
    s.htmlHeader = "Content-type: text/html; charset=\"" + charset + "\"";
    if (!encoding.empty()) s.htmlHeader += eol + "Content-Transfer-Encoding: " + encoding;
  }

  if (s.jsonMode) {
    s.htmlHeader = HeaderAsMembers(s.htmlHeader, eol);
    s.textHeader = HeaderAsMembers(s.textHeader, eol);
  }
  RenderInDeclaredSet(s);
  if (s.calendarKind == 0) return;
  const char* method = s.calendarKind == 1 ? "REQUEST" : "PUBLISH";
  // Calendar text is UTF-8 whatever set the body's parts are in.
  const std::string type = std::string("Content-Type: text/calendar; method=\"") + method + "\"; charset=\"UTF-8\"";
  std::string cte;
  if (MimeOptionYes(s, "QuotedPrintable=")) {
    s.calendarHeader = type + eol + "Content-Transfer-Encoding: quoted-printable";
    s.calendarEncoding = TransferEncoding::kQuotedPrintable;
  } else if (MimeOption(s, "ContentTransferEncoding=", &cte) && AsciiEqualNoCase(cte, "Yes")) {
    s.calendarHeader = "Content-Transfer-Encoding: quoted-printable" + eol + type;
    s.calendarEncoding = TransferEncoding::kQuotedPrintable;
  } else {
    s.calendarHeader = type + eol + "Content-Transfer-Encoding: base64";
    s.calendarEncoding = TransferEncoding::kBase64;
  }
}

void ReadCalendarKind(MimeState& s) {
  char form[64] = {};
  GetNoteFormName(s.session, s.item->dbHandle, s.item->noteHandle, form, sizeof form);
  s.calendarKind = CalendarKindOfForm(form);
  if (s.calendarKind == 1) {
    char options[11] = {};
    if (EnvText("PLIMCalendarOptions", options, sizeof options)) s.calendarOptions = options;
  }
}

// EvalHandle= names an open note; one the platform does not know fails.
Status ReadEvaluationNote(MimeState& s) {
  KeldoRTItem* item = s.item;
  std::string handle;
  if (RenderOption(s, "EvalHandle=", &handle)) {
    const auto note = static_cast<NoteHandle>(std::strtoul(handle.c_str(), nullptr, 10));
    OriginatorId probe;
    if (const Status st = NoteGetHeader(note, NoteMember::Originator, &probe); st != 0) return st;
    item->renderNoteHandle = note;
  } else if (item->renderNoteHandle == 0) {
    item->renderNoteHandle = item->noteHandle;
  }
  s.note = item->renderNoteHandle;
  return 0;
}

void ReadIdentity(MimeState& s) {
  NoteGetHeader(s.note, NoteMember::Originator, &s.originator);
  char unid[40];
  std::snprintf(unid, sizeof unid, "%08X%08X%08X%08X", s.originator.unid.w[0], s.originator.unid.w[1],
                s.originator.unid.w[2], s.originator.unid.w[3]);
  s.unid = unid;
  const std::string tail = s.unid.substr(16) + "_";
  const bool env = s.envelope > 0;
  s.relatedBoundary = (env ? "=_relenv " : "=_rel0 ") + tail;
  s.alternativeBoundary = (env ? "=_altenv " : "=_alt1 ") + tail;
  s.mixedBoundary = (env ? "=_mixenv " : "=_mix2 ") + tail;
}

void ReadDataImages(MimeState& s) {
  std::string value;
  if (!RenderOption(s, "DataImages=", &value) || value.empty()) return;
  if (AsciiEqualNoCase(value, "Yes")) s.dataImages = 8192;
  else if (AsciiStartsWithNoCase(value, "Max")) s.dataImages = -1;
  else if (AsciiEqualNoCase(value, "No")) s.dataImages = 0;
  else {
    const long n = std::strtol(value.c_str(), nullptr, 10);
    s.dataImages = n < 256 ? 256 : static_cast<std::int32_t>(n);
  }
}

// A file named as an mbox file gets its message as an mbox entry.
void GatherMboxEntry(MimeState& s) {
  std::string extension;
  const bool mbox = AsciiContainsNoCase(s.outputName, ".mbox") ||
                    (!AsciiContainsNoCase(s.outputName, ".eml") && MimeOption(s, "Extension=", &extension) &&
                     AsciiContainsNoCase(extension, ".mbox"));
  if (!mbox || s.jsonMode) return;
  std::FILE* memory = open_memstream(&s.mboxText, &s.mboxLength);
  if (memory == nullptr) return;
  s.mboxFile = s.stream;
  s.stream = memory;
}

Status OpenOutput(MimeState& s, const MimeExport& r) {
  if (r.callerBuffer != nullptr) {
    s.output = MimeOutput::kBuffer;
  } else if (r.toFile != 0 || r.outputStream != nullptr) {
    s.output = MimeOutput::kStream;
    if (r.outputStream != nullptr) {
      s.stream = r.outputStream;
    } else if (AsciiStartsWithNoCase(s.outputName, kStdoutPrefix)) {
      s.stream = stdout;
    } else if (const Status opened = OsOpenFile(s.outputName, "w", &s.stream); opened != st::kOk) {
      NoteFileError(s.session, s.outputName, opened);
      std::snprintf(s.session->OptionText, sizeof s.session->OptionText,
                    "VORTA: Export to MIME filename '%s' invalid", s.outputName.c_str());
      LogMessage(st::kItemNotFound, "%s", s.session->OptionText);
      s.item->lastStatus = st::kItemNotFound;
      s.item->errorToRaise = 0;
      s.stream = nullptr;
      return st::kItemNotFound;
    } else {
      s.ownStream = true;
      GatherMboxEntry(s);
    }
  } else {
    s.output = MimeOutput::kItem;
  }
  s.eol = s.output == MimeOutput::kStream ? "\n" : "\r\n";
  return 0;
}

void ReadMailFieldMode(MimeState& s) {
  if (s.jsonMode) {
    s.skipMailFields = true;
    s.readMailItems = false;
    return;
  }
  s.skipMailFields = !s.mailFormat;
  s.readMailItems = false;
  std::string value;
  if (!MimeOption(s, "UseMailFields=", &value)) return;
  if (AsciiEqualNoCase(value, "Yes")) {
    s.readMailItems = true;
    s.skipMailFields = false;
  } else if (AsciiEqualNoCase(value, "skip") && !IsMimeTarget(s)) {
    s.skipMailFields = true;
  }
}

}  // namespace

std::string MimePartCharset(const MimeState& s) {
  std::string charset;
  if (!MimeOption(s, "charset=", &charset) || charset.empty()) charset = "UTF-8";
  return charset;
}

bool IsMimeTarget(const MimeState& s) {
  const ItemStateBlock* state = s.item->state;
  return state != nullptr && state->containerType == kContainerMime;
}

void EnsureInternetDomain(KeldoSession* session) {
  if (session == nullptr || session->state == nullptr) return;
  char* domain = session->state->nameCache;
  if (domain[0] != '\0' && std::strcmp(domain, "xxx") != 0) return;
  domain[0] = '\0';
  if (EnvText("VortaInternetDomain", domain, 256)) return;
  if (LookupSmtpHostDomain(domain, 256) != 1) domain[0] = '\0';
}

const char* InternetDomain(const KeldoSession* session) {
  return session != nullptr && session->state != nullptr ? session->state->nameCache : "";
}

Status SetUpMimeExport(MimeState& s, const MimeExport& r) {
  KeldoRTItem* item = s.item;
  s.request = &r;
  s.session = item->ItemBase::session;
  s.fullExport = r.fullExport != 0;
  s.dialect = r.htmlDialect != nullptr && r.htmlDialect[0] != '\0' ? r.htmlDialect : "HTML";
  if (r.mimeOptions != nullptr)
    s.mimeOptions.assign(r.mimeOptions, r.mimeOptionsLength != 0 ? r.mimeOptionsLength : std::strlen(r.mimeOptions));
  if (r.renderOptions != nullptr)
    s.renderOptions.assign(r.renderOptions,
                           r.renderOptionsLength != 0 ? r.renderOptionsLength : std::strlen(r.renderOptions));
  if (r.textPartHeader != nullptr) s.textHeader = r.textPartHeader;

  ReadOutputName(s, r);
  if (s.outputName.empty()) {
    ReportStatus(s, st::kItemNotFound);
    return st::kItemNotFound;
  }
  std::string extension;
  s.mailFormat = IsMailName(s.outputName) || (MimeOption(s, "Extension=", &extension) && IsMailName(extension));
  s.envelope = ClampedWord(s, "Envelope=", 2);
  if (s.envelope == 0) s.cacheJournalHeader = ClampedWord(s, "CacheJournalHeader=", 2);
  s.useAttachedImages = MimeOptionYes(s, "UseAttachedImages=");
  s.jsonMode = MimeOptionYes(s, "JSON=");
  // JSON has no form for item output nor for a journal envelope.
  if (s.jsonMode && (s.envelope > 0 || (r.toFile == 0 && r.outputStream == nullptr && r.callerBuffer == nullptr))) {
    ReportStatus(s, lib::kMissing);
    return lib::kMissing;
  }
  ReadCalendarKind(s);
  BuildHeaders(s, r);
  if (const Status st = ReadEvaluationNote(s); st != 0) {
    ReportStatus(s, st);
    return st;
  }
  ReadIdentity(s);
  if (const Status st = ReadyRecords(item); st != 0) {
    ReportStatus(s, st);
    return st;
  }
  ReadDataImages(s);
  ResetDefaultChunk(item);
  std::string cvtb;
  if (!s.mimeOptions.empty() && RenderOption(s, "CVTB=", &cvtb) && !AsciiEqualNoCase(cvtb, "No") &&
      item->defaultChunk != nullptr && item->isConnected != 0) {
    KeldoRTChunk::ConvertBitmaps(item->defaultChunk, cvtb.c_str());
    ReadyRecords(item);
  }
  if (const Status st = OpenOutput(s, r); st != 0) return st;
  ReadMailFieldMode(s);
  s.now = std::time(nullptr);
  EnsureInternetDomain(s.session);
  PrepareImageList(s);
  return 0;
}

void CloseOutput(MimeState& s) {
  if (s.stream == nullptr) return;
  if (s.mboxFile != nullptr) {
    const bool gathered = std::fclose(s.stream) == 0;
    const Status st = gathered ? WriteMboxEntry(s.mboxFile, std::string_view(s.mboxText, s.mboxLength), s.now)
                               : st::kIoError;
    if (st != 0) ReportStatus(s, st);
    std::free(s.mboxText);
    s.mboxText = nullptr;
    s.stream = s.mboxFile;
    s.mboxFile = nullptr;
  }
  // A file of the export's own is put in place only when the export went
  // through and every byte of it was written.
  Status closed = 0;
  if (!s.ownStream) {
    if (std::fflush(s.stream) != 0) closed = OsWriteStatus(s.stream) != 0 ? OsWriteStatus(s.stream) : st::kIoError;
  } else if (s.item->lastStatus == 0 && s.status == 0) {
    closed = OsCloseFile(s.stream);
  } else {
    if (const Status failed = OsWriteStatus(s.stream); failed != 0) closed = failed;
    OsDiscardFile(s.stream);
  }
  s.stream = nullptr;
  s.ownStream = false;
  if (closed != 0) {
    NoteFileError(s.session, s.outputName, closed);
    ReportStatus(s, closed);
  }
}

}  // namespace vorta
