// What the picture check shares between its walk, the checks of verify mode
// and the repair steps of fix mode: the findings of one picture, the check's
// counters and texts, the messages, and the record nodes a repair inserts,
// removes or writes.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "platform/core/status.h"
#include "richtext/engine/pictures/graphic_repair.h"
#include "richtext/engine/walk/op_state.h"

namespace vorta {

// Picture record layouts the walk and the repair steps both read.
constexpr std::uint32_t kPictureLength = 32;
constexpr std::uint32_t kMetaHeaderSegments = 24;
constexpr std::uint32_t kMetaSegmentDataSize = 8;
constexpr std::uint16_t kPngExtensionType = 4;
constexpr std::uint32_t kGifStartData = 14;

struct PictureFindings {
  RecordNode* graphic = nullptr;
  RecordNode* begin = nullptr;
  RecordNode* end = nullptr;
  RecordNode* header = nullptr;
  RecordNode* extension = nullptr;
  RecordNode* meta = nullptr;
  RecordNode* bitmap = nullptr;
  bool secondHeader = false, secondExtension = false, secondMeta = false, secondBitmap = false;
  RecordNode* firstImage = nullptr;
  RecordNode* firstMeta = nullptr;
  RecordNode* firstBitmap = nullptr;
  RecordNode* firstPattern = nullptr;
  RecordNode* lastGifStart = nullptr;
  // Walk positions of the header and the first image segment: which came first.
  std::uint32_t headerAt = 0, firstImageAt = 0;
  std::uint32_t imageSegments = 0, imageBytes = 0;
  bool gifCounted = false, pngCounted = false;
  std::uint32_t gifSegments = 0, gifBytes = 0, pngSegments = 0, pngBytes = 0;
  std::uint32_t metaSegments = 0, metaBytes = 0, bitmapSegments = 0, bitmapBytes = 0;
  std::uint16_t width = 100, height = 100;
  RecordNode* last = nullptr;         // the picture's last record
  RecordNode* nextPicture = nullptr;  // a graphic record a split inserted: the next picture
};

struct PictureCheck {
  OperationState* state = nullptr;
  std::uint32_t mode = 0;
  bool fix = false;
  RecordNode* first = nullptr;  // the first record the picture still has to write
  std::uint32_t firstNumber = 0;
  char unid[64] = {};
  char tag[96] = {};
  char lead[96] = {};
  bool faulty = false;
  bool ended = false;    // verify mode 0: the picture's checks are over
  bool written = false;  // the picture's records are written or dropped
  Status writeStatus = 0;
};

// The defect counter of the run (the chunk session's first found word),
// and the count of pictures given up (its second).
std::uint32_t& GraphicDefects(OperationState* state);
std::uint32_t& UnfixableGraphics(OperationState* state);
const char* MessagePrefix(const OperationState* state);

// Formats a message into ResultText1; `log` writes it to the platform log,
// and above mode 2 it is also shown to the user.
void SayDefect(PictureCheck& c, bool log, const char* format, ...) __attribute__((format(printf, 3, 4)));
// Both, from a list of arguments; `show` lets mode 3 and above show it.
void SayDefectV(PictureCheck& c, bool log, bool show, const char* format, va_list args)
    __attribute__((format(printf, 4, 0)));
// Formats a message into ResultText1 and writes it to the platform log only.
void LogDefect(PictureCheck& c, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The message in ResultText1 becomes an entry of the chunk's defect report,
// numbered with the pictures given up so far (nothing without a report).
void ReportDefect(const PictureCheck& c);

// Segment data tests: a magic text at `at` of the data; the data size word.
bool SegmentStartsWith(const RecordNode* segment, const char* magic, std::uint32_t at = 0);
bool MalformedSegment(const RecordNode* segment);
std::uint16_t SegmentDataWord(const RecordNode* segment, std::uint32_t at);
void PngSize(const RecordNode* segment, std::uint16_t* width, std::uint16_t* height);
// The first metafile segment opens with a Windows metafile header; the four
// values tested, in that order.
bool ValidMetafile(const RecordNode* segment, std::uint16_t values[4]);

// Record nodes a repair inserts before `before` (owning a copy of `record`,
// or zeroed with the signature and length set), or null when memory is
// short. Their number is that of the node before them.
RecordNode* InsertPictureRecord(OperationState* state, RecordNode* before, const std::uint8_t* record,
                                std::uint32_t length);
RecordNode* InsertTextRunBefore(OperationState* state, RecordNode* before);
RecordNode* InsertGraphicBefore(OperationState* state, RecordNode* before, const RecordNode* copyOf,
                                std::uint8_t version);
RecordNode* InsertImageHeaderBefore(OperationState* state, RecordNode* before, std::uint16_t type,
                                    std::uint16_t width, std::uint16_t height, std::uint32_t bytes,
                                    std::uint32_t segments);
RecordNode* InsertExtensionBefore(OperationState* state, RecordNode* before, std::uint32_t bytes,
                                  std::uint32_t segments);
RecordNode* InsertGifHeaderSegmentBefore(OperationState* state, RecordNode* before, std::uint16_t width,
                                         std::uint16_t height);
// Unlinks a node ahead of the walk (freed when the run's output stands);
// its former previous node.
RecordNode* RemovePictureRecord(OperationState* state, RecordNode* node);

// Writes the records from c.first through the picture's last, except those
// `skip` names (null: none); the picture counts as written and the
// skip-through number becomes its last record's.
using SkipRecord = bool (*)(const PictureFindings& f, const RecordNode* node);
void WritePicture(PictureCheck& c, const PictureFindings& f, SkipRecord skip = nullptr);
// Writes into a node's record, nothing past its length (a run that fails
// gives the old value back).
void SetWord(OperationState* state, RecordNode* node, std::uint32_t at, std::uint16_t value);
void SetLong(OperationState* state, RecordNode* node, std::uint32_t at, std::uint32_t value);
// The graphic record shows the picture at its own size (size and resize 0).
void ClearDisplaySize(OperationState* state, const PictureFindings& f);

// Fix mode's steps over one walked picture: 0, or kPictureUnfixable.
Status RepairPicture(PictureCheck& c, PictureFindings& f);

}  // namespace vorta
