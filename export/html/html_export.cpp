// ExportDocumentToHTML: the target is chosen, the item and its default
// chunk are made ready, the renderer runs over the chunk, and the rich-text
// target takes the result.
#include "export/html/html_export.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "export/html/html_export_parts.h"
#include "export/item/export_args.h"
#include "export/item/item_ready.h"
#include "foundation/base/memory.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "platform/core/log.h"
#include "platform/os/os_file.h"
#include "platform/text/ascii_case.h"
#include "richtext/chunk/html/chunk_html.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/pictures/picture_records.h"
#include "richtext/item/connect/mime_reading.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/chain/writeback/deferred_write.h"
#include "script/classes/error_table.h"
#include "script/rendering/render_reader.h"

namespace vorta {

namespace {

constexpr std::uint16_t kMimePartType = 25;

// The stream of a file export: the caller's, standard output, or a file
// opened here in text mode (closed by the holder).
struct TargetStream {
  std::FILE* stream = nullptr;
  bool own = false;
  TargetStream() = default;
  TargetStream(const TargetStream&) = delete;
  TargetStream& operator=(const TargetStream&) = delete;
  ~TargetStream() { close(false); }
  // A file of its own is put in place only when `whole`; the status is the
  // system's reason when a write, the flush or the close failed.
  Status close(bool whole) {
    Status status = 0;
    if (stream != nullptr && own) {
      if (whole) status = OsCloseFile(stream);
      else OsDiscardFile(stream);
    } else if (stream != nullptr && std::fflush(stream) != 0) {
      status = OsWriteStatus(stream) != 0 ? OsWriteStatus(stream) : st::kIoError;
    }
    stream = nullptr;
    own = false;
    return status;
  }
};

bool IsMimeItem(const KeldoRTItem* item) {
  if (item->state == nullptr) return false;
  if (item->state->containerType == kContainerMime) return true;
  return item->state->records != nullptr && item->state->records->valueType == kMimePartType;
}

// "MarkDelimitedHTML=Yes": each delimiter becomes a run of its own, under
// the item's own highlight settings afterwards.
void SplitDelimiters(KeldoRTItem* item) {
  KeldoRTChunk* chunk = item->defaultChunk;
  if (chunk == nullptr) return;
  const char* savedFont = item->highlightFont;
  const std::uint16_t savedMerge = item->autoMergeText;
  item->highlightFont = "Bold Black";
  item->autoMergeText = 0;
  for (const char* delimiter : {"[<", ">]"}) {
    char text[3] = {delimiter[0], delimiter[1], '\0'};
    KeldoRTChunk::HighlightText(chunk, text, 2);
  }
  if (item->state != nullptr && item->state->records == nullptr) ReadyRecords(item);
  item->highlightFont = savedFont;
  item->autoMergeText = savedMerge;
}

// The chain that holds the delimiter runs goes unwritten: the note keeps
// its field, and the next read takes it from there.
void DropMarkedRecords(KeldoRTItem* item) {
  ItemStateBlock* state = item->state;
  if (state == nullptr || state->records == nullptr) return;
  ForgetWriteBack(item);
  FreeParsedItem(item->ItemBase::session, state->records);
  KeldoFree(item->ItemBase::session, __LINE__, __FILE_NAME__, state->records);
  state->records = nullptr;
}

void CountRecords(const KeldoRTItem* item, std::uint16_t* attachments, std::uint16_t* graphics) {
  if (item->state == nullptr || item->state->records == nullptr) return;
  for (const RecordNode* n = NextRecord(item->state->records, nullptr); n != nullptr; n = n->next) {
    if (n->signature == SigPicture) ++*graphics;
    else if (n->data != nullptr && IsAttachmentHotspot(n->data, n->signature, n->length)) ++*attachments;
  }
}

// The render, with WriteExportText's pieces kept in `held` when given.
Status RenderHeld(KeldoRTChunk* chunk, const ActOnTextRequest& render, std::vector<std::string>* held) {
  ChunkSessionState* state = held != nullptr ? ChunkSessionOf(chunk->session()) : nullptr;
  if (state != nullptr) state->heldExportText = held;
  const Status status = RenderChunkForActOnText(chunk, render);
  if (state != nullptr) state->heldExportText = nullptr;
  return status;
}

}  // namespace

Status ExportDocumentToHTML(const HtmlExport& r) {
  KeldoRTItem* item = r.item;
  if (item == nullptr) return lib::kInvalid;
  KeldoSession* session = item->ItemBase::session;
  if (r.attachmentCount != nullptr) *r.attachmentCount = 0;
  if (r.graphicCount != nullptr) *r.graphicCount = 0;
  struct LengthAtEnd {
    std::uint32_t* length;
    ~LengthAtEnd() {
      if (length != nullptr) *length = 0;
    }
  } lengthAtEnd{r.outputLength};

  std::string target = r.targetName != nullptr ? r.targetName : "";
  if (target.empty()) target = r.toFile != 0 ? "export.htm" : item->fieldName != nullptr ? item->fieldName : "";
  if (target.empty()) return FailItemCall(item, st::kItemNotFound);
  const std::string options =
      r.options == nullptr ? std::string()
                           : std::string(r.options, r.optionsLength != 0 ? r.optionsLength : std::strlen(r.options));
  OptionReader o(nullptr, options.c_str());
  if (o.Get("EvalHandle=")) item->renderNoteHandle = LeadingNumber(o.value());
  else if (item->renderNoteHandle == 0) item->renderNoteHandle = item->noteHandle;

  if (const Status s = ReadyRecords(item); s != 0) return FailItemCall(item, s);
  const bool mime = IsMimeItem(item);
  // A caller's stream takes the text even without the file flag (the
  // event export): it never makes the document number an item of the note.
  const bool richTextMode = r.toFile == 0 && r.outputBuffer == nullptr && r.openStream == nullptr;
  // The text goes 16 bytes in, behind room for the records in front of it.
  const bool needWork = richTextMode;
  KeldoMemory work(session, needWork ? KeldoAllocate(session, __LINE__, __FILE_NAME__, kRichTextWorkSize, 1) : nullptr);
  if (needWork && work.get() == nullptr) return FailItemCall(item, lib::kNoMemory);
  EnsureDefaultChunk(item);
  // A page file of its own shows the message as the rich text its parts
  // make (read in a copy of the note, which keeps its parts); a caller's
  // stream or buffer takes the parts themselves.
  std::optional<MimeAsRichText> message;
  if (mime && (r.toFile == 0 || r.openStream != nullptr)) {
    const Status s = ExportMimeItem(r, o, target);
    return s != 0 ? FailItemCall(item, s) : 0;
  }
  if (mime && message.emplace(item).status() != 0) return FailItemCall(item, message->status());

  // The marks are for this page only: changes made before go into the note
  // first, and the chain holding the marks is dropped after the render.
  const bool markDelimited = o.Get("MarkDelimitedHTML=") && o.Is("Yes");
  if (markDelimited) {
    if (const Status s = KeldoRTItem::Commit(item); s != 0) return FailItemCall(item, s);
    if (const Status s = ReadyRecords(item); s != 0) return FailItemCall(item, s);
  }
  ResetDefaultChunk(item);
  KeldoRTChunk* chunk = item->defaultChunk;
  if (chunk == nullptr) return FailItemCall(item, lib::kNoMemory);
  if (markDelimited) {
    SplitDelimiters(item);
    // Not waiting for a write-back: a read of the note while rendering
    // would otherwise store the marks with it.
    ForgetWriteBack(item);
  }
  struct MarksDropped {
    KeldoRTItem* item;
    bool active;
    ~MarksDropped() {
      if (active) DropMarkedRecords(item);
    }
  } marksDropped{item, markDelimited};

  TargetStream file;
  RichTextTarget richText;
  ChunkTextCallback callback = r.textCallback;
  if (r.toFile != 0) {
    if (r.openStream != nullptr) {
      file.stream = r.openStream;
    } else if (AsciiStartsWithNoCase(target.c_str(), kStdoutPrefix)) {
      file.stream = stdout;
    } else if (const Status s = OsOpenFile(target, "w", &file.stream); s != st::kOk) {
      LogMessage(st::kItemNotFound, "VORTA: Export to HTML filename '%s' invalid", target.c_str());
      NoteFileError(session, target, s);
      item->lastStatus = st::kItemNotFound;
      item->errorToRaise = 0;
      return st::kItemNotFound;
    } else {
      file.own = true;
    }
  } else if (r.openStream != nullptr) {
    file.stream = r.openStream;
  } else if (richTextMode) {
    // The output may be the very field rendered: the render runs first,
    // its text held, and only then is the output replaced.
    if (const Status s = CheckRichTextTarget(item, target, o); s != 0) return FailItemCall(item, s);
    callback = RichTextTargetTakesText(item, o) ? &WriteExportText : nullptr;
  }

  char* output = nullptr;
  if (r.outputBuffer != nullptr) output = r.toFile != 0 && r.openStream != nullptr ? r.outputBuffer : r.outputBuffer + 8;
  else if (!(r.toFile != 0 && file.stream != nullptr)) output = work.as<char>() != nullptr ? work.as<char>() + 16 : nullptr;
  if (output != nullptr) output[0] = '\0';
  std::uint32_t capacity = kHtmlExportCapacity;
  if (r.attachmentCount != nullptr && r.graphicCount != nullptr)
    CountRecords(item, r.attachmentCount, r.graphicCount);

  char attachmentName[256] = {};
  std::uint32_t doclinkState[4] = {};
  std::uint32_t doclinkCount = 0;
  ActOnTextRequest render;
  render.dialect = r.outputKind;
  render.options = options.empty() ? nullptr : options.c_str();
  render.optionsLength = static_cast<std::uint16_t>(options.size());
  render.callerBuffer = output;
  render.lengthInOut = output != nullptr ? &capacity : nullptr;
  render.partSeries = 2;
  render.attachmentName = attachmentName;
  render.outputFile = file.stream;
  render.fileName = target.c_str();
  render.textCallback = callback;
  render.doclinkState = doclinkState;
  render.doclinkCount = &doclinkCount;
  render.originatorId = r.documentIdentity;
  render.tableValue = r.documentNumber;
  render.exportCollection = r.collection;
  std::vector<std::string> held;
  Status status = RenderHeld(chunk, render, richTextMode ? &held : nullptr);
  if (file.stream != nullptr) {
    // A write that failed is the call's failure, whatever the render made
    // of it, with the file's name and the system's reason.
    const Status written = file.own ? OsWriteStatus(file.stream) : 0;
    const Status closed = file.close(status == 0);
    const Status failed = written != 0 ? written : status == 0 ? closed : 0;
    if (failed != 0) {
      NoteFileError(session, target, failed);
      status = failed;
    }
  } else if (richTextMode && status == 0) {
    // A failed render leaves the output as it was; a failure from here on
    // leaves the new item uncommitted.
    status = OpenRichTextTarget(item, target, o, richText, &callback);
    for (std::size_t i = 0; status == 0 && callback != nullptr && i < held.size(); ++i)
      status = callback(chunk, held[i].data(), static_cast<std::uint16_t>(held[i].size()));
    if (status == 0)
      status = FinishRichTextTarget(item, target, o, richText, work.as<char>(), output != nullptr ? capacity & 0xFFFF : 0);
  }
  return status != 0 ? FailItemCall(item, status) : 0;
}

Status ExportOneDocumentToHTML(HtmlExport request) {
  request.openStream = nullptr;
  return ExportDocumentToHTML(request);
}

}  // namespace vorta
