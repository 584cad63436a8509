// export/ics/:
// The iCalendar export of one document: the form's kind, the writer of one
// calendar (properties in their fixed order, ATTACH parts), time zones from
// the document's items with their VTIMEZONE blocks, and the zones of a
// collection's documents. The collection's entries are reached through
// process-wide hooks (collection_hooks.h) that the collection module installs
// once when the library starts; they stay until the process ends.
//
// The calendar export of one document: its form makes it an event, a to-do
// or a journal entry, and the iCalendar writer writes one complete calendar
// to the named file (or a stream the caller opened).
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/core/status.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/item/object/export_backends.h"

namespace vorta {

class KeldoRTItem;
struct ZoneRecord;

// The component kind of a form name (case ignored): Appointment and Notice
// 1, Task and TaskNotice 2, JournalEntry 3, else 0.
std::uint16_t CalendarKindOfForm(const char* formName);

struct IcsExport {
  KeldoRTItem* item = nullptr;
  const char* fileName = nullptr;       // the item's name when empty
  const char* descriptionOptions = nullptr;
  std::uint32_t toFile = 0;             // write the named file
  std::FILE* stream = nullptr;          // the caller's stream instead
  std::uint32_t* headerWord = nullptr;
  ZoneRecord* zoneList = nullptr;
  std::uint32_t endWord = 0;
};

// Outcome in the item: 546 with script error 20014 without any name or
// when the file cannot be opened; the writer's failure otherwise. The
// status is answered too.
Status ExportDocumentToICS(const IcsExport& request);
// Into the caller's stream (no file).
Status ExportDocumentToICSStream(KeldoRTItem* item, const char* descriptionOptions, std::FILE* stream,
                                 std::uint32_t* headerWord, ZoneRecord* zoneList, std::uint32_t endWord);

// The item method's back end (richtext/item/object/export_backends.h): the file
// with a header and the calendar's end, the properties as the description
// options.
Status ExportToICSBackend(KeldoRTItem* item, const char* fileName, const char* type, const char* properties,
                          std::uint32_t propertiesLength, const char* htmlOptions, std::uint32_t htmlOptionsLength,
                          const IcsExportWords& words);

}  // namespace vorta
