// Calendar export of many events into one stream with a shared zone list,
// each with 20 attendees and a short description. 1,000 events should take
// at most 12 times as long as 100, and no longer than python3-icalendar's
// to_ical of the same properties (the descriptions given as text), timed
// in the same run. One event with a body of 10 MB should take at most 12
// times as long as one of 1 MB (the body is written whole, in time linear
// in its length), and the 1 MB event under a second. Ratios are counters
// of one run, in processor time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/engine/bench_store.h"
#include "bench/support/ratio.h"
#include "export/ics/ics_writer.h"
#include "export/ics/ics_zone.h"
#include "export/install/install.h"
#include "export/item/item_ready.h"
#include "platform/os/os_file.h"
#include "platform/store/core/item.h"
#include "platform/text/xlate.h"
#include "platform/time/timedate.h"
#include "render/install.h"
#include "bench/engine/stored_body.h"
#include "tests/support/run_command.h"

namespace vorta {
namespace {

constexpr char kZone[] = "Z=5$DO=1$DL=3 2 1 11 1 1$ZN=Bench Eastern";
constexpr int kAttendees = 20;
constexpr std::int64_t kStart = 1626357600;

std::string Description(int i) { return "Agenda item " + std::to_string(i) + ": budget, plan; next steps."; }

// One event document: its zone, times, summary, attendees and body.
void FillEvent(NoteHandle note, int i) {
  ItemSetText(note, "Form", "Appointment");
  ItemSetText(note, "StartTimeZone", kZone);
  ItemSetText(note, "Subject", "Review " + std::to_string(i));
  ItemSetTime(note, "StartDateTime", TimeFromUnix(kStart + i * 3600));
  ItemSetTime(note, "EndDateTime", TimeFromUnix(kStart + i * 3600 + 1800));
  for (int a = 0; a < kAttendees; ++a)
    ItemAppendTextEntry(note, "RequiredAttendees", "CN=Person " + std::to_string(a) + "/OU=Team/O=Acme");
  StoredBody body;
  body.Paragraph();
  body.Run(Description(i));
  body.Store(note);
}

struct Events {
  BenchStore store;
  std::vector<NoteHandle> notes;
  explicit Events(int count) {
    InstallRenderer();
    InstallDocumentExport();
    for (int i = 0; i < count && store.ready(); ++i) {
      NoteHandle note = 0;
      if (NoteCreate(store.db(), &note) != 0) break;
      FillEvent(note, i);
      notes.push_back(note);
    }
  }
  ~Events() {
    for (NoteHandle n : notes) NoteClose(n);
  }
};

// Writes the first `count` events into one calendar; seconds, or -1.
double WriteCalendar(Events& events, std::size_t count) {
  std::FILE* stream = nullptr;
  if (OsOpenFile(DataDirectory() + "/bench.ics", "w", &stream) != 0) return -1;
  const double start = bench::CpuSeconds();
  ZoneRecord* zones = BuildZoneFromNote(events.store.session(), events.store.db(), events.notes[0]);
  std::uint32_t header = 1;
  Status status = 0;
  for (std::size_t i = 0; i < count && status == 0; ++i) {
    KeldoRTItem item(events.store.session(), nullptr);
    KeldoRTChunk chunk(events.store.session(), nullptr);
    ConnectItemToNote(&item, events.notes[i], "Body", 0);
    ReadyRecords(&item);
    chunk.item = &item;
    chunk.side->compiledDefinition =
        ParseElementSpec(events.store.session(), nullptr, "Everything", &chunk.side->singleTarget);
    item.defaultChunk = &chunk;
    status = WriteICalendar(&item, nullptr, 0, stream, 1, nullptr, &header, 1, zones, i + 1 == count ? 1 : 0, nullptr);
    chunk.item = nullptr;
    item.defaultChunk = nullptr;
  }
  FreeZoneList(events.store.session(), zones);
  const double seconds = bench::CpuSeconds() - start;
  std::fclose(stream);
  return status == 0 ? seconds : -1;
}

// One event whose body is `megabytes` MB of paragraphs of Greek, Russian,
// Chinese, Arabic and an emoji.
struct LongEvent : Events {
  explicit LongEvent(int megabytes) : Events(1) {
    const std::string line = ToPlatform("Καλημέρα κόσμε, Привет мир; 你好 مرحبا 🎉 line ");
    std::string paragraph;
    while (FromPlatform(paragraph).size() < 1000) paragraph += line;
    const int count = megabytes * 1024 * 1024 / static_cast<int>(FromPlatform(paragraph).size());
    if (!notes.empty() && StoreParagraphs(notes[0], count, [&](int) { return paragraph; }) != 0) notes.clear();
  }
};

void BM_TenMegabyteBodyOverOne(benchmark::State& state) {
  LongEvent one(1), ten(10);
  if (one.notes.size() != 1 || ten.notes.size() != 1) {
    state.SkipWithError("the events could not be made");
    return;
  }
  bench::Ratio(state, [&] { return WriteCalendar(one, 1); }, [&] { return WriteCalendar(ten, 1); },
               {"ten_over_one", "one_mb_ms", "ten_mb_ms"});
}
BENCHMARK(BM_TenMegabyteBodyOverOne)->Unit(benchmark::kMillisecond)->Iterations(3);

// python3-icalendar's to_ical of the same properties, timed inside Python.
constexpr char kPython[] = R"PY(
import sys, time, datetime
import pytz
from icalendar import Calendar, Event, vCalAddress, vText
n = int(sys.argv[1])
cal = Calendar()
cal.add('prodid', '-//bench//EN')
cal.add('version', '2.0')
cal.add('method', 'REQUEST')
tz = pytz.timezone('US/Eastern')
start = datetime.datetime(2021, 7, 15, 10, 0, tzinfo=None)
for i in range(n):
    e = Event()
    e.add('dtstart', tz.localize(start + datetime.timedelta(hours=i)))
    e.add('dtend', tz.localize(start + datetime.timedelta(hours=i, minutes=30)))
    e.add('summary', 'Review %d' % i)
    e.add('transp', 'OPAQUE')
    e.add('last-modified', datetime.datetime(2021, 1, 1, tzinfo=pytz.utc))
    e.add('dtstamp', datetime.datetime(2021, 1, 1, tzinfo=pytz.utc))
    e.add('sequence', 0)
    for a in range(20):
        who = vCalAddress('mailto:Person %d/Team/Acme' % a)
        who.params['cn'] = vText('Person %d/Team/Acme' % a)
        who.params['role'] = vText('REQ-PARTICIPANT')
        e.add('attendee', who, encode=0)
    e.add('class', 'PUBLIC')
    text = 'Agenda item %d: budget, plan; next steps.' % i
    e.add('description', text)
    e.add('x-alt-desc', '<p>' + text + '</p>', parameters={'FMTTYPE': 'text/html'})
    e.add('uid', '%032d-Raziz_Generated' % i)
    e.add('x-raziz-child-uid', '%032d' % i)
    cal.add_component(e)
t = time.process_time()
out = cal.to_ical()
print(time.process_time() - t)
)PY";

double PythonSeconds(int count) {
  const std::string script = DataDirectory() + "/bench_ical.py";
  std::FILE* file = nullptr;
  if (OsOpenFile(script, "w", &file) != 0) return -1;
  std::fputs(kPython, file);
  std::fclose(file);
  std::string out;
  if (test_support::RunCommand("/usr/bin/python3 " + script + " " + std::to_string(count), &out) != 0) return -1;
  return std::strtod(out.c_str(), nullptr);
}

void BM_ThousandOverHundredEvents(benchmark::State& state) {
  Events events(1000);
  if (events.notes.size() != 1000) {
    state.SkipWithError("the events could not be made");
    return;
  }
  bench::Ratio(state, [&] { return WriteCalendar(events, 100); }, [&] { return WriteCalendar(events, 1000); },
               {"thousand_over_hundred", "hundred_ms", "thousand_ms"});
}
BENCHMARK(BM_ThousandOverHundredEvents)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ThousandEventsOverPython(benchmark::State& state) {
  Events events(1000);
  if (events.notes.size() != 1000) {
    state.SkipWithError("the events could not be made");
    return;
  }
  bench::Ratio(state, [&] { return PythonSeconds(1000); }, [&] { return WriteCalendar(events, 1000); },
               {"ours_over_python", "python_ms", "ours_ms", "a side failed (python3-icalendar missing?)"});
}
BENCHMARK(BM_ThousandEventsOverPython)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vorta

