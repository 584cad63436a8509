/*
 * Turns a native bitmap run into a GIF through the platform's graphic conversion, and copies
 * pictures already held as image segments straight to a file. For a conversion, FeedBitmapRun
 * passes the records one by one to a context, GraphicProduce hands the result to a callback that
 * writes a file or appends records, and FreeContext closes the sequence whether or not the earlier
 * steps worked.
 */
#include "richtext/records/para/image_export.h"

#include <cstdio>
#include <vector>

#include "files/disk/files_status.h"
#include "foundation/base/entry_guard.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "platform/core/log.h"
#include "platform/graphic/graphic.h"
#include "platform/os/os_file.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/record_convert.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/chain/writer/record_writer.h"
#include "richtext/records/chain/writer/writer_mark.h"
#include "richtext/records/para/graphic_storage.h"
#include "richtext/records/para/image_records.h"
#include "richtext/records/para/image_segments.h"
#include "richtext/records/para/image_size.h"

namespace vorta {

namespace {

constexpr std::uint16_t SigBitmapSegment = 150;
constexpr std::uint16_t SigColorTable = 151;
constexpr std::uint16_t SigPatternTable = 152;
constexpr std::uint16_t SigBitmapExtra = 197;
constexpr std::size_t kStatusTextMax = 4089;

bool InBitmapRun(std::uint16_t signature) {
  return signature == SigGraphic || signature == SigBitmapSegment || signature == SigColorTable ||
         signature == SigPatternTable || signature == SigBitmapExtra;
}

// The status text is passed as an argument and not as the format, so a percent sign in it is
// logged as it stands.
void ShowFailure(Status status) {
  char text[kStatusTextMax + 1] = {};
  StatusText(status, text, sizeof text);
  LogMessage(status, "VORTA: %s", text);
}

// Feeds the run's records, in stored form, to a conversion context; the
// counts of headers and data records seen come back for the caller.
struct Feed {
  // Zero means there is no context to free. GraphicAddRecord gets the address of this one field
  // for every record, which ties the run together.
  GraphicHandle context = 0;
  bool header = false;
  bool data = false;
};

// A failure can leave a context in the feed, so callers must go through FreeContext whatever this
// returns. The run ends, without error, at the first record that InBitmapRun does not accept.
Status FeedBitmapRun(const RecordNode* first, bool dataNeedsHeader, Feed* feed) {
  std::vector<std::uint8_t> scratch;
  std::vector<std::uint8_t> stored;
  for (const RecordNode* node = first; node != nullptr && InBitmapRun(node->signature); node = node->next) {
    // Only the conversion to records asks for this check; the file export has already made sure
    // that the run opens with its header.
    if (node->signature == SigBitmapSegment && dataNeedsHeader && !feed->header) return lib::kInvalid;
    scratch.resize(node->length);
    stored.resize(node->length + 8);
    // Goes in as the length in memory and is read back after the call as the length of the stored
    // form.
    std::uint32_t length = node->length;
    Status status = 0;
    if (!RecordToCanonicalVia(node->data, node->signature, &length, scratch.data(), stored.data(),
                              static_cast<std::uint32_t>(stored.size())))
      status = lib::kInvalid;
    else
      status = GraphicAddRecord(node->signature, stored.data(), length, &feed->context);
    // The platform may skip the extra record without harm to the picture; a skip of any other
    // record still ends the run.
    if (status == st::kGraphicSkip && node->signature == SigBitmapExtra) status = 0;
    if (status != 0) {
      ShowFailure(status);
      return status;
    }
    feed->header = feed->header || node->signature == SigGraphic;
    feed->data = feed->data || node->signature == SigBitmapSegment;
  }
  return 0;
}

// An earlier failure wins over one from freeing, which is then only logged.
Status FreeContext(const Feed& feed, Status status) {
  if (feed.context == 0) return status;
  const Status freed = GraphicFree(feed.context);
  if (freed != 0) ShowFailure(freed);
  return status != 0 ? status : freed;
}

// The user pointer is the path. The close is checked as well as the write, because buffered bytes
// may fail only when they are flushed.
Status WriteConvertedImageFile(void* user, const void* data, std::uint32_t length) {
  std::FILE* file = nullptr;
  if (const Status s = OsOpenFile(static_cast<const char*>(user), "wb", &file); s != st::kOk)
    return OsNameRefused(s) ? s : files_status::kNotFound;
  const bool written = std::fwrite(data, 1, length, file) == length;
  const bool closed = std::fclose(file) == 0;
  return written && closed ? 0 : st::kIoError;
}

Status AppendGifImageRecords(void* user, const void* data, std::uint32_t length) {
  auto* writer = static_cast<RecordWriter*>(user);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  ImageSize size;
  GifScreenSize({bytes, length}, &size);
  // The header states the total size and segment count, so it comes before the data: 25,000 bytes
  // give three segments of 10,240, 10,240 and 4,520. A failure here leaves the rollback to
  // ConvertGraphicToImageRecords.
  if (Status s = AppendImageHeaderRecord(writer, image_type::kGif, size.width, size.height, length,
                                         ImageSegmentCount(length));
      s != 0)
    return s;
  return AppendImageSegments(writer, bytes, length);
}

bool StartsBitmapRun(const RecordNode* first) {
  return first != nullptr && (first->previous == nullptr || first->previous->signature != SigStorageLink);
}

}  // namespace

Status SaveImageRecordsToFile(KeldoSession* session, const char* path, const RecordNode* first) {
  if (path == nullptr) return files_status::kBadArgument;
  const RecordNode* image = FindImageRecord(first);
  if (image == nullptr) return files_status::kNotFound;
  if (image->signature == SigGraphic) return ExportGraphicToImageFile(session, path, image);
  const RecordNode* segment = FirstImageSegment(image);
  // Checked before the file is opened, so an image header without segments does not truncate an
  // existing file.
  if (segment == nullptr) return files_status::kNotFound;
  std::FILE* file = nullptr;
  if (const Status s = OsOpenFile(path, "wb", &file); s != st::kOk)
    return OsNameRefused(s) ? s : files_status::kCannotCreate;
  bool written = true;
  for (; written && segment != nullptr; segment = NextImageSegment(segment)) {
    const std::span<const std::uint8_t> bytes = ImageSegmentData(segment);
    written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  }
  // Closed even after a short write, and before the delete, since some systems refuse to delete an
  // open file.
  const bool closed = std::fclose(file) == 0;
  if (written && closed) return 0;
  OsDeleteFile(path);
  return st::kIoError;
}

Status ExportGraphicToImageFile(KeldoSession*, const char* path, const RecordNode* first) {
  if (path == nullptr || !StartsBitmapRun(first) || first->signature != SigGraphic) return files_status::kNotFound;
  Feed feed;
  Status status = FeedBitmapRun(first, false, &feed);
  if (status == 0) {
    // The cast only fits the callback's void pointer; WriteConvertedImageFile reads the path and
    // does not change it.
    status = GraphicProduce(feed.context, PlatformCallback<&WriteConvertedImageFile>, const_cast<char*>(path));
    if (status != 0) ShowFailure(status);
  }
  return FreeContext(feed, status);
}

Status ConvertGraphicToImageRecords(RecordWriter* writer, const RecordNode* first) {
  // Any record of the run may come first here, such as a colour table, as long as the header
  // precedes the bitmap data.
  if (writer == nullptr || !StartsBitmapRun(first) || !InBitmapRun(first->signature)) return files_status::kNotFound;
  Feed feed;
  Status status = FeedBitmapRun(first, true, &feed);
  // A run lacking either part gives 0 with nothing appended, so success does not prove that
  // records were written.
  if (status == 0 && feed.header && feed.data) {
    const WriterMark mark = MarkWriter(writer);
    status = GraphicProduce(feed.context, PlatformCallback<&AppendGifImageRecords>, writer);
    if (status != 0) {
      RollBackWriter(writer, mark);
      ShowFailure(status);
    }
  }
  return FreeContext(feed, status);
}

}  // namespace vorta
