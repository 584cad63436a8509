// The last stages of a MIME export.
#include "export/mime/mime_finish.h"

#include <cstring>
#include <string>

#include "export/mime/mime_parts.h"
#include "export/mime/mime_setup.h"
#include "export/mime/mime_attachments.h"
#include "foundation/base/session.h"
#include "platform/core/log.h"
#include "platform/store/core/item.h"
#include "platform/store/content/mime_part.h"
#include "platform/store/names/names.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "platform/time/timedate.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/core/item_state.h"
#include "script/classes/class_ids.h"

namespace vorta {

namespace {

std::string Banner(const MimeState& s) {
  char text[64];
  std::snprintf(text, sizeof text, "%s %.2f", s.session->productName, static_cast<double>(kLibraryVersion));
  return text;
}

void WriteCalendarDescription(MimeState& s) {
  if (s.calendarContentId.empty() || s.jsonMode) return;
  const std::string e = s.eol;
  const std::string& id = s.calendarContentId;
  if (s.output == MimeOutput::kItem) {
    std::uint32_t flags = 2;
    std::string boundary;
    if (s.alternative) {
      flags = 3;
      boundary = "\r\n\r\n--" + s.relatedBoundary + "\r\n";
    } else if (s.envelope > 0 && !s.attachedMessageFile.empty()) {
      flags = 3;
      boundary = "\r\n\r\n--" + s.mixedBoundary + "\r\n";
    }
    const std::string headers = s.htmlHeader + "\r\nContent-ID: <" + id + ">\r\n\r\n";
    std::uint32_t room = PartBodyRoom(boundary.size(), headers.size());
    room = room > 2 ? room - 2 : 0;
    std::string text, fileName;
    RenderHtmlBody(s, room, &text, &fileName, 16680);
    // A body that could not be rendered leaves the part empty.
    if (s.status != 0) return;
    if (!fileName.empty()) AppendPartItem(s, kMimePartBody, flags | kMimePartBodyInFile, boundary, headers, fileName);
    else AppendPartItem(s, kMimePartBody, flags, boundary, headers, "\r\n" + text);
    return;
  }
  if (s.output == MimeOutput::kStream && s.envelope > 0)
    PutText(s, e + "--" + s.mixedBoundary + e + s.htmlHeader + e + e);
  else
    PutText(s, e + "--" + s.relatedBoundary + e + s.htmlHeader + e + "Content-ID: <" + id + ">" + e + e);
  if (s.stream != nullptr) std::fflush(s.stream);
  HandOver(s);
  std::string text, fileName;
  RenderHtmlBody(s, kMimeStreamRoom, &text, &fileName, 16680);
  HandOver(s);
}

// Closing delimiters end in two literal line feeds, on every output.
void CloseLevel(MimeState& s, const std::string& boundary, bool toBuffer) {
  const std::string text = "--" + boundary + "--\n\n";
  if (toBuffer && s.output == MimeOutput::kBuffer) {
    PutText(s, text);
    HandOver(s);
  } else if (s.output == MimeOutput::kStream) {
    PutText(s, text);
    std::fflush(s.stream);
  } else if (s.output == MimeOutput::kItem) {
    AppendPartItem(s, kMimePartEpilog, 1, "--" + boundary + "--\r\n\r\n\r\n", {}, {});
  }
}

void WriteTrackingItems(MimeState& s) {
  NoteHandle note = s.item->noteHandle;
  Status st = ItemSetText(note, "$NoteHasNativeMIME", "1");
  if (const Status t = ItemSetText(note, "$MsgTrackFlags", "0"); t != 0 || st == 0) st = t;
  std::string track;
  if (!MimeOption(s, "MimeTrack=", &track)) track = MimeTrackingText(s);
  st = ItemSetText(note, "$MIMETrack", track);
  if (st == 0) {
    std::string value;
    const bool yes = [&](const char* name) { return MimeOption(s, name, &value) && AsciiEqualNoCase(value, "YES"); }(
        s.fullExport ? "ForceSave=" : "OverrideSave=");
    if (!s.fullExport && !yes) {
      st = NoteUpdate(note, 1);
    } else if (s.fullExport && yes) {
      st = NoteUpdate(note, 1);
      if (st != 0) {
        char text[1024] = {};
        StatusText(static_cast<Status>(st & kStatusMask), text, sizeof text);
        LogMessage(st, "Error: %s", text);
      }
    }
  }
  s.status = st;
  ReportStatus(s, st);
}

}  // namespace

std::string MimeTrackingText(const MimeState& s) {
  const TimeDate now = TimeNow();
  TimeFormat format;
  format.date = 2;
  format.time = 0;
  format.zone = 0;
  format.structure = 1;
  char time[96] = {};
  std::uint16_t length = 0;
  if (TimeToText(&format, now, time, 81, &length) != 0) time[0] = '\0';
  char ticks[8];
  std::snprintf(ticks, sizeof ticks, ".%02lu", static_cast<unsigned long>(TimeTicks(now) % 100));
  const std::string when = std::string(time[0] != '\0' ? " at " : "") + time + ticks;
  char user[4096] = {}, canonical[4096] = {}, abbreviated[4096] = {};
  const bool named = NamesUserName(user, sizeof user) == 0 &&
                     NamesCanonicalize(user, canonical, sizeof canonical, nullptr) == 0 &&
                     NamesAbbreviate(canonical, abbreviated, sizeof abbreviated, nullptr) == 0;
  std::string proc;
  if (named && MimeOption(s, "ProcName=", &proc) && !proc.empty())
    return "Itemized by " + Banner(s) + " in '" + proc + "' on " + abbreviated + when;
  if (named) return "Itemized by " + Banner(s) + " on " + abbreviated + when;
  return "Itemized by " + Banner(s) + when;
}

void WriteMimeClosings(MimeState& s) {
  if (s.relatedOpen && !s.jsonMode) {
    WriteCalendarDescription(s);
    CloseLevel(s, s.relatedBoundary, s.bufferTag == 0 || s.bufferTag == s.imagePartCounter + 3);
  }
  if (s.mixed && s.attachments) {
    if (const Status st = WriteMimeAttachmentParts(s); st != 0) {
      s.status = st;
      ReportStatus(s, st);
    }
  }
  if (s.mixed && !s.jsonMode && s.bufferTag <= 0) CloseLevel(s, s.mixedBoundary, true);
  if (s.jsonMode) PutText(s, "]}");
}

Status FinishMimeExport(MimeState& s) {
  if (s.status == 0 && s.keptStatus != 0) s.status = s.keptStatus;
  if (s.status != 0) {
    ReportStatus(s, s.status);
  } else if (s.request->toFile != 0) {
    if (s.stream != nullptr) std::fflush(s.stream);
  } else if (s.output != MimeOutput::kStream) {
    WriteTrackingItems(s);
  }
  if (s.markMime && s.item->state != nullptr && s.outputName == (s.item->fieldName != nullptr ? s.item->fieldName : ""))
    s.item->state->containerType = kContainerMime;
  HandOver(s);
  CloseOutput(s);
  if (s.request->callerLength != nullptr) *s.request->callerLength = s.offset;
  if (s.request->iconCounter != nullptr) *s.request->iconCounter = 0;
  return s.item->lastStatus;
}

}  // namespace vorta
