#include "export/html/memo_header.h"

#include <array>
#include <ctime>
#include <initializer_list>
#include <string_view>

#include "files/codecs/escape.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "foundation/elements/names/mail_names.h"
#include "platform/os/os_file.h"
#include "platform/store/core/item.h"
#include "platform/text/ascii_case.h"
#include "render/text/text_convert.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/services/image_resource_io.h"

namespace vorta {

namespace {

constexpr std::uint16_t kValueSize = 4096;
constexpr char kDefaultLogo[] = "StdNotesLtr25";
constexpr char kSpacerResource[] = "Calendar - Spacer One";
constexpr char kNotRetrieved[] = "Not retrieved";

// The template, in order; "%s" takes the next value and "%%" is one percent sign.
constexpr std::array<std::string_view, 38> kFragments = {
    "<div align='left' style='background-color:#ffffff;'><span style=\"font-size: 3pt; color: rgb(128,128,128); font-family: sans-serif; \">&nbsp;<br></span></div><div align='left' style='background-color:#ffffff;'>",
    "<table cellspacing='0' cellpadding='0' style='background-color:#ffffff;width:100%%;border-spacing:0;padding:none;border:none;'>",
    "<colgroup><col style='width:9%%;' /><col style='width:90%%;' /></colgroup><tr style='vertical-align:middle;'>",
    "<td width='80' background=\"%s\" style=\"background-image: url(%s);background-repeat:no-repeat;background-position:left top;border:none;\"><div align='left' style='background-color:#ffffff;'>",
    "<img src='spacer.gif' height='1' width='80' style='height:0.0in;width:0.8in;border:none;'><br></div></td><td width='91%%' style='border:none;'><div style='margin-left: 0.13in; margin-right:10%%;background-color:#ffffff;' align='left'>",
    "<span style='font-size: 10pt; font-family: sans-serif; '>&nbsp;<br></span></div><div style='background-color:#ffffff;margin-left: 0.13in;' align='left'><table cellspacing='0' cellpadding='0' style='background-color:#ffffff;width:100%%;border-spacing:0;padding:none;border:none;'><colgroup>",
    "<col style='width:100%%;' /></colgroup><tr style='vertical-align:top;'><td width='100%%' style='border:none;'><div style='background-color:#ffffff;margin-right:3%%;' align='left'><span style='font-size: 11pt; font-family: sans-serif; '>",
    "<strong>%s</strong></span></div></td></tr></table></div><div style='background-color:#ffffff;margin-left: 0.13in;' align='left'>",
    "<table id='tmpdisplaysendto' cellspacing='0' cellpadding='0' style='background-color:#ffffff;width:100%%;border-spacing:0;padding:none;border:none;table-layout:fixed;'><colgroup><col style='width:14%%;' /><col style='width:2%%;' /><col style='width:63%%;' />",
    "<col style='width:18%%;' /></colgroup><tr style='vertical-align:middle;'><td width='113' style='border:none;'><div align='left'><span style='font-size: 10pt; color: rgb(226,98,0); font-family: sans-serif; '><strong>%s</strong></span>",
    "<span style='font-size: 10pt; color: rgb(226,98,0); font-family: sans-serif; '><strong>&nbsp;&nbsp;</strong></span></div></td><td id='dst1' width='20' style='border:none;'><div style='background-color:#ffffff;margin-left: 0.05in;' align='left'>",
    "<span style='font-size: 10pt; color: rgb(146,146,146); font-family: sans-serif; '>to:</span></div></td><td width='64%%' style='border:none;'><div style='background-color:#ffffff;margin-left: 0.05in;' align='left'>",
    "<span style='font-size: 10pt; font-family: sans-serif; '>%s</span></div></td><td width='140' style='border:none;'><div align='right' style='background-color:#ffffff;'><span style='font-size: 9pt; font-family: sans-serif; '>%s</span></div></td></tr>",
    "<tr style='vertical-align:middle;'><td width='113' style='border:none;'><div align='left' style='background-color:#ffffff;'>",
    "<span style='font-size: 10pt; color: rgb(146,146,146); font-family: sans-serif; '>cc:&nbsp;&nbsp;</span><span style='font-size: 10pt; font-family: sans-serif; '>%s</span></div></td>",
    // The cell's div is opened before the text it closes.
    "<td width='20' style='border:none;'><div>&nbsp;&nbsp;</div></td><td width='64%%' style='border:none;'>",
    "<div style='background-color:#ffffff;margin-left: 0.05in;' align='left'><span style='font-size: 10pt; font-family: sans-serif; '>&nbsp;</span></div></td><td width='140' style='border:none;'><div align='right' style='background-color:#ffffff;'>",
    "<span style='font-size: 9pt; font-family: sans-serif; '>&nbsp;</span></div></td></tr>",
    "</table></div><table id='detailsTbl' cellspacing='0' cellpadding='0' style='background-color:#ffffff;width:100%%;border-spacing:0;padding:none;border:none;table-layout:fixed;'><colgroup><col style='width:81%%;' /><col style='width:18%%;' /></colgroup>",
    "<tr style='vertical-align:middle;'><td width='81%%' style='border:none;'><br></td><td id='dt1' width='19%%' valign='middle' style='border:none;'><br></td></tr></table></td></tr></table></div>",
    "<table id='memoReadTable' cellspacing='0' cellpadding='0' style='background-color:#ffffff;width:100%%;border-spacing:0;padding:none;border:none;'><colgroup><col style='width:10%%;' /><col style='width:83%%;' /><col style='width:6%%;' /></colgroup>",
    "<tr style='vertical-align:top;'><td width='90' style='border:none;'><div style='background-color:#ffffff;margin-left: 0.05in;' align='left'>",
    "<span style='font-size: 9pt; color: rgb(146,146,146); font-family: sans-serif; '>From:</span></div></td><td width='83%%' valign='middle' style='border:none;'><div style='background-color:#ffffff;margin-right:3%%;' align='left'>",
    "<span style='font-size: 9pt; font-family: sans-serif; '>%s</span></div></td><td width='54' style='border:none;'><br></td></tr>",
    "<tr style='vertical-align:top;'><td width='90' style='border:none;'>",
    "<div style='background-color:#ffffff;margin-left: 0.06in;' align='left'><span style='font-size: 9pt; color: rgb(146,146,146); font-family: sans-serif; '>To:</span></div></td><td width='83%%' valign='middle' style='border:none;'><div style='background-color:#ffffff;margin-right:3%%;' align='left'>",
    "<span style='font-size: 9pt; font-family: sans-serif; '>%s</span></div></td><td width='54' style='border:none;'><br></td></tr>",
    "<tr style='vertical-align:top;'><td width='90' style='border:none;'>",
    "<div style='margin-left: 0.06in;' align='left'><span style='font-size: 9pt; color: rgb(146,146,146); font-family: sans-serif; '>Cc:</span></div></td><td width='83%%' valign='middle' style='border:none;'><div style='margin-right:3%%;' align='left'>",
    "<span style='font-size: 9pt; font-family: sans-serif; color: rgb(146,146,146); '>%s</span></div></td><td width='54' style='border:none;'><br></td></tr>",
    "<tr style='vertical-align:top;'><td width='90' style='border:none;'>",
    "<div style='margin-left: 0.06in;' align='left'><span style='font-size: 9pt; color: rgb(146,146,146); font-family: sans-serif; '>Bcc:</span></div></td><td width='83%%' valign='middle' style='border:none;'><div style='margin-right:3%%;' align='left'>",
    "<span style='font-size: 9pt; font-family: sans-serif; color: rgb(146,146,146); '>%s</span></div></td><td width='54' style='border:none;'><br></td></tr>",
    "</table><div align='left' style='background-color:#ffffff;'><span style='font-size: 2pt; color: rgb(255,0,0); font-family: sans-serif; '>&nbsp;<br></span></div><div align='left' style='background-color:#ffffff;'>",
    "<hr align='left' noshade='noshade' style='background-color:rgb(128,145,165);width: 100%%;height: 1px;'><span style='font-size: 1pt; color: rgb(192,192,192); font-family: sans-serif; '></span></div>",
    "<div style='line-height:1px;' align='left'>",
    "<span style='font-size: 1pt; font-family: sans-serif; '>&nbsp;<br></span></div>",
    "<div style='line-height:normal;' align='left'><span style='font-size: 10pt; font-family: sans-serif; '>&nbsp;<br></span></div>",
};

// Fragment `number` (1-based) with its values.
void Put(std::string& out, int number, std::initializer_list<std::string_view> values = {}) {
  const std::string_view fragment = kFragments[static_cast<std::size_t>(number - 1)];
  auto value = values.begin();
  for (std::size_t i = 0; i < fragment.size(); ++i) {
    if (fragment[i] == '%' && i + 1 < fragment.size()) {
      if (fragment[i + 1] == '%') {
        out += '%';
        ++i;
        continue;
      }
      if (fragment[i + 1] == 's') {
        if (value != values.end()) out.append(*value++);
        ++i;
        continue;
      }
    }
    out += fragment[i];
  }
}

void PutRange(std::string& out, int first, int last) {
  for (int n = first; n <= last; ++n) Put(out, n);
}

std::string Text(NoteHandle note, const char* name, std::uint16_t limit = kValueSize) {
  std::string value(limit, '\0');
  value.resize(ItemGetTextJoined(note, name, value.data(), limit, ','));
  return value;
}

// Names escaped for the markup: & < > and the double quote.
std::string Escaped(std::string text) {
  text.resize(text.size() * 6 + 1);
  EscapeNameForHtml(text.data(), text.size());
  text.resize(std::char_traits<char>::length(text.c_str()));
  return text;
}

// Values escaped for an attribute in either quote.
std::string AttributeText(std::string_view text) {
  std::string escaped;
  char piece[8];
  for (char ch : text) escaped.append(piece, XmlEscapeChar(static_cast<unsigned char>(ch), piece));
  return escaped;
}

// The file `name` in the directory of the base path ("%s\%s" when the
// base path names no directory).
std::string BesideExport(const std::string& basePath, const std::string& name) {
  const std::size_t slash = basePath.rfind('\\');
  if (slash == std::string::npos) return basePath + '\\' + name;
  return basePath.substr(0, slash + 1) + name;
}

// A picture the database holds that its file cannot take fails the header,
// naming the file; a picture the database lacks leaves no file and no
// failure.
Status WriteResourceOnce(KeldoRTItem* item, const std::string& file, const std::string& resource) {
  if (OsFileExists(file)) return 0;
  KeldoSession* session = item->ItemBase::session;
  const Status s = SaveImageResourceToFile(session, item->server, item->filePath, resource.c_str(), file.c_str());
  if (s == 0) return 0;
  if (s == lib::kNoMemory) {
    NoteFileError(session, file, s);
    return s;
  }
  if (ImageResourceBase64Length(session, item->dbHandle, resource.c_str(), 0, 0) == 0) return 0;
  NoteFailure(session, file, "the picture '" + resource + "' of the mail header could not be written to it");
  return s;
}

// The recipients of `item` (else `fallback`): with groups expanded and
// canonical names abbreviated (the table), or as display names.
std::string Recipients(KeldoRTItem* item, NoteHandle note, const char* name, const char* fallback, bool table) {
  std::string value(kValueSize, '\0');
  for (const char* source : {name, fallback}) {
    if (!ItemExists(note, source)) continue;
    const std::uint16_t n = ExpandRecipientNames(item->ItemBase::session, item->server, 0, note, source,
                                                 "InternetAddress", value.data(), kValueSize - 1, 0, table ? 1 : 0,
                                                 0, table ? 0 : 1, 0, nullptr, nullptr, nullptr);
    if (n == 0) continue;
    value.resize(n);
    std::size_t start = value.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : value.substr(start);
  }
  return {};
}

std::string CopyList(KeldoRTItem* item, NoteHandle note, const char* name, const char* fallback, bool table) {
  std::string list = Recipients(item, note, name, fallback, table);
  std::string lower = list;
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  if (lower.find("undisclosed-recipients") != std::string::npos) return {};
  return list;
}

std::string SenderForBlock(NoteHandle note) {
  std::string from = Text(note, "From", 256);
  if (from.empty()) return kNotRetrieved;
  char name[kMailNameMax + 1] = {};
  from.copy(name, kMailNameMax);
  if (AsciiStartsWithNoCase(name, "cn=")) {
    char common[257] = {};
    if (CommonNameOf(name, common, sizeof common) != 0) return common;
    return name;
  }
  FormatMailAddress(name, nullptr, 1);
  return name;
}

std::string SenderForTable(NoteHandle note) {
  std::string from = Text(note, "From", 256);
  if (from.empty()) return kNotRetrieved;
  char name[257] = {};
  from.copy(name, 256);
  char abbreviated[257] = {};
  return AbbreviateName(name, abbreviated, sizeof abbreviated) != 0 ? abbreviated : name;
}

std::string MailDate(NoteHandle note) {
  for (const char* name : {"DeliveredDate", "PostedDate", "OriginalModTime"})
    if (ItemExists(note, name)) return Text(note, name, 256);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[40];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d (mm/dd/yyyy)", local.tm_mon + 1, local.tm_mday,
                local.tm_year + 1900);
  return text;
}

std::string Subject(KeldoSession* session, NoteHandle note) {
  if (!ItemExists(note, "Subject")) return {};
  const std::string subject = Text(note, "Subject");
  std::string html(subject.size() * 10 + 16, '\0');
  if (!TextToHtmlEntities(session, 0, subject, html.data(), html.size(), false, false, false)) return {};
  html.resize(std::char_traits<char>::length(html.c_str()));
  return html;
}

}  // namespace

std::string LogoFileName(std::string_view value) {
  value = value.substr(0, 63);
  const std::size_t cut = value.find_last_of("/\\:");
  std::string name(cut == std::string_view::npos ? value : value.substr(cut + 1));
  for (std::size_t at = name.find(".."); at != std::string::npos; at = name.find("..")) name.erase(at, 1);
  if (name.empty() || name == ".") name = kDefaultLogo;
  if (name.find('.') == std::string::npos) name += ".gif";
  return name;
}

Status RenderMemoHeaderHTML(KeldoRTItem* item, const std::string& basePath, std::string& out, std::FILE* stream,
                            std::uint32_t pageHead) {
  const NoteHandle note = item->renderNoteHandle != 0 ? item->renderNoteHandle : item->noteHandle;
  KeldoSession* session = item->ItemBase::session;
  const std::size_t start = out.size();
  const std::string logoValue = ItemExists(note, "Logo") ? Text(note, "Logo") : std::string();
  const std::string resource = logoValue.empty() ? std::string(kDefaultLogo) : logoValue;
  const std::string logo = LogoFileName(logoValue.empty() ? std::string_view(kDefaultLogo) : logoValue);
  Status status = 0;
  if (!basePath.empty()) {
    status = WriteResourceOnce(item, BesideExport(basePath, logo), resource);
    if (const Status spacer = WriteResourceOnce(item, BesideExport(basePath, "spacer.gif"), kSpacerResource); status == 0)
      status = spacer;
  }
  const std::string subject = Subject(session, note);
  if (pageHead != 0) out += "<head><title>" + subject + "</title></head><body>";
  const std::string logoText = AttributeText(logo);
  PutRange(out, 1, 3);
  Put(out, 4, {logoText, logoText});
  PutRange(out, 5, 7);
  Put(out, 8, {subject});
  Put(out, 9);
  Put(out, 10, {Escaped(SenderForBlock(note))});
  PutRange(out, 11, 12);
  Put(out, 13, {Escaped(Recipients(item, note, "SendTo", "INetSendTo", false)), Escaped(MailDate(note))});
  if (const std::string cc = CopyList(item, note, "CopyTo", "INetCopyTo", false); !cc.empty()) {
    Put(out, 14);
    Put(out, 15, {Escaped(cc)});
    PutRange(out, 16, 18);
  }
  PutRange(out, 19, 23);
  Put(out, 24, {Escaped(SenderForTable(note))});
  PutRange(out, 25, 26);
  Put(out, 27, {Escaped(Recipients(item, note, "SendTo", "INetSendTo", true))});
  if (const std::string cc = CopyList(item, note, "CopyTo", "INetCopyTo", true); !cc.empty()) {
    PutRange(out, 28, 29);
    Put(out, 30, {Escaped(cc)});
  }
  if (const std::string bcc = CopyList(item, note, "BlindCopyTo", "INetBlindCopyTo", true); !bcc.empty()) {
    PutRange(out, 31, 32);
    Put(out, 33, {Escaped(bcc)});
  }
  PutRange(out, 34, 38);
  if (stream != nullptr) {
    std::fwrite(out.data() + start, 1, out.size() - start, stream);
    out.resize(start);
  }
  return status;
}

}  // namespace vorta
