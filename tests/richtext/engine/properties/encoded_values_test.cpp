// The encoded value of a target's picture or attachment, decoded back with
// Python's base64 module.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "foundation/base/member_ids.h"
#include "foundation/base/session_channels.h"
#include "platform/core/status.h"
#include "tests/richtext/engine/picture_fixture.h"
#include "tests/support/temp_store.h"

namespace vorta::testing {
namespace {

// Value asks the operation for an encoded value and returns the conversion bytes, and Decoded
// turns base64 text back into bytes with a separate decoder. Comparing the two ends checks the
// encoding without relying on the engine's own code.
class EncodedValueTest : public PictureRunTest {
 protected:
  // The directory exists only if Decoded was used. Clearing the name lets a test call TearDown in
  // its middle: the second call removes nothing, and a later Decoded makes a new directory.
  void TearDown() override {
    PictureRunTest::TearDown();
    if (!dir_.empty()) test_support::RemoveTempDir(dir_);
    dir_.clear();
  }
  // The value for a limit, a source (0 picture, 1 attachment) and a form.
  std::string Value(std::uint32_t limit, std::uint32_t source, std::uint32_t form, Status expected = 0) {
    // Old content is put in on purpose, so an empty result shows that the operation cleared the
    // value and did not merely leave it alone.
    SetConversionBytes(session_.get(), "stale", 5);
    EXPECT_EQ(RunOperationOverItem(Chunk("Everything"), note_, chunk_member::kGetEncodedValue, limit, source, form, 0,
                                   nullptr, nullptr, nullptr, nullptr),
              expected);
    return Converted();
  }
  // What Python's base64 makes of the text (spaces and line ends dropped).
  std::string Decoded(const std::string& text) {
    // One directory serves the whole test, and each call overwrites the same two files.
    if (dir_.empty()) dir_ = test_support::MakeTempDir("encoded");
    const std::string in = dir_ + "/value.txt";
    const std::string out = dir_ + "/value.bin";
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before Python opens it.
    std::ofstream(in, std::ios::binary) << text;
    const std::string command = "/usr/bin/python3 -c \"import base64,sys; open(sys.argv[2],'wb').write("
                                "base64.b64decode(open(sys.argv[1],'rb').read(), validate=False))\" '" +
                                in + "' '" + out + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream file(out, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  std::string dir_;
};

Bytes Slice(const std::string& s, std::size_t from, std::size_t n) { return Bytes(s.begin() + from, s.begin() + from + n); }

// 57 bytes over two segments: one full base64 line.
const std::string kImage = [] {
  std::string s;
  // The product is cut to a byte, and since 7 is odd the 57 values all differ. A segment that is
  // lost or out of order would therefore show.
  for (int i = 0; i < 57; ++i) s += static_cast<char>(i * 7 + 3);
  return s;
}();

// Form 2 gives raw bytes, form 1 base64 with a line end and form 0 base64 as one run. The header
// announces 57 bytes in two segments, here 30 and 27, which must be joined before encoding: 57
// bytes make 76 digits, and the line end makes 77.
TEST_F(EncodedValueTest, PictureRawAndBase64WithTheLimit) {
  Use({TextRunOf("x"), Picture(), ImageHeader(1, 4, 4, 57, 2), ImageSegment(Slice(kImage, 0, 30)),
       ImageSegment(Slice(kImage, 30, 27)), TextRunOf("y")});
  EXPECT_EQ(Value(58, 0, 2), kImage) << "raw when the limit is above the size";

  const std::string lines = Value(1000, 0, 1);
  ASSERT_EQ(lines.size(), 77u);
  EXPECT_EQ(lines.back(), '\n');
  EXPECT_EQ(Decoded(lines), kImage);
  const std::string run = Value(1000, 0, 0);
  EXPECT_EQ(run, lines.substr(0, 76));
  EXPECT_EQ(Decoded(run), kImage);

  // Never a prefix: over the limit the value is empty and the run succeeds.
  EXPECT_EQ(Value(57, 0, 2), "") << "as large as the limit: not raw, and too long as base64";
  // For pictures the value must be shorter than the limit. The run of 76 characters fails at 76
  // and fits at 77, where the text with its line end, 77 long, does not.
  EXPECT_EQ(Value(76, 0, 0), "");
  EXPECT_EQ(Value(77, 0, 0), run);
  EXPECT_EQ(Value(77, 0, 1), "");
}

TEST_F(EncodedValueTest, FirstPictureOfTheTargetAnswers) {
  Use({Picture(), ImageHeader(1, 4, 4, 3, 1), ImageSegment({'a', 'b', 'c'}), Picture(), ImageHeader(1, 4, 4, 3, 1),
       ImageSegment({'x', 'y', 'z'})});
  EXPECT_EQ(Value(100, 0, 0), "YWJj");
  EXPECT_EQ(Value(100, 0, 2), "abc");
}

// With no image data the run fails, and the value must still be emptied.
TEST_F(EncodedValueTest, PictureWithoutSegmentsFails) {
  Use({Picture(), ImageHeader(1, 4, 4, 3, 0), TextRunOf("x")});
  EXPECT_EQ(Value(100, 0, 0, lib::kMissing), "");
  EXPECT_EQ(Value(100, 0, 2, lib::kMissing), "") << "raw is not served from nothing";
}

TEST_F(EncodedValueTest, AttachmentInEachLineLayout) {
  // 400 bytes do not fill the last line: at 76 digits, or 57 bytes, a line, seven lines hold 399
  // bytes and one is left over. This brings padding into the test.
  std::string content;
  for (int i = 0; i < 400; ++i) content += static_cast<char>(i * 13 + 1);
  files_ = {{"data.bin", content}};
  Use({TextRunOf("x"), AttachmentHotspot("data.bin", "Data.bin"), TextRunOf("a"), HotspotEnd()});
  struct Layout {
    std::uint32_t form;
    const char* end;
    std::size_t digits;
  };
  for (const Layout& layout : {Layout{0, "\r\n", 76}, Layout{1, "\n", 76}, Layout{2, "\n", 68}, Layout{3, "\r\n", 76}}) {
    SCOPED_TRACE(layout.form);
    const std::string text = Value(10000, 1, layout.form);
    EXPECT_EQ(Decoded(text), content);
    const std::string end = layout.end;
    const std::size_t first = text.find(end);
    ASSERT_NE(first, std::string::npos);
    std::string line = text.substr(0, first);
    // A layout may begin its lines with a space, which is not counted among the digits.
    if (!line.empty() && line[0] == ' ') line.erase(0, 1);
    EXPECT_EQ(line.size(), layout.digits);
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
    EXPECT_EQ(text.find('\\'), std::string::npos);
    if (end == "\n") {
      EXPECT_EQ(text.find('\r'), std::string::npos);
    }
    // The limit takes the whole text, and one less empties it.
    const auto length = static_cast<std::uint32_t>(text.size());
    // For attachments a text exactly as long as the limit still fits, unlike the pictures above.
    EXPECT_EQ(Value(length, 1, layout.form), text);
    EXPECT_EQ(Value(length - 1, 1, layout.form), "");
  }
}

// The first hotspot decides: its missing file gives status 1028 although a later hotspot names a
// file that exists.
TEST_F(EncodedValueTest, AttachmentFailuresLeaveTheValueEmpty) {
  files_ = {{"big.bin", std::string(60000, 'q')}};
  Use({AttachmentHotspot("gone.txt"), TextRunOf("a"), HotspotEnd(), AttachmentHotspot("big.bin"), TextRunOf("b"),
       HotspotEnd()});
  EXPECT_EQ(Value(10000, 1, 1, 1028), "") << "the first hotspot names no attachment of the note";
  // A new item is needed because the first hotspot has to be a different one; the file list is
  // filled again before Use.
  TearDown();
  files_ = {{"big.bin", std::string(60000, 'q')}};
  Use({AttachmentHotspot("big.bin"), TextRunOf("b"), HotspotEnd()});
  // 60000 bytes make 80000 digits before line ends. Against a limit of 1000 that is an empty value
  // with success, but a limit of 200000 admits the text and the buffer then fails.
  EXPECT_EQ(Value(1000, 1, 1), "") << "longer than the limit";
  EXPECT_EQ(Value(200000, 1, 1, st::kBufferTooSmall), "") << "a limit the buffer cannot meet fails";
}

}  // namespace
}  // namespace vorta::testing
