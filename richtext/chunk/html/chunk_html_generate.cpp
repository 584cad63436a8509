// The chunk HTML entries: each takes a render context (the session's
// cached one, or one made for the run), gives a fresh one its defaults,
// runs the document writer and releases what the run made.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/base/memory.h"
#include "foundation/base/named_buffers.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "platform/core/log.h"
#include "platform/os/os_file.h"
#include "platform/store/content/attach.h"
#include "platform/store/core/db.h"
#include "platform/store/core/note.h"
#include "platform/text/converter.h"
#include "richtext/chunk/html/chunk_html.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/item/connect/mime_reading.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/item/object/rtitem.h"
#include "script/rendering/render_context.h"
#include "script/rendering/render_hooks.h"

namespace vorta {

namespace {

constexpr std::uint32_t kPartFileEncoding = 0x0900;

// The context is built inside a block from KeldoAllocate, so it has to end with FreeRenderContext
// and KeldoFree, as ReleaseContext does, and not with delete. A failed allocation gives null.
RenderContext* NewContext(KeldoSession* session) {
  void* block = KeldoAllocate(session, __LINE__, __FILE_NAME__, sizeof(RenderContext), 1);
  return block != nullptr ? new (block) RenderContext() : nullptr;
}

// The defaults a fresh context of each entry starts from; the option text
// can still turn them off.
enum class Preset { kText, kBuffer, kPage, kActOnText };

// Bits are added to what the RenderContext constructor left, and this runs before the options are
// parsed so that the option text has the last word. A page returns early with the shared defaults
// and its own; the other presets share the second half. Only kActOnText looks at mimeFlag.
void ApplyPreset(RenderContext* c, Preset preset, std::uint32_t mimeFlag) {
  c->forceFontSize = 1;
  c->flags1 |= rf1::kCssBorders | rf1::kWaiCompliant | rf1::kForceParagraphs;
  c->flags2 |= rf2::kUrlEncodeNames | rf2::kRespectHideWhen;
  if (preset == Preset::kPage) {
    c->flags1 |= rf1::kCrLf;
    // Only a zero length is replaced, so a nonzero length set by the constructor stays.
    if (c->maxLineLength == 0) c->maxLineLength = 72;
    c->flags3 |= rf3::kXmlEntities;
    c->flags5 |= rf5::kRelativePtSize | rf5::kRelativePtPercent | rf5::kEpubPage;
    c->flags6 |= rf6::kConsolidatePabIds;
    return;
  }
  c->forceFontFace = 1;
  c->flags1 &= ~rf1::kStandardFontTags;
  c->flags1 |= rf1::kUrlHotspots | rf1::kPreserveSpaces;
  c->flags2 |= rf2::kRelativeDoclinks;
  c->flags3 |= rf3::kFillEmptyCells;
  c->flags4 |= rf4::kAllowEmptyDivs;
  c->flags5 |= rf5::kPlimSections | rf5::kPlimTabs;
  if (preset == Preset::kText || preset == Preset::kBuffer) c->flags2 |= rf2::kStylesInline;
  if (preset == Preset::kBuffer) {
    c->flags1 |= rf1::kFragment;
    c->dataImageLimit = kDataImagesNoLimit;
  }
  // With mimeFlag 0 an act-on-text run leaves both bits as they were; any other value sets both.
  if (preset == Preset::kActOnText && mimeFlag != 0) {
    c->flags1 |= rf1::kFragment;
    c->flags5 |= rf5::kXPage;
  }
}

// The context of one run. A hold that still holds it at its end, the run
// cut short by a failed allocation, releases it with the run's callbacks.
struct ContextHold {
  // Borrowed: the destructor reaches the session and the callbacks through it, so the chunk must
  // outlive the hold.
  KeldoRTChunk* chunk = nullptr;
  // Null means there is nothing to release: the allocation failed, the hold was moved from, or
  // ReleaseContext has already run.
  RenderContext* context = nullptr;
  bool cached = false;  // the session's cached context (kept after the run)
  bool fresh = false;   // made for this call

  ContextHold() = default;
  ContextHold(ContextHold&& other) noexcept
      : chunk(other.chunk), context(std::exchange(other.context, nullptr)), cached(other.cached), fresh(other.fresh) {}
  // Assigning over a hold would drop the context it still has without releasing it.
  ContextHold& operator=(ContextHold&&) = delete;
  ~ContextHold();
};

// The cached context when there is one; else a new one, cached when the
// options say CacheContext=Yes (its options are parsed at once).
ContextHold TakeContext(KeldoRTChunk* chunk, Preset preset, std::uint32_t mimeFlag, const char* dialect,
                        const char* options, std::uint16_t optionsLength, std::uint32_t toFile,
                        bool mayCache = true) {
  KeldoSession* session = chunk->session();
  ContextHold hold;
  hold.chunk = chunk;
  // Taking the cached context applies neither the preset nor the options here. With mayCache false
  // the session's context is neither used nor replaced, so the run gets one of its own.
  if (mayCache && session->state->renderContext != nullptr) {
    hold.context = session->state->renderContext;
    // Set before the reset, which may throw: the destructor then keeps the context instead of
    // freeing one the session still points to.
    hold.cached = true;
    ResetRenderState(session, hold.context);
  } else {
    const bool cache = mayCache && options != nullptr &&
                       GetOptionYesNo(options, "CacheContext=", session->WorkText, 0) != 0;
    hold.context = NewContext(session);
    // Callers test hold.context and report kNoMemory; the chunk's renderCtx has not been touched
    // at this point.
    if (hold.context == nullptr) return hold;
    hold.fresh = true;
    ApplyPreset(hold.context, preset, mimeFlag);
    if (cache) {
      // The session gets the pointer and the hold is marked cached before the parse. If the parse
      // throws, the destructor resets the context and leaves it with the session, where freeing it
      // would leave a dangling pointer.
      session->state->renderContext = hold.context;
      hold.cached = true;
      ParseContextOptions(session, hold.context, 0, mimeFlag, dialect, options, optionsLength, toFile, nullptr);
    }
  }
  // Valid for the length of the run only; ReleaseContext sets it back to null.
  chunk->side->renderCtx = hold.context;
  return hold;
}

// A buffer lent by the caller is let go but not freed. Both pointers end up null, so a second call
// does nothing.
void FreeOutputBuffer(KeldoSession* session, RenderContext* c) {
  if (c->run.outputBuffer != nullptr && c->run.callerBuffer == 0)
    KeldoFree(session, __LINE__, __FILE_NAME__, c->run.outputBuffer);
  c->run.outputBuffer = c->run.outputPosition = nullptr;
}

// A context made for the run goes; the cached one is cleared and kept.
void ReleaseContext(KeldoRTChunk* chunk, ContextHold& hold) {
  KeldoSession* session = chunk->session();
  RenderContext* c = hold.context;
  if (c == nullptr) return;
  // The output text ends here, so whatever is needed from it must be taken earlier, as
  // PlatformCopy, NoteIconUse and the assignment to the caller's string do.
  FreeOutputBuffer(session, c);
  if (hold.cached) {
    ResetRenderState(session, c);
  } else {
    if (c->imageResourceDb != 0) DbClose(c->imageResourceDb);
    c->imageResourceDb = 0;
    // The context's contents go first, while the context can still be read; the block from
    // NewContext follows.
    FreeRenderContext(session, c);
    KeldoFree(session, __LINE__, __FILE_NAME__, c);
  }
  chunk->side->renderCtx = nullptr;
  // With the pointer null, the hold's destructor and a repeated call both return at once.
  hold.context = nullptr;
  hold.cached = hold.fresh = false;
}

// After a normal run ReleaseContext has emptied the hold and this does nothing. It has work to do
// when an exception leaves an entry between TakeContext and ReleaseContext. Destructors are
// noexcept by default, so a bad_alloc that got out of here would end the program.
ContextHold::~ContextHold() {
  if (context == nullptr) return;
  chunk->side->eventCallback = nullptr;
  chunk->side->linkDataCallback = nullptr;
  // Resetting a kept context makes its run state anew, which may fail in
  // turn: it is reset again when it is next taken.
  try {
    ReleaseContext(chunk, *this);
  } catch (const std::bad_alloc&) {
    // The throw skipped the line in ReleaseContext that clears this pointer.
    chunk->side->renderCtx = nullptr;
  }
}

// Each text is emptied by a terminator in its first byte. An earlier run's OptionText, ConvertText
// and resultLength must therefore be read before the next entry is called on the same session.
void ClearSessionTexts(KeldoRTChunk* chunk) {
  KeldoSession* session = chunk->session();
  chunk->errorCode = 0;
  session->OptionText[0] = '\0';
  session->resultLength = 0;
  session->ConvertText[0] = '\0';
}

// The document in platform text, as a tracked block of its length + 1.
char* PlatformCopy(KeldoSession* session, const RenderContext* c, std::uint32_t length, std::uint32_t* copied) {
  CharsetConverter converter;
  // Plain text that nothing translated is in the platform's set already:
  // read again as the output's set, each of its characters would change.
  const bool platformText = c->dialect == render_dialect::kPlain && (c->flags1 & rf1::kTranslate) == 0;
  // A charset of 0 is opened as 32. If the converter can't be opened, the text is copied
  // unconverted rather than refused.
  const bool convert = !platformText && CharsetConverterOpen(c->charset != 0 ? c->charset : 32, &converter) == 0;
  // Conversion is given three bytes for each input byte, plus the terminator: 100 bytes of output
  // take a block of 301, or 101 when copied as they are.
  std::uint32_t capacity = convert ? length * 3 + 1 : length + 1;
  // The result needs a block of its own because the output buffer goes with the context, while
  // this one is handed on to the caller of GenerateChunkHTML.
  auto* block = static_cast<char*>(KeldoAllocate(session, __LINE__, __FILE_NAME__, capacity, 0));
  if (block == nullptr) return nullptr;
  // Goes in as the room available, one byte short of the block for the terminator, and comes back
  // as the length written.
  std::uint32_t written = capacity - 1;
  // A conversion that fails halfway is overwritten from the start with the raw bytes, which fit in
  // either size of block.
  if (!convert || CharsetConvert(converter, kConvToPlatform, c->run.outputBuffer, length, block, &written) != 0) {
    std::memcpy(block, c->run.outputBuffer, length);
    written = length;
  }
  block[written] = '\0';
  *copied = written;
  // The session's length has 16 bits and stops at 65535: for 70000 bytes it says 65535, while
  // *copied holds the full 70000.
  session->resultLength = static_cast<std::uint16_t>(written > 65535 ? 65535 : written);
  return block;
}

// Where the page's markup names the picture `name` as an image source.
std::uint8_t RefersTo(std::string_view page, std::string_view name) {
  std::uint8_t found = 0;
  for (const char quote : {'"', '\''}) {
    // The closing quote is part of the search, so only a whole value counts: src="doclink.gif"
    // matches, src="doclink.gif?x" doesn't. Case matters too, and a folder other than icons/ is
    // not found. A page that uses both places gets both bits.
    const std::string root = std::string("src=") + quote + std::string(name) + quote;
    const std::string folder = std::string("src=") + quote + "icons/" + std::string(name) + quote;
    if (page.find(root) != std::string_view::npos) found |= kIconAtRoot;
    if (page.find(folder) != std::string_view::npos) found |= kIconInFolder;
  }
  return found;
}

void NoteIconUse(std::string_view page, PageIconUse* icons) {
  icons->doclink = RefersTo(page, "doclink.gif");
  icons->viewlink = RefersTo(page, "viewlink.gif");
  icons->dblink = RefersTo(page, "dblink.gif");
  icons->anchorlink = RefersTo(page, "anchorlink.gif");
  icons->textlink = RefersTo(page, "textlink.gif");
  icons->collapse = RefersTo(page, "collapse.gif");
}

}  // namespace

// Translation, encoding and flushing run in that order, each on what the one before left, and the
// first failure stops the rest.
Status DeliverPendingOutput(RenderContext* c) {
  Status status = 0;
  if ((c->flags1 & rf1::kTranslate) != 0) status = TranslateOutput(c, 1);
  if (status == 0 && (c->dataFlags & 0x123F) != 0) status = EncodeOutput(c, 1);
  if (status == 0) status = FlushOutput(c, 1);
  // The file is flushed even after a failed step, so what was already written gets out. Its error
  // is reported only when there was none before it. The file stays open for its owner.
  if (c->run.outputFile != nullptr && std::fflush(c->run.outputFile) != 0 && status == 0) status = st::kIoError;
  return status;
}

char* GenerateChunkHTML(KeldoRTChunk* chunk, const char* definition, const char* dialect, const char* options,
                        std::uint16_t optionsLength, void* exportState, std::FILE* outputFile,
                        ChunkTextCallback textCallback, ChunkLinkDataCallback linkCallback,
                        ChunkExportNamesCallback namesCallback) {
  if (chunk == nullptr || chunk->side == nullptr || chunk->session() == nullptr) return nullptr;
  KeldoSession* session = chunk->session();
  // A chunk of an item connected in MIME form renders the message, without
  // a change to what the note stores.
  const MimeAsRichText converted(chunk->item);
  // Checked before the callbacks are stored and a context is taken, so a failed conversion leaves
  // nothing to undo.
  if (converted.status() != 0) {
    chunk->status = converted.status();
    return nullptr;
  }
  // A null argument leaves the callback already on the chunk in use.
  if (textCallback != nullptr) chunk->side->eventCallback = textCallback;
  if (linkCallback != nullptr) chunk->side->linkDataCallback = linkCallback;
  if (namesCallback != nullptr) chunk->side->exportNamesCallback = namesCallback;
  ClearSessionTexts(chunk);
  if (dialect == nullptr) dialect = "HTML";
  if (options != nullptr && optionsLength == 0) optionsLength = static_cast<std::uint16_t>(std::strlen(options));
  ContextHold hold = TakeContext(chunk, Preset::kText, 0, dialect, options, optionsLength, outputFile != nullptr);
  if (hold.context == nullptr) {
    chunk->status = lib::kNoMemory;
    return nullptr;
  }
  RenderContext* c = hold.context;
  ChunkDocumentRequest request;
  request.definition = definition;
  request.dialect = dialect;
  request.options = options;
  request.optionsLength = optionsLength;
  request.outputFile = outputFile;
  request.exportState = static_cast<const RenderExportState*>(exportState);
  const std::uint32_t length = ChunkToHtmlDocument(chunk, request);
  // An empty document gives null, not an empty string, so callers need chunk->status to tell it
  // from a failure. The copy is made before DeliverPendingOutput works on the same buffer.
  char* result = length > 0 ? PlatformCopy(session, c, length, &chunk->side->htmlLength) : nullptr;
  if (result == nullptr) chunk->side->htmlLength = 0;
  if (outputFile != nullptr && chunk->status == 0) chunk->status = DeliverPendingOutput(c);
  // The export state belongs to the caller; a context kept by the session must not go on pointing
  // to it.
  c->run.document.exportState = nullptr;
  ReleaseContext(chunk, hold);
  chunk->side->eventCallback = nullptr;
  chunk->side->linkDataCallback = nullptr;
  return result;
}

Status GenerateChunkHTMLBuffer(KeldoRTChunk* chunk, const char* options, std::uint32_t length) {
  if (chunk == nullptr || chunk->side == nullptr || chunk->session() == nullptr) return lib::kInvalid;
  ClearSessionTexts(chunk);
  // Null options count as length 0 whatever the caller passed; a length of 0 with options present
  // means they are measured.
  const auto optionsLength = static_cast<std::uint16_t>(options == nullptr ? 0 : length != 0 ? length : std::strlen(options));
  ContextHold hold = TakeContext(chunk, Preset::kBuffer, 0, "HTML", options, optionsLength, 0);
  if (hold.context == nullptr) return chunk->status = lib::kNoMemory;
  ChunkDocumentRequest request;
  request.dialect = "HTML";
  request.options = options;
  request.optionsLength = optionsLength;
  // Clears an error left by an earlier run, which would otherwise be returned as this one's.
  chunk->status = 0;
  ChunkToHtmlDocument(chunk, request);
  ReleaseContext(chunk, hold);
  chunk->side->eventCallback = nullptr;
  chunk->side->linkDataCallback = nullptr;
  return chunk->status;
}

Status GenerateChunkXHTMLPage(KeldoRTChunk* chunk, ZipStorage* archive, const char* entryName, const char* options,
                              std::uint16_t optionsLength, const RenderExportState* exportState,
                              ChunkLinkDataCallback linkCallback, std::uint32_t doclinkState[4],
                              std::uint32_t* doclinkCount, const std::uint8_t* originatorId,
                              std::uint16_t tableValue, PageIconUse* icons, void* exportCollection) {
  if (chunk == nullptr || chunk->side == nullptr || chunk->session() == nullptr) return lib::kInvalid;
  if (linkCallback != nullptr) chunk->side->linkDataCallback = linkCallback;
  ClearSessionTexts(chunk);
  if (options != nullptr && optionsLength == 0) optionsLength = static_cast<std::uint16_t>(std::strlen(options));
  // The last argument keeps this run off the session's cached context, since the archive target
  // and the extension set below belong to this page alone.
  ContextHold hold = TakeContext(chunk, Preset::kPage, 0, "XHTML", options, optionsLength, 0, false);
  if (hold.context == nullptr) return chunk->status = lib::kNoMemory;
  RenderContext* c = hold.context;
  // The page's own values go in after the parse the writer makes; the
  // parser reads the zip target for its line breaks.
  c->run.targetArchive = archive;
  c->run.archiveEntryName = entryName;
  ChunkDocumentRequest request;
  request.mode = 1;
  request.dialect = "XHTML";
  request.options = options;
  request.optionsLength = optionsLength;
  request.exportState = exportState;
  request.linkCallback = linkCallback;
  request.exportCollection = exportCollection;
  // A reference into the context, so the values read back after the run are the writer's. It must
  // not be used once ReleaseContext has run.
  DocumentRunValues& doc = c->run.document;
  doc.zipFlag = 1;
  doc.tableValue = tableValue;
  if (doclinkState != nullptr)
    for (int i = 0; i < 4; ++i) doc.doclinkState[i] = doclinkState[i];
  // The doclink values go in and come out through the caller's variables, so numbering can carry
  // on from page to page: a count of 3 that the writer raises by 2 comes back as 5.
  if (doclinkCount != nullptr) doc.doclinkCount = *doclinkCount;
  if (originatorId != nullptr) {
    // The caller's pointer must have at least this many bytes behind it; the flag below marks the
    // id as given.
    std::memcpy(doc.originatorId, originatorId, sizeof doc.originatorId);
    doc.hasOriginatorId = 1;
  }
  std::strcpy(c->extension, ".xhtml");
  chunk->status = 0;
  const std::uint32_t length = ChunkToHtmlDocument(chunk, request);
  if (icons != nullptr) {
    *icons = PageIconUse{};
    // The scan reads the output buffer and has to come before the release. An empty page leaves
    // the icon record cleared.
    if (length > 0) NoteIconUse(std::string_view(c->run.outputBuffer, length), icons);
  }
  if (doclinkState != nullptr)
    for (int i = 0; i < 4; ++i) doclinkState[i] = doc.doclinkState[i];
  if (doclinkCount != nullptr) *doclinkCount = doc.doclinkCount;
  const Status status = chunk->status;
  ReleaseContext(chunk, hold);
  chunk->side->eventCallback = nullptr;
  return status;
}

Status RenderChunkForActOnText(KeldoRTChunk* chunk, const ActOnTextRequest& r) {
  if (chunk == nullptr || chunk->side == nullptr || chunk->session() == nullptr) return lib::kInvalid;
  KeldoSession* session = chunk->session();
  ClearSessionTexts(chunk);
  // Enough to make the name empty when nothing is attached. The buffer itself must hold 256 bytes,
  // the limit used when the name is written below.
  if (r.attachmentName != nullptr) std::memset(r.attachmentName, 0, 8);
  const auto optionsLength = static_cast<std::uint16_t>(r.options == nullptr ? 0 : r.optionsLength != 0 ? r.optionsLength : std::strlen(r.options));
  ContextHold hold =
      TakeContext(chunk, Preset::kActOnText, r.mimeFlag, r.dialect, r.options, optionsLength, r.outputFile != nullptr);
  if (hold.context == nullptr) return chunk->status = lib::kNoMemory;
  RenderContext* c = hold.context;
  KeldoRTItem* item = chunk->item;
  // Remembered because the run may put another note's handle in the item; the handle is put back
  // afterwards.
  const NoteHandle documentNote = item != nullptr ? item->renderNoteHandle : 0;

  ChunkDocumentRequest request;
  request.mode = r.mode;
  request.mimeFlag = r.mimeFlag;
  request.dialect = r.dialect;
  request.options = r.options;
  request.optionsLength = optionsLength;
  request.callerBuffer = r.callerBuffer;
  // *lengthInOut is the buffer's capacity on the way in and the length of the text on the way out.
  // Without it the capacity counts as 0.
  request.callerCapacity = r.callerBuffer != nullptr && r.lengthInOut != nullptr ? *r.lengthInOut : 0;
  // Asked only after the buffer and its capacity are in the request.
  const bool tooSmall = r.callerBuffer != nullptr && !request.UsesCallerBuffer();
  request.partSeries = r.partSeries;
  request.outputFile = r.outputFile;
  request.fileName = r.fileName;
  request.exportState = r.exportState;
  request.textCallback = r.textCallback;
  request.linkCallback = r.linkCallback;
  request.exportCollection = r.exportCollection;
  DocumentRunValues& doc = c->run.document;
  doc.tableValue = r.tableValue;
  doc.namedImages = r.namedImages;
  if (r.doclinkState != nullptr)
    for (int i = 0; i < 4; ++i) doc.doclinkState[i] = r.doclinkState[i];
  if (r.doclinkCount != nullptr) doc.doclinkCount = *r.doclinkCount;
  doc.documentExport = 1;
  if (r.originatorId != nullptr) {
    std::memcpy(doc.originatorId, r.originatorId, sizeof doc.originatorId);
    doc.hasOriginatorId = 1;
  }
  chunk->status = 0;
  std::uint32_t length = ChunkToHtmlDocument(chunk, request);
  // Closes only a note the run opened itself. If the handle is still the one from before, the note
  // belongs to someone else and stays open.
  if (doc.noteOpened != 0 && item != nullptr && item->renderNoteHandle != documentNote) NoteClose(item->renderNoteHandle);
  if (item != nullptr) item->renderNoteHandle = documentNote;
  if (r.doclinkState != nullptr)
    for (int i = 0; i < 4; ++i) r.doclinkState[i] = doc.doclinkState[i];
  if (r.doclinkCount != nullptr) *r.doclinkCount = doc.doclinkCount;

  Status status = chunk->status;
  // The output ends in one place, tried in this order: the output file, a part file, the caller's
  // string, or an error for a buffer that was too small. If none applies, the length is passed on
  // as it is.
  if (r.outputFile != nullptr) {
    const Status delivered = DeliverPendingOutput(c);
    if (status == 0) status = delivered;
    // The text has gone to the file, so the caller is told that no bytes are waiting in memory.
    length = 0;
  } else if (c->run.partFile != nullptr) {
    // The part file joins the document; only an attached one is removed
    // and named to the caller.
    const Status flushed = std::fflush(c->run.partFile) != 0 ? st::kIoError : 0;
    // Flushed and closed before the attach, which takes the file by its path and would otherwise
    // miss bytes still in the stdio buffer.
    std::fclose(c->run.partFile);
    c->run.partFile = nullptr;
    const char* path = c->run.partFilePath;
    const char* slash = std::strrchr(path, '/');
    const char* name = slash != nullptr ? slash + 1 : path;
    Status attached = flushed;
    if (attached == 0)
      attached = item != nullptr ? AttachFile(item->noteHandle, "$FILE", 5, path, name, kPartFileEncoding) : lib::kInvalid;
    if (attached != 0) {
      StatusText(attached, session->OptionText, sizeof session->OptionText);
      LogMessage(attached, "VORTA: Cannot attach the part file %s", name);
      // An error from the rendering itself comes first; the attach error is still logged and left
      // in OptionText.
      if (status == 0) status = attached;
    } else {
      // The name is added only when the session already has this buffer; none is created here.
      if (NamedBufferExists(session, "ActOnText"))
        AppendNamedText(session, static_cast<std::uint32_t>(std::strlen(name)), "ActOnText", name, 0);
      if (r.attachmentName != nullptr) std::snprintf(r.attachmentName, 256, "%s", name);
    }
    OsDeleteFile(path);
  } else if (r.text != nullptr && r.callerBuffer == nullptr) {
    r.text->assign(length > 0 ? c->run.outputBuffer : "", length);
  } else if (tooSmall && length > 0) {
    // The text went to the renderer's own buffer, which goes with the
    // context: the caller's buffer has no room for it.
    if (status == 0) status = lib::kNoRoom;
    length = 0;
  }
  if (r.lengthInOut != nullptr) *r.lengthInOut = length;
  // Stored again so that the chunk also shows an error from the delivery, the attachment or the
  // buffer size.
  chunk->status = status;
  ReleaseContext(chunk, hold);
  chunk->side->eventCallback = nullptr;
  chunk->side->linkDataCallback = nullptr;
  return status;
}

}  // namespace vorta
