// The text or file data of a field, its clean-up, and "$FileData" to disk.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/base/le_bytes.h"
#include "platform/ods/ods.h"
#include "platform/os/os_file.h"
#include "platform/text/platform_set.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/chain/reader/content_walk.h"
#include "richtext/records/chain/writer/record_writer.h"

namespace vorta {

namespace {

// The data size of a file segment record and where its data starts;
// false when the record is too short for its header or its data.
bool SegmentData(const std::uint8_t* record, std::uint32_t length, const std::uint8_t** data, std::uint32_t* size) {
  const std::uint32_t header = OdsLength(ods::kFileSegment);
  if (length < header) return false;
  std::uint8_t memory[20] = {};
  const std::uint8_t* cursor = record;
  OdsRead(&cursor, ods::kFileSegment, memory, 1);
  *size = GetU16(memory, 8);
  if (*size > length - header) *size = length - header;
  *data = record + header;
  return true;
}

void Put(ContentReadContext* ctx, const void* bytes, std::uint32_t size) {
  if (ctx->buffer != nullptr) {
    if (ctx->length >= ctx->capacity) return;
    if (size > ctx->capacity - ctx->length) size = ctx->capacity - ctx->length;
    std::memcpy(ctx->buffer + ctx->length, bytes, size);
  }
  ctx->length += size;
}

// The text is in the platform set: a blank, tab or line-break byte may be
// the trail byte of a longer character, so both walks step by characters.
std::uint32_t TrimTrailingSpaces(const char* text, std::uint32_t length) {
  std::uint32_t kept = std::min<std::uint32_t>(length, 1);
  for (std::uint32_t i = 0; i < length;) {
    const std::uint32_t n = TextLeadLength(static_cast<std::uint8_t>(text[i]));
    if (n > 1 || text[i] != ' ') kept = std::min(i + n, length);
    i += n;
  }
  return kept;
}

struct FileWrite {
  std::FILE* file = nullptr;
  bool failed = false;
};

}  // namespace

std::uint32_t RemoveComments(char* text, std::uint32_t length) {
  std::uint32_t i = 0;
  while (i + 2 < length) {
    if (text[i] != '/' || text[i + 1] != '*') {
      ++i;
      continue;
    }
    std::uint32_t close = i + 2;
    while (close + 1 < length && !(text[close] == '*' && text[close + 1] == '/')) ++close;
    if (close + 1 >= length) break;  // never closed: the rest stays
    const std::uint32_t end = close + 2;
    std::memmove(text + i, text + end, length - end);
    length -= end - i;
    // A comment right behind this one is seen from the same place.
  }
  return length;
}

Status CollectRecordContent(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length,
                            void* context) {
  auto* ctx = static_cast<ContentReadContext*>(context);
  if (ctx->fileMode == 0) {
    if (IsTextRunSignature(signature) && length >= kTextRunHeader) {
      Put(ctx, record + kTextRunHeader, length - kTextRunHeader);
    } else if (signature == SigParagraph && ctx->paragraphBreaks != 0) {
      Put(ctx, "\n", 1);
    }
    return 0;
  }
  if (signature == SigFileHeader && ctx->buffer == nullptr) {
    if (ctx->headerSeen || length < OdsLength(ods::kFileHeader)) return 0;
    std::uint8_t memory[28] = {};
    const std::uint8_t* cursor = record;
    OdsRead(&cursor, ods::kFileHeader, memory, 1);
    ctx->declared = GetU32(memory, 12);
    ctx->headerSeen = true;
    return 0;
  }
  if (signature == SigFileSegment) {
    const std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    if (!SegmentData(record, length, &data, &size)) return 0;
    if (ctx->buffer != nullptr) {
      Put(ctx, data, size);
    } else {
      ctx->length = size > UINT32_MAX - ctx->length ? UINT32_MAX : ctx->length + size;
    }
  }
  return 0;
}

Status ReadCompositeItemContent(NoteHandle note, const char* name, char** buffer, std::uint32_t* length,
                                std::uint32_t paragraphBreaks, std::uint32_t fileMode, std::uint32_t whiteSpace,
                                std::uint32_t comments) {
  if (buffer == nullptr || length == nullptr) return lib::kNoMemory;
  ContentReadContext ctx;
  ctx.fileMode = fileMode;
  ctx.paragraphBreaks = paragraphBreaks;
  Status status = WalkItemRecords(note, name, CollectRecordContent, &ctx);
  if (status == walk::kEnd) return 0;  // no item of the name
  if (status != 0) return status;
  // In file mode the header's size is trusted only as far as data is there.
  const std::uint32_t measured =
      fileMode == 0 ? ctx.length : (ctx.headerSeen ? std::min(ctx.declared, ctx.length) : 0);
  if (*buffer == nullptr || *length < measured) {
    std::free(*buffer);
    *buffer = static_cast<char*>(std::malloc(std::size_t{measured} + 1));
    if (*buffer == nullptr) {
      *length = 0;
      return lib::kNoMemory;
    }
  }
  // Not cleared: the second walk writes every byte up to what it collects,
  // and the text ends at a NUL right behind that.
  *length = measured;
  ctx.length = 0;
  ctx.buffer = *buffer;
  ctx.capacity = measured;
  status = WalkItemRecords(note, name, CollectRecordContent, &ctx);
  if (status == walk::kEnd) status = 0;

  char* text = *buffer;
  std::uint32_t used = ctx.length < measured ? ctx.length : measured;
  if (comments != 0) used = TrimTrailingSpaces(text, RemoveComments(text, used));
  for (std::uint32_t i = 0; i < used; i += TextLeadLength(static_cast<std::uint8_t>(text[i]))) {
    char& c = text[i];
    if (whiteSpace == 0) {
      if (c == '\0') c = '\n';
    } else if (c == '\0' || c == '\r' || c == '\n' || c == '\t') {
      c = ' ';
    }
  }
  used = TrimTrailingSpaces(text, used);
  text[used] = '\0';
  return status;
}

Status WriteFileSegmentRecord(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length,
                              void* context) {
  auto* out = static_cast<FileWrite*>(context);
  if (signature != SigFileSegment || out->failed) return 0;
  const std::uint8_t* data = nullptr;
  std::uint32_t size = 0;
  if (SegmentData(record, length, &data, &size) && size != 0 && std::fwrite(data, 1, size, out->file) != size)
    out->failed = true;
  return 0;
}

Status ReadFileDataContent(NoteHandle note, const char* path, Status* openStatus) {
  if (path == nullptr || path[0] == '\0') return lib::kInvalid;
  FileWrite out;
  const Status opened = OsOpenFile(path, "wb", &out.file);
  if (openStatus != nullptr) *openStatus = opened;
  if (opened != 0) return OsNameRefused(opened) ? opened : lib::kInvalid;
  Status status = WalkItemRecords(note, "$FileData", WriteFileSegmentRecord, &out);
  if (status == walk::kEnd) status = 0;
  if (std::fclose(out.file) != 0) out.failed = true;
  if (status == 0 && out.failed) status = st::kIoError;
  return status;
}

}  // namespace vorta
