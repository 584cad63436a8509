// MIME part items: appended in the stored layout, read back part by part,
// kept through a store and a reopen; malformed values are refused.
#include <gtest/gtest.h>

#include "platform/store/base/bytes.h"
#include "platform/store/content/mime_part.h"
#include "tests/platform/store/store_fixture.h"

namespace vorta::testing {
namespace {

using MimePartTest = StoreTest;

// The prolog has headers but no boundary or body, while the html part has all three texts, so the
// two show that absent texts add nothing and set no flag.
TEST_F(MimePartTest, PartsAreStoredInOrderAndReadBack) {
  DbHandle db = NewDb();
  NoteHandle note = 0;
  ASSERT_EQ(NoteCreate(db, &note), 0);
  MimePart prolog;
  prolog.partType = kMimePartProlog;
  prolog.headers = "MIME-Version: 1.0\r\nContent-Type: multipart/alternative; boundary=\"b1\"\r\n\r\n";
  // partType stays at its default, which the read below expects to be kMimePartBody.
  MimePart html;
  html.boundary = "--b1\r\n";
  html.headers = "Content-Type: text/html\r\n\r\n";
  html.body = "<p>caf\xC3\xA9</p>";
  ASSERT_EQ(MimePartAppend(note, "Body", prolog), 0);
  ASSERT_EQ(MimePartAppend(note, "Body", html), 0);
  ASSERT_EQ(NoteUpdate(note, 0), 0);
  const NoteId id = NoteGetId(note);
  NoteClose(note);
  ASSERT_EQ(NoteOpen(db, id, 0, &note), 0);

  // The stored layout: type 25, structure 639 (20 bytes), then the texts.
  BlockId item{}, value{};
  std::uint16_t type = 0;
  std::uint32_t length = 0;
  ASSERT_EQ(ItemInfo(note, "Body", 4, &item, &type, &value, &length), 0);
  EXPECT_EQ(type, item_type::kMimePart);
  // The 2 is the type word in front of the 20-byte structure. Only the headers follow, as the
  // prolog has no other text.
  EXPECT_EQ(length, 2 + 20 + prolog.headers.size());
  // These offsets count from the type word, so they are 2 higher than offsets into the data given
  // to ItemAppend: the byte count read at 10 here is the field the next test writes at 8.
  const auto* bytes = static_cast<const std::uint8_t*>(ValueLock(value));
  EXPECT_EQ(store::GetU16(bytes + 2), 2);                   // version
  EXPECT_EQ(store::GetU32(bytes + 4), kMimePartHasHeaders);  // flags
  EXPECT_EQ(bytes[8], kMimePartProlog);
  EXPECT_EQ(store::GetU16(bytes + 10), prolog.headers.size());
  ValueUnlock(value);
  std::uint16_t flags = 0;
  ASSERT_EQ(ItemQuery(note, item, nullptr, 0, nullptr, &flags, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(flags & 3, item_flag::kSign | item_flag::kSeal) << "sealed once the note is marked for encryption";

  MimePart back;
  // Parts count from 0, so 1 is the html part and 2 is already past the end.
  ASSERT_EQ(MimePartRead(note, "Body", 1, &back), 0);
  EXPECT_EQ(back.flags, kMimePartHasBoundary | kMimePartHasHeaders);
  EXPECT_EQ(back.partType, kMimePartBody);
  EXPECT_EQ(back.boundary, html.boundary);
  EXPECT_EQ(back.headers, html.headers);
  EXPECT_EQ(back.body, html.body);
  EXPECT_EQ(MimePartRead(note, "Body", 2, &back), st::kItemNotFound);
  NoteClose(note);
  DbClose(db);
}

TEST_F(MimePartTest, MalformedPartsAreRefused) {
  DbHandle db = NewDb();
  NoteHandle note = 0;
  ASSERT_EQ(NoteCreate(db, &note), 0);
  ASSERT_EQ(ItemSetText(note, "Text", "plain"), 0);
  // ItemAppend takes the data without its type word, so these four bytes stand where a 20-byte
  // structure is needed.
  const std::uint8_t shortValue[4] = {2, 0, 0, 0};
  ASSERT_EQ(ItemAppend(note, 3, "Short", 5, item_type::kMimePart, shortValue, sizeof shortValue), 0);
  // A byte count past the value's end.
  std::uint8_t longCount[20] = {2, 0};
  // The value ends with its structure, so none of the 500 bytes it claims are there.
  store::PutU16(longCount + 8, 500);
  ASSERT_EQ(ItemAppend(note, 3, "Long", 4, item_type::kMimePart, longCount, sizeof longCount), 0);
  MimePart part;
  // An item of another type is a bad argument; only a missing name gives kItemNotFound.
  EXPECT_EQ(MimePartRead(note, "Text", 0, &part), st::kBadArgument);
  EXPECT_EQ(MimePartRead(note, "Short", 0, &part), st::kBadArgument);
  EXPECT_EQ(MimePartRead(note, "Long", 0, &part), st::kBadArgument);
  EXPECT_EQ(MimePartRead(note, "None", 0, &part), st::kItemNotFound);
  // The byte count is a 16-bit field, so 70,000 bytes cannot be described and the append is
  // refused, not cut.
  part.body.assign(70000, 'x');
  EXPECT_EQ(MimePartAppend(note, "Big", part), st::kBadArgument);
  NoteClose(note);
  DbClose(db);
}

}  // namespace
}  // namespace vorta::testing
