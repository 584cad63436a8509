// Graphics kept out of the rich text: a graphic's records move into a note
// attachment ("Graphic", "Graphic1", ...) behind a storage link, and back.
//
// The attachment holds a segment count, the segment lengths, then the
// segments: each a type word 1 followed by records in stored form, each
// padded to even. A segment is closed before it would pass 63,358 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/ids.h"
#include "platform/core/status.h"
#include "richtext/records/scan/scan_signatures.h"

namespace vorta {

struct RecordNode;
struct RecordWriter;

constexpr std::uint32_t kGraphicSegmentLimit = 63358;
constexpr std::uint16_t kMaxGraphicSegments = 1000;

// Stores the records first..last of the writer's item in a new attachment
// and appends to the writer the placement (and an opening begin record),
// a storage link, a graphic record with the image's size and the closing
// end record. The data is written before the attachment and the link
// appear. lib::kNoMemory for a missing argument, else a platform or writer status.
Status AttachGraphicAsFile(RecordWriter* writer, RecordNode* first, RecordNode* last);

// Appends the records of the stored graphic `name` to the writer and
// deletes the attachment; looked for in `renderNote` first, then in the
// item's note. lib::kMissing when neither holds it. A damaged file keeps the
// attachment and returns lib::kInvalid or the record reader's status.
Status InsertRecordsFromAttachment(RecordWriter* writer, NoteHandle renderNote, const char* name);

// Reading a stored graphic piece by piece.
struct RecordFileReadState {
  RecordWriter* writer = nullptr;
  bool headerPending = true;
  bool nextSegmentPending = false;
  std::uint16_t segmentCount = 0;
  std::uint16_t segmentIndex = 0;
  std::uint32_t remaining = 0;  // of the current segment
  std::vector<std::uint16_t> segmentLengths;
  std::vector<std::uint8_t> carry;  // bytes of a piece not yet used
};

// The extraction callback: one piece of the attachment's data.
Status ParseRecordFileChunk(const void* data, std::uint32_t length, void* readState);
// One record at *cursor: lib::kInvalid (and the needed length in *available) when it
// does not fit in what is left, else the writer's status.
Status ReadRecordFromFileData(RecordFileReadState* state, const std::uint8_t** cursor, std::uint32_t* available);

}  // namespace vorta
