// The mail header block of a MIME export, From to Precedence, each line
// from an option, the document's items or a fixed text.
//
// A value from an item or an option never starts a header of its own: a
// line break in it that is not followed by a blank or a tab gets one, so
// it stays a fold of its line.
#include "export/mime/mime_header_block.h"

#include <cctype>
#include <cstring>
#include <ctime>
#include <vector>

#include "export/mime/mail_headers.h"
#include "export/mime/mime_setup.h"
#include "files/codecs/mail_header_text.h"
#include "foundation/base/charsets.h"
#include "foundation/base/datetext.h"
#include "foundation/base/session.h"
#include "foundation/base/text.h"
#include "foundation/elements/names/mail_names.h"
#include "platform/core/settings.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/store/lookup/profile.h"
#include "platform/text/ascii_case.h"
#include "platform/time/timedate.h"
#include "richtext/item/object/rtitem.h"
#include "script/classes/class_ids.h"

namespace vorta {

namespace {

constexpr std::uint16_t kValueMax = 4096;
constexpr std::uint16_t kJoinedMax = 4086;
constexpr std::size_t kFoldedLineMax = 76;  // a folded header's lines, as RFC 5322 recommends
constexpr char kHeaderNotRetrieved[] = "<Not successfully retrieved>";

bool Present(const MimeState& s, const char* name) { return ItemExists(s.note, name); }

// Item text in UTF-8, as every line of the block holds it: options and
// expanded recipients come in that set already.
std::string ItemText(const MimeState& s, const char* name, char separator = ',', std::uint16_t max = kValueMax) {
  std::string value(max + 1, '\0');
  const std::uint16_t n = ItemGetTextJoined(s.note, name, value.data(), static_cast<std::uint16_t>(max + 1), separator);
  value.resize(n);
  return PlatformTextToUtf8(s.session, value);
}

bool StartsCase(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

void StripLineEnd(std::string& value) {
  if (!value.empty() && value.back() == '\n') value.pop_back();
  if (!value.empty() && value.back() == '\r') value.pop_back();
}

std::string ProductVersionText(const MimeState& s) {
  char text[64];
  std::snprintf(text, sizeof text, "%s %.2f", s.session->productName, static_cast<double>(kLibraryVersion));
  return text;
}

std::string GeneratedDate(const MimeState& s) {
  std::tm local{};
  localtime_r(&s.now, &local);
  char text[32];
  std::snprintf(text, sizeof text, "%.2d/%.2d/%.4d", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
  return text;
}

// A generated sender as a valid mailbox: the text as its display name,
// an address under the domain reserved for names that reach nobody.
std::string GeneratedAddress(const std::string& display) { return "\"" + display + "\" <generated@invalid>"; }

// Each line leaves as ASCII: what lies beyond it goes in encoded words.
void Emit(MimeState& s, const std::string& line) {
  EmitLine(s, FoldedHeaderText(EncodeHeaderLine(line), s.output == MimeOutput::kStream ? "\n" : s.eol));
}

// A recipient line folded between its addresses, each physical line
// emitted on its own: the limit of a line never cuts an address.
void EmitAddresses(MimeState& s, const std::string& line) {
  const std::string encoded = EncodeHeaderLine(line);
  const std::size_t colon = encoded.find(':');
  if (colon == std::string::npos) return Emit(s, line);
  const std::vector<std::string> addresses = SplitAddressList(std::string_view(encoded).substr(colon + 1));
  std::string physical = encoded.substr(0, colon + 1);
  for (std::size_t i = 0; i < addresses.size(); ++i) {
    const std::string piece = " " + addresses[i] + (i + 1 < addresses.size() ? "," : "");
    if (i > 0 && physical.size() + piece.size() > kFoldedLineMax) {
      EmitLine(s, physical);
      physical.clear();
    }
    physical += piece;
  }
  EmitLine(s, physical);
}

// An Exp option: true when present (an empty value then writes nothing).
bool ExpOption(const MimeState& s, const char* name, std::string* value) { return MimeOption(s, name, value); }

// The server's directory entry for a hierarchical name.
bool ResolveName(MimeState& s, std::string& value, bool withServer) {
  std::string server, view;
  if (withServer) {
    if (!MimeOption(s, "UseMailServer=", &server) || server.empty()) server = EnvString("MailServer");
    if (server.size() > 255) server.resize(255);
    MimeOption(s, "UseAddressBookView=", &view);
    if (view.size() > 79) view.resize(79);
    if (server.empty() && view.empty()) return false;
  }
  char out[257] = {};
  const Status st = ExpandNameList(s.session, server.empty() ? nullptr : server.c_str(), "$Users", value.c_str(),
                                   "InternetAddress", out, sizeof out - 1, 1, 1, 0, 0, nullptr, nullptr, 0,
                                   nullptr, nullptr);
  if ((st == 0 || st == 725) && out[0] != '\0') {
    value = out;
    return true;
  }
  return false;
}

void AbbreviateIfCn(std::string& value) {
  if (!AsciiStartsWithNoCase(value, "cn=")) return;
  char name[kValueMax + 1] = {};
  std::snprintf(name, sizeof name, "%s", value.c_str());
  if (AbbreviateName(name, nullptr, sizeof name) != 0) value = name;
}

void WriteFrom(MimeState& s, bool resolve) {
  std::string value;
  if (ExpOption(s, "ExpFrom=", &value)) {
    if (!value.empty()) Emit(s, "From: " + value);
    return;
  }
  if (s.readMailItems) {
    for (const char* name : {"$INETPrincipal", "Principal", "INetFrom"}) {
      value = ItemText(s, name);
      if (value.empty()) continue;
      if (std::strcmp(name, "Principal") == 0) AbbreviateIfCn(value);
      Emit(s, "From: " + value);
      return;
    }
    if (Present(s, "From")) {
      value = ItemText(s, "From");
      if (resolve && value.find('=') != std::string::npos) ResolveName(s, value, true);
      else if (!resolve) AbbreviateIfCn(value);
      StripLineEnd(value);
      if (value.empty()) Emit(s, std::string("From: ") + kHeaderNotRetrieved);
      else if (StartsCase(value, "From:")) Emit(s, value);
      else Emit(s, "From: " + value);
      return;
    }
  }
  if (s.mailFormat)
    Emit(s, "From: " + GeneratedAddress("Generated by " + ProductVersionText(s) + ", " + GeneratedDate(s) + " (mm/dd/yyyy)"));
  else
    Emit(s, "From: " + GeneratedAddress("Generated by " + ProductVersionText(s)));
}

void WriteSender(MimeState& s, bool resolve) {
  if (!s.readMailItems) return;
  const std::string fromLine = s.currentLine;
  std::string line;
  std::string value = ItemText(s, "INetFrom");
  if (!value.empty()) {
    line = "Sender: " + value;
  } else if (Present(s, "From")) {
    value = ItemText(s, "From");
    if (value.empty()) {
      line = std::string("Sender: ") + kHeaderNotRetrieved;
    } else {
      if (resolve && value.find('=') != std::string::npos) ResolveName(s, value, false);
      char address[kMailNameMax + 1] = {};
      std::snprintf(address, sizeof address, "%s", value.c_str());
      FormatMailAddress(address, nullptr, 0);
      value = address;
      StripLineEnd(value);
      line = StartsCase(value, "Sender:") ? value : "Sender: " + value;
    }
  } else {
    return;
  }
  if (s.envelope > 0 && line.size() >= 9 && fromLine.size() >= 7 &&
      AsciiEqualNoCase(std::string_view(line).substr(9), std::string_view(fromLine).substr(7)))
    return;
  Emit(s, line);
}

// A recipient line from the first of its items that gives text; true when
// one did.
bool WriteRecipients(MimeState& s, const char* label, std::initializer_list<const char*> items, bool* real) {
  const bool drafts = MimeOptionYes(s, "IncludeDrafts=");
  const std::uint16_t mode = MimeOptionYes(s, "ResolveINET=") ? 1 : 0;
  const std::uint16_t groups = MimeOptionYes(s, "ResolveGroups=") ? 1 : 0;
  for (const char* name : items) {
    if (std::strncmp(name, "Enter", 5) == 0 && !drafts) continue;
    if (!Present(s, name)) continue;
    char out[kValueMax] = {};
    std::uint32_t written = 0;
    const std::uint16_t n = ExpandRecipientNames(s.session, nullptr, 0, s.note, name, "InternetAddress", out,
                                                 kValueMax - 1, mode, groups, 0, 0, 0, label, nullptr, &written);
    if (n == 0 || out[0] == '\0') continue;
    std::string line = out;
    StripLineEnd(line);
    if (!AsciiStartsWithNoCase(line, std::string(label) + ":")) line = std::string(label) + ": " + line;
    if (line.find("undisclosed-recipients") == std::string::npos) *real = true;
    EmitAddresses(s, line);
    return true;
  }
  return false;
}

void WriteTo(MimeState& s, bool* real) {
  std::string value;
  if (ExpOption(s, "ExpTo=", &value)) {
    if (value.empty()) return;
    if (StrFindNoCase(value.c_str(), "undisclosed-recipients") == nullptr) *real = true;
    Emit(s, "To: " + value);
    return;
  }
  if (s.readMailItems && WriteRecipients(s, "To", {"SendTo", "EnterSendTo", "INetSendTo"}, real)) return;
  static constexpr const char* kKinds[] = {"undisclosed-recipients", "Calendar", "To Do", "Journal"};
  const char* kind = kKinds[s.calendarKind <= 3 ? s.calendarKind : 0];
  const std::string generated = "Generated by " + ProductVersionText(s) + ", " + GeneratedDate(s) + " (mm/dd/yyyy)";
  // Nobody receives it: an empty group, named by the document kind.
  Emit(s, std::string("To: \"") + kind + ": " + generated + "\": ;");
}

void WriteCc(MimeState& s, bool* real) {
  std::string value;
  if (ExpOption(s, "ExpCopyTo=", &value)) {
    *real = true;
    if (s.output != MimeOutput::kStream && !value.empty()) Emit(s, "Cc: " + value);
    return;
  }
  if (s.readMailItems) WriteRecipients(s, "Cc", {"CopyTo", "EnterCopyTo", "INetCopyTo"}, real);
}

void WriteBcc(MimeState& s, bool* real) {
  if (s.cacheJournalHeader != 0) return;
  std::string value;
  if (ExpOption(s, "ExpBlindCopyTo=", &value)) {
    *real = true;
    if (s.output != MimeOutput::kStream && !value.empty()) Emit(s, "Bcc: " + value);
    return;
  }
  if (!s.readMailItems) return;
  if (WriteRecipients(s, "Bcc", {"BlindCopyTo", "EnterBlindCopyTo", "INetBlindCopyTo"}, real)) return;
  if (Present(s, "BlindCopyTo")) {
    *real = true;
    value = ItemText(s, "BlindCopyTo");
    if (s.output != MimeOutput::kStream && !value.empty()) Emit(s, "Bcc: " + value);
  }
}

// What the Received items tell of the reader of a blind copy.
enum class ReceivedReader {
  kNone,    // no item has a "for " clause
  kNobody,  // the first clause follows a letter or digit: no Bcc line
  kFound,   // the line is made
};

// The reader of a blind copy, from the "for " clause of a Received item.
ReceivedReader BccFromReceived(MimeState& s, std::string* line) {
  for (const std::string& item : ItemTexts(s.note, "Received")) {
    const std::string text = PlatformTextToUtf8(s.session, item);
    const char* found = StrFindNoCase(text.c_str(), "for ");
    if (found == nullptr) continue;
    const auto at = static_cast<std::size_t>(found - text.c_str());
    if (at > 0 && std::isalnum(static_cast<unsigned char>(text[at - 1]))) return ReceivedReader::kNobody;
    std::size_t p = at + 4;
    while (p < text.size() && !std::isalnum(static_cast<unsigned char>(text[p])) && text[p] != '"' && text[p] != '<')
      ++p;
    if (p >= text.size()) return ReceivedReader::kNone;
    const char stop = text[p] == '<' ? '>' : ';';
    if (text[p] == '<' || text[p] == '"') ++p;
    const std::size_t end = text.find(stop, p);
    *line = "Bcc: " + text.substr(p, end == std::string::npos ? std::string::npos : end - p);
    return ReceivedReader::kFound;
  }
  return ReceivedReader::kNone;
}

void WriteDerivedBcc(MimeState& s, bool* real, bool resolve) {
  if (s.cacheJournalHeader != 0 || *real) return;
  std::string value, line;
  const bool given = MimeOption(s, "DefaultBCC=", &value);
  if (given && !value.empty()) {
    line = "Bcc: " + value;
  } else {
    // An empty DefaultBCC= passes the Received items over.
    const ReceivedReader reader = given ? ReceivedReader::kNone : BccFromReceived(s, &line);
    if (reader == ReceivedReader::kNobody) return;
    if (reader == ReceivedReader::kNone) {
      TimeDate delivered;
      if (!ItemGetTime(s.note, "DeliveredDate", &delivered)) return;
      char owner[kJoinedMax + 1] = {};
      if (ProfileGetTextJoined(NoteGetDb(s.note), "CalendarProfile", "Owner", owner, sizeof owner, ';') == 0) return;
      value = PlatformTextToUtf8(s.session, owner);
      if (resolve && value.find('=') != std::string::npos) ResolveName(s, value, false);
      line = AsciiStartsWithNoCase(value, "Bcc:") ? value : "Bcc: " + value;
    }
  }
  *real = false;
  Emit(s, line);
}

// Received and Received-SPF: the items in order, each next one a
// continuation of eight blanks while the line stays within 4,086.
void WriteTraceLines(MimeState& s, const char* itemName, const char* label, const char* option = nullptr) {
  std::string value;
  if (option != nullptr && ExpOption(s, option, &value)) {
    if (!value.empty()) Emit(s, std::string(label) + ": " + value);
    return;
  }
  const std::string fold = std::string(s.output == MimeOutput::kStream ? "\n" : s.eol) + "        ";
  (void)value;
  std::string line;
  for (const std::string& item : ItemTexts(s.note, itemName)) {
    if (item.empty()) break;
    const std::string text = PlatformTextToUtf8(s.session, item);
    if (line.empty()) {
      line = std::string(label) + ": " + text;
    } else if (line.size() + fold.size() + text.size() > kJoinedMax) {
      Emit(s, line);
      line = "        " + text;
    } else {
      line += fold + text;
    }
  }
  Emit(s, line);
}

// The item's time, else the note's last change, else now: the first
// that formats; the item's text when none does.
std::string FormattedDate(const MimeState& s, const char* itemName) {
  TimeDate when;
  char text[96] = {};
  if (itemName != nullptr && ItemGetTime(s.note, itemName, &when) && FormatRfc822Date(&when, text) != 0) return text;
  if (NoteGetHeader(s.note, NoteMember::Modified, &when) == 0 && FormatRfc822Date(&when, text) != 0) return text;
  when = TimeNow();
  if (FormatRfc822Date(&when, text) != 0) return text;
  return itemName != nullptr ? ItemText(s, itemName) : std::string();
}

void WriteDate(MimeState& s) {
  std::string value;
  if (ExpOption(s, "ExpDate=", &value)) {
    if (!value.empty()) Emit(s, "Date: " + value);
    else if (s.readMailItems) Emit(s, std::string("Date: ") + kHeaderNotRetrieved);
    return;
  }
  if (!s.readMailItems) {
    // A mail keeps the time it was posted when its other fields are not
    // read: without it, every message sent out again would carry no date.
    TimeDate posted;
    char text[96] = {};
    if (!s.skipMailFields && ItemGetTime(s.note, "PostedDate", &posted) && FormatRfc822Date(&posted, text) != 0)
      Emit(s, std::string("Date: ") + text);
    return;
  }
  const char* source = Present(s, "PostedDate") ? "PostedDate" : Present(s, "OriginalModTime") ? "OriginalModTime" : nullptr;
  value = FormattedDate(s, source);
  if (value.empty() && source == nullptr) value = GeneratedDate(s) + " (mm/dd/yyyy)";
  Emit(s, value.empty() ? std::string("Date: ") + kHeaderNotRetrieved : "Date: " + value);
}

void WriteSubject(MimeState& s) {
  std::string value;
  if (ExpOption(s, "ExpSubject=", &value)) {
    if (!value.empty()) Emit(s, "Subject: " + value);
    return;
  }
  const char* name = Present(s, "Subject") ? "Subject" : Present(s, "Title") ? "Title" : nullptr;
  if (name == nullptr) {
    char line[256];
    std::snprintf(line, sizeof line, "Subject: Export of %s from %s", s.item->fieldName != nullptr ? s.item->fieldName : "",
                  s.unid.c_str());
    Emit(s, line);
    return;
  }
  value = ItemText(s, name);
  Emit(s, "Subject: " + (value.empty() ? std::string(kHeaderNotRetrieved) : value));
}

void WriteEnvelopeOpening(MimeState& s) {
  if (s.envelope == 0 || s.output != MimeOutput::kBuffer) return;
  const std::string eol = s.eol;
  std::string text;
  if (s.envelope == 1)
    text = "multipart/mixed; " + eol + "\tboundary=\"" + s.mixedBoundary + "\";" + eol + " type=\"message/rfc822\"";
  else
    text = "multipart/mixed;" + eol + "\tboundary=\"" + s.mixedBoundary + "\";";
  text += eol + "This is a multipart message in MIME format." + eol + eol;
  PutText(s, "Content-type: " + text);
  HandOver(s);
  if (s.bufferTag == 0) {
    PutText(s, "--" + s.mixedBoundary + eol);
    PutText(s, "Content-type: multipart/related;" + eol + "\ttype=\"multipart/alternative\";" + eol +
                   "\tboundary=\"" + s.relatedBoundary + "\"" + eol + eol);
  }
}

void WriteDeliveryAndPriority(MimeState& s) {
  std::string value;
  if (ExpOption(s, "ExpDeliveredDate=", &value)) {
    if (!value.empty()) Emit(s, "Delivery-date: " + value);
  } else if (s.readMailItems && Present(s, "DeliveredDate")) {
    value = FormattedDate(s, "DeliveredDate");
    if (!value.empty()) Emit(s, "Delivery-date: " + value);
  }
  const bool important = s.readMailItems && ItemText(s, "Importance") == "1";
  if (ExpOption(s, "ExpImportance=", &value)) {
    if (!value.empty()) Emit(s, "X-MSMail-Priority: " + value);
  } else if (s.readMailItems && Present(s, "X_MSMail_Priority")) {
    value = ItemText(s, "X_MSMail_Priority");
    if (!value.empty()) Emit(s, "X-MSMail-Priority: " + value);
  } else if (important) {
    Emit(s, "X-MSMail-Priority: High");
  }
  value = s.readMailItems ? ItemText(s, "X_Priority") : std::string();
  if (!value.empty()) Emit(s, "X-Priority: " + value);
  else Emit(s, important ? "X-Priority: 1" : "X-Priority: 3");
  if (important) Emit(s, "Importance: High");
}

void WriteTrackLines(MimeState& s) {
  std::string value;
  if (ExpOption(s, "MimeTrack=", &value)) {
    Emit(s, value);
  } else if (s.readMailItems && Present(s, "$MIMETrack")) {
    std::string lines(kValueMax, '\0');
    const char* eol = s.output == MimeOutput::kStream ? "\n" : s.eol;
    JoinItemValuesAsText(s.note, "$MIMETrack", "X-MIMETrack: ", ";", eol, kHeaderNotRetrieved, lines.data(), kValueMax);
    lines.resize(std::strlen(lines.c_str()));
    Emit(s, PlatformTextToUtf8(s.session, lines));
  } else {
    Emit(s, std::string("X-MIMETrack: Produced By Keldo Software's ") + s.session->productName);
  }
  if (ExpOption(s, "ExpUnsent=", &value)) {
    Emit(s, value);
  } else {
    char ok[5] = {};
    ItemGetText(s.item->noteHandle, "$DelayedImagesOK", ok, sizeof ok);
    if (AsciiEqualNoCase(ok, "ok")) Emit(s, "X-Unsent: 1");
  }
  if (ExpOption(s, "ExpMimeOLE=", &value)) Emit(s, value);
  else Emit(s, std::string("X-MimeOLE: Produced By ") + s.session->productName + " - " + ProductVersionText(s));
  if (s.readMailItems && Present(s, "Precedence")) {
    value = ItemText(s, "Precedence", '\n');
    Emit(s, value.empty() ? std::string("Precedence: ") + kHeaderNotRetrieved : "Precedence: " + value);
  }
}

}  // namespace

std::string FoldedHeaderText(std::string_view text, std::string_view lineBreak) {
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\0') continue;
    if (c != '\r' && c != '\n') {
      out += c;
      continue;
    }
    // One break for each run of breaks; none at the end.
    std::size_t next = i;
    while (next < text.size() && (text[next] == '\r' || text[next] == '\n' || text[next] == '\0')) ++next;
    if (next >= text.size()) break;
    out += lineBreak;
    if (text[next] != ' ' && text[next] != '\t') out += ' ';
    i = next - 1;
  }
  return out;
}

std::vector<std::string> ItemTexts(NoteHandle note, const char* itemName) {
  // The items are joined with a byte no text holds, then split again.
  std::string joined(65535, '\0');
  JoinItemValuesAsText(note, itemName, "", ";", "\x01", "", joined.data(), 65535);
  joined.resize(std::strlen(joined.c_str()));
  std::vector<std::string> texts;
  if (joined.empty() && !ItemExists(note, itemName)) return texts;
  for (std::size_t at = 0;;) {
    const std::size_t end = joined.find('\x01', at);
    std::string text = joined.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (text.size() > kJoinedMax) text.resize(kJoinedMax);
    texts.push_back(std::move(text));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return texts;
}

void WriteMimeHeaderBlock(MimeState& s) {
  const bool resolve = MimeOptionYes(s, "ResolveINET=");
  const bool mail = !s.skipMailFields;
  bool real = false;
  if (!s.jsonMode) WriteFrom(s, resolve);
  if (mail) {
    WriteSender(s, resolve);
    WriteTo(s, &real);
    WriteCc(s, &real);
    WriteBcc(s, &real);
    WriteDerivedBcc(s, &real, resolve);
    WriteTraceLines(s, "Received", "Received", "ExpReceived=");
    WriteTraceLines(s, "Received_SPF", "Received-SPF");
  }
  if (!s.jsonMode) {
    std::string value;
    if (ExpOption(s, "ExpMimeVer=", &value)) Emit(s, value);
    else if (s.readMailItems && Present(s, "MIME_Version"))
      Emit(s, "MIME-Version: " + (ItemText(s, "MIME_Version").empty() ? std::string(kHeaderNotRetrieved) : ItemText(s, "MIME_Version")));
    else Emit(s, "MIME-Version: 1.0");
  }
  WriteEnvelopeOpening(s);
  if (!s.jsonMode) {
    WriteSubject(s);
    if (Present(s, "$MessageID")) {
      const std::string id = ItemText(s, "$MessageID");
      Emit(s, "Message-ID: " + (id.empty() ? std::string(kHeaderNotRetrieved) : id));
    }
  }
  WriteDate(s);
  if (mail) {
    const std::string eol = s.output == MimeOutput::kStream ? "\n" : s.eol;
    EmitLine(s, "X-Raziz-Item: " + s.unid + ";" + eol + " name=UNID");
  }
  if (s.envelope > 0) {
    // The text carries its own line ends; the buffer gets one more.
    const std::string eol = s.output == MimeOutput::kStream ? "\n" : s.eol;
    PutText(s, "X-MS-Journal-Report: " + eol + "Keywords: " + eol);
    if (s.output == MimeOutput::kBuffer) PutText(s, eol);
  }
  if (mail && s.output == MimeOutput::kStream && MimeOptionYes(s, "AllFields=") && s.stream != nullptr)
    WriteAllItemHeaders(s.note, s.stream);
  if (mail) {
    WriteDeliveryAndPriority(s);
    WriteTrackLines(s);
  }
  HandOver(s);
}

}  // namespace vorta
