// Zone helpers shared by the time-date sources (not part of the interface).
#pragma once

#include "platform/time/timedate.h"

namespace vorta {

// Zone value -> minutes west of UTC; false when it is no usable zone.
bool ZoneWestMinutes(long zone, int* west);
// The zone value and daylight flag a time-date was made with.
void StoredZone(const TimeDate& td, int* zone, bool* dst);
// Local fields without a stated daylight flag: the local zone, and daylight
// saving when the local rule has it at that time (of two readings, the earlier).
Status TimeFromLocalFields(TimeParts p, TimeDate* out);

}  // namespace vorta
