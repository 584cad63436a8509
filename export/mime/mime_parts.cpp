// The leaf parts of the alternative level: the plain text, the HTML and
// the calendar text, each rendered or written onto the export's output.
#include "export/mime/mime_parts.h"

#include <cstring>
#include <memory>
#include <string>

#include "export/ics/ics_writer.h"
#include "export/mime/mime_setup.h"
#include "files/attach/named_text_out.h"
#include "files/codecs/base64.h"
#include "files/codecs/transfer_encode.h"
#include "foundation/base/logging.h"
#include "foundation/base/text.h"
#include "platform/core/log.h"
#include "platform/store/content/mime_part.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "richtext/chunk/html/chunk_html.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

// Logs from debug level 3 up. The text needs a string and then an integer placeholder when
// `dialect` is given, and an integer placeholder alone when it is null, so the two must be changed
// together.
void Trace(const MimeState& s, const char* text, const char* dialect, int place) {
  if (GetDebugLevel(s.session) < 3) return;
  if (dialect != nullptr) LogMessage(0, text, dialect, place);
  else LogMessage(0, text, place);
}

// Callers run EnsureDefaultChunk first where the chunk may not exist yet; a chunk without its link
// back to an item also counts as unusable.
bool Usable(const KeldoRTItem* item) {
  return item != nullptr && item->isConnected != 0 && item->defaultChunk != nullptr &&
         item->defaultChunk->item != nullptr;
}

// The render options of a part: the export's copy, with the transfer
// encoding its header names (so body and header agree), and JSON strings
// for a JSON description.
std::string PartRenderOptions(const MimeState& s, const std::string& base, const std::string& header) {
  std::string options = base;
  // The first match wins and ends the loop, so at most one encoding is added. A header naming
  // neither encoding leaves the options as they were. The leading space keeps the new option apart
  // from the last one in `base`.
  for (const char* encoding : {"quoted-printable", "base64"})
    if (StrFindNoCase(header.c_str(), encoding) != nullptr) {
      options += std::string(" ContentTransferEncoding='") + encoding + "'";
      break;
    }
  // An existing JSON= setting, whatever its value, is left to stand.
  if (s.jsonMode && options.find("JSON=") == std::string::npos) options += " JSON='Yes'";
  return options;
}

// One rendering of `chunk` onto the output. Item output: the text lands
// in *text (or, when it went into an attached file, its name in *fileName).
Status Render(MimeState& s, KeldoRTChunk* chunk, const char* dialect, const std::string& options,
              std::uint16_t partNumber, bool withOriginator, std::uint32_t room, std::string* text,
              std::string* fileName) {
  // `render` holds pointers to this array, to `originator`, `length`, `work` and the caller's
  // `options`, so they must all outlive the call to RenderChunkForActOnText.
  char attachmentName[256] = {};
  std::string work;
  ActOnTextRequest render;
  render.mimeFlag = 1;
  render.dialect = dialect;
  render.options = options.empty() ? nullptr : options.c_str();
  render.optionsLength = static_cast<std::uint16_t>(options.size());
  render.partSeries = partNumber;
  render.attachmentName = attachmentName;
  render.fileName = s.outputName.c_str();
  // These point into the export's state instead of a copy, so what a rendering records there is
  // still in `s` afterwards; RenderHtmlBody clears both after its plain text rendering.
  render.doclinkState = s.linkIcons;
  render.doclinkCount = &s.sectionIcons;
  render.tableValue = s.request->contextDatabaseIndex;
  render.exportCollection = s.request->collection;
  OriginatorId originator;
  if (withOriginator) {
    NoteGetHeader(s.item->noteHandle, NoteMember::Originator, &originator);
    render.originatorId = reinterpret_cast<const std::uint8_t*>(&originator);
  }
  // `room` counts for item output alone: the buffer case replaces it with what is left in the
  // caller's buffer, and the stream case passes no length at all.
  std::uint32_t length = room;
  if (s.output == MimeOutput::kStream) {
    std::fflush(s.stream);
    render.outputFile = s.stream;
  } else {
    char* at = nullptr;
    if (s.output == MimeOutput::kBuffer) {
      length = BufferRoom(s);
      at = s.buffer + s.offset;
    } else {
      // One byte more than the length handed to the renderer, so `work` is never empty even when
      // `room` is 0.
      work.assign(room + 1, '\0');
      at = work.data();
    }
    render.callerBuffer = at;
    render.lengthInOut = &length;
  }
  const Status status = RenderChunkForActOnText(chunk, render);
  if (s.output == MimeOutput::kBuffer) {
    // After the call `length` is the size of the text produced. On failure the offset stays put
    // and the terminator goes back there, so a half-written rendering is cut off and the next text
    // overwrites it.
    s.offset += status == 0 ? length : 0;
    if (s.offset < s.capacity) s.buffer[s.offset] = '\0';
  } else if (s.output == MimeOutput::kItem && text != nullptr) {
    text->assign(work.data(), status == 0 ? length : 0);
  }
  if (fileName != nullptr) *fileName = attachmentName;
  return status;
}

// Item output: a body part of the rendered text or of the file it went to.
void AppendRenderedPart(MimeState& s, std::uint32_t flags, const std::string& boundary, const std::string& headers,
                        const std::string& text, const std::string& fileName) {
  // With a file, the body is the file's name and the extra flag says so. Otherwise a CR LF goes
  // ahead of the text; callers take those two bytes off the room they give Render.
  if (!fileName.empty()) AppendPartItem(s, kMimePartBody, flags | kMimePartBodyInFile, boundary, headers, fileName);
  else AppendPartItem(s, kMimePartBody, flags, boundary, headers, "\r\n" + text);
}

// Owns the item, so each way out of WritePlainTextPart deletes it; a null pointer is fine, as when
// no alternative field is used.
struct TemporaryItem {
  KeldoRTItem* item = nullptr;
  ~TemporaryItem() { delete item; }
};

// Flags and boundary of an HTML or calendar body part in item output.
void ItemPartBoundary(const MimeState& s, const std::string& boundaryName, std::uint32_t* flags,
                      std::string* boundary) {
  // Alternative level first, then an envelope with an attached message file, else a lone part with
  // flags 2 and no delimiter. Callers need the result before they ask PartBodyRoom, because the
  // boundary's length counts: a two-letter boundary name makes 10 bytes with its dashes and line
  // ends.
  if (s.alternative) {
    *flags = 3;
    *boundary = "\r\n\r\n--" + boundaryName + "\r\n";
  } else if (s.envelope > 0 && !s.attachedMessageFile.empty()) {
    *flags = 3;
    *boundary = "\r\n\r\n--" + s.mixedBoundary + "\r\n";
  } else {
    *flags = 2;
    boundary->clear();
  }
}

}  // namespace

Status WritePlainTextPart(MimeState& s) {
  // Streams never get this part, so everything below deals with the caller's buffer or a part
  // item.
  if (s.envelope != 0 || s.output == MimeOutput::kStream || s.bufferTag > 0 || s.textHeader.empty()) return 0;
  TemporaryItem temporary;
  KeldoRTChunk* chunk = nullptr;
  const char* own = s.item->fieldName != nullptr ? s.item->fieldName : "";
  // The alternative field is used when it is named, differs from the item's own field in more than
  // case, and exists in the note; otherwise the item itself is rendered.
  const bool altSource = !s.altField.empty() && !AsciiEqualNoCase(s.altField, own) && ItemExists(s.note, s.altField);
  if (altSource) {
    temporary.item = new (std::nothrow) KeldoRTItem(s.session, nullptr);
    if (temporary.item == nullptr) {
      ReportStatus(s, lib::kNoMemory);
      return lib::kNoMemory;
    }
    ConnectItemRichTextOrMime(temporary.item, s.item, s.altField.c_str());
    EnsureDefaultChunk(temporary.item);
    chunk = temporary.item->defaultChunk;
  }
  const std::string e = s.eol;
  const std::string boundary = "\r\n--" + s.alternativeBoundary + "\r\n";
  const std::string headers = s.textHeader + "\r\n\r\n";
  std::uint32_t room = PartBodyRoom(boundary.size(), headers.size());
  // Leaves space for the CR LF that AppendRenderedPart adds; the test keeps the unsigned value
  // from wrapping when less than that is left.
  room = room > 2 ? room - 2 : 0;
  if (s.output == MimeOutput::kBuffer) {
    // The header text goes in as a JSON member of its own, so in JSON mode `textHeader` must
    // already have that form.
    if (s.jsonMode) PutText(s, " {" + e + " " + s.textHeader + "," + e + " \"data\":\"");
    else PutText(s, e + "--" + s.alternativeBoundary + e + s.textHeader + e + e);
    // Render can use just what is free behind the offset. With a capacity of 1000 and 200 bytes
    // waiting that is 799; once a callback has taken them it is 999. Without a callback the header
    // stays and the body follows it.
    HandOver(s);
  }
  std::string text, fileName;
  Status status = 0;
  if (altSource) {
    Trace(s, "About to GenerateHTMLToMime(Plain Text) at %d", nullptr, 16510);
    if (chunk != nullptr) status = Render(s, chunk, "Plain Text", PartRenderOptions(s, s.renderOptions, s.textHeader), 1, false, room, &text, &fileName);
  } else if (!Usable(s.item)) {
    Trace(s, "Failed to GenerateHTMLToMime(Plain Text) at %d", nullptr, 16530);
  } else {
    Trace(s, "About to GenerateHTMLToMime(%s) at %d", s.dialect.c_str(), 16540);
    status = Render(s, s.item->defaultChunk, "Plain Text", PartRenderOptions(s, s.renderOptions, s.textHeader), 2, true, room,
                    &text, &fileName);
  }
  // A failed rendering is kept in the export's status while the part is still closed and 0
  // answered, so a JSON entry keeps its closing lines. Lack of memory for the temporary item is
  // the one failure this method returns.
  if (status != 0) s.status = status;
  if (s.output == MimeOutput::kItem) {
    AppendRenderedPart(s, 3, boundary, headers, text, fileName);
  } else {
    // This entry ends with a comma because the HTML entry comes next. The HTML entry ends without
    // one, and WriteCalendarPart writes the comma ahead of its own.
    if (s.jsonMode) PutText(s, "\"," + e + " \"boundary\":\"" + s.alternativeBoundary + "\"" + e + " }," + e);
    HandOver(s);
  }
  return 0;
}

// Picks the body's source: a fresh rendering for a full export, else the stored text on a stream,
// else the attached message file, else a plain text rendering for item output. `place` is the base
// of the trace numbers: 16600 gives 16601 for an unusable item and 16602 for the rendering.
void RenderHtmlBody(MimeState& s, std::uint32_t room, std::string* text, std::string* fileName, int place) {
  Trace(s, "convert_first=%s at %d", s.fullExport ? "True" : "False", place);
  if (s.fullExport) {
    // WriteHtmlPart does not hand over the JSON opening itself, so this is what frees the buffer
    // for the body in that form.
    HandOver(s);
    EnsureDefaultChunk(s.item);
    if (!Usable(s.item)) {
      Trace(s, "Failed to GenerateHTMLToMime(%s) at %d", s.dialect.c_str(), place + 1);
      return;
    }
    Trace(s, "About to GenerateHTMLToMime(%s) at %d", s.dialect.c_str(), place + 2);
    const Status st = Render(s, s.item->defaultChunk, s.dialect.c_str(), PartRenderOptions(s, s.renderOptions, s.htmlHeader), 2,
                             true, room, text, fileName);
    if (st != 0) s.status = st;
    return;
  }
  if (s.cachedFile && s.output == MimeOutput::kStream) {
    // Pushes out the header text already put on the stream before another writer adds the body to
    // it.
    std::fflush(s.stream);
    const Status st = WriteNamedTextToFile(s.session, s.item->noteHandle, s.stream, "ActOnText");
    if (st != 0) s.status = st;
    PutText(s, s.eol);
  } else if (!s.attachedMessageFile.empty() && !(s.output == MimeOutput::kBuffer && s.envelope == 0)) {
    // The name alone is passed on; AppendRenderedPart turns it into a part whose body is in that
    // file. On other outputs this branch writes nothing.
    if (s.output == MimeOutput::kItem) *fileName = s.attachedMessageFile;
  } else if (s.output == MimeOutput::kItem) {
    Trace(s, "About to GenerateHTMLToMime(Plain Text) at %d", nullptr, place + 3);
    EnsureDefaultChunk(s.item);
    if (Usable(s.item)) {
      const Status st = Render(s, s.item->defaultChunk, "Plain Text", PartRenderOptions(s, s.mimeOptions, s.htmlHeader), 3,
                               false, room, text, fileName);
      if (st != 0) s.status = st;
    }
    // Drops what this rendering recorded about icons, so that it does not carry over into later
    // steps of the export.
    std::memset(s.linkIcons, 0, sizeof s.linkIcons);
    s.sectionIcons = 0;
  }
}

void WriteHtmlPart(MimeState& s) {
  // The option stays in `mimeOptions`, so besides the item rendering above, the calendar text made
  // later receives it too. It has to be added before the body is rendered.
  if (s.calendarKind == 1 && s.calendarOptions.find('P') != std::string::npos)
    s.mimeOptions += " PrependBody='<b>Description</b>' ";
  // Leaving here also passes over the background flags and the calendar's content id set at the
  // end.
  if (s.output != MimeOutput::kBuffer && MimeOptionYes(s, "SkipHTML=")) return;
  const std::string e = s.eol;
  std::uint32_t flags = 2;
  std::string boundary;
  const std::string headers = s.htmlHeader + "\r\n\r\n";
  std::uint32_t room = kMimeStreamRoom;
  if (s.output == MimeOutput::kItem) {
    ItemPartBoundary(s, s.alternativeBoundary, &flags, &boundary);
    room = PartBodyRoom(boundary.size(), headers.size());
    room = room > 2 ? room - 2 : 0;
  } else if (s.jsonMode) {
    PutText(s, " {" + e + " " + s.htmlHeader + "," + e + " \"contentDisposition\":\"inline\"," + e + " \"data\":\"");
  } else {
    const std::string& outer = s.envelope > 0 && s.output == MimeOutput::kStream ? s.mixedBoundary : s.alternativeBoundary;
    // A single-part message has no delimiter: its header is the message's.
    if (s.mixed || s.related || s.alternative) PutText(s, e + "--" + outer + e);
    PutText(s, s.htmlHeader + e + e);
    HandOver(s);
  }
  std::string text, fileName;
  RenderHtmlBody(s, room, &text, &fileName, 16600);
  if (s.output == MimeOutput::kItem) {
    // The status covers the whole export so far, so an earlier failure, such as one in the plain
    // text part, also keeps this part from being appended.
    if (s.status == 0) AppendRenderedPart(s, flags, boundary, headers, text, fileName);
  } else {
    if (s.jsonMode) PutText(s, "\"," + e + " \"boundary\":\"" + s.alternativeBoundary + "\"" + e + " }");
    HandOver(s);
  }
  // Both flags are raised after the body is out; the delimiter test above has already used their
  // earlier values.
  if (ItemExists(s.note, "$Background")) s.related = s.pictures = true;
  if (s.calendarKind == 1 && s.calendarOptions.find('A') != std::string::npos) {
    const char* domain = InternetDomain(s.session);
    // WriteCalendarPart reads this id, so it must run after this method. With an empty domain the
    // id ends in "@xxx".
    s.calendarContentId = "FFF_" + s.unid + "@" + (domain[0] != '\0' ? domain : "xxx");
  }
}

// The calendar's text as the writer makes it into a buffer of `room`;
// whole, however long, with kWholeCalendar.
constexpr std::uint32_t kWholeCalendar = UINT32_MAX;
// The whole-text case is taken first because `room + 1` would wrap to 0 for that value. In the
// other case the buffer starts zero-filled with one byte beyond `room`, and the text is cut at its
// first zero byte.
Status CalendarText(MimeState& s, std::uint32_t room, const char* contentId, std::string* text) {
  std::uint32_t header = 1;
  if (room == kWholeCalendar)
    return WriteICalendarText(s.item, text, 1, s.mimeOptions.c_str(), &header, 0, nullptr, 1, contentId);
  text->assign(room + 1, '\0');
  const Status st = WriteICalendar(s.item, text->data(), room, nullptr, 1, s.mimeOptions.c_str(), &header, 0,
                                   nullptr, 1, contentId);
  text->resize(std::strlen(text->c_str()));
  return st;
}

// The text that fits a body of `room` once encoded: base64 takes four
// digits for three bytes and a line end for every 57; quoted-printable at
// most three characters a byte and a soft break for every 25.
std::uint32_t CalendarRoom(const MimeState& s, std::uint32_t room) {
  // For base64, a room of 1000 gives 750 - 38 = 712 bytes: 952 digits and 13 line ends of two
  // bytes make 978. For quoted-printable it gives 250 bytes: at worst 750 characters and 10 soft
  // breaks of three, 780 in all.
  switch (s.calendarEncoding) {
    case TransferEncoding::kBase64: return room / 4 * 3 - room / 26;
    case TransferEncoding::kQuotedPrintable: return room / 4;
    case TransferEncoding::kIdentity: break;
  }
  return room;
}

// Calendar text is UTF-8: its part carries it in the encoding its header
// declares, in lines that end as the message's do.
std::string CalendarBody(const MimeState& s, const std::string& text, bool crlf) {
  if (s.calendarEncoding == TransferEncoding::kQuotedPrintable) return QuotedPrintableBody(text, crlf ? "\r\n" : "\n");
  if (s.calendarEncoding != TransferEncoding::kBase64) return text;
  const std::uint16_t mode = crlf ? base64_mode::kCrLf : base64_mode::kLf;
  // Allocates one byte over the computed length; the encoder's answer then sets the true size.
  std::string out(Base64EncodedLength(static_cast<std::uint32_t>(text.size()), mode, 1) + 1, '\0');
  out.resize(Base64Encode(out.data(), static_cast<std::uint32_t>(out.size()), text.data(),
                          static_cast<std::uint32_t>(text.size()), nullptr, mode, 1));
  return out;
}

void WriteCalendarPart(MimeState& s) {
  if (s.calendarKind != 1) return;
  const std::string e = s.eol;
  const char* contentId = s.calendarContentId.empty() ? nullptr : s.calendarContentId.c_str();
  // Tested before the output kind, so JSON mode takes this form on any output.
  if (s.jsonMode) {
    // The calendar in member form: its header as the content type, the
    // iCalendar text as escaped data.
    PutText(s, "," + e + " {" + e + " \"contentType\":\"text\\/calendar; method=\\\"REQUEST\\\"\"," + e +
                   " \"data\":\"");
    std::string text;
    // The text is made whole because escaping changes its length, which CalendarRoom does not
    // allow for. In the caller's buffer, PutText then hands over earlier text if needed, and an
    // escaped text larger than the whole buffer is recorded as a failure.
    const Status st = CalendarText(s, kWholeCalendar, contentId, &text);
    if (st != 0) s.status = st;
    PutJsonEscaped(s, text);
    PutText(s, "\"," + e + " \"boundary\":\"" + s.alternativeBoundary + "\"" + e + " }");
    HandOver(s);
    return;
  }
  const std::string& outer = s.envelope > 0 ? s.mixedBoundary : s.alternativeBoundary;
  if (s.output == MimeOutput::kItem) {
    std::uint32_t flags = 2;
    std::string boundary;
    ItemPartBoundary(s, s.alternativeBoundary, &flags, &boundary);
    const std::string headers = s.calendarHeader + "\r\n\r\n";
    std::uint32_t room = PartBodyRoom(boundary.size(), headers.size());
    room = room > 2 ? room - 2 : 0;
    std::string text;
    // The limit applies to the text before encoding, so the encoded body still fits the part item.
    // The boundary and headers use CR LF here, hence the fixed `true` for the body's lines.
    const Status st = CalendarText(s, CalendarRoom(s, room), contentId, &text);
    if (st != 0) s.status = st;
    if (st == 0) AppendPartItem(s, kMimePartBody, flags, boundary, headers, "\r\n" + CalendarBody(s, text, true));
    return;
  }
  PutText(s, e + "--" + outer + e + s.calendarHeader + e + e);
  // Must come before BufferRoom is asked below. An empty buffer of 4096 has room for 4095, which
  // for base64 allows 2912 bytes of calendar text; these encode to 3988 and fit in one piece.
  HandOver(s);
  std::string text;
  const Status st =
      CalendarText(s, s.output == MimeOutput::kStream ? kWholeCalendar : CalendarRoom(s, BufferRoom(s)), contentId, &text);
  // Unlike the item case, a failure does not stop the part here: whatever text was made is still
  // written after its header.
  if (st != 0) s.status = st;
  PutText(s, CalendarBody(s, text, e == "\r\n"));
  HandOver(s);
}

}  // namespace vorta
