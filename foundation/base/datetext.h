// Time-dates as text: ISO 8601 in eight layouts, RFC 822 dates, a compact
// year-and-time text, and the reading of ISO 8601 (and "now", "today").
//
// Output buffers must hold kDateTextSize bytes; the longest text, the
// RFC 822 form, is under 40 characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/ids.h"

namespace vorta {

constexpr std::uint32_t kDateTextSize = 40;

// ISO 8601 layouts of FormatIsoDateTime; 99 gives the RFC 822 form.
namespace iso_layout {
constexpr std::uint16_t kExtendedLocal = 0;   // 2021-03-15T10:15:00.00+01:00
constexpr std::uint16_t kBasicLocal = 1;      // 20210315T101500+0100
constexpr std::uint16_t kDate = 2;            // 2021-03-15
constexpr std::uint16_t kBasicDate = 3;       // 20210315
constexpr std::uint16_t kExtendedUtc = 4;     // 2021-03-15T09:15:00.00Z
constexpr std::uint16_t kBasicUtc = 5;        // 20210315T091500Z
constexpr std::uint16_t kBasicNoZone = 6;     // 20210315T101500
constexpr std::uint16_t kSecondsUtc = 7;      // 2021-03-15T09:15:00Z
constexpr std::uint16_t kRfc822 = 99;
}  // namespace iso_layout

// 1 when the output is not empty; *length receives the text length.
std::uint32_t FormatIsoDateTime(const TimeDate* td, char* output, std::uint16_t* length,
                                std::uint16_t layout);
// "Tue,  5 Jan 2021 09:05:03 +0100"; 1, or 0 when the value cannot be
// broken down. A value without time of day prints as 12:00:00.
std::uint32_t FormatRfc822Date(const TimeDate* td, char* output);
// "2021 09:05:03.25" (year and time only).
std::uint32_t FormatDateTimeHundredths(const TimeDate* td, char* output);

// Reads ISO 8601 (extended and basic forms, with a zone or in local time),
// an RFC 822 text, "now" or "today". With `dateOnly` a text without time of
// day gives a date-only value. 1 when a time-date was stored.
std::uint32_t ParseIsoDateTime(TimeDate* td, const char* text, std::uint32_t dateOnly);

// What is wrong with the date and time an ISO 8601 text writes, in the
// layouts ParseIsoDateTime reads: a month, day, hour, minute or second
// that no calendar or clock has ("there is no month 13", "February 2026
// has no day 30"); empty when each field it writes is one (and for texts
// of any other kind). ParseIsoDateTime itself reads such fields as 0 or 1.
std::string IsoDateTimeProblem(std::string_view text);

// Zone text of a broken-down time's zone value and daylight flag: the
// offset east of UTC as sign, hours and minutes.
void ZoneOffsetEast(int zone, bool dst, char* sign, int* hours, int* minutes);

// "GMT" and the offset of a zone setting's value (the Z= of a time-zone
// control, cut at its first "$"): hours + 100 x minutes, west positive,
// so -3005 gives GMT+05:30, 3003 GMT-03:30 and 5 GMT-05:00.
std::string GmtZoneText(std::string_view zoneValue);

}  // namespace vorta
