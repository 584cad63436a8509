// Notes and items: round trips of every value type, item order, ids,
// copies, header members, typed readers and bad input.
#include <cstring>
#include <vector>

#include "platform/store/base/bytes.h"
#include "platform/store/base/store_status.h"
#include "platform/store/content/textlist.h"
#include "platform/text/platform_set.h"
#include "platform/view/id_table.h"
#include "store_fixture.h"
#include "tests/support/platform_seams.h"

namespace vorta::testing {
namespace {

using NoteTest = StoreTest;
using store::PutF64;
using store::PutU16;
using store::PutU32;

// Lets a value be spelled as a mix of characters and numbers without narrowing errors; each int is
// cut to its low 8 bits.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> b) {
  std::vector<std::uint8_t> v;
  for (int x : b) v.push_back(static_cast<std::uint8_t>(x));
  return v;
}

// Builds a list value without its type word: a 16-bit count, one 16-bit length per entry, then the
// texts end to end with no terminators. {"a", "bb"} takes 2 + 4 + 3 = 9 bytes.
std::vector<std::uint8_t> TextList(std::vector<std::string> entries) {
  std::vector<std::uint8_t> v(2 + 2 * entries.size());
  PutU16(v.data(), static_cast<std::uint16_t>(entries.size()));
  for (std::size_t i = 0; i < entries.size(); ++i)
    PutU16(v.data() + 2 + 2 * i, static_cast<std::uint16_t>(entries[i].size()));
  for (auto& e : entries) v.insert(v.end(), e.begin(), e.end());
  return v;
}

// The header is 4 bytes, a 16-bit count and two bytes left at zero, and the 8-byte numbers follow.
// {1, 2.5} takes 4 + 16 = 20 bytes.
std::vector<std::uint8_t> NumberList(std::vector<double> numbers) {
  std::vector<std::uint8_t> v(4 + 8 * numbers.size());
  PutU16(v.data(), static_cast<std::uint16_t>(numbers.size()));
  for (std::size_t i = 0; i < numbers.size(); ++i) PutF64(v.data() + 4 + 8 * i, numbers[i]);
  return v;
}

// Has the same 4-byte header as NumberList. Each time is two 32-bit words, w[0] first, so entry 1
// fills offsets 12 to 19.
std::vector<std::uint8_t> TimeList(std::vector<TimeDate> times) {
  std::vector<std::uint8_t> v(4 + 8 * times.size());
  PutU16(v.data(), static_cast<std::uint16_t>(times.size()));
  for (std::size_t i = 0; i < times.size(); ++i) {
    PutU32(v.data() + 4 + 8 * i, times[i].w[0]);
    PutU32(v.data() + 8 + 8 * i, times[i].w[1]);
  }
  return v;
}

// One item to append and later compare. The data leaves out the type word, which the store puts in
// front.
struct TypedValue {
  const char* name;
  std::uint16_t flags;
  std::uint16_t type;
  std::vector<std::uint8_t> data;
};

// Puts one item of each listed type on a single note, saves it, closes every database and then
// walks the items in step with the table.
TEST_F(NoteTest, EveryValueTypeRoundTripsThroughCloseAndReopen) {
  TimeSetTestClock(1700000000);
  DbHandle db = NewDb();
  TimeDate t1 = TimeFromUnix(1600000000), t2 = TimeFromUnix(1600086400, 50);
  std::vector<std::uint8_t> number(8), time(8);
  PutF64(number.data(), 3.25);
  PutU32(time.data(), t1.w[0]);
  PutU32(time.data() + 4, t1.w[1]);
  // One reference: the first two bytes are overwritten with the count 1, and the 16 bytes of 0x11
  // left over are the id.
  std::vector<std::uint8_t> refs(2 + 16, 0x11);
  PutU16(refs.data(), 1);
  // The order matters, as the walk after the reopen expects the items in the same sequence. The
  // edge cases are a zero byte inside a text, an empty list entry and a value with no data at all.
  const std::vector<TypedValue> values = {
      {"Subject", item_flag::kSummary, item_type::kText, Bytes({'H', 'i', 0, '!'})},
      {"SendTo", item_flag::kSummary | item_flag::kNames, item_type::kTextList,
       TextList({"CN=Ann/O=Acme", "", "bob@example.com"})},
      {"Count", item_flag::kSummary, item_type::kNumber, number},
      {"Values", 0, item_type::kNumberRange, NumberList({1, -2.5, 1e20})},
      {"When", item_flag::kSummary, item_type::kTime, time},
      {"Dates", 0, item_type::kTimeRange, TimeList({t1, t2})},
      {"Body", 0, item_type::kComposite, Bytes({0x85, 0xFF, 8, 0, 1, 2, 3, 4})},
      {"$Body_StoredForm", item_flag::kPlaceholder, item_type::kError, {}},
      {"Mime", item_flag::kSign | item_flag::kSummary, item_type::kMimePart, Bytes({2, 0, 1, 0, 0, 0, 2, 0, 0, 0})},
      {"$Formula", 0, item_type::kFormula, Bytes({'R', 'F', 1, 0, 0, 0})},
      {"$REF", item_flag::kSummary, item_type::kNoteRefs, refs},
      {"$Collation", 0, item_type::kCollation, Bytes({8, 0, 0, 0, 0, 0x44})},
  };
  NoteHandle note = 0;
  ASSERT_EQ(NoteCreate(db, &note), st::kOk);
  // A name length of 0 makes ItemAppend take the whole terminated name, as the names read back
  // below confirm.
  for (const auto& v : values)
    ASSERT_EQ(ItemAppend(note, v.flags, v.name, 0, v.type, v.data.data(),
                         static_cast<std::uint32_t>(v.data.size())),
              st::kOk)
        << v.name;
  // A note has no id until its first update.
  EXPECT_EQ(NoteGetId(note), 0u);
  ASSERT_EQ(NoteUpdate(note, 0), st::kOk);
  const NoteId id = NoteGetId(note);
  EXPECT_NE(id, 0u);
  OriginatorId oid;
  ASSERT_EQ(NoteGetHeader(note, NoteMember::Originator, &oid), st::kOk);
  ASSERT_EQ(NoteClose(note), st::kOk);
  // With everything closed, the reads that follow can only be served from the file.
  DbCloseAll();

  ASSERT_EQ(DbOpen("test.rzd", &db), st::kOk);
  ASSERT_EQ(NoteOpen(db, id, 0, &note), st::kOk);
  BlockId item, value;
  std::uint16_t type = 0;
  std::uint32_t len = 0;
  // A null name matches items of any name, so this gives the first item of the note.
  ASSERT_EQ(ItemInfo(note, nullptr, 0, &item, &type, &value, &len), st::kOk);
  for (const auto& v : values) {
    char name[64];
    std::uint16_t flags = 0;
    ASSERT_EQ(ItemQuery(note, item, name, sizeof name, nullptr, &flags, &type, &value, &len),
              st::kOk);
    EXPECT_STREQ(name, v.name);
    EXPECT_EQ(flags, v.flags) << v.name;
    EXPECT_EQ(type, v.type) << v.name;
    std::vector<std::uint8_t> stored = Value(value, len);
    // The stored value is two bytes longer than what was appended because of its type word: the 4
    // bytes of "Subject" come back as 6.
    ASSERT_EQ(stored.size(), v.data.size() + 2) << v.name;
    EXPECT_EQ(store::GetU16(stored.data()), v.type);
    EXPECT_TRUE(std::equal(v.data.begin(), v.data.end(), stored.begin() + 2)) << v.name;
    // The same variable is the item to continue from and the place for the next one. Only the last
    // row may end the walk; an earlier end stops the test, as there would be no item left to
    // query.
    Status next = ItemInfoNext(note, item, nullptr, 0, &item, &type, &value, &len);
    if (&v == &values.back())
      EXPECT_EQ(next, st::kItemNotFound);
    else
      ASSERT_EQ(next, st::kOk);
  }
  OriginatorId again;
  ASSERT_EQ(NoteGetHeader(note, NoteMember::Originator, &again), st::kOk);
  EXPECT_EQ(again.unid, oid.unid);
  // One save gives sequence 1, and closing and reopening must not raise it.
  EXPECT_EQ(again.sequence, 1u);
  NoteId idAgain = 0;
  ASSERT_EQ(NoteGetHeader(note, NoteMember::Id, &idAgain), st::kOk);
  EXPECT_EQ(idAgain, id);
}

// Other items sit between the "Body" parts, so a walk by name has to skip them and still give the
// parts in append order.
TEST_F(NoteTest, SeveralItemsOfOneNameKeepTheirOrder) {
  DbHandle db = NewDb();
  NoteHandle note = 0;
  ASSERT_EQ(NoteCreate(db, &note), st::kOk);
  ASSERT_EQ(ItemSetText(note, "Before", "x"), st::kOk);
  for (int i = 0; i < 5; ++i) {
    std::uint8_t part = static_cast<std::uint8_t>('a' + i);
    ASSERT_EQ(ItemAppend(note, 0, "Body", 4, item_type::kComposite, &part, 1), st::kOk);
    ASSERT_EQ(ItemSetNumber(note, "Between" + std::to_string(i), i), st::kOk);
  }
  ASSERT_EQ(NoteUpdate(note, 0), st::kOk);
  NoteId id = NoteGetId(note);
  NoteClose(note);
  ASSERT_EQ(NoteOpen(db, id, 0, &note), st::kOk);
  std::string seen;
  BlockId item, value;
  std::uint32_t len = 0;
  Status s = ItemInfo(note, "body", 0, &item, nullptr, &value, &len);  // names ignore case
  while (s == st::kOk) {
    // Index 2 is the single data byte, right after the type word; at() throws if the value came
    // back too short.
    seen += static_cast<char>(Value(value, len).at(2));
    s = ItemInfoNext(note, item, "BODY", 4, &item, nullptr, &value, &len);
  }
  EXPECT_EQ(s, st::kItemNotFound);
  EXPECT_EQ(seen, "abcde");
}

TEST_F(NoteTest, IdsAreStableAndUniversalIdsUnique) {
  TimeSetTestClock(1700000000);  // a frozen clock: every note is made in the same hundredth
  DbHandle db = NewDb();
  std::vector<NoteId> ids;
  std::vector<Unid> unids;
  for (int i = 0; i < 5; ++i) {
    NoteHandle note = 0;
    ASSERT_EQ(NoteCreate(db, &note), st::kOk);
    ASSERT_EQ(ItemSetText(note, "N", std::to_string(i)), st::kOk);
    ASSERT_EQ(NoteUpdate(note, 0), st::kOk);
    ids.push_back(NoteGetId(note));
    OriginatorId oid;
    NoteGetHeader(note, NoteMember::Originator, &oid);
    unids.push_back(oid.unid);
    TimeDate created;
    NoteGetHeader(note, NoteMember::Created, &created);
    // The last two words of the universal id are the note's creation time, so the two must agree
    // even when a clash has moved the time on.
    EXPECT_EQ(created.w[0], oid.unid.w[2]);
    EXPECT_EQ(created.w[1], oid.unid.w[3]);
    NoteClose(note);
  }
  for (int i = 1; i < 5; ++i) {
    EXPECT_GT(ids[i], ids[i - 1]);
    EXPECT_NE(unids[i], unids[i - 1]);
    // The clash raises the note part by one hundredth.
    EXPECT_EQ(unids[i].w[2], unids[i - 1].w[2] + 1);
    EXPECT_EQ(unids[i].w[0], unids[0].w[0]);  // one file part per database
  }
  // The mapping between the two kinds of id must come from the file, so it is checked both ways on
  // a new handle.
  DbCloseAll();
  ASSERT_EQ(DbOpen("test.rzd", &db), st::kOk);
  for (int i = 0; i < 5; ++i) {
    NoteId byUnid = 0;
    ASSERT_EQ(NoteIdFromUnid(db, unids[i], &byUnid), st::kOk);
    EXPECT_EQ(byUnid, ids[i]);
    Unid u;
    ASSERT_EQ(UnidFromNoteId(db, ids[i], &u), st::kOk);
    EXPECT_EQ(u, unids[i]);
    NoteHandle note = 0;
    ASSERT_EQ(NoteOpenByUnid(db, unids[i], kOpenKeepMime, &note), st::kOk);
    EXPECT_EQ(Text(note, "N"), std::to_string(i));
    // An update keeps the id.
    ASSERT_EQ(ItemSetText(note, "N", "changed"), st::kOk);
    ASSERT_EQ(NoteUpdate(note, kUpdateForce), st::kOk);
    EXPECT_EQ(NoteGetId(note), ids[i]);
    NoteClose(note);
  }
  // A default Unid is all zeros and serves as the expected output of a failed call; the other is
  // an id that none of the five notes has.
  Unid zero, missing{{1, 2, 3, 4}};
  Unid out;
  EXPECT_EQ(UnidFromNoteId(db, 0x7FFFFF00, &out), st::kNoteNotFound);
  EXPECT_EQ(out, zero);  // failure leaves the zeros
  NoteHandle note = 0;
  EXPECT_EQ(NoteOpenByUnid(db, missing, 0, &note), st::kNoteNotFound);
  EXPECT_EQ(NoteOpen(db, 0x7FFFFF00, 0, &note), st::kNoteNotFound);
}

TEST_F(NoteTest, CopyNewIdentityCopyToDbAndDelete) {
  DbHandle db = NewDb();
  DbHandle other = NewDb("other.rzd");
  NoteHandle note = 0;
  ASSERT_EQ(NoteCreate(db, &note), st::kOk);
  ASSERT_EQ(NoteSetClass(note, note_class::kForm), st::kOk);
  ASSERT_EQ(ItemSetText(note, "$TITLE", "Orders"), st::kOk);
  ASSERT_EQ(NoteUpdate(note, 0), st::kOk);
  const NoteId id = NoteGetId(note);

  NoteHandle copy = 0;
  // A copy starts with the id of its source. NoteNewIdentity sets that to 0 but keeps class and
  // items, and the next update then gives the copy an id of its own.
  ASSERT_EQ(NoteCopy(note, &copy), st::kOk);
  EXPECT_EQ(NoteGetId(copy), id);
  ASSERT_EQ(NoteNewIdentity(copy), st::kOk);
  EXPECT_EQ(NoteGetId(copy), 0u);
  EXPECT_EQ(NoteGetClass(copy), note_class::kForm);
  ASSERT_EQ(ItemSetText(copy, "$TITLE", "Orders1"), st::kOk);
  ASSERT_EQ(NoteUpdate(copy, 0), st::kOk);
  EXPECT_NE(NoteGetId(copy), id);
  EXPECT_EQ(Text(note, "$TITLE"), "Orders");  // the source is untouched

  NoteId copied = 0;
  ASSERT_EQ(NoteCopyToDb(db, id, other, &copied), st::kOk);
  Unid a, b;
  ASSERT_EQ(UnidFromNoteId(db, id, &a), st::kOk);
  // Each file hands out its own note ids, so the comparison has to go through the universal ids.
  ASSERT_EQ(UnidFromNoteId(other, copied, &b), st::kOk);
  EXPECT_EQ(a, b);  // the identity passes through
  NoteId twice = 0;
  ASSERT_EQ(NoteCopyToDb(db, id, other, &twice), st::kOk);
  EXPECT_EQ(twice, copied);  // the same identity replaces the copy

  ASSERT_EQ(NoteDelete(db, id, 0x200), st::kOk);
  // Deleting a note that is already gone is reported, not passed over.
  EXPECT_EQ(NoteDelete(db, id, 0), st::kNoteNotFound);
  NoteHandle gone = 0;
  EXPECT_EQ(NoteOpen(db, id, 0, &gone), st::kNoteNotFound);
}

TEST_F(NoteTest, HeaderMembersAndClass) {
  TimeSetTestClock(1700000000);
  DbHandle db = NewDb();
  NoteHandle note = 0;
  ASSERT_EQ(NoteCreate(db, &note), st::kOk);
  // NoteGetHeader fills whatever the member holds, so the variable must fit it: 16 bits for the
  // class, a handle for the database, a TimeDate for a time.
  std::uint16_t cls = 0;
  ASSERT_EQ(NoteGetHeader(note, NoteMember::Class, &cls), st::kOk);
  EXPECT_EQ(cls, note_class::kDocument);
  DbHandle of = 0;
  ASSERT_EQ(NoteGetHeader(note, NoteMember::Db, &of), st::kOk);
  EXPECT_EQ(of, db);
  EXPECT_EQ(NoteGetDb(note), db);
  cls = note_class::kField;
  ASSERT_EQ(NoteSetClass(note, cls), st::kOk);
  EXPECT_EQ(NoteGetClass(note), note_class::kField);
  ASSERT_EQ(NoteUpdate(note, 0), st::kOk);
  TimeDate modified;
  ASSERT_EQ(NoteGetHeader(note, NoteMember::Modified, &modified), st::kOk);
  EXPECT_EQ(TimeToUnix(modified), 1700000000);
  MemHandle table = 0;
  // The note was created, not opened with kOpenResponseTable, so it has no table to give. A null
  // output pointer is a bad argument even for a member that exists.
  EXPECT_EQ(NoteGetHeader(note, NoteMember::ResponseTable, &table), st::kNotSupported);
  EXPECT_EQ(NoteGetHeader(note, NoteMember::Class, nullptr), st::kBadArgument);
}

// Opened with the response flag, a note answers the notes whose "$REF"
// names it, in note-id order; its responses' own responses are not its.
TEST_F(NoteTest, ResponseTableListsDirectResponses) {
  DbHandle db = NewDb();
  // Saves a note that answers the given parent, or a top-level one for null, and returns its id.
  auto store = [&](const Unid* parent) {
    NoteHandle note = 0;
    EXPECT_EQ(NoteCreate(db, &note), st::kOk);
    if (parent != nullptr) {
      // The leading {1, 0} is the count of references, low byte first. The four words of the
      // parent's id go to offsets 2, 6, 10 and 14 and fill the 18 bytes.
      std::uint8_t v[2 + 16] = {1, 0};
      for (int w = 0; w < 4; ++w) store::PutU32(v + 2 + 4 * w, parent->w[w]);
      EXPECT_EQ(ItemAppend(note, 0, "$REF", 4, item_type::kNoteRefs, v, sizeof v), st::kOk);
    }
    EXPECT_EQ(NoteUpdate(note, 0), st::kOk);
    const NoteId id = NoteGetId(note);
    NoteClose(note);
    return id;
  };
  const NoteId top = store(nullptr);
  Unid topUnid, firstUnid;
  ASSERT_EQ(UnidFromNoteId(db, top, &topUnid), st::kOk);
  const NoteId first = store(&topUnid);
  // An unrelated note saved between the two responses must not appear in the table.
  store(nullptr);
  const NoteId second = store(&topUnid);
  ASSERT_EQ(UnidFromNoteId(db, first, &firstUnid), st::kOk);
  const NoteId grandchild = store(&firstUnid);
  struct Case {
    NoteId note;
    std::vector<NoteId> responses;
  };
  // The grandchild is expected under "first" only. "second" has no responses and still gets a
  // table, an empty one.
  for (const Case& c : {Case{top, {first, second}}, Case{first, {grandchild}}, Case{second, {}}}) {
    NoteHandle note = 0;
    ASSERT_EQ(NoteOpen(db, c.note, kOpenKeepMime | kOpenResponseTable, &note), st::kOk);
    MemHandle table = 0;
    ASSERT_EQ(NoteGetHeader(note, NoteMember::ResponseTable, &table), st::kOk);
    std::vector<NoteId> got;
    // got.empty() doubles as the flag that starts the scan: true for the first call and false once
    // an id has been stored. The scan continues from the id it last gave.
    for (NoteId id = 0; IdTableScan(table, got.empty(), &id);) got.push_back(id);
    EXPECT_EQ(got, c.responses) << c.note;
    // The table belongs to the caller, separately from the note.
    MemFree(table);
    NoteClose(note);
  }
}

TEST_F(NoteTest, TypedWritersAndReaders) {
  TimeSetTestClock(1700000000);
  DbHandle db = NewDb();
  NoteHandle note = 0;
  ASSERT_EQ(NoteCreate(db, &note), st::kOk);
  ASSERT_EQ(ItemSetText(note, "Subject", "Hello"), st::kOk);
  ASSERT_EQ(ItemSetText(note, "Subject", "Hello again"), st::kOk);  // replaces
  ASSERT_EQ(ItemSetNumber(note, "SequenceNum", 0.5), st::kOk);
  TimeDate now = TimeNow();
  ASSERT_EQ(ItemSetTime(note, "$FileModDT", now), st::kOk);
  ASSERT_EQ(ItemAppendTextEntry(note, "$Fields", "Subject"), st::kOk);
  ASSERT_EQ(ItemAppendTextEntry(note, "$Fields", "Body"), st::kOk);
  ASSERT_EQ(ItemAppendTextEntry(note, "$Fields", "Body"), st::kOk);  // duplicates kept
  ASSERT_EQ(ItemSetTextSummary(note, "Long", "text", false), st::kOk);
  std::vector<std::uint8_t> refs(2 + 32);
  PutU16(refs.data(), 2);
  // Word i holds four equal bytes of i + 1, so the text form checked below shows the order of the
  // words whatever the byte order: w[1], w[0], w[3], w[2] for each id.
  for (int i = 0; i < 8; ++i) PutU32(refs.data() + 2 + 4 * i, 0x01010101u * static_cast<std::uint32_t>(i + 1));
  ASSERT_EQ(ItemAppend(note, 0, "$REF", 4, item_type::kNoteRefs, refs.data(), 34), st::kOk);
  // The temporary list lives until the call returns, so its data pointer holds for that long. The
  // 20 is 4 bytes of header and two numbers of 8.
  ASSERT_EQ(ItemAppend(note, 0, "Nums", 4, item_type::kNumberRange, NumberList({1, 2.5}).data(), 20),
            st::kOk);

  EXPECT_EQ(Text(note, "Subject"), "Hello again");
  EXPECT_EQ(ItemEntryCount(note, "Subject"), 1);
  double d = 7;
  EXPECT_TRUE(ItemGetNumber(note, "SequenceNum", &d));
  EXPECT_EQ(d, 0.5);
  // A failed read sets the output to 0; it does not leave the 0.5 from the call before.
  EXPECT_FALSE(ItemGetNumber(note, "Missing", &d));
  EXPECT_EQ(d, 0);
  TimeDate t;
  EXPECT_TRUE(ItemGetTime(note, "$FileModDT", &t));
  EXPECT_EQ(t, now);
  // An item that exists but holds text is refused as a time, just as a missing one is.
  EXPECT_FALSE(ItemGetTime(note, "Subject", &t));

  char buf[256];
  EXPECT_EQ(ItemEntryCount(note, "$Fields"), 3);
  // Entries count from 0, so 1 is the second of three and 3 is past the end, which gives length 0.
  EXPECT_EQ(ItemGetEntry(note, "$Fields", 1, buf, sizeof buf), 4);
  EXPECT_STREQ(buf, "Body");
  EXPECT_EQ(ItemGetEntry(note, "$Fields", 3, buf, sizeof buf), 0);
  // The length covers the separators and not the NUL: 7 + 1 + 4 + 1 + 4 = 17.
  EXPECT_EQ(ItemGetTextJoined(note, "$Fields", buf, sizeof buf, ','), 17);
  EXPECT_STREQ(buf, "Subject,Body,Body");
  EXPECT_EQ(ItemGetText(note, "$Fields", buf, sizeof buf), 7);  // the first entry
  ItemGetTextJoined(note, "SequenceNum", buf, sizeof buf, ';');
  EXPECT_STREQ(buf, "0.5");
  ItemGetTextJoined(note, "Nums", buf, sizeof buf, ';');
  EXPECT_STREQ(buf, "1;2.5");
  ItemGetTextJoined(note, "$REF", buf, sizeof buf, ';');
  EXPECT_STREQ(buf, "02020202010101010404040403030303;06060606050505050808080807070707");
  char timeText[96];
  std::uint16_t timeLen = 0;
  TimeFormat format;
  // A default TimeFormat is used because the joined text of a time item must read the same as this
  // conversion.
  ASSERT_EQ(TimeToText(&format, now, timeText, sizeof timeText, &timeLen), st::kOk);
  ItemGetTextJoined(note, "$FileModDT", buf, sizeof buf, ';');
  EXPECT_STREQ(buf, timeText);
  // Reads are cut to the buffer, NUL included; absent items give 0.
  EXPECT_EQ(ItemGetText(note, "Subject", buf, 6), 5);
  EXPECT_STREQ(buf, "Hello");
  EXPECT_EQ(ItemGetText(note, "Nothing", buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "");
  // A cut never splits a character: the two-byte Greek letters go whole.
  const std::string greek = Utf16ToPlatform(u"\u0391\u0392\u0393");
  ASSERT_EQ(greek.size(), 6u);
  ASSERT_EQ(ItemSetText(note, "Greek", greek), st::kOk);
  // Four bytes leave room for three beside the NUL. The third would be half of the second letter,
  // so only one letter of two bytes is returned.
  EXPECT_EQ(ItemGetText(note, "Greek", buf, 4), 2);
  EXPECT_EQ(std::string(buf), greek.substr(0, 2));

  std::uint16_t flags = 0;
  BlockId item;
  ASSERT_EQ(ItemInfo(note, "Long", 0, &item, nullptr, nullptr, nullptr), st::kOk);
  ASSERT_EQ(ItemQuery(note, item, nullptr, 0, nullptr, &flags, nullptr, nullptr, nullptr), st::kOk);
  // ItemSetTextSummary was called with false, so the item carries no summary flag until
  // ItemSetFlags adds it.
  EXPECT_EQ(flags, 0);
  ASSERT_EQ(ItemSetFlags(note, item, item_flag::kSummary | item_flag::kReaders), st::kOk);
  ASSERT_EQ(ItemQuery(note, item, nullptr, 0, nullptr, &flags, nullptr, nullptr, nullptr), st::kOk);
  EXPECT_EQ(flags, item_flag::kSummary | item_flag::kReaders);
  // Adding an entry to an item of another type is refused.
  EXPECT_EQ(ItemAppendTextEntry(note, "SequenceNum", "x"), st::kWrongType);
}

TEST_F(NoteTest, DeleteCopyScanAndValueBlocks) {
  DbHandle db = NewDb();
  NoteHandle a = 0, b = 0;
  ASSERT_EQ(NoteCreate(db, &a), st::kOk);
  ASSERT_EQ(NoteCreate(db, &b), st::kOk);
  ASSERT_EQ(ItemSetText(a, "One", "1"), st::kOk);
  ASSERT_EQ(ItemSetText(a, "Two", "2"), st::kOk);
  ASSERT_EQ(ItemSetText(a, "Three", "3"), st::kOk);
  EXPECT_EQ(ItemDelete(a, "Missing", 0), st::kItemNotFound);
  EXPECT_TRUE(ItemExists(a, "two"));
  // The name is matched without regard to case, here with an explicit length of 3.
  ASSERT_EQ(ItemDelete(a, "TWO", 3), st::kOk);
  EXPECT_FALSE(ItemExists(a, "Two"));
  EXPECT_EQ(ItemInfo(a, "Two", 0, nullptr, nullptr, nullptr, nullptr), st::kItemNotFound);

  BlockId item, value;
  std::uint32_t len = 0;
  ASSERT_EQ(ItemInfo(a, "Three", 0, &item, nullptr, &value, &len), st::kOk);
  ASSERT_EQ(ItemCopy(a, item, b), st::kOk);
  EXPECT_EQ(Text(b, "Three"), "3");
  // The value block addresses the type word; writes through it stay.
  auto* p = static_cast<char*>(ValueLock(value));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(store::GetU16(reinterpret_cast<std::uint8_t*>(p)), item_type::kText);
  // The text starts after the two-byte type word, so this changes "3" to "9" inside the item
  // itself. The copy in the other note was made before.
  p[2] = '9';
  ValueUnlock(value);
  EXPECT_EQ(Text(a, "Three"), "9");
  ASSERT_EQ(ItemDeleteBlock(a, item), st::kOk);
  EXPECT_EQ(ValueLock(value), nullptr);  // the block went with the item
  // The block no longer names an item, so deleting it again is a bad argument.
  EXPECT_EQ(ItemDeleteBlock(a, item), st::kBadArgument);

  struct Seen {
    std::string names;
  } seen;
  ASSERT_EQ(ItemSetText(a, "Four", "4"), st::kOk);
  // The lambda captures nothing, so its state has to travel through the context pointer. It marks
  // an item of any type but text with "?".
  auto collect = [](NoteHandle, BlockId, const char* name, std::uint16_t nameLen, std::uint16_t,
                    std::uint16_t type, BlockId, std::uint32_t, void* ctx) -> Status {
    static_cast<Seen*>(ctx)->names += std::string(name, nameLen) + (type == item_type::kText ? ";" : "?");
    return st::kOk;
  };
  ASSERT_EQ(ItemScan(a, collect, &seen), st::kOk);
  // "Two" and "Three" are gone, and the later "Four" stands at the end.
  EXPECT_EQ(seen.names, "One;Four;");
  auto stop = [](NoteHandle, BlockId, const char*, std::uint16_t, std::uint16_t, std::uint16_t,
                 BlockId, std::uint32_t, void*) -> Status { return 257; };
  // A status other than kOk from the callback comes back unchanged as the result of the scan.
  EXPECT_EQ(ItemScan(a, stop, nullptr), 257);

  // A value handle appended belongs to the note; closing frees it.
  const std::size_t live = MemLiveCount();
  MemHandle h = 0;
  ASSERT_EQ(MemAlloc(kMemTypeDefault, 6, &h), st::kOk);
  // ItemAppendHandle takes the block as the finished value, so the caller writes the type word: 2
  // bytes and 4 of text make the length 6.
  auto* v = static_cast<std::uint8_t*>(MemLock(h));
  PutU16(v, item_type::kText);
  std::memcpy(v + 2, "abcd", 4);
  MemUnlock(h);
  ASSERT_EQ(ItemAppendHandle(a, 0, "Handle", 6, h, 6), st::kOk);
  EXPECT_EQ(Text(a, "Handle"), "abcd");
  EXPECT_EQ(ItemAppendHandle(b, 0, "Again", 5, h, 6), st::kBadArgument);  // still a's
  MemHandle bad = 0;
  ASSERT_EQ(MemAlloc(kMemTypeDefault, 4, &bad), st::kOk);
  // The claimed length of 8 is more than the 4 bytes allocated.
  EXPECT_EQ(ItemAppendHandle(a, 0, "Bad", 3, bad, 8), st::kBadArgument);
  EXPECT_FALSE(MemValid(bad));  // owned by the note even on failure
  ASSERT_EQ(NoteClose(a), st::kOk);
  EXPECT_FALSE(MemValid(h));
  // The count was read before h and bad were allocated, so both must be gone for it to be no
  // higher now.
  EXPECT_LT(MemLiveCount(), live + 1);
  EXPECT_EQ(NoteClose(a), st::kBadHandle);
}

// A note of many items: a value block taken while the note was small still
// addresses its bytes and still belongs to the note, the walk keeps the
// order of the appends, an item put in the place of another and one taken
// from the middle leave the rest where they were, and closing frees all.
TEST_F(NoteTest, AGrowingNoteKeepsItsValuesAndOrder) {
  DbHandle db = NewDb();
  NoteHandle note = 0, other = 0;
  ASSERT_EQ(NoteCreate(db, &note), st::kOk);
  ASSERT_EQ(NoteCreate(db, &other), st::kOk);
  // Read once both notes exist and before any item does. After the close the count must be back at
  // exactly this number, although the other note is still open.
  const std::size_t live = MemLiveCount();
  constexpr int kItems = 20000;
  constexpr int kMiddle = kItems / 2;
  auto piece = [](int i) { return "piece " + std::to_string(i); };
  auto append = [&](int i) {
    const std::string text = piece(i);
    return ItemAppend(note, 0, "Part", 4, item_type::kText, text.data(), static_cast<std::uint32_t>(text.size()));
  };
  ASSERT_EQ(append(0), st::kOk);
  BlockId first, firstValue;
  std::uint32_t firstLen = 0;
  // The block is taken while the note has a single item and is used again after 20,000 appends.
  ASSERT_EQ(ItemInfo(note, "Part", 0, &first, nullptr, &firstValue, &firstLen), st::kOk);
  for (int i = 1; i < kItems; ++i) {
    ASSERT_EQ(append(i), st::kOk);
    if (i == kMiddle) {
      // "Middle" lands directly behind part 10,000, the position checked after it is replaced.
      ASSERT_EQ(ItemSetText(note, "Middle", "m"), st::kOk);
    }
  }
  auto* p = static_cast<const char*>(ValueLock(firstValue));
  ASSERT_NE(p, nullptr);
  // The length includes the type word, so the text is two bytes shorter.
  EXPECT_EQ(std::string(p + 2, firstLen - 2), piece(0));
  ValueUnlock(firstValue);
  // The pool is the memory handle behind the value. It belongs to the first note, so a second note
  // may not take it over.
  EXPECT_EQ(ItemAppendHandle(other, 0, "Taken", 5, firstValue.pool, firstLen), st::kBadArgument);

  std::vector<BlockId> items;
  bool inOrder = true;
  BlockId item, value;
  std::uint32_t len = 0;
  Status s = ItemInfo(note, "Part", 0, &item, nullptr, &value, &len);
  while (s == st::kOk) {
    const auto bytes = Value(value, len);
    // The number of parts collected so far is the index of the part being read. One flag gathers
    // the result, so a broken order gives one failure and not thousands.
    inOrder = inOrder && std::string(bytes.begin() + 2, bytes.end()) == piece(static_cast<int>(items.size()));
    items.push_back(item);
    s = ItemInfoNext(note, item, "Part", 4, &item, nullptr, &value, &len);
  }
  EXPECT_EQ(s, st::kItemNotFound);
  ASSERT_EQ(items.size(), std::size_t{kItems});
  EXPECT_TRUE(inOrder);

  ASSERT_EQ(ItemSetText(note, "Middle", "n"), st::kOk);
  // A null name accepts whatever item comes next, which shows that setting "Middle" again kept its
  // place behind part 10,000.
  ASSERT_EQ(ItemInfoNext(note, items[kMiddle], nullptr, 0, &item, nullptr, &value, &len), st::kOk);
  // The first two bytes are the type word for text, low byte first.
  EXPECT_EQ(Value(value, len), (std::vector<std::uint8_t>{0x00, 0x05, 'n'}));
  ASSERT_EQ(ItemDeleteBlock(note, items[7000]), st::kOk);
  // The block of part 6999 was collected before the deletion and must still work; its successor is
  // now part 7001.
  ASSERT_EQ(ItemInfoNext(note, items[6999], "Part", 4, &item, nullptr, &value, &len), st::kOk);
  const auto after = Value(value, len);
  EXPECT_EQ(std::string(after.begin() + 2, after.end()), piece(7001));

  ASSERT_EQ(NoteClose(note), st::kOk);
  EXPECT_EQ(ValueLock(firstValue), nullptr);
  EXPECT_EQ(MemLiveCount(), live);
}

TEST_F(NoteTest, OverlongNamesAndValuesAreRefused) {
  DbHandle db = NewDb();
  NoteHandle note = 0;
  ASSERT_EQ(NoteCreate(db, &note), st::kOk);
  std::string longName(256, 'n');
  EXPECT_EQ(ItemSetText(note, longName, "x"), st::kNameTooLong);
  EXPECT_EQ(ItemAppend(note, 0, longName.c_str(), 256, item_type::kText, "x", 1), st::kNameTooLong);
  // 255 bytes is the longest name accepted, and the 256 above are refused by both ways of adding
  // an item.
  EXPECT_EQ(ItemSetText(note, std::string(255, 'n'), "x"), st::kOk);
  // A text list may not pass 65,535 bytes: the entry is refused, nothing cut.
  std::string big(40000, 'e');
  // With one entry the list takes 2 + 2 + 40,000 = 40,004 bytes. A second would bring it to
  // 80,006, past the limit.
  ASSERT_EQ(ItemAppendTextEntry(note, "List", big), st::kOk);
  EXPECT_EQ(ItemAppendTextEntry(note, "List", big), st::kListFull);
  EXPECT_EQ(ItemEntryCount(note, "List"), 1);
  // Null data is refused here because the length says there are 5 bytes to read.
  EXPECT_EQ(ItemAppend(note, 0, "Null", 4, item_type::kText, nullptr, 5), st::kBadArgument);
}

TEST_F(NoteTest, TextListHandles) {
  MemHandle list = 0;
  ASSERT_EQ(TextListFromEntries(true, {"a", "bb", "ccc"}, &list), st::kOk);
  // The true asks for a leading type word: 2 for it, 2 for the count, 3 lengths of 2 and 6
  // characters make 16 bytes.
  EXPECT_EQ(MemSize(list), 2u + 2 + 3 * 2 + 6);
  {
    // The guard's scope ends before the list is handed to a note, so the block is unlocked by
    // then.
    MemLockGuard lock(list);
    EXPECT_EQ(store::GetU16(lock.as<std::uint8_t>()), item_type::kTextList);
    ASSERT_EQ(TextListCount(lock.get(), true), 3);
    const char* text = nullptr;
    std::uint16_t len = 0;
    std::string all;
    for (std::uint16_t i = 0; i < 3; ++i) {
      ASSERT_EQ(TextListEntry(lock.get(), true, i, &text, &len), st::kOk);
      all += std::string(text, len) + "|";
    }
    EXPECT_EQ(all, "a|bb|ccc|");
    EXPECT_EQ(TextListEntry(lock.get(), true, 3, &text, &len), st::kBadArgument);
  }
  // The list, type word first, is an item value as it stands.
  DbHandle db = NewDb();
  NoteHandle note = 0;
  ASSERT_EQ(NoteCreate(db, &note), st::kOk);
  // The note owns the list from here on, which is why the test never frees it.
  ASSERT_EQ(ItemAppendHandle(note, item_flag::kSummary, "Keys", 4, list, MemSize(list)), st::kOk);
  char buf[64];
  ItemGetTextJoined(note, "Keys", buf, sizeof buf, ';');
  EXPECT_STREQ(buf, "a;bb;ccc");
  MemHandle full = 0;
  const std::string chunk(30000, 'z');
  // Without a type word two chunks take 2 + 4 + 60,000 = 60,006 bytes and fit. Three would take
  // 90,008.
  ASSERT_EQ(TextListFromEntries(false, {chunk, chunk}, &full), st::kOk);
  MemFree(full);
  EXPECT_EQ(TextListFromEntries(false, {chunk, chunk, chunk}, &full), st::kListFull);
  MemHandle empty = 0;
  ASSERT_EQ(TextListFromEntries(true, {}, &empty), st::kOk);
  // An empty list is still a valid value: the type word and a count of 0.
  EXPECT_EQ(MemSize(empty), 4u);
  MemFree(empty);
}

}  // namespace
}  // namespace vorta::testing
