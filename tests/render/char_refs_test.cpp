// Characters without an entity as numeric references, the object record
// kinds of the loop, and the export translation that keeps zero bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "render/base/utilities.h"
#include "render/text/char_html.h"
#include "render/text/text_convert.h"
#include "richtext/records/chain/core/signatures.h"
#include "render_fixture.h"

namespace vorta {
namespace {

const std::uint8_t* Bytes(const char* text) { return reinterpret_cast<const std::uint8_t*>(text); }

TEST(CharRefs, SequencesDecodeToTheirCodePoint) {
  struct Case {
    const char* text;
    std::int32_t length;
    // 0 where nothing can be decoded. The tab does decode, to 9, and is still written as a
    // question mark. For the three-byte case E4 B8 AD, the bits 4, 38 and 2D (hex) join to 0x4E2D,
    // which is 20013.
    std::uint32_t codePoint;
    const char* reference;
  } cases[] = {
      {"A", 1, 0x41, "&#65;"},
      {"ö", 2, 0xF6, "&#246;"},
      {"Ж", 2, 0x416, "&#1046;"},
      {"中", 3, 0x4E2D, "&#20013;"},
      {"ع", 2, 0x639, "&#1593;"},
      {"🌍", 4, 0x1F30D, "&#127757;"},
      {"\t", 1, 9, "?"},          // below 32
      {"中", 2, 0, "?"},          // cut short
      {"\xF8\x88\x80\x80\x80", 5, 0, "?"},  // five bytes announced
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    EXPECT_EQ(DecodeUtf8Sequence(Bytes(c.text), c.length), c.codePoint);
    char out[16] = {};
    EXPECT_EQ(WriteUtf8CharRef(Bytes(c.text), c.length, out, sizeof out), std::strlen(c.reference));
    EXPECT_STREQ(out, c.reference);
  }
  // A null text decodes to 0 whatever length is given.
  EXPECT_EQ(DecodeUtf8Sequence(nullptr, 3), 0u);
  // Room for four characters and the terminator, so the reference stops after the second digit and
  // the result counts 4.
  char small[5] = "xxxx";
  EXPECT_EQ(WriteUtf8CharRef(Bytes("🌍"), 4, small, sizeof small), 4u);  // cut to the room
  EXPECT_STREQ(small, "&#12");
  EXPECT_EQ(WriteUtf8CharRef(Bytes("A"), 1, nullptr, 8), 0u);
}

// ASCII letters only: the rest of a UTF-8 text stays as it is.
TEST(LowerCase, InPlaceAndThroughAPointerToTheText) {
  // Arrays, not pointers to literals, because the text is changed where it stands.
  char text[] = "ÜBER Ελληνικά MIXED Case 😀";
  EXPECT_EQ(LowerCaseText(text), text);
  EXPECT_STREQ(text, "Über Ελληνικά mixed case 😀");
  char other[] = "CLASS=Note";
  char* at = other;
  EXPECT_EQ(LowerCaseTextAt(&at), other);
  EXPECT_STREQ(other, "class=note");
  // A null text and a null pointer to the text both give null.
  char* none = nullptr;
  EXPECT_EQ(LowerCaseTextAt(&none), nullptr);
  EXPECT_EQ(LowerCaseTextAt(nullptr), nullptr);
}

TEST(ObjectKinds, ObjectRecordsAndTheHotspotEnd) {
  for (std::uint16_t kind : {153, 192, 0xFFAD, 0xFFFB}) {
    EXPECT_TRUE(IsObjectRecordKind(kind)) << kind;
    EXPECT_TRUE(IsObjectOrHotspotEndKind(kind)) << kind;
  }
  // The hotspot end is what tells the two predicates apart.
  EXPECT_FALSE(IsObjectRecordKind(SigHotspotEnd3));
  EXPECT_TRUE(IsObjectOrHotspotEndKind(SigHotspotEnd3));
  for (std::uint16_t kind : {0, 0xFF85, 0xFF97}) EXPECT_FALSE(IsObjectOrHotspotEndKind(kind)) << kind;
}

class ExportTranslation : public RenderFixture {};

TEST_F(ExportTranslation, RawKeepsZeroBytes) {
  // The length comes from sizeof, because a string built from the bare pointer would end at the
  // zero byte in the middle.
  const std::string text("Grüße\0мир", sizeof "Grüße\0мир" - 1);
  char raw[64] = {}, kept[64] = {};
  // The lengths go in as the room of the buffers and come back as the bytes written.
  std::uint32_t rawLength = sizeof raw, keptLength = sizeof kept;
  TranslateToOutputCharsetRaw(session_.get(), text, raw, &rawLength);
  TranslateToOutputCharset(session_.get(), text, kept, &keptLength, zero_mode::kKeep);
  // Compared by length, since a comparison of C strings would miss everything after the zero.
  EXPECT_EQ(std::string(raw, rawLength), std::string(kept, keptLength));
  EXPECT_EQ(rawLength, text.size());
  EXPECT_EQ(std::string(raw, rawLength), text);
}

}  // namespace
}  // namespace vorta
