// Time zones of calendar documents: a document keeps its start zone in the
// text item "StartTimeZone", "$"-separated fields such as "Z=5$DO=1$DL=3 2 1
// 11 1 1$ZN=Eastern" (offset in hours west of UTC, daylight flag, the
// daylight rule: start month, week, weekday, end month, week, weekday),
// the zone's name after the last "=". A ZoneRecord holds the name, the
// lines of its STANDARD and DAYLIGHT blocks and the rule itself, so that
// times can be written in the zone's own time.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/core/ids.h"

namespace vorta {

struct KeldoSession;

inline constexpr std::size_t kZoneNameMax = 39;
inline constexpr std::size_t kZoneRuleMax = 255;
inline constexpr std::size_t kZoneItemMax = 200;

// One change of the daylight rule: month 1-12, week 1-5 (the first to fifth
// such weekday), a negative week counting from the month's end, 0 the
// first; weekday 1 Sunday to 7 Saturday.
struct ZoneChange {
  int month = 0;
  int week = 0;
  int weekday = 1;
};

struct ZoneRecord {
  char name[kZoneNameMax + 1] = {};
  char standardText[kZoneRuleMax + 1] = {};  // lines ended by LF
  char daylightText[kZoneRuleMax + 1] = {};  // empty without daylight saving
  std::uint32_t written = 0;                 // its block is in the current calendar
  ZoneRecord* next = nullptr;                // newest first
  int offsetMinutes = 0;                     // standard time east of UTC
  bool daylight = false;
  ZoneChange daylightStart, daylightEnd;
};

// The zone name of the note's "StartTimeZone": the text after its last "=",
// at most 39 characters, with the characters a property value or a quoted
// parameter cannot hold (control characters and double quotes) left out.
// Empty when the note has no zone.
std::string ZoneNameOfNote(NoteHandle note);

// A new record from the note's "StartTimeZone" (tracked memory of the
// session), or null when the note has no usable zone or memory runs out.
// An offset beyond 15 hours is no usable zone. The database is not used.
ZoneRecord* BuildZoneFromNote(KeldoSession* session, DbHandle db, NoteHandle note);
// The same from the item's text; *refused (when given) tells a zone that is
// not usable from memory that ran out.
ZoneRecord* BuildZoneFromText(KeldoSession* session, const char* text, bool* refused = nullptr);
// The list's record of the note's zone name (compared exactly), or null.
ZoneRecord* FindZoneForNote(NoteHandle note, ZoneRecord* list);
void FreeZoneList(KeldoSession* session, ZoneRecord* list);

// The VTIMEZONE block of the record, each line ended by `lineEnd`.
void AppendZoneBlock(const ZoneRecord& zone, const char* lineEnd, std::string* out);

// The instant as "YYYYMMDDTHHMMSS" in the zone's own time: its offset,
// plus an hour inside its daylight rule. False when it cannot be broken down.
bool FormatZoneTime(const ZoneRecord& zone, const TimeDate& td, char out[16]);

class KeldoCollection;
// The distinct zones of the collection's documents as a list (null when
// there are none or a record cannot be made); each new zone's block goes
// to the stream (when given; a text file) and is marked written.
ZoneRecord* WriteCollectionTimeZones(KeldoCollection* collection, std::FILE* stream);

}  // namespace vorta
