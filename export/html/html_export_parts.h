// The parts of the document export to HTML behind ExportDocumentToHTML:
// the rich-text target and the MIME item's road.
#pragma once

#include <cstdint>
#include <string>

#include "export/html/html_export.h"
#include "foundation/elements/properties/option_value.h"

namespace vorta {

struct KeldoSession;

// The work block of the rich-text mode: the records' room, the text at
// most kHtmlExportCapacity bytes, its padding byte and the terminator.
inline constexpr std::uint32_t kRichTextWorkSize = 16 + kHtmlExportCapacity + 2;

// The output item of the rich-text mode, made by OpenRichTextTarget and
// ended by FinishRichTextTarget (or its destructor on a failure).
struct RichTextTarget {
  KeldoRTItem* item = nullptr;
  KeldoRTChunk* chunk = nullptr;
  KeldoSession* session = nullptr;
  RichTextTarget() = default;
  RichTextTarget(const RichTextTarget&) = delete;
  RichTextTarget& operator=(const RichTextTarget&) = delete;
  ~RichTextTarget();
};

// Against the output note: an existing item without "Overwrite=Yes" is
// refused (260); nothing changes.
Status CheckRichTextTarget(const KeldoRTItem* source, const std::string& name, OptionReader& o);
// Whether the target takes the render's text through WriteExportText (else
// it stays in the work block, "CreateRTItem=No").
bool RichTextTargetTakesText(const KeldoRTItem* source, OptionReader& o);
// Against the output note: refuses an existing item without
// "Overwrite=Yes" (260), removes the old items, and makes the new item with
// its chunk as the session's export output unless "CreateRTItem=No"; the
// text callback to use comes back in *callback.
Status OpenRichTextTarget(KeldoRTItem* source, const std::string& name, OptionReader& o, RichTextTarget& target,
                          ChunkTextCallback* callback);
// The rendered text (`length` bytes at block + 16) as records of the
// output note when "CreateRTItem=No"; else the pass-through marks and the
// new item's commit.
Status FinishRichTextTarget(KeldoRTItem* source, const std::string& name, OptionReader& o, RichTextTarget& target,
                            char* block, std::uint32_t length);

// A MIME item: the memo header and the MIME parts to the stream, or the
// parts into the session's named buffers. Until the MIME converters are
// built this fails with their status.
Status ExportMimeItem(const HtmlExport& request, OptionReader& o, const std::string& name);

}  // namespace vorta
