// Pictures of an item's records written out as image files, and native
// bitmaps (149-152 and 197) converted to GIF through the platform's graphic
// conversion: to a file, or to image records in a writer.
//
// Conversion failures are logged as "VORTA: " and the platform's status
// text, and returned; nothing is written or appended after one.
#pragma once

#include "platform/core/status.h"

namespace vorta {

struct KeldoSession;
struct RecordNode;
struct RecordWriter;

// The image found from `first` (image_segments.h) written to a new file:
// image segments as they are, a native bitmap through
// ExportGraphicToImageFile. 0; 1028 no image; 65535 the file cannot be
// created; st::kIoError a failed write (the partial file is removed).
Status SaveImageRecordsToFile(KeldoSession* session, const char* path, const RecordNode* first);

// The native bitmap run that starts at `first` (a bitmap header not
// preceded by an image link 0xFFC4) as a GIF file. 1028 when it is not such
// a run or the file cannot be created; else the platform's status.
Status ExportGraphicToImageFile(KeldoSession* session, const char* path, const RecordNode* first);

// The same run as GIF image records (header and segments) appended to the
// writer. 257 for bitmap data before its header; 1028 when `first` does
// not start a bitmap run; nothing is produced without both a header and
// data. A failure takes back what was appended.
Status ConvertGraphicToImageRecords(RecordWriter* writer, const RecordNode* first);

}  // namespace vorta
