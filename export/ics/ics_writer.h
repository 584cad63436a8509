// The iCalendar text of one calendar document: optionally the calendar's
// header, the VTIMEZONE block of its start zone (once per shared zone
// list), and one VEVENT, VTODO or VJOURNAL with its times, attendees, plain
// and HTML descriptions, attachments and link icons.
//
// Text goes to the stream (a text file: lines ended by LF, which the file
// makes CR LF) or, without one, into the caller's buffer (CR LF,
// NUL-terminated, never past its capacity). With neither, the text is
// built and dropped: only the result tells. The descriptions are the whole
// body, however long.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/core/status.h"

namespace vorta {

class KeldoRTItem;
struct ZoneRecord;

namespace ics_kind {
constexpr std::uint16_t kNone = 0;  // the property lines alone
constexpr std::uint16_t kEvent = 1;
constexpr std::uint16_t kToDo = 2;
constexpr std::uint16_t kJournal = 3;
}  // namespace ics_kind

// The header is written when *headerWord is non-zero (then set to 0); with
// `images` the attachments are written and the HTML description keeps its
// pictures; a zone list shares the zone blocks between calls; `endWord`
// closes the calendar; a content id makes the plain description refer to
// its part. 0, or a real failure: a short buffer (lib::kNoRoom), a failed
// write (st::kIoError), a failed rendering.
Status WriteICalendar(KeldoRTItem* item, char* outputBuffer, std::uint32_t capacity, std::FILE* stream,
                      std::uint16_t kind, const char* descriptionOptions, std::uint32_t* headerWord,
                      std::uint32_t images, ZoneRecord* zoneList, std::uint32_t endWord, const char* contentId);

// The same calendar into `text`, which grows to hold it (CR LF lines).
Status WriteICalendarText(KeldoRTItem* item, std::string* text, std::uint16_t kind, const char* descriptionOptions,
                          std::uint32_t* headerWord, std::uint32_t images, ZoneRecord* zoneList,
                          std::uint32_t endWord, const char* contentId);

// A TEXT value: backslash, ";" and "," escaped, line breaks as "\n", other
// control characters left out.
void AppendIcsText(std::string_view text, std::string* out);

}  // namespace vorta
