// The calendar export: the zone blocks and rules, the writer's lines in
// stream and buffer modes, attendees, folds and attachments, the item
// method's back end and the collection's zone walk. Every file is parsed
// by python3-icalendar with no component errors.
#include <gtest/gtest.h>
#include <gd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "export/ics/collection_hooks.h"
#include "export/item/item_ready.h"
#include "export/ics/ics_export.h"
#include "export/ics/ics_writer.h"
#include "export/ics/ics_zone.h"
#include "export_fixture.h"
#include "files/codecs/base64.h"
#include "platform/core/settings.h"
#include "platform/store/core/note.h"
#include "platform/text/xlate.h"
#include "platform/time/timedate.h"
#include "foundation/base/datetext.h"
#include "tests/export/ics_check.h"
#include "tests/support/text_count.h"

namespace vorta {
namespace {

// Z counts hours west of UTC, so 5 comes out as -0500. DL holds month, week and weekday of the
// change to daylight time, then the same three for the change back, with weekday 1 as Sunday: "3 2
// 1" becomes BYDAY=2SU;BYMONTH=3 and "11 1 1" becomes BYDAY=1SU;BYMONTH=11.
constexpr char kEastern[] = "Z=5$DO=1$DL=3 2 1 11 1 1$ZN=Vorta Eastern";
// East of UTC is negative and may have a fraction: -5.5 is +0530, so 14:00 UTC reads 19:30 in this
// zone.
constexpr char kIndia[] = "Z=-5.5$DO=0$ZN=Vorta India";

TimeDate At(std::int64_t unixSeconds) { return TimeFromUnix(unixSeconds); }
// 2021-07-15 14:00 UTC (summer) and 2021-01-15 15:00 UTC (winter).
constexpr std::int64_t kSummer = 1626357600;
// Both instants are 10:00 in kEastern, 14:00 less four hours in summer and 15:00 less five in
// winter, so a wrong daylight rule shows up as 09:00 or 11:00.
constexpr std::int64_t kWinter = 1610722800;

// DTSTART is worked out from the rule and not taken from the text: in 1950 the first Sunday of
// November was the 5th and the second Sunday of March the 12th, both at 02:00 local time.
TEST(IcsZoneTest, RulesOfTheDaylightZone) {
  ZoneRecord* z = BuildZoneFromText(nullptr, "Z=5$DO=1$DL=3 2 1 11 1 1$ZN=Eastern");
  ASSERT_NE(z, nullptr);
  EXPECT_STREQ(z->name, "Eastern");
  // STANDARD begins where daylight time ends, so it takes the last three numbers of DL and goes
  // from -0400 to -0500. The daylight text below is the mirror of it.
  EXPECT_STREQ(z->standardText,
               "DTSTART:19501105T020000\nRRULE:FREQ=YEARLY;BYMINUTE=0;BYHOUR=2;BYDAY=1SU;BYMONTH=11\n"
               "TZOFFSETFROM:-0400\nTZOFFSETTO:-0500\n");
  EXPECT_STREQ(z->daylightText,
               "DTSTART:19500312T020000\nRRULE:FREQ=YEARLY;BYMINUTE=0;BYHOUR=2;BYDAY=2SU;BYMONTH=3\n"
               "TZOFFSETFROM:-0500\nTZOFFSETTO:-0400\n");
  // The list is freed with the same null session it was built with. The tests that build a list
  // within a session hand that session to FreeZoneList instead.
  FreeZoneList(nullptr, z);
}

TEST(IcsZoneTest, EdgeCasesOfTheZoneText) {
  struct Case {
    const char* text;
    // The name expected once the loop below has taken out any CR.
    const char* name;
    const char* standardHas;  // a piece of the standard text
    // Whether a daylight text is expected. A zone without one has an empty string there and not a
    // null pointer.
    bool daylight;
  } cases[] = {
      // Without daylight saving STANDARD still carries both offsets.
      {"Z=5$DO=0$ZN=Plain", "Plain", "TZOFFSETFROM:-0500\nTZOFFSETTO:-0500\n", false},
      {"Z=-1$DO=0$ZN=East", "East", "TZOFFSETTO:+0100\n", false},
      {"Z=5.5$DO=0$ZN=Half", "Half", "TZOFFSETTO:-0530\n", false},
      {"Z=-5.75$ZN=Nepalish", "Nepalish", "TZOFFSETTO:+0545\n", false},
      // Week -1 stays in the RRULE; DTSTART is its first onset, the last
      // Sunday of October 1950.
      {"Z=0$DO=1$DL=3 -1 1 10 -1 1$ZN=Last", "Last", "DTSTART:19501029T020000\nRRULE:FREQ=YEARLY;BYMINUTE=0;BYHOUR=2;BYDAY=-1SU;BYMONTH=10\n", true},
      // Fewer numbers: months fall back to 3 and 11, week 0 (the first), Sunday.
      {"Z=5$DO=1$DL=4$ZN=Short", "Short", "DTSTART:19501105T020000\nRRULE:FREQ=YEARLY;BYMINUTE=0;BYHOUR=2;BYDAY=1SU;BYMONTH=11\n", true},
      // Junk and numbers out of range count as 0; a bad weekday is Sunday.
      {"Z=x$DO=1$DL=abc 99 9 13 -9 0$ZN=Junk", "Junk", "BYDAY=1SU;BYMONTH=11\nTZOFFSETFROM:+0100\nTZOFFSETTO:+0000\n", true},
      {"$ZN=Quote\"d\r\nSUMMARY:x", "Quoted\rSUMMARY:x", "", false},
  };
  for (const Case& c : cases) {
    ZoneRecord* z = BuildZoneFromText(nullptr, c.text);
    ASSERT_NE(z, nullptr) << c.text;
    // The last case gives "QuotedSUMMARY:x": the quote, the CR and the LF of the input are all
    // gone from the name. A quote left in would close the quoted TZID parameter early, and a line
    // break would start a new property line.
    std::string expectName;
    for (const char* p = c.name; *p; ++p)
      if (*p != '\r') expectName += *p;
    EXPECT_EQ(std::string(z->name), expectName) << c.text;
    // An empty piece is found in any text, so the last case tests its name and the lack of
    // daylight time, not its offsets.
    EXPECT_NE(std::string(z->standardText).find(c.standardHas), std::string::npos) << c.text << "\n" << z->standardText;
    EXPECT_EQ(z->daylightText[0] != '\0', c.daylight) << c.text;
    FreeZoneList(nullptr, z);
  }
  // No "=", and offsets beyond fifteen hours, give no zone.
  for (const char* text : {"", "Eastern", "Z=999$ZN=Far", "Z=16$ZN=Far", "Z=99999999999999999999$ZN=Far"})
    EXPECT_EQ(BuildZoneFromText(nullptr, text), nullptr) << text;
  // Names are cut at 39 characters, so two that agree that far share one.
  const std::string longName(60, 'n');
  // Of the sixty characters the first 39 stay. The zone is still built: a long name is cut and
  // does not fail the text.
  ZoneRecord* z = BuildZoneFromText(nullptr, ("Z=0$ZN=" + longName).c_str());
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(std::string(z->name), longName.substr(0, 39));
  FreeZoneList(nullptr, z);
}

TEST(IcsZoneTest, TimesInTheZonesOwnTime) {
  ZoneRecord* eastern = BuildZoneFromText(nullptr, kEastern);
  ZoneRecord* india = BuildZoneFromText(nullptr, kIndia);
  ASSERT_NE(eastern, nullptr);
  ASSERT_NE(india, nullptr);
  // Fifteen characters such as 20210715T100000 and the terminating NUL fill this exactly.
  char text[16];
  const struct {
    const ZoneRecord* zone;
    std::int64_t at;
    const char* local;
  } cases[] = {
      {eastern, kSummer, "20210715T100000"},
      {eastern, kWinter, "20210115T100000"},
      // 14 March 2021, the second Sunday: 06:59 UTC is 01:59 EST, 07:00 UTC 03:00 EDT.
      {eastern, 1615705140, "20210314T015900"},
      {eastern, 1615705200, "20210314T030000"},
      // 7 November 2021, the first Sunday: 05:59 UTC is 01:59 EDT, 06:00 UTC 01:00 EST.
      {eastern, 1636264740, "20211107T015900"},
      {eastern, 1636264800, "20211107T010000"},
      {india, kSummer, "20210715T193000"},
  };
  // The instants around each change are 60 seconds apart, so a comparison that is off by one at
  // the onset fails here. In autumn the local time runs backwards, from 01:59 to 01:00, while UTC
  // moves on a minute.
  for (const auto& c : cases) {
    ASSERT_TRUE(FormatZoneTime(*c.zone, At(c.at), text));
    EXPECT_STREQ(text, c.local) << c.at;
  }
  FreeZoneList(nullptr, eastern);
  FreeZoneList(nullptr, india);
}

// The base of the export tests. A test calls Event to fill the fixture's note, changes or adds
// items, then calls Export for the raw text and Validate for the facts the reader sees. Raw text
// is compared where escapes, folds or the order of bytes matter, facts where the meaning does.
class IcsExportTest : public ExportFixture {
 protected:
  void SetUp() override {
    ExportFixture::SetUp();
    // The host is in another zone than the documents, with daylight saving.
    EnvSetOverride("TimeZone", "-1");
    // With these two set, a writer that used the host's zone in place of the note's StartTimeZone
    // would give other hours, and the UTC comparisons would fail.
    EnvSetOverride("TimeDST", "1");
  }
  // Undoes SetUp in reverse: the overrides go first, then the base fixture.
  void TearDown() override {
    EnvClearOverride("TimeZone");
    EnvClearOverride("TimeDST");
    ExportFixture::TearDown();
  }
  // Sets an event of one hour. A null zone leaves StartTimeZone as it stands and does not delete
  // it, so a test that needs a note without a zone after an earlier call must delete the item
  // itself.
  void Event(const char* form = "Appointment", const char* zone = kEastern) {
    ItemSetText(note_, "Form", form);
    if (zone != nullptr) ItemSetText(note_, "StartTimeZone", zone);
    ItemSetTime(note_, "StartDateTime", At(kSummer));
    ItemSetTime(note_, "EndDateTime", At(kSummer + 3600));
  }
  // The back end of ExportToICS into a file of the store's directory.
  std::string Export(const char* file, const std::string& properties = "") {
    // The words are matched by position. FailuresOfTheTarget passes the same row, so there the
    // target alone makes the difference.
    const IcsExportWords words = {1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1};
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot stand
    // in a function that returns a string.
    EXPECT_EQ(CurrentExportBackends().exportDocumentToICS(item_, file, "HTML", properties.c_str(),
                                                           static_cast<std::uint32_t>(properties.size()), "", 0,
                                                           words),
              0);
    // The back end is given the bare name, and the file is then read through its host path: this
    // also shows that the name was resolved to the store's directory.
    return ReadFile(HostFile(file));
  }
  // Parses the text; answers the printed facts, failing on any error.
  std::string Validate(const std::string& ics) {
    // The text goes into a file of its own, so a test can also pass text it has joined or wrapped
    // itself, as the zone list tests do.
    const std::string path = HostFile("check.ics");
    WriteFile(path, ics);
    std::string out;
    // The script ends with 1 when a component lists errors, and an exception in Python, for
    // example from strict base64 decoding, also gives a status other than 0. What it printed is
    // shown with the calendar on failure.
    EXPECT_EQ(Python(testing::kIcsCheckScript, path, &out), 0) << out << "\n" << ics;
    return out;
  }
  // The line feed pins the end of the value: "VEVENT SEQUENCE 3" does not match a line that ends
  // in 30. The start is not pinned.
  static bool Has(const std::string& facts, const std::string& line) {
    return facts.find(line + "\n") != std::string::npos;
  }
};

TEST_F(IcsExportTest, EventInADaylightZoneReadsBackInUtc) {
  Event();
  // Semicolon, comma and line feed all have a meaning in iCalendar text. Unescaped, the line feed
  // would end the value and make the rest a second SUMMARY property.
  ItemSetText(note_, "Subject", "Plan; review, and\nSUMMARY:injected");
  ItemSetText(note_, "Location", "Room 4, east; \\wing");
  // The comma inside this entry has to be told from the comma between entries, hence "Work\,
  // urgent,Q3" in the raw text checked below.
  ItemAppendTextEntry(note_, "Categories", "Work, urgent");
  ItemAppendTextEntry(note_, "Categories", "Q3");
  ItemSetNumber(note_, "SequenceNum", 3);
  ItemSetText(note_, "BookFreeTime", "1");
  const std::string ics = Export("event.ics");
  const std::string facts = Validate(ics);
  EXPECT_TRUE(Has(facts, "VCALENDAR METHOD REQUEST")) << facts;
  EXPECT_TRUE(Has(facts, "VCALENDAR VERSION 2.0"));
  EXPECT_TRUE(Has(facts, "VCALENDAR PRODID -//Keldo Software Ltd.//Vorta 1.0//EN")) << facts;
  EXPECT_TRUE(Has(facts, "VTIMEZONE TZID Vorta Eastern"));
  // The file has 10:00 with a TZID, and the reader gets to 14:00 by adding the four hours of the
  // file's own zone block. A wrong offset in the block would fail here although the local time is
  // right.
  EXPECT_TRUE(Has(facts, "VEVENT DTSTART 20210715T140000")) << facts;
  EXPECT_TRUE(Has(facts, "VEVENT DTEND 20210715T150000"));
  EXPECT_TRUE(Has(facts, "VEVENT SUMMARY Plan; review, and<LF>SUMMARY:injected")) << facts;
  EXPECT_TRUE(Has(facts, "VEVENT LOCATION Room 4, east; \\wing")) << facts;
  // Python's reader splits CATEGORIES at every comma, escaped or not.
  EXPECT_NE(ics.find("CATEGORIES:Work\\, urgent,Q3\r\n"), std::string::npos) << ics;
  EXPECT_TRUE(Has(facts, "VEVENT SEQUENCE 3"));
  EXPECT_TRUE(Has(facts, "VEVENT TRANSP TRANSPARENT"));
  EXPECT_TRUE(Has(facts, "VEVENT CLASS PUBLIC"));
  EXPECT_NE(ics.find("DTSTART;TZID=\"Vorta Eastern\":20210715T100000\r\n"), std::string::npos) << ics;
  EXPECT_EQ(ics.find("\nSUMMARY:injected"), std::string::npos);
  EXPECT_NE(ics.find("BEGIN:VEVENT\r\n"), std::string::npos);
  EXPECT_NE(ics.find("END:VCALENDAR\r\n"), std::string::npos);
  // Room for 32 characters and the NUL. No $ICAL_UID is set in this test, so the UID is made from
  // the note's id with a fixed suffix.
  char unid[33];
  NoteUnidText(note_, unid);
  EXPECT_TRUE(Has(facts, std::string("VEVENT UID ") + unid + "-Raziz_Generated"));
  // The body comes from the base fixture, as this test stores none. Its ampersand must arrive as a
  // plain character, not as an entity.
  EXPECT_NE(facts.find("First line<LF>Second & last\n"), std::string::npos) << facts;
  // This looks for a backslash followed by the letter r, the trace of a carriage return that was
  // written as an escape.
  EXPECT_EQ(facts.find("\\r"), std::string::npos) << facts;
}

TEST_F(IcsExportTest, WinterTimesAndAZoneWithoutDaylight) {
  // The note holds instants, so both zones must read back as the same UTC times although the files
  // have 10:00 for the first and 20:30 for the second. The end, 5400 seconds later, is 16:30 UTC.
  for (const char* zone : {kEastern, kIndia}) {
    Event("Appointment", zone);
    ItemSetTime(note_, "StartDateTime", At(kWinter));
    ItemSetTime(note_, "EndDateTime", At(kWinter + 5400));
    const std::string facts = Validate(Export("winter.ics"));
    EXPECT_TRUE(Has(facts, "VEVENT DTSTART 20210115T150000")) << zone << facts;
    EXPECT_TRUE(Has(facts, "VEVENT DTEND 20210115T163000")) << zone << facts;
  }
  // Without a zone the times are written in UTC.
  ItemDelete(note_, "StartTimeZone", 13);
  // The winter times of the last pass are still in the note. With no zone they get the suffix Z,
  // and no zone block is written for them.
  const std::string ics = Export("utc.ics");
  EXPECT_NE(ics.find("DTSTART:20210115T150000Z\r\n"), std::string::npos) << ics;
  EXPECT_EQ(ics.find("VTIMEZONE"), std::string::npos);
}

// The form chooses the component without regard to case, and the component goes with the method:
// REQUEST for an event, PUBLISH for tasks, journals and any other form tried here.
TEST_F(IcsExportTest, KindsByFormAndTheirMethods) {
  const struct {
    const char* form;
    const char* component;
    const char* method;
  } cases[] = {{"appointment", "VEVENT", "REQUEST"},
               {"TaskNotice", "VTODO", "PUBLISH"},
               {"Task", "VTODO", "PUBLISH"},
               {"JOURNALENTRY", "VJOURNAL", "PUBLISH"}};
  for (const auto& c : cases) {
    // Without a Subject the writer puts in its own title by kind, which the tasks and the journal
    // check below. The last argument is the length of the item's name, 7 here and 11 for
    // DueDateTime.
    ItemDelete(note_, "Subject", 7);
    Event(c.form);
    if (std::strcmp(c.component, "VTODO") == 0) ItemSetTime(note_, "DueDateTime", At(kWinter));
    const std::string facts = Validate(Export("kind.ics"));
    EXPECT_TRUE(Has(facts, std::string("VCALENDAR METHOD ") + c.method)) << c.form;
    EXPECT_TRUE(Has(facts, std::string("COMPONENT ") + c.component)) << c.form << facts;
    if (std::strcmp(c.component, "VTODO") == 0) {
      EXPECT_TRUE(Has(facts, "VTODO DUE 20210115T150000")) << facts;
      EXPECT_TRUE(Has(facts, "VTODO SUMMARY Untitled Task")) << facts;
    }
    if (std::strcmp(c.component, "VJOURNAL") == 0) {
      EXPECT_TRUE(Has(facts, "VJOURNAL SUMMARY Untitled Journal"));
    }
    // The note is shared by all passes, so the due date is taken out again before the next form.
    ItemDelete(note_, "DueDateTime", 11);
  }
  // Another form: every property line, no component lines.
  Event("Memo");
  // An angle bracket has no meaning in iCalendar text and has to come through as it is, not as an
  // HTML entity.
  ItemSetText(note_, "Subject", "Quarter <report>");
  const std::string ics = Export("memo.ics");
  EXPECT_EQ(ics.find("BEGIN:VEVENT"), std::string::npos);
  EXPECT_EQ(ics.find("END:VTODO"), std::string::npos);
  EXPECT_NE(ics.find("SUMMARY:Quarter <report>\r\n"), std::string::npos) << ics;
  EXPECT_NE(ics.find("METHOD:PUBLISH\r\n"), std::string::npos);
}

// Covers how each item's entries become ATTENDEE lines: Chair gives CHAIR, RequiredAttendees
// REQ-PARTICIPANT, OptionalAttendees OPT-PARTICIPANT and FYIAttendees NON-PARTICIPANT. The UID's
// fold is tested on the same files.
TEST_F(IcsExportTest, AttendeesAndUidFolds) {
  Event();
  // The directory knows one attendee's internet address.
  ASSERT_EQ(DbCreate("names.rzd", "Directory"), 0);
  DbHandle names = 0;
  ASSERT_EQ(DbOpen("names.rzd", &names), 0);
  NoteHandle person = 0;
  ASSERT_EQ(NoteCreate(names, &person), 0);
  ItemSetText(person, "Form", "Person");
  ItemAppendTextEntry(person, "FullName", "CN=Erin Poe/O=Acme");
  ItemSetText(person, "InternetAddress", "erin@acme.example");
  ASSERT_EQ(NoteUpdate(person, 0), 0);
  NoteClose(person);
  // The directory is saved and closed before the export, which gets no handle to it and has to
  // look the name up in names.rzd itself.
  DbClose(names);
  ItemAppendTextEntry(note_, "OptionalAttendees", "CN=Erin Poe/O=Acme");
  ItemSetText(note_, "Chair", "CN=Ann Lee/O=Acme");
  // A quoted parameter value cannot hold a double quote, so CN loses the quotes. The mailto URI
  // keeps them as %22.
  ItemAppendTextEntry(note_, "RequiredAttendees", "CN=Bob \"The Builder\" Roe/OU=Sales/O=Acme");
  ItemAppendTextEntry(note_, "RequiredAttendees",
                      "CN=Maximilian Alexander Theodor von Habsburg-Lothringen/OU=Research/O=Acme");
  ItemAppendTextEntry(note_, "OptionalAttendees", "Carol");
  ItemAppendTextEntry(note_, "FYIAttendees", "Dave");
  // An entry may carry its address in angle brackets, and then the text before them is the CN. A
  // bare address such as the next entry serves as both CN and address.
  ItemAppendTextEntry(note_, "OptionalAttendees", "Fay Lin <fay@example.org>");
  ItemAppendTextEntry(note_, "FYIAttendees", "gus@example.org");
  // "UID:" and 70 characters make 74 octets and stay on one line. With 71 they make 75, and the
  // line is cut after 72: 68 characters of the value stay, and the other three follow on a line
  // that begins with a blank.
  for (std::size_t length : {70u, 71u}) {
    std::string uid;
    // The letters run on through the alphabet, so a character lost, doubled or swapped at the fold
    // changes the value.
    for (std::size_t i = 0; i < length; ++i) uid += static_cast<char>('a' + i % 26);
    // An item of this name takes the place of the generated UID.
    ItemSetText(note_, "$ICAL_UID", uid);
    const std::string ics = Export("people.ics");
    const std::string facts = Validate(ics);
    EXPECT_TRUE(Has(facts, "VEVENT UID " + uid)) << facts;
    if (length == 70) {
      EXPECT_NE(ics.find("UID:" + uid + "\r\n"), std::string::npos);
    } else {
      EXPECT_NE(ics.find("UID:" + uid.substr(0, 68) + "\r\n " + uid.substr(68) + "\r\n"), std::string::npos) << ics;
    }
    // The common name in CN; the address the directory or the entry gives,
    // else the abbreviated name percent-encoded, a URI still.
    EXPECT_TRUE(Has(facts, "VEVENT ATTENDEE CHAIR Ann Lee mailto:Ann%20Lee%2FAcme")) << facts;
    // The address is the name without its CN=, OU= and O= labels: a blank becomes %20, a quote %22
    // and the slash between the parts %2F.
    EXPECT_TRUE(Has(facts, "VEVENT ATTENDEE REQ-PARTICIPANT Bob The Builder Roe mailto:Bob%20%22The%20Builder%22%20Roe%2FSales%2FAcme")) << facts;
    EXPECT_TRUE(Has(facts,
                    "VEVENT ATTENDEE REQ-PARTICIPANT Maximilian Alexander Theodor von Habsburg-Lothringen "
                    "mailto:Maximilian%20Alexander%20Theodor%20von%20Habsburg-Lothringen%2FResearch%2FAcme"))
        << facts;
    EXPECT_TRUE(Has(facts, "VEVENT ATTENDEE OPT-PARTICIPANT Carol mailto:Carol")) << facts;
    EXPECT_TRUE(Has(facts, "VEVENT ATTENDEE NON-PARTICIPANT Dave mailto:Dave"));
    EXPECT_TRUE(Has(facts, "VEVENT ATTENDEE OPT-PARTICIPANT Erin Poe mailto:erin@acme.example")) << facts;
    EXPECT_TRUE(Has(facts, "VEVENT ATTENDEE OPT-PARTICIPANT Fay Lin mailto:fay@example.org")) << facts;
    EXPECT_TRUE(Has(facts, "VEVENT ATTENDEE NON-PARTICIPANT gus@example.org mailto:gus@example.org")) << facts;
    // The long name folds before its quote.
    EXPECT_NE(ics.find("ATTENDEE;ROLE=REQ-PARTICIPANT;CN=\r\n \"Maximilian"), std::string::npos) << ics;
  }
}

// Text beyond ASCII in every property a reader shows, read back decoded by
// python3-icalendar: each value as put in, every physical line at most 75
// octets and no character split by a fold; all-day dates as dates.
constexpr char kIcsTextCheck[] = R"PY(
import sys, datetime, json
from icalendar import Calendar
data = open(sys.argv[1], 'rb').read()
data.decode('utf-8')  # strict: the whole file is UTF-8
for line in data.split(b'\r\n'):
    assert len(line) <= 75, (len(line), line)
    assert line.decode('utf-8') is not None
cal = Calendar.from_ical(data)
out = {'VERSION': str(cal['VERSION'])}
for c in cal.walk():
    assert not c.errors, c.errors
    if c.name != 'VEVENT':
        continue
    e = {}
    for key in ('SUMMARY', 'LOCATION', 'DESCRIPTION'):
        if key in c:
            e[key] = str(c.decoded(key).decode('utf-8') if isinstance(c.decoded(key), bytes) else c.decoded(key))
    if 'CATEGORIES' in c:
        e['CATEGORIES'] = [str(x) for x in c['CATEGORIES'].cats]
    a = c.get('ATTENDEE') or []
    e['CN'] = [str(x.params.get('CN')) for x in (a if isinstance(a, list) else [a])]
    for key in ('DTSTART', 'DTEND'):
        v = c.decoded(key)
        if getattr(v, 'tzinfo', None) is not None:
            v = v.astimezone(datetime.timezone.utc)
        e[key] = ('date ' if type(v) is datetime.date else 'time ') + v.isoformat()
    out[str(c['SUMMARY'])[:6]] = e
print(json.dumps(out, ensure_ascii=False, sort_keys=True))
)PY";

TEST_F(IcsExportTest, TextBeyondAsciiFoldsAndAllDayDatesAsTheirReaderTakesThem) {
  // Letters of two octets, ideographs of three and an emoji of four make the length in octets
  // differ from that in characters. The semicolon and the backslash test the escapes in the same
  // value.
  const std::string subject =
      "Gr\u00fc\u00dfe, \u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac; \u0420\u0443\u0441\u0441\u043a\u0438\u0439 "
      "\u4e2d\u6587\u6587\u5b57 \u0627\u0644\u0639\u0631\u0628\u064a\u0629 \U0001F600 \\ and a tail long enough to fold twice";
  // Long runs without a blank, of three and then four octets per character. A fold at a fixed
  // count of octets would land inside a character, which the script's strict decoding of each line
  // catches.
  const std::string body = "\u0928\u092e\u0938\u094d\u0924\u0947 \u0926\u0941\u0928\u093f\u092f\u093e \u2014 "
                           "\u4e2d\u6587\u6587\u5b57\u4e2d\u6587\u6587\u5b57\u4e2d\u6587\u6587\u5b57\u4e2d\u6587 "
                           "\u00c9t\u00e9 \U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600";
  Event();
  // Items hold text in the platform's character set, so the UTF-8 of the literals is converted on
  // the way in. The exported file has to be UTF-8 again.
  ItemSetText(note_, "Subject", ToPlatform(subject));
  ItemSetText(note_, "Location", ToPlatform("K\u00f6ln, Raum \u2116 4"));
  ItemAppendTextEntry(note_, "Categories", ToPlatform("\u0420\u0430\u0431\u043e\u0442\u0430"));
  ItemSetText(note_, "Chair", ToPlatform("CN=Jos\u00e9 \u00cd\u00f1igo/O=Acme"));
  ItemAppendTextEntry(note_, "RequiredAttendees", ToPlatform("CN=\u00c9lodie M\u00fcller/O=Acme"));
  ItemAppendTextEntry(note_, "RequiredAttendees", ToPlatform("\u041e\u043b\u044c\u0433\u0430"));
  StoreBody({ToPlatform(body)});
  const std::string timed = Export("text.ics");
  // An all-day event: date-only times; its end is the next day, exclusive.
  ItemSetText(note_, "Subject", "All-day");
  // With StartTimeZone left in place this case would mix a zone with dates that have no time of
  // day.
  ItemDelete(note_, "StartTimeZone", 13);
  TimeDate day{};
  ASSERT_NE(ParseIsoDateTime(&day, "2027-01-15", 1), 0u);
  ItemSetTime(note_, "StartDateTime", day);
  ItemSetTime(note_, "EndDateTime", day);
  const std::string allDay = Export("allday.ics");
  EXPECT_NE(allDay.find("DTSTART;VALUE=DATE:20270115\r\n"), std::string::npos) << allDay;
  EXPECT_NE(allDay.find("DTEND;VALUE=DATE:20270116\r\n"), std::string::npos) << allDay;
  EXPECT_NE(timed.find("VERSION:2.0\r\n"), std::string::npos) << timed;
  std::string out;
  // The script reads the exported file itself and not a copy made by Validate, so line lengths and
  // character boundaries are tested on the bytes as written.
  const std::string path = HostFile("text.ics");
  ASSERT_EQ(Python(kIcsTextCheck, path, &out), 0) << out << "\n" << timed;
  // The script sorts its keys, so CATEGORIES comes first and DTEND stands before DTSTART. The
  // event's key is the first six characters of its summary. JSON doubles the backslash of the
  // subject, which is why the text is put together around it, and the description begins with a
  // line feed before the body.
  const std::string want =
      "{\"Gr\u00fc\u00dfe,\": {\"CATEGORIES\": [\"\u0420\u0430\u0431\u043e\u0442\u0430\"], "
      "\"CN\": [\"Jos\u00e9 \u00cd\u00f1igo\", \"\u00c9lodie M\u00fcller\", \"\u041e\u043b\u044c\u0433\u0430\"], "
      "\"DESCRIPTION\": \"\\n" + body + "\", \"DTEND\": \"time 2021-07-15T15:00:00+00:00\", "
      "\"DTSTART\": \"time 2021-07-15T14:00:00+00:00\", \"LOCATION\": \"K\u00f6ln, Raum \u2116 4\", "
      "\"SUMMARY\": \"" + subject.substr(0, subject.find('\\')) + "\\\\" + subject.substr(subject.find('\\') + 1) +
      "\"}, \"VERSION\": \"2.0\"}\n";
  EXPECT_EQ(out, want);
  ASSERT_EQ(Python(kIcsTextCheck, HostFile("allday.ics"), &out), 0) << out << "\n" << allDay;
  EXPECT_NE(out.find("\"DTEND\": \"date 2027-01-16\", \"DTSTART\": \"date 2027-01-15\""), std::string::npos) << out;
}

// Each rule of a zone read back by python3-icalendar and dateutil: its
// DTSTART is the first onset its RRULE gives, and the zone icalendar builds
// from the block changes at the rule's day in a later year too.
constexpr char kZoneOnsetCheck[] = R"PY(
import sys, datetime
from dateutil.rrule import rrulestr
from icalendar import Calendar
cal = Calendar.from_ical(open(sys.argv[1], 'rb').read())
for tz in cal.walk('VTIMEZONE'):
    for rule in tz.subcomponents:
        start = rule.decoded('DTSTART')
        first = rrulestr(rule['RRULE'].to_ical().decode(), dtstart=start)[0]
        print(rule.name, start.strftime('%Y%m%d'), first.strftime('%Y%m%d'))
    zone = tz.to_tz()
    for month, day in ((int(m), int(d)) for m, d in (x.split('-') for x in sys.argv[2:])):
        before = zone.utcoffset(datetime.datetime(2027, month, day, 0, 30))
        after = zone.utcoffset(datetime.datetime(2027, month, day, 4, 30))
        print('2027-%02d-%02d' % (month, day), 'changes' if before != after else 'stays')
)PY";

// Checks that DTSTART is itself an onset of its RRULE. The script prints both dates for each rule
// and they must agree; a DTSTART that does not fit the rule would count as an extra change in some
// readers. The zone names also take text beyond ASCII through the TZID.
TEST_F(IcsExportTest, ZoneRulesStartAtTheirFirstOnset) {
  const struct {
    const char* zone;
    const char* starts;   // each rule's DTSTART and first onset, as the block has them
    const char* changes;  // days of 2027 a rule falls on ("M-D ..."), or ""
  } cases[] = {
      {"Z=5$DO=1$DL=3 2 1 11 1 1$ZN=Östliche Zeit", "STANDARD 19501105 19501105\nDAYLIGHT 19500312 19500312\n",
       "3-14 11-7"},
      // Central European: the last Sunday of March and of October.
      {"Z=-1$DO=1$DL=3 -1 1 10 -1 1$ZN=Κεντροευρωπαϊκή", "STANDARD 19501029 19501029\nDAYLIGHT 19500326 19500326\n",
       "3-28 10-31"},
      // A fifth Sunday falls only in the years whose month has one.
      {"Z=-2$DO=1$DL=4 5 1 10 5 1$ZN=Пятое воскресенье", "STANDARD 19501029 19501029\nDAYLIGHT 19500430 19500430\n", ""},
      // The first Saturday of April; the second-to-last Wednesday of September.
      {"Z=-8$DO=1$DL=4 0 7 9 -2 4$ZN=北京 規則", "STANDARD 19500920 19500920\nDAYLIGHT 19500401 19500401\n",
       "4-3 9-22"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.zone);
    Event("Appointment", nullptr);
    ItemSetText(note_, "StartTimeZone", ToPlatform(k.zone));
    // The returned text is not needed, as the script below opens the file itself.
    Export("zone.ics");
    std::string out;
    // The days follow the path as further arguments of the script. An empty string adds none, and
    // the script then prints the rules alone.
    ASSERT_EQ(Python(kZoneOnsetCheck, HostFile("zone.ics") + " " + k.changes, &out), 0) << out;
    // The output is split by its prefix: lines that begin with "2027-" are about the days asked
    // for, and the rest are the rules, one line each.
    std::string rules, changes;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
      (line.starts_with("2027-") ? changes : rules) += line + "\n";
    EXPECT_EQ(rules, k.starts) << out;
    // The script compares the zone's offsets at 00:30 and 04:30 of each day, on either side of the
    // 02:00 onset. "stays" means the rule did not take effect that day.
    EXPECT_EQ(changes.find("stays"), std::string::npos) << out;
  }
}

// Calls WriteICalendar directly, twice with one zone list, as for two documents in one file:
// header and zone block must appear once, the event twice.
TEST_F(IcsExportTest, SharedZoneListHeaderWordAndBufferMode) {
  Event();
  // The back end is passed over here, so the test readies the item itself: first its records, then
  // an empty default chunk.
  ASSERT_EQ(ReadyRecords(item_), 0);
  EnsureDefaultChunk(item_);
  ResetDefaultChunk(item_);
  ZoneRecord* list = BuildZoneFromNote(session(), db_, note_);
  ASSERT_NE(list, nullptr);
  std::vector<char> buffer(65536);
  // In and out: 1 asks for the calendar's opening lines, and the writer sets it to 0 once they are
  // out. The second call passes the same word and so adds no second BEGIN:VCALENDAR.
  std::uint32_t header = 1;
  std::string joined;
  for (int call = 0; call < 2; ++call) {
    // The second call alone has the flag that closes the calendar. Set on the first, it would put
    // the second event after END:VCALENDAR.
    ASSERT_EQ(WriteICalendar(item_, buffer.data(), static_cast<std::uint32_t>(buffer.size()), nullptr, 1, nullptr,
                             &header, 0, list, call == 1 ? 1 : 0, nullptr),
              0);
    EXPECT_EQ(header, 0u);
    // Each call starts again at the front of the buffer, so its text is added here before the next
    // call overwrites it. It is read up to its NUL.
    joined += buffer.data();
  }
  FreeZoneList(session(), list);
  std::size_t blocks = 0;
  for (std::size_t at = joined.find("BEGIN:VTIMEZONE"); at != std::string::npos; at = joined.find("BEGIN:VTIMEZONE", at + 1))
    ++blocks;
  EXPECT_EQ(blocks, 1u);
  std::size_t headers = 0;
  for (std::size_t at = joined.find("BEGIN:VCALENDAR"); at != std::string::npos; at = joined.find("BEGIN:VCALENDAR", at + 1))
    ++headers;
  EXPECT_EQ(headers, 1u);
  // Every line ends in CR LF, the folds included.
  for (std::size_t i = 0; i < joined.size(); ++i) {
    if (joined[i] != '\n') continue;
    ASSERT_TRUE(i > 0 && joined[i - 1] == '\r') << "bare LF at " << i << "\n" << joined;
  }
  const std::string facts = Validate(joined);
  EXPECT_EQ(test::Occurrences(facts, "COMPONENT VEVENT\n"), 2u) << facts;

  // A buffer too small for the text fails and is never written past.
  std::vector<char> small(200, 'x');
  // A guard just past the 200 bytes the writer is told of. If it changes, the writer went beyond
  // the size it was given.
  small.push_back('#');
  // The calls above left 0 here, so the word is set again for a new calendar.
  header = 1;
  EXPECT_EQ(WriteICalendar(item_, small.data(), 200, nullptr, 1, nullptr, &header, 0, nullptr, 1, nullptr),
            lib::kNoRoom);
  EXPECT_EQ(small[200], '#');
  // Even on failure there has to be a NUL within the 200 bytes, so that the cut text can be read
  // as a string.
  EXPECT_NE(std::memchr(small.data(), '\0', 200), nullptr);
}

// The body has two doclinks and the note one attached file. The links share one icon attachment,
// while the file must come back byte for byte.
TEST_F(IcsExportTest, AttachmentsAndLinkIcons) {
  Event();
  StoreRecords({testing::PabOf(1), testing::ParagraphStart(), testing::PabRefOf(1), testing::TextRunOf("See "),
                testing::Doclink(""), testing::TextRunOf(" and "), testing::Doclink("")});
  // The item is made anew after the body's records were replaced, so the export works from the
  // records just stored.
  item_->Destroy(1);
  item_ = NewItem();
  std::string bytes;
  // As 7 has no factor in common with 256, the first 256 bytes take every value once, NUL, CR and
  // LF among them. The 300 bytes give 400 base64 digits with no padding, enough for several
  // continuation lines.
  for (int i = 0; i < 300; ++i) bytes += static_cast<char>(i * 7);
  // The quotes in the file name are dropped from X-FILENAME for the same reason as in CN: the fact
  // below has "notes v2.bin".
  ASSERT_EQ(AttachBufferAsFile(db_, note_, "notes \"v2\".bin", bytes.data(), static_cast<std::uint32_t>(bytes.size())), 0);
  const std::string ics = Export("files.ics");
  const std::string facts = Validate(ics);
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  // Unsigned, since a negative char would give a negative index into the digits. Lower case
  // matches what Python's hexlify prints.
  for (unsigned char c : bytes) {
    hex += kHex[c >> 4];
    hex += kHex[c & 15];
  }
  EXPECT_TRUE(Has(facts, "VEVENT ATTACH notes v2.bin " + hex)) << facts;
  EXPECT_NE(ics.find("X-RAZIZ-HASATTACH:TRUE\r\n"), std::string::npos);
  // One doclink icon for both links, a GIF that libgd reads.
  const std::size_t first = facts.find("VEVENT ATTACH doclink.gif ");
  ASSERT_NE(first, std::string::npos) << facts;
  EXPECT_EQ(facts.find("VEVENT ATTACH doclink.gif ", first + 1), std::string::npos);
  const std::size_t start = first + std::strlen("VEVENT ATTACH doclink.gif ");
  const std::string gifHex = facts.substr(start, facts.find('\n', start) - start);
  std::vector<unsigned char> gif;
  // Two hex digits make one byte: the script's printed form is turned back into the GIF's bytes.
  for (std::size_t i = 0; i + 1 < gifHex.size(); i += 2) gif.push_back(static_cast<unsigned char>(std::stoi(gifHex.substr(i, 2), nullptr, 16)));
  gdImagePtr im = gdImageCreateFromGifPtr(static_cast<int>(gif.size()), gif.data());
  ASSERT_NE(im, nullptr);
  gdImageDestroy(im);
  // Every base64 line is a continuation of at most 72 characters.
  std::size_t at = ics.find("ATTACH;");
  ASSERT_NE(at, std::string::npos);
  // Goes from fold to fold up to the next DTSTART. If none follows, find gives npos, the greatest
  // size, and the loop runs to the last fold.
  for (std::size_t line = ics.find("\r\n ", at); line != std::string::npos && line < ics.find("DTSTART", at);
       line = ics.find("\r\n ", line + 1)) {
    const std::size_t end = ics.find("\r\n", line + 2);
    // The index is that of the CR before the fold, so CR, LF and the leading blank, three
    // characters, are taken off the length.
    EXPECT_LE(end - line - 3, 72u);
  }
}

TEST_F(IcsExportTest, FailuresOfTheTarget) {
  Event();
  const IcsExportWords words = {1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1};
  // A file that cannot be opened (a file stands where its folder would be
  // made): 546 and a script error, no calendar.
  std::ofstream(HostFile("blocker")) << "x";
  EXPECT_EQ(CurrentExportBackends().exportDocumentToICS(item_, "blocker/x.ics", "HTML", "", 0, "", 0, words),
            st::kItemNotFound);
  // The failure is reported in two ways: the status is both returned and kept on the item, and the
  // error number is left there to be raised in the script.
  EXPECT_EQ(item_->lastStatus, st::kItemNotFound);
  EXPECT_EQ(item_->errorToRaise, 20014);
  // No file name and no item name.
  KeldoRTItem loose(session(), nullptr);
  // An item with no name that borrows the fixture's note. With no file name in the request either,
  // there is no target to write to.
  loose.noteHandle = note_;
  IcsExport request;
  request.item = &loose;
  request.toFile = 1;
  EXPECT_EQ(ExportDocumentToICS(request), st::kItemNotFound);
  EXPECT_EQ(loose.errorToRaise, 20014);
  // The note belongs to the fixture, so the borrowed handle is taken back before this item goes
  // out of scope.
  loose.noteHandle = 0;
}

// Two calls write one calendar to a stream the test opened: the first puts the header and leaves
// the calendar open, the second closes it. The stream stays the caller's to close.
TEST_F(IcsExportTest, CallersStreamStaysOpen) {
  Event();
  std::FILE* stream = nullptr;
  ASSERT_EQ(OsOpenFile(HostFile("stream.ics"), "w", &stream), 0);
  std::uint32_t header = 1;
  EXPECT_EQ(ExportDocumentToICSStream(item_, nullptr, stream, &header, nullptr, 0), 0);
  EXPECT_EQ(ExportDocumentToICSStream(item_, nullptr, stream, &header, nullptr, 1), 0);
  EXPECT_GE(std::fputs("", stream), 0) << "the stream is still open";
  // Closed before the file is read back, since text may still be in the stream's buffer until
  // then.
  std::fclose(stream);
  const std::string facts = Validate(ReadFile(HostFile("stream.ics")));
  // Without a shared list each call writes its own zone block.
  EXPECT_EQ(test::Occurrences(facts, "COMPONENT VEVENT\n"), 2u) << facts;
  EXPECT_EQ(test::Occurrences(facts, "COMPONENT VTIMEZONE\n"), 2u) << facts;
}

// A collection of three entries over the fixture's store, walked through
// hooks the test installs.
struct FakeCollection {
  // The hook for the current database returns this, the one store all the notes are in.
  DbHandle db = 0;
  std::vector<Unid> notes;
};
// Stands in for a CollectionEntry. The walk passes these on as opaque pointers, and the hooks cast
// them back. The owner is kept because the hook that reads an entry's note is not given the
// collection.
struct FakeEntry {
  FakeCollection* owner;
  std::size_t index;
};
// Global because the hooks below capture nothing. The walk holds pointers to its elements, so it
// must be filled before the walk starts and not grow during it.
std::vector<FakeEntry> gEntries;

// Replaces the collection hooks for the length of one test. The earlier set is saved before the
// new one goes in and is put back in TearDown, before the entries the hooks point to are cleared.
class CollectionZonesTest : public IcsExportTest {
 protected:
  void SetUp() override {
    IcsExportTest::SetUp();
    saved_ = CurrentCollectionExportHooks();
    CollectionExportHooks hooks;
    hooks.firstCollectionEntry = [](KeldoCollection* c) -> CollectionEntry* {
      (void)c;
      return gEntries.empty() ? nullptr : reinterpret_cast<CollectionEntry*>(&gEntries[0]);
    };
    hooks.nextCollectionEntry = [](CollectionEntry* e, int start, int) -> CollectionEntry* {
      auto* entry = reinterpret_cast<FakeEntry*>(e);
      // A start other than 0 answers the entry itself. With 0 the walk moves on by one and ends
      // with null after the last entry.
      if (start != 0) return e;
      const std::size_t next = entry->index + 1;
      return next < gEntries.size() ? reinterpret_cast<CollectionEntry*>(&gEntries[next]) : nullptr;
    };
    hooks.collectionSelectDatabase = [](KeldoCollection*, const ReplicaId&, int) { return 1; };
    // Fills in the note's id and leaves the replica id untouched, as the notes all lie in one
    // database.
    hooks.collectionEntryNote = [](const CollectionEntry* e, ReplicaId*, Unid* unid) {
      const auto* entry = reinterpret_cast<const FakeEntry*>(e);
      *unid = entry->owner->notes[entry->index];
      return true;
    };
    hooks.currentCollectionDatabase = [](const KeldoCollection* c) {
      return reinterpret_cast<const FakeCollection*>(c)->db;
    };
    InstallCollectionExportHooks(hooks);
  }
  void TearDown() override {
    InstallCollectionExportHooks(saved_);
    gEntries.clear();
    IcsExportTest::TearDown();
  }
  // Saves a note with this zone text and keeps its id, not its handle. The note is closed here, so
  // the walk has to open it again from the database by that id.
  void AddNote(const char* zone) {
    NoteHandle note = 0;
    ASSERT_EQ(NoteCreate(db_, &note), 0);
    ItemSetText(note, "StartTimeZone", zone);
    ASSERT_EQ(NoteUpdate(note, 0), 0);
    OriginatorId oid;
    NoteGetHeader(note, NoteMember::Originator, &oid);
    collection_.notes.push_back(oid.unid);
    NoteClose(note);
  }
  FakeCollection collection_;
  CollectionExportHooks saved_;
};

// Four notes give two zones: the second Eastern is already in the list, and an offset of 99 hours
// makes no zone and does not stop the walk.
TEST_F(CollectionZonesTest, EachZoneOnceAndNoCycle) {
  collection_.db = db_;
  AddNote(kEastern);
  AddNote(kIndia);
  AddNote(kEastern);  // found again: not linked a second time
  AddNote("Z=99$ZN=Unusable");
  for (std::size_t i = 0; i < collection_.notes.size(); ++i) gEntries.push_back({&collection_, i});
  std::FILE* stream = nullptr;
  ASSERT_EQ(OsOpenFile(HostFile("zones.txt"), "w", &stream), 0);
  ZoneRecord* list = WriteCollectionTimeZones(reinterpret_cast<KeldoCollection*>(&collection_), stream);
  std::fclose(stream);
  ASSERT_NE(list, nullptr);
  std::size_t count = 0;
  // The bound of ten ends the loop if a record linked twice has made the list a ring. The count is
  // then 10 and the test fails instead of hanging.
  for (ZoneRecord* z = list; z != nullptr && count < 10; z = z->next) ++count;
  EXPECT_EQ(count, 2u);
  // A new zone goes to the front of the list, so the one found last is the head.
  EXPECT_STREQ(list->name, "Vorta India");
  // The mark that its block is already out, so that an export given this list afterwards does not
  // write the block again.
  EXPECT_EQ(list->written, 1u);
  FreeZoneList(session(), list);
  const std::string text = ReadFile(HostFile("zones.txt"));
  // The stream got bare VTIMEZONE blocks, so the test puts the smallest calendar around them to
  // make them parse.
  const std::string facts = Validate("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\n" + text + "END:VCALENDAR\r\n");
  EXPECT_TRUE(Has(facts, "VTIMEZONE TZID Vorta Eastern"));
  EXPECT_TRUE(Has(facts, "VTIMEZONE TZID Vorta India"));
  EXPECT_EQ(text.find("Vorta Eastern", text.find("Vorta Eastern") + 1), std::string::npos);
  // An empty collection gives no zones.
  gEntries.clear();
  // A null stream will do here, since without an entry there is no block to write.
  EXPECT_EQ(WriteCollectionTimeZones(reinterpret_cast<KeldoCollection*>(&collection_), nullptr), nullptr);
}

}  // namespace
}  // namespace vorta
