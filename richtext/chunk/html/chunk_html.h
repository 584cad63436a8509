// richtext/chunk/html/:
// The chunk as HTML: the document writer, the HTML entries over a render
// context, the thread map, the export's text output and the generation
// wrappers.
//
// The chunk as an HTML or XHTML document: the document writer (preface,
// DOCTYPE, html element, head, the rendered body, closing pieces) and the
// entries that give it a render context: the text for the caller, a run
// whose only result is its effect on the item, one page of an EPUB
// package, and the run of a document exporter; and the callback through
// which a document export writes its text.
//
// The document is kept in the output character set of its options until
// a caller asks for text: GenerateChunkHTML answers platform text, every
// byte converted once. A context that CacheContext=Yes made is the
// session's cached context: it owns a copy of the option text that made
// it, and every later run of the session reuses it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/core/status.h"
#include "richtext/chunk/object/rtchunk.h"
#include "script/rendering/render_document.h"

namespace vorta {

struct ParsedItem;
struct RenderContext;
struct ZipStorage;

// The pass that "MarkDelimitedHTML=" runs over the item's records before
// the body: the document exporter installs it. Until then a run that asks
// for it fails with lib::kNotBuilt.
using DelimitedHtmlMarker = Status (*)(std::uint32_t unused, ParsedItem* records, const char* startMarker,
                                       const char* endMarker);
void InstallDelimitedHtmlMarker(DelimitedHtmlMarker marker);

// The writer's arguments; the chunk's side record holds the context.
struct ChunkDocumentRequest {
  std::uint32_t mode = 0;      // handed to the options parser
  std::uint32_t mimeFlag = 0;
  const char* definition = nullptr;  // the sub-definition (null: the whole chunk)
  const char* dialect = nullptr;     // null: "HTML"
  const char* options = nullptr;     // platform text
  std::uint16_t optionsLength = 0;   // 0: up to its NUL
  char* callerBuffer = nullptr;      // with callerCapacity, instead of an own buffer
  std::uint32_t callerCapacity = 0;
  // A caller's buffer of one byte holds no text: the run writes into its own.
  bool UsesCallerBuffer() const { return callerBuffer != nullptr && callerCapacity > 1; }
  std::uint16_t partSeries = 0;
  std::FILE* outputFile = nullptr;
  const char* fileName = nullptr;
  const RenderExportState* exportState = nullptr;
  ChunkTextCallback textCallback = nullptr;
  ChunkLinkDataCallback linkCallback = nullptr;
  ChunkExportNamesCallback namesCallback = nullptr;
  // The collection being exported (KeldoCollection), or null: the run
  // raises its events and resolves links against its entries.
  void* exportCollection = nullptr;
};

// Writes the document into the context's output buffer; answers its
// length in bytes (0 when nothing was written), also left (cut to 16
// bits) in the session's result length. A piece that does not fit the
// buffer fails the run with lib::kNoRoom in the chunk's status and no text.
std::uint32_t ChunkToHtmlDocument(KeldoRTChunk* chunk, const ChunkDocumentRequest& request);
// The same with no names callback, whatever the request holds.
std::uint32_t RenderChunkDocument(KeldoRTChunk* chunk, ChunkDocumentRequest request);

// Copies the option text into the context, which owns the copy, and
// parses the options over it.
void ParseContextOptions(KeldoSession* session, RenderContext* context, std::uint32_t mode, std::uint32_t mimeFlag,
                         const char* dialect, const char* options, std::uint16_t optionsLength,
                         std::uint32_t toFile, const char* fileName);

// Hands what is still pending in the context to its file or events:
// translation when Translation= is on, encoding for an encoding mode,
// then the flush; the stream is flushed too. 0 or the first failure.
Status DeliverPendingOutput(RenderContext* context);

// The run of a document exporter: the text into callerBuffer (its
// capacity in *lengthInOut, the output length back there), the file, or
// the events; a part file left by the renderer is attached to the
// document as "$FILE" and its name handed back in attachmentName (256
// bytes; 8 zero bytes when there is none). doclinkState (4 words) and
// doclinkCount go in and come back. Without a caller buffer and a file,
// `text` (when given) receives the whole text: the run's own buffer grows
// to hold it. 0 or the failure.
struct ActOnTextRequest {
  std::uint32_t mode = 0;
  std::uint32_t mimeFlag = 0;
  const char* dialect = nullptr;
  const char* options = nullptr;
  std::uint16_t optionsLength = 0;
  char* callerBuffer = nullptr;
  std::uint32_t* lengthInOut = nullptr;
  std::uint16_t partSeries = 0;
  char* attachmentName = nullptr;
  std::FILE* outputFile = nullptr;
  const char* fileName = nullptr;
  const RenderExportState* exportState = nullptr;
  ChunkTextCallback textCallback = nullptr;
  ChunkLinkDataCallback linkCallback = nullptr;
  std::uint32_t* doclinkState = nullptr;
  std::uint32_t* doclinkCount = nullptr;
  const NamedImageEntry* namedImages = nullptr;
  const std::uint8_t* originatorId = nullptr;  // 28 bytes, or null
  std::uint16_t tableValue = 0;
  void* exportCollection = nullptr;  // as ChunkDocumentRequest's
  std::string* text = nullptr;
};
Status RenderChunkForActOnText(KeldoRTChunk* chunk, const ActOnTextRequest& request);

// The built-in pictures an EPUB page refers to by relative names: for
// each, whether its name alone (kIconAtRoot) or "icons/" and its name
// (kIconInFolder) is an image source of the page.
constexpr std::uint8_t kIconAtRoot = 1, kIconInFolder = 2;
struct PageIconUse {
  std::uint8_t doclink = 0, viewlink = 0, dblink = 0, anchorlink = 0, textlink = 0, collapse = 0;
};

// One XHTML page of an EPUB package, written as one entry of `archive`;
// `icons` (when given) learns which built-in pictures the page uses; a
// page of a collection's package names the collection (else null).
// 0, or the failure (also in the chunk's status).
Status GenerateChunkXHTMLPage(KeldoRTChunk* chunk, ZipStorage* archive, const char* entryName, const char* options,
                              std::uint16_t optionsLength, const RenderExportState* exportState,
                              ChunkLinkDataCallback linkCallback, std::uint32_t doclinkState[4],
                              std::uint32_t* doclinkCount, const std::uint8_t* originatorId,
                              std::uint16_t tableValue, PageIconUse* icons = nullptr,
                              void* exportCollection = nullptr);

// A run for its effect on the item only (the design export); the text is
// dropped. 0, or the run's failure.
Status GenerateChunkHTMLBuffer(KeldoRTChunk* chunk, const char* options, std::uint32_t length);

// The text-output callback of a document export (a ChunkTextCallback).
// While the session holds the export's text, the piece is kept there. With
// the session's export output chunk set, a non-empty text is
// appended to it as pass-through HTML and a paragraph follows; otherwise,
// with the export item name set, the text (empty too) becomes one more
// text item of that name in the note of `chunk`'s item; otherwise nothing
// happens. 0, or the failure of the append.
Status WriteExportText(KeldoRTChunk* chunk, const char* text, std::uint16_t length);

}  // namespace vorta
