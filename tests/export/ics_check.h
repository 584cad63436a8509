// The check of an iCalendar file by Debian's python3-icalendar: the file
// parses, no component files an error, and each fact the tests look at is
// printed as one line "<component> <property> <value>": times in UTC,
// attendees with their CN, attachments as their decoded bytes in hex (a
// value that is not base64 alone fails the check).
#pragma once

namespace vorta::testing {

inline constexpr char kIcsCheckScript[] = R"PY(
import sys, base64, binascii
import pytz
from icalendar import Calendar
data = open(sys.argv[1], 'rb').read()
cal = Calendar.from_ical(data)
bad = 0
for c in cal.walk():
    for e in c.errors:
        print('ERROR', c.name, e)
        bad = 1
    print('COMPONENT', c.name)
    if c.name in ('VEVENT', 'VTODO', 'VJOURNAL'):
        for key in ('DTSTART', 'DTEND', 'DUE'):
            if key in c:
                v = c.decoded(key)
                if getattr(v, 'tzinfo', None) is not None:
                    v = v.astimezone(pytz.utc)
                print(c.name, key, v.strftime('%Y%m%dT%H%M%S'))
    for key in ('SUMMARY', 'UID', 'LOCATION', 'METHOD', 'CLASS', 'TRANSP', 'SEQUENCE', 'TZID', 'DESCRIPTION',
                'X-ALT-DESC', 'PRODID', 'VERSION'):
        if key in c:
            print(c.name, key, str(c[key]).replace('\n', '<LF>'))
    if 'CATEGORIES' in c:
        print(c.name, 'CATEGORIES', '|'.join(str(x) for x in c['CATEGORIES'].cats))
    for key in ('ATTENDEE', 'ATTACH'):
        values = c.get(key)
        if values is None:
            continue
        if not isinstance(values, list):
            values = [values]
        for a in values:
            if key == 'ATTENDEE':
                print(c.name, key, a.params.get('ROLE'), a.params.get('CN'), str(a))
            else:
                # Strictly: a value of base64 digits alone, no blank left
                # over from its continuation lines.
                raw = base64.b64decode(str(a), validate=True)
                print(c.name, key, a.params.get('X-FILENAME'), binascii.hexlify(raw).decode())
sys.exit(bad)
)PY";

}  // namespace vorta::testing
