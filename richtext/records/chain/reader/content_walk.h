// Item content walkers: the content of a note's items without a record
// chain. One walk visits every item of a name and hands each stored record
// of their composite values to a handler; on it stand the plain text (or
// file data) of a field, writing "$FileData" to disk, copying the items of
// one name under another, and the test for an item of a data type.
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

// A record handler: 0 goes on, walk::kEnd ends the current value, anything else
// ends the walk and is returned.
using RecordHandler = Status (*)(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length,
                                 void* context);

// Every item of the name, each value's records in stored form. 0 when the
// walk ended normally, walk::kEnd when the note has no item of the name, lib::kInvalid for
// an item that is not composite, 265 for a header over the length limit, or
// a handler's or the platform's status. A value's walk never reads outside
// it; a record cut by the value's end ends that value and is logged.
Status WalkItemRecords(NoteHandle note, const char* name, RecordHandler handler, void* context);

struct ContentReadContext {
  std::uint32_t fileMode = 0;
  std::uint32_t paragraphBreaks = 0;
  std::uint32_t length = 0;        // bytes collected (measuring) or written (filling)
  char* buffer = nullptr;          // null while measuring
  std::uint32_t capacity = 0;      // the measured length: nothing is written beyond it
  // File mode: the size the first file header declares. It is only a
  // claim; the measure is never more than the segment data present.
  std::uint32_t declared = 0;
  bool headerSeen = false;
};

// All items of a name into one text: the text runs (a line feed for every
// paragraph with paragraphBreaks), or in file mode the data of the file
// stored as file header and segment records; then the clean-up of comments
// and white space. `buffer` is a caller's malloc'd block of *length + 1
// bytes or null: reused when large enough, else replaced. *length receives
// the measured length; the text ends at its NUL. A note without an item of
// the name gives 0 with both untouched.
Status ReadCompositeItemContent(NoteHandle note, const char* name, char** buffer, std::uint32_t* length,
                                std::uint32_t paragraphBreaks, std::uint32_t fileMode, std::uint32_t whiteSpace,
                                std::uint32_t comments);
Status CollectRecordContent(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length,
                            void* context);

// Writes the file stored in the note's "$FileData" items to `path`: 0 (an
// empty file when there is none), lib::kInvalid for no path, a file that cannot be
// created or a "$FileData" that is not composite, an I/O status when a
// write fails. The name goes through the platform's file services: a name
// they refuse (outside the roots) gives their status; *openStatus (when
// given) gets the status of the open, the platform's reason.
Status ReadFileDataContent(NoteHandle note, const char* path, Status* openStatus = nullptr);
Status WriteFileSegmentRecord(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length,
                              void* context);

// Replaces the target's items of the target name (null: the source name) by
// copies of the source's items of the source name. The old items go only
// once every copy is in; the same items of the same note are left alone.
Status CopyItemsUnderName(NoteHandle source, NoteHandle target, const char* sourceName, const char* targetName);

// 1 when some item of the note has that data type.
std::uint32_t HasItemOfType(NoteHandle note, std::uint16_t type);

// Removes comments (a slash and asterisk up to the next asterisk and slash)
// from text[0, length) in place and returns the new length.
std::uint32_t RemoveComments(char* text, std::uint32_t length);

}  // namespace vorta
