// export/html/:
// The document export to HTML and XHTML: the target chosen (a file, a
// buffer, the events, a rich-text item), the renderer run over the item's
// default chunk, a MIME item's road with the mail memo header, the entries
// in front of the export, and delimited HTML passed through.
//
// Document export to HTML: one connected item's rich text rendered through
// its default chunk and delivered to a file (or standard output), the
// caller's buffer, a text callback, or a rich-text item of the output
// note; and the entries of the item methods, the collection exporters and
// the event-driven exports in front of it.
//
// The outcome is the item's: lastStatus and errorToRaise (20014 for every
// failure but an unopenable file, which is logged and leaves 546 without a
// script error). The entries answer the same status.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/core/status.h"
#include "richtext/chunk/object/rtchunk.h"

namespace vorta {

class KeldoRTItem;
class KeldoCollection;

// The caller's buffer: the text is written 8 bytes into it (at its start
// when a file and an open stream are both given), at most this many bytes.
inline constexpr std::uint32_t kHtmlExportCapacity = 65394;
inline constexpr std::uint32_t kHtmlExportBlock = 65406;

struct HtmlExport {
  KeldoRTItem* item = nullptr;
  const char* targetName = nullptr;  // file, output item, or the renderer's label
  const char* outputKind = nullptr;  // "HTML", "XHTML", ... passed through
  const char* options = nullptr;
  std::uint16_t optionsLength = 0;   // 0: up to the NUL
  char* outputBuffer = nullptr;      // buffer mode
  std::uint32_t* outputLength = nullptr;  // 0 when the export ends
  std::uint32_t toFile = 0;
  KeldoCollection* collection = nullptr;
  ChunkTextCallback textCallback = nullptr;
  std::uint32_t renderArgument = 0;
  const std::uint8_t* documentIdentity = nullptr;  // 28-byte originator id, or null
  std::uint16_t documentNumber = 0;
  std::FILE* openStream = nullptr;
  std::uint16_t* attachmentCount = nullptr;  // both given: filled
  std::uint16_t* graphicCount = nullptr;
};

Status ExportDocumentToHTML(const HtmlExport& request);
// The same without an open stream (the collection exporter's entry).
Status ExportOneDocumentToHTML(HtmlExport request);

// Back ends of the item methods (richtext/item/object/export_backends.h).
Status ExportToHTMLBackend(KeldoRTItem* item, const char* fileName, const char* outputKind, const char* options,
                           std::uint32_t optionsLength, std::uint32_t renderArgument);
Status ConvertToHTMLBackend(KeldoRTItem* item, const char* itemName, const char* outputKind, const char* options,
                            std::uint32_t optionsLength, std::uint32_t renderArgument);
// The output becomes text items of `itemName` in the output note.
Status ExportToTextItemBackend(KeldoRTItem* item, const char* itemName, const char* outputKind, const char* options,
                               std::uint32_t optionsLength, std::uint32_t renderArgument);
// The HTML attached to the output note as the file `fileName`, or with
// "IncludeAsField=Yes" written as its text item "HTML".
Status ExportToHTMLAttachmentBackend(KeldoRTItem* item, const char* fileName, const char* outputKind,
                                     const char* options, std::uint32_t optionsLength,
                                     std::uint32_t renderArgument);

// The event-driven export: into the caller's buffer or stream, the text
// also handed to `textCallback` (ActOnTextCallback when none, the named
// buffer "ActOnText" emptied first for document 0). Without a buffer and
// length or a stream nothing happens (lib::kInvalid).
struct ActOnTextExport {
  KeldoRTItem* item = nullptr;
  std::uint16_t documentNumber = 0;
  const char* outputKind = nullptr;
  const char* options = nullptr;
  std::uint16_t optionsLength = 0;
  char* outputBuffer = nullptr;
  std::uint32_t* outputLength = nullptr;
  ChunkTextCallback textCallback = nullptr;
  std::uint32_t renderArgument = 0;
  std::FILE* openStream = nullptr;
  std::uint16_t* attachmentCount = nullptr;
  std::uint16_t* graphicCount = nullptr;
};
Status ExportDocumentToActOnText(const ActOnTextExport& request);
Status ExportOneDocumentToActOnText(ActOnTextExport request);

// Appends the text to the session's named buffer "ActOnText"; 0, also
// for a missing chunk or session (then nothing happens).
Status ActOnTextCallback(KeldoRTChunk* chunk, const char* text, std::uint16_t length);

}  // namespace vorta
