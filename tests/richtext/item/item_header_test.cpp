// SetHeader and SetFooter write one header record into the note.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/member_ids.h"
#include "platform/store/core/item.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/properties/rtitem_header.h"
#include "script/classes/error_table.h"
#include "tests/richtext/item/item_runtime_fixture.h"

namespace vorta {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Errors = std::vector<RsxStatus>;

// Runs SetHeader and SetFooter through the item's own method dispatch and compares the stored
// bytes with a record built by hand. Run makes the call and expects status 0 even for refused
// arguments, since refusals are reported through rt_.errors and lastStatus instead. Values then
// copies out the stored items of a name, and Expected gives the bytes they must equal. Errors pile
// up in rt_.errors until a test clears them, so the order of calls and clears matters.
class ItemHeaderTest : public testing::ItemRuntimeTest {
 protected:
  void Run(KeldoRTItem* item, std::uint32_t method, std::vector<RsxValue> args) {
    RsxMethodCall call = Call(method, args);
    EXPECT_EQ(item->ExecuteMethod(&call), 0);
  }
  // Every value of the name, type word first.
  static std::vector<Bytes> Values(NoteHandle note, const char* name) {
    std::vector<Bytes> out;
    const auto length = static_cast<std::uint16_t>(std::strlen(name));
    BlockId item, value;
    std::uint32_t size = 0;
    Status s = ItemInfo(note, name, length, &item, nullptr, &value, &size);
    while (s == 0) {
      const auto* p = static_cast<const std::uint8_t*>(ValueLock(value));
      // The bytes are copied while the value is locked, because the pointer must not be used after
      // ValueUnlock.
      out.emplace_back(p, p + size);
      ValueUnlock(value);
      s = ItemInfoNext(note, item, name, length, &item, nullptr, &value, &size);
    }
    return out;
  }
  // The stored header record the defaults give for `text`.
  static Bytes Expected(const std::string& text, const std::string& face, std::uint32_t fontId) {
    // The record counts the text's NUL but not the pad byte: "Hello" gives 46 + 6 = 52, while
    // "Page" gives 51 and is padded to 52. Both vectors are 54 bytes with the type word, yet the
    // length field keeps 51 for "Page".
    const std::size_t record = 46 + text.size() + 1;
    Bytes v(2 + ((record + 1) & ~std::size_t{1}), 0);
    v[0] = 1;  // composite
    v[2] = 0x8E;
    v[3] = 0xFF;
    v[4] = static_cast<std::uint8_t>(record);
    v[5] = static_cast<std::uint8_t>(record >> 8);
    v[6] = 0x20;
    // No NUL is copied; the zero fill supplies it. The face must end before byte 42, where the
    // font id starts.
    std::memcpy(&v[7], face.data(), face.size());
    for (int i = 0; i < 4; ++i) v[42 + i] = static_cast<std::uint8_t>(fontId >> (8 * i));
    v[46] = static_cast<std::uint8_t>(text.size() + 1);
    std::memcpy(&v[48], text.data(), text.size());
    return v;
  }
};

TEST_F(ItemHeaderTest, SetHeaderWritesTheRecordByteForByte) {
  KeldoRTItem* item = Item(note_);
  Run(item, item_member::kSetHeader, {Text("Hello")});
  EXPECT_EQ(rt_.errors, Errors{});
  // Face 1 (Default Sans Serif), plain, black, no size named.
  EXPECT_EQ(Values(note_, "$Header"), std::vector<Bytes>{Expected("Hello", "Default Sans Serif", 0x00000001)});
  EXPECT_EQ(item->modified, 1);
  // An even text length gets a pad byte; the font text is parsed.
  Run(item, item_member::kSetHeader, {Text("Page"), Text("Bold 12pt"), Text("Default Serif")});
  // The top byte 0x0C is the 12 points asked for. One value in the list also shows that the second
  // call replaced the first header.
  EXPECT_EQ(Values(note_, "$Header"), std::vector<Bytes>{Expected("Page", "Default Serif", 0x0C000100)});
}

TEST_F(ItemHeaderTest, SetFooterTwiceKeepsOneFooter) {
  KeldoRTItem* item = Item(note_);
  Run(item, item_member::kSetFooter, {Text("first")});
  Run(item, item_member::kSetFooter, {Text("second")});
  const std::vector<Bytes> footers = Values(note_, "$Footer");
  ASSERT_EQ(footers.size(), 1u);
  EXPECT_EQ(footers[0], Expected("second", "Default Sans Serif", 1));
  EXPECT_FALSE(ItemExists(note_, "$Header"));
}

TEST_F(ItemHeaderTest, RefusedTextsWriteNothing) {
  KeldoRTItem* item = Item(note_);
  Run(item, item_member::kSetHeader, {Text("")});
  EXPECT_EQ(rt_.errors, Errors{script_error::kApiError});
  EXPECT_EQ(item->lastStatus, 1028);
  rt_.errors.clear();
  const std::string longName(31, 'F');
  // The 31-character text is tried first as the face name, then as the font text, and both are
  // refused.
  Run(item, item_member::kSetHeader, {Text("x"), Text(""), Text(longName.c_str())});
  Run(item, item_member::kSetHeader, {Text("x"), Text(longName.c_str())});
  EXPECT_EQ(rt_.errors, (Errors{script_error::kArgumentInvalid, script_error::kArgumentInvalid}));
  EXPECT_FALSE(ItemExists(note_, "$Header"));
  // A text the record's 16-bit length cannot hold leaves the old header.
  Run(item, item_member::kSetHeader, {Text("kept")});
  // The direct call reaches the length check: 46 + 65500 + 1 = 65547, above the 65535 that 16 bits
  // hold.
  EXPECT_EQ(WriteHeaderOrFooter(item, kHeaderSelector, std::string(65500, 'x').c_str(), 1, "Swiss"), 257);
  EXPECT_EQ(Values(note_, "$Header"), std::vector<Bytes>{Expected("kept", "Default Sans Serif", 1)});
  rt_.errors.clear();
  Run(Bare(), item_member::kSetHeader, {Text("x")});
  EXPECT_EQ(rt_.errors, Errors{script_error::kItemNotConnected});
}

}  // namespace
}  // namespace vorta
