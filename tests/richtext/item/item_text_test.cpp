// The item's plain text: options, item kinds and the character set.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/member_ids.h"
#include "foundation/data/database.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/session.h"
#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/properties/rtitem_define.h"
#include "richtext/item/connect/rtitem_text.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/writeback/record_session.h"
#include "script/classes/error_table.h"
#include "tests/richtext/item/item_store_fixture.h"
#include "tests/support/platform_seams.h"

namespace vorta {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends one text run: signature word, length word, six further header bytes, then the text. The
// declared length covers header and text but not the pad byte, so a 3-byte text would declare 11
// and take up 12.
void Run(Bytes& v, const std::string& text) {
  const std::size_t at = v.size();
  // The growth is zero-filled, which sets the pad byte and the header bytes not written below.
  // `at` is read before it, since the size changes here.
  v.resize(at + 8 + text.size() + text.size() % 2, 0);
  PutU16(v.data(), at, 0xFF85);
  PutU16(v.data(), at + 2, static_cast<std::uint16_t>(8 + text.size()));
  v[at + 4] = 1;
  v[at + 7] = 10;
  std::memcpy(v.data() + at + 8, text.data(), text.size());
}

// A record with no payload: the length byte counts the two header bytes themselves.
void ByteRecord(Bytes& v, std::uint8_t signature) {
  v.push_back(signature);
  v.push_back(2);
}

// A run in the platform set ("Caf" and e acute), a paragraph, a table of
// two cells.
Bytes Fixture() {
  Bytes v;
  // The escape has to end the literal, because `\x` would take any hex digits after it as part of
  // the same character.
  Run(v, "Caf\x82");
  ByteRecord(v, 0x81);
  ByteRecord(v, 0xA3);
  ByteRecord(v, 0xA4);
  Run(v, "Cell");
  ByteRecord(v, 0xA4);
  Run(v, "Next");
  ByteRecord(v, 0xA5);
  ByteRecord(v, 0x81);
  return v;
}

class ItemTextTest : public testing::ItemStoreTest {
 protected:
  void FillNote(NoteHandle note) override {
    const Bytes v = Fixture();
    // The same bytes go under both names, so a different result for `$FileData` comes from the
    // item's name and not from its content.
    for (const char* name : {"Body", "$FileData"}) {
      ASSERT_EQ(ItemAppend(note, 0, name, static_cast<std::uint16_t>(std::strlen(name)), 1, v.data(),
                           static_cast<std::uint32_t>(v.size())),
                0);
    }
    // One value of ten bytes, each 1 (the type word included).
    const Bytes ones(8, 1);
    // The type 0x0101 supplies two more bytes of 1 in either byte order, which with the eight here
    // makes ten.
    ASSERT_EQ(ItemAppend(note, 0, "Sum", 3, 0x0101, ones.data(), 8), 0);
    ASSERT_EQ(ItemAppend(note, 0, "Mime", 4, 25, "x", 1), 0);
  }
  // `items_` owns the item. The raw pointer stays good when the vector grows, since only the
  // owning pointers move.
  KeldoRTItem* Connected(const char* field) {
    items_.push_back(std::make_unique<KeldoRTItem>(session_.get(), nullptr));
    KeldoRTItem* item = items_.back().get();
    EXPECT_EQ(ConnectToNoteById(item, "", "test.rzd", noteId_, field, 0), 0);
    return item;
  }
  // The text read, or "<none>" when nothing was.
  static std::string Text(KeldoRTItem* item, const char* options, Status expected = 0) {
    char* text = nullptr;
    // Starts at a wrong value, so a read that gives no text must also set the length to 0 to pass.
    std::uint32_t length = 99;
    const Status status = ReadItemPlainText(item, options, &text, &length);
    EXPECT_EQ(status, expected);
    if (text == nullptr) {
      EXPECT_EQ(length, 0u);
      return "<none>";
    }
    EXPECT_EQ(std::strlen(text), length);
    std::string out(text, length);
    // The caller owns the buffer and releases it with `free`, after the copy is made.
    std::free(text);
    return out;
  }

};

TEST_F(ItemTextTest, RichTextOptions) {
  KeldoRTItem* item = Connected("Body");
  struct Case {
    const char* options;
    const char* expected;
  };
  // The fixture has two paragraph records, one after the accented run and one at the end. With
  // spaces on, only the first shows, as the trailing one is trimmed; with RemoveWhitespace=No both
  // appear as newlines. Cell borders add nothing, hence "CellNext".
  const Case cases[] = {
      {nullptr, "Caf\u00e9CellNext"},
      {"", "Caf\u00e9CellNext"},
      {"SpaceForParagraphs=Yes", "Caf\u00e9 CellNext"},
      {"SpaceForParagraphs=Yes RemoveWhitespace=No", "Caf\u00e9\nCellNext\n"},
      {"SpaceForParagraphs=maybe", "Caf\u00e9CellNext"},  // anything else keeps the default
      {"TextPart=No", "Caf\u00e9CellNext"},               // only for MIME items
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options != nullptr ? c.options : "(null)");
    EXPECT_EQ(Text(item, c.options), c.expected);
  }
}

TEST_F(ItemTextTest, FileDataIsReadAsAFileUnlessParagraphsAreRefused) {
  KeldoRTItem* item = Connected("$FileData");
  // No file header: the stored file is empty.
  EXPECT_EQ(Text(item, nullptr), "");
  // Text mode, and paragraphs stay off for this item.
  EXPECT_EQ(Text(item, "SpaceForParagraphs=No"), "Caf\u00e9CellNext");
}

TEST_F(ItemTextTest, MimeTextPartFailsWithTheReadersStatus) {
  KeldoRTItem* item = Connected("Mime");
  // The kind is set by hand on the connected state, and the read goes by it.
  item->state->containerType = kContainerMime;
  // The MIME reader is not there yet: its status comes back, no text.
  EXPECT_EQ(Text(item, nullptr, st::kNotSupported), "<none>");
  EXPECT_EQ(Text(item, "TextPart=Maybe", st::kNotSupported), "<none>");
  // TextPart=No reads nothing at all, so nothing can fail.
  LogClear();
  EXPECT_EQ(Text(item, "TextPart=No"), "<none>");
  // The log was cleared after the two failing reads, so a message found here could only come from
  // the TextPart=No read.
  EXPECT_FALSE(LogContains("MIME reading"));
}

TEST_F(ItemTextTest, OtherKindsReadNothing) {
  KeldoRTItem* item = Connected("Body");
  // Unlike the MIME case, a kind the reader does not handle gives status 0 along with no text.
  item->state->containerType = 7;
  EXPECT_EQ(Text(item, nullptr), "<none>");
}

TEST_F(ItemTextTest, SetAsTextIsRefusedForImagesAndMime) {
  KeldoRTItem* rich = Connected("Body");
  KeldoRTItem* image = Connected("Sum");
  image->state->imageDataItem = 1;
  // Connected to the same field as the image, but with a state of its own, so each item is refused
  // for one reason only.
  KeldoRTItem* mime = Connected("Sum");
  mime->state->containerType = kContainerMime;
  const std::string before = Text(rich, nullptr);
  for (KeldoRTItem* item : {image, mime}) {
    RsxMethodCall call{nullptr, 0, item_member::kSetAsText};
    // Reset so that the error checked below must come from this call.
    item->errorToRaise = 0;
    SetAsTextMethod(item, &call);
    EXPECT_EQ(item->errorToRaise, script_error::kMethodInvalidWithTarget);
    EXPECT_EQ(item->modified, 0);
    // The rich text item in the same note acts as a witness that the refused call changed nothing
    // there.
    EXPECT_EQ(Text(rich, nullptr), before);
  }
}

TEST_F(ItemTextTest, ChecksumOfTheConnectedItem) {
  KeldoRTItem* item = Connected("Sum");
  char out[64];
  EXPECT_EQ(ItemChecksumText(item, out, 4, 3), 0);
  // Three numbers run together: 10 in four digits, 10 in three, and 45 in three, where 45 is
  // 0+1+...+9 over the ten bytes of 1.
  EXPECT_STREQ(out, "0010010045");
  EXPECT_EQ(ItemChecksumText(item, out, 0, 5), 0);
  // A first width of 0 drops the first number, leaving 10 and 45 in five digits each.
  EXPECT_STREQ(out, "0001000045");
  // Not connected (or no note): the empty text, and no failure.
  items_.push_back(std::make_unique<KeldoRTItem>(session_.get(), nullptr));
  // Filled beforehand, so the empty text must really be written to the buffer.
  std::strcpy(out, "stale");
  EXPECT_EQ(ItemChecksumText(items_.back().get(), out, 4, 3), 0);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(ItemChecksumText(item, nullptr, 4, 3), lib::kInvalid);
}

TEST(FontFamilyPitchTest, Words) {
  struct Case {
    const char* family;
    const char* pitch;
    bool ok;
    std::uint8_t value;
  };
  // Family and pitch add up in one byte: "Modern" 48 plus "FIXED" 1 gives 49, "SCRIPT" 64 plus
  // "variable" 2 gives 66. Case is ignored, null and empty both count as 0, and one unknown word
  // fails the call.
  const Case cases[] = {
      {nullptr, nullptr, true, 0}, {"", "", true, 0},          {"roman", nullptr, true, 16},
      {"swiss", "", true, 32},     {"Modern", "FIXED", true, 49}, {"SCRIPT", "variable", true, 66},
      {"DECORATIVE", nullptr, true, 80}, {"SANS", nullptr, false, 0}, {nullptr, "WIDE", false, 0},
  };
  for (const Case& c : cases) {
    // A non-zero start shows that the cases expecting 0 had it written.
    std::uint8_t out = 0xEE;
    EXPECT_EQ(FontFamilyPitch(c.family, c.pitch, &out), c.ok);
    if (c.ok) {
      EXPECT_EQ(out, c.value);
    }
  }
}

}  // namespace
}  // namespace vorta
