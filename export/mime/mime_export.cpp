// ExportDocumentToMIME: its sections in their fixed order, and the entry
// forms in front of it.
#include "export/mime/mime_export.h"

#include <cstring>
#include <string>

#include "export/html/html_export.h"
#include "export/mime/mime_body.h"
#include "export/mime/mime_finish.h"
#include "export/mime/mime_header_block.h"
#include "export/mime/mime_identity.h"
#include "export/mime/mime_parts.h"
#include "export/mime/mime_setup.h"
#include "export/mime/mime_state.h"
#include "export/mime/mime_images.h"
#include "foundation/base/named_buffers.h"
#include "foundation/base/status.h"
#include "richtext/item/object/rtitem.h"

namespace vorta {

namespace {

void WriteJsonOpener(MimeState& s) {
  const std::string e = s.eol;
  PutText(s, " {" + e + " \"type\":\"multipart\"," + e + "\"content\": [" + e);
  s.firstEntry = true;
}

void WriteBody(MimeState& s) {
  DecideLevels(s);
  DecideAltField(s);
  WriteTopContentType(s);
  OpenLevels(s);
  if (WritePlainTextPart(s) != 0) return;
  WriteHtmlPart(s);
  WriteCalendarPart(s);
  CloseAlternative(s);
  if (const Status st = WriteMimeImageParts(s); st != 0) {
    s.status = st;
    ReportStatus(s, st);
  }
  WriteMimeClosings(s);
}

}  // namespace

Status ExportDocumentToMIME(const MimeExport& r) {
  KeldoRTItem* item = r.item;
  if (item == nullptr) return lib::kInvalid;
  item->lastStatus = 0;
  item->errorToRaise = 0;
  MimeState s;
  s.item = item;
  if (SetUpMimeExport(s, r) != 0) {
    CloseOutput(s);
    return item->lastStatus;
  }
  if (s.jsonMode) WriteJsonOpener(s);
  if (s.output != MimeOutput::kItem) WriteMimeHeaderBlock(s);
  if (WriteNativeMime(s) == MimeStep::kStop) {
    ReportStatus(s, s.status);
    CloseOutput(s);
    return item->lastStatus;
  }
  if (WriteMessageIdentity(s) == MimeStep::kStop) {
    CloseOutput(s);
    if (r.callerLength != nullptr) *r.callerLength = s.offset;
    return item->lastStatus;
  }
  WriteBody(s);
  return FinishMimeExport(s);
}

Status ExportOneDocumentToMIME(MimeExport request) {
  request.callerAttachments = 0;
  request.outputStream = nullptr;
  request.attachmentCounter = nullptr;
  request.iconCounter = nullptr;
  return ExportDocumentToMIME(request);
}

Status ExportDocumentToMIMEForCollection(MimeExport request) {
  MimeExport r;
  r.item = request.item;
  r.outputName = request.outputName;
  r.htmlPartHeader = request.htmlPartHeader;
  r.textPartHeader = request.textPartHeader;
  r.htmlDialect = request.htmlDialect;
  r.mimeOptions = request.mimeOptions;
  r.mimeOptionsLength = request.mimeOptionsLength;
  r.renderOptions = request.renderOptions;
  r.renderOptionsLength = request.renderOptionsLength;
  r.rendererArgument = request.rendererArgument;
  r.fullExport = 1;
  r.toFile = 1;
  return ExportDocumentToMIME(r);
}

Status ExportDocumentToMIMEBuffer(MimeExport request, std::uint16_t tag) {
  if (request.item == nullptr || request.callerBuffer == nullptr || request.callerLength == nullptr)
    return lib::kInvalid;
  if (request.exportContext == nullptr && request.textCallback == nullptr) {
    request.textCallback = &ActOnTextCallback;
    if (tag == 0) FreeNamedBuffer(request.item->ItemBase::session, kActOnTextBuffer);
  }
  const std::string name = std::to_string(tag);
  request.outputName = name.c_str();
  request.fullExport = 1;
  request.toFile = 0;
  request.noteArgument = 0;
  request.contextDatabaseIndex = 0;
  request.callerAttachments = 0;
  return ExportDocumentToMIME(request);
}

Status ExportToMimeBackend(KeldoRTItem* item, const char* name, const char* htmlHeaders, const char* textHeaders,
                           const char* type, const char* properties, std::uint32_t propertiesLength,
                           const char* htmlOptions, std::uint32_t htmlOptionsLength, const MimeExportWords& words) {
  MimeExport r;
  r.item = item;
  r.outputName = name;
  r.htmlPartHeader = htmlHeaders;
  r.textPartHeader = textHeaders;
  r.htmlDialect = type;
  r.mimeOptions = properties;
  r.mimeOptionsLength = static_cast<std::uint16_t>(propertiesLength);
  r.renderOptions = htmlOptions;
  r.renderOptionsLength = static_cast<std::uint16_t>(htmlOptionsLength);
  r.fullExport = words[2];
  r.toFile = words[3];
  return ExportOneDocumentToMIME(r);
}

}  // namespace vorta
