// A MIME item in the document export: the memo header and the MIME parts
// written to the stream, or the parts into the session's named buffers.
#include <string>

#include "export/html/html_export_parts.h"
#include "export/html/memo_header.h"
#include "export/mimeread/mime_write.h"
#include "export/mimeread/mime_body_prepare.h"
#include "foundation/base/session.h"
#include "richtext/item/object/rtitem.h"

namespace vorta {

Status ExportMimeItem(const HtmlExport& r, OptionReader& o, const std::string&) {
  KeldoRTItem* item = r.item;
  KeldoSession* session = item->ItemBase::session;
  const NoteHandle note = item->noteHandle;
  if (r.openStream == nullptr) return WriteMimeItemsToBuffer(session, note, item->fieldName, 1);

  const std::string basePath = o.Get("BasePathname=") ? o.value() : "";
  // The header and its picture files are made; the body goes out without it.
  std::string header;
  const Status pictures = RenderMemoHeaderHTML(item, basePath, header, nullptr, 0);
  std::uint32_t converted = 0;
  ConvertMimeBodyForExport(item, basePath.c_str(), &converted);
  const Status status = WriteMimeItemsToFile(session, note, item->fieldName, r.openStream, 1);
  std::fflush(r.openStream);
  return status != 0 ? status : pictures;
}

}  // namespace vorta
