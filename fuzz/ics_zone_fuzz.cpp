// "StartTimeZone" texts: the zone record, its VTIMEZONE block and times in
// it. The name and the rule texts stay in bounds, the name holds nothing a
// quoted parameter cannot, and every line of the block is one of its own.
#include <cstring>
#include <string>
#include <string_view>

#include "export/ics/ics_zone.h"
#include "fuzz/fuzz_support.h"
#include "platform/time/timedate.h"

using namespace vorta;

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

bool KnownLine(std::string_view line) {
  for (const char* start : {"BEGIN:", "END:", "TZID:", "DTSTART:", "RRULE:", "TZOFFSETFROM:", "TZOFFSETTO:"})
    if (line.starts_with(start)) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  // The item is read at most 200 characters long.
  std::string text = fuzz::Texts(data, size, 1)[0];
  if (text.size() > kZoneItemMax) text.resize(kZoneItemMax);
  ZoneRecord* zone = BuildZoneFromText(nullptr, text.c_str());
  if (zone == nullptr) return 0;
  Check(std::strlen(zone->name) <= kZoneNameMax);
  Check(std::strlen(zone->standardText) <= kZoneRuleMax && std::strlen(zone->daylightText) <= kZoneRuleMax);
  for (const char* p = zone->name; *p != '\0'; ++p) Check(static_cast<unsigned char>(*p) >= 0x20 && *p != '"');
  std::string block;
  AppendZoneBlock(*zone, "\r\n", &block);
  for (std::size_t at = 0; at < block.size();) {
    const std::size_t end = block.find("\r\n", at);
    Check(end != std::string::npos);
    Check(KnownLine(std::string_view(block).substr(at, end - at)));
    at = end + 2;
  }
  char local[16];
  for (std::int64_t seconds : {0LL, 1615705200LL, 1636264800LL, 253402300799LL})
    if (FormatZoneTime(*zone, TimeFromUnix(seconds), local)) Check(std::strlen(local) == 15);
  FreeZoneList(nullptr, zone);
  return 0;
}
