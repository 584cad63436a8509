// The state of one MIME export and the ways its text leaves: a line, raw
// text, the hand-over of the caller's buffer, and one MIME part item.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "export/mime/mime_request.h"
#include "files/attach/attach_names.h"
#include "files/codecs/escape.h"
#include "files/codecs/transfer_decode.h"
#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

struct KeldoSession;

enum class MimeOutput : std::uint8_t { kStream, kBuffer, kItem };

// One entry of the image list: a built-in icon (its kind, its content id
// and picture in `name`), an attached picture (kind 0, its size and file
// name) or a picture of the item (the number of its image header). `url`
// is its element URL in the companion item, once that is built.
struct ImageListNode {
  std::uint32_t kind = 0;
  std::uint32_t size = 0;
  std::string name;
  std::string url;
};

// Room of a part's body with stream output, and the part block's size.
inline constexpr std::uint32_t kMimeStreamRoom = 64382;
inline constexpr std::uint32_t kMimePartBlock = 65406;
inline constexpr std::size_t kMimeLineMax = 4096;

struct MimeState {
  const MimeExport* request = nullptr;
  KeldoRTItem* item = nullptr;
  KeldoSession* session = nullptr;
  NoteHandle note = 0;  // the evaluation note

  std::string outputName;
  std::string mimeOptions;    // the export's own copy (the caller's is never changed)
  std::string renderOptions;  // likewise
  std::string htmlHeader;
  std::string textHeader;
  std::string calendarHeader;
  std::string dialect;

  MimeOutput output = MimeOutput::kItem;
  std::int32_t bufferTag = -1;
  char* buffer = nullptr;
  std::uint32_t capacity = 0;
  std::uint32_t offset = 0;
  std::FILE* stream = nullptr;
  bool ownStream = false;
  // An mbox file: the message gathers in memory (mboxText) and goes to
  // mboxFile framed as an mbox entry when the output closes.
  std::FILE* mboxFile = nullptr;
  char* mboxText = nullptr;
  std::size_t mboxLength = 0;
  const char* eol = "\r\n";
  std::string currentLine;  // the last line emitted

  bool mailFormat = false;
  bool jsonMode = false;
  bool skipMailFields = true;
  bool readMailItems = false;
  std::uint16_t envelope = 0;
  std::uint16_t cacheJournalHeader = 0;
  bool useAttachedImages = false;
  std::uint16_t calendarKind = 0;
  std::string calendarOptions;  // PLIMCalendarOptions
  TransferEncoding calendarEncoding = TransferEncoding::kIdentity;  // as its header declares
  std::int32_t dataImages = 0;
  bool fullExport = false;

  OriginatorId originator;
  std::string unid;  // 32 capital hex digits
  std::string mixedBoundary, relatedBoundary, alternativeBoundary;

  bool mixed = false, related = false, alternative = false;
  bool relatedOpen = false;  // the related level was opened: its parts have a place
  bool pictures = false, callerAttachments = false;
  bool attachments = false;  // the attachment stage has parts to write
  bool firstEntry = true;  // JSON: no multipart entry written yet

  // The note's attachments as the export began, less the prepared files;
  // the attachment stage writes what is left.
  std::unique_ptr<AttachmentNameNode, void (*)(AttachmentNameNode*)> attachmentList{nullptr, &FreeAttachmentNames};
  std::string attachedMessageFile, headerFile;
  bool cachedFile = false;
  bool markMime = false;  // the item's content becomes MIME at the end
  std::string altField;
  std::string calendarContentId;
  std::uint32_t linkIcons[4] = {};
  std::uint32_t sectionIcons = 0;

  // The image phase.
  std::vector<ImageListNode> imageList;
  std::string sourceUnid;           // the current source note's universal id text
  NoteHandle markedNote = 0;        // opened for a database marker; the export closes it
  bool uncheckedWritten = false, checkedWritten = false;
  std::vector<std::string> writtenResources;
  std::int32_t imagePartCounter = 1;

  std::time_t now = 0;
  Status status = 0;       // the export status
  Status keptStatus = 0;   // identity writes that failed: reported at the end
};

// Option lookups in the export's own option copies.
bool MimeOption(const MimeState& s, const char* name, std::string* value);
bool MimeOptionYes(const MimeState& s, const char* name);
bool RenderOption(const MimeState& s, const char* name, std::string* value);

// One line by the export's rule: an empty line is not written; a stream
// gets "\n" after it, the buffer the line end. Kept as the current line.
void EmitLine(MimeState& s, std::string_view line);
// Text as it stands, to the stream or the buffer (nothing with item output).
void PutText(MimeState& s, std::string_view text);
// Text to the buffer or stream escaped as a JSON string's content.
void PutJsonEscaped(MimeState& s, std::string_view text);
// The document key attachments are extracted with: the item's, when it
// holds one.
const void* ExtractionKey(const KeldoRTItem* item);
// The caller's buffer to the text callback, when it holds text.
void HandOver(MimeState& s);
// A text of its own to the text callback (buffer output); false when there
// is no callback to take it.
bool HandText(MimeState& s, std::string_view text);
// Room left for a renderer in the caller's buffer.
std::uint32_t BufferRoom(const MimeState& s);
// One MIME part item of the output name; a failing append is the item's
// status (script error 20014), and writing goes on.
void AppendPartItem(MimeState& s, std::uint8_t type, std::uint32_t flags, std::string_view boundary,
                    std::string_view headers, std::string_view body);
// Room of a body in the part block after the stored header, the texts and 12.
std::uint32_t PartBodyRoom(std::size_t boundaryLength, std::size_t headersLength);
// The failure kept for the item: lastStatus and script error 20014.
void ReportStatus(MimeState& s, Status status);

}  // namespace vorta
