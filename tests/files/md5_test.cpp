/*
 * Checks MD5 digests at three levels: plain bytes, the contents of an attachment, and only the
 * image data inside a stored graphic. The one-shot digest is first tied to published values and to
 * the md5sum command, and then serves as the reference for the others. Small builders assemble
 * graphic files record by record, so the expected image bytes are known exactly. The stream parser
 * is fed these files in many piece sizes, because a record, its header or the segment table may be
 * divided at any byte.
 */
#include "files/attach/md5.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/files/attach_fixture.h"
#include "tests/support/run_command.h"

namespace vorta::testing {
namespace {

// The reference for the other tests. It needs at least one byte, since the one-shot call refuses a
// length of zero.
std::string Digest(const std::string& bytes) {
  char out[kMd5TextSize] = {};
  EXPECT_EQ(Md5Digest(bytes.data(), static_cast<std::uint32_t>(bytes.size()), out), st::kOk);
  return out;
}

TEST(Md5, PassesTheRfc1321Suite) {
  struct Case {
    const char* input;
    const char* digest;
  };
  const Case cases[] = {
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Case& c : cases) EXPECT_EQ(Digest(c.input), c.digest) << c.input;
  char out[kMd5TextSize] = "untouched";
  // Length zero is an error for the one-shot call, not the digest of empty input, and the output
  // stays as it was.
  EXPECT_EQ(Md5Digest("x", 0, out), 257);
  EXPECT_STREQ(out, "untouched");
  EXPECT_EQ(Md5Init(nullptr), 257);
  // A zeroed context that never went through Md5Init still finishes with the digest of empty
  // input.
  Md5Context fresh{};
  ASSERT_EQ(Md5Final(&fresh, out), st::kOk);
  EXPECT_STREQ(out, "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(Md5, IncrementalDigestInAnyPiecesEqualsTheOneShot) {
  std::string bytes;
  // The shifted term keeps the pattern from simply repeating every 256 bytes, so lost or swapped
  // blocks change the digest.
  for (int i = 0; i < 100000; ++i) bytes += static_cast<char>(i * 31 + (i >> 7));
  // MD5 works on blocks of 64 bytes, so the sizes lie just below, at and just above one block.
  // 99999 leaves a single byte for the last call.
  for (std::uint32_t piece : {1u, 63u, 64u, 65u, 4096u, 99999u}) {
    Md5Context c{};
    ASSERT_EQ(Md5Init(&c), st::kOk);
    for (std::size_t at = 0; at < bytes.size(); at += piece)
      Md5Update(&c, bytes.data() + at, static_cast<std::uint32_t>(std::min<std::size_t>(piece, bytes.size() - at)));
    char out[kMd5TextSize];
    ASSERT_EQ(Md5Final(&c, out), st::kOk);
    EXPECT_EQ(out, Digest(bytes)) << piece;
  }
}

using Md5Attachments = AttachmentTest;

TEST_F(Md5Attachments, DigestOfAnAttachmentEqualsMd5sumOfItsBytes) {
  const std::string bytes = Pattern(300000);
  Attach("plain.bin", bytes);
  AttachCompressed("packed.bin", bytes);
  const std::string path = dir_ + "/bytes.bin";
  std::ofstream(path, std::ios::binary) << bytes;
  // md5sum prints 32 hex digits before the file name. The length check that follows catches a
  // command that could not run.
  const std::string md5sum = test_support::CommandOutput("md5sum '" + path + "'").substr(0, 32);
  ASSERT_EQ(md5sum.size(), 32u);
  EXPECT_EQ(Digest(bytes), md5sum);
  // The second name differs in case from the attached one and its data is stored compressed. The
  // lookup must ignore case, and the digest must cover the unpacked bytes.
  for (const char* name : {"plain.bin", "PACKED.BIN"}) {
    char out[kMd5TextSize] = {};
    ASSERT_EQ(Md5OfAttachment(note_, out, name, nullptr), st::kOk) << name;
    EXPECT_EQ(out, md5sum) << name;
  }
  char out[kMd5TextSize] = "untouched";
  // A name that is not attached gives 1028, a null name 257, and the output is left alone.
  EXPECT_EQ(Md5OfAttachment(note_, out, "none.bin", nullptr), 1028);
  EXPECT_STREQ(out, "untouched");
  EXPECT_EQ(Md5OfAttachment(note_, out, nullptr, nullptr), 257);
}

// A stored graphic's file: the segment count, the segment lengths, then per
// segment the type word 1 and its records in stored form, padded to even.
using Record = std::string;
// Low byte first, whatever the byte order of the machine.
std::string Le16(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
std::string Le32(std::uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }
// The added zero byte is not counted in the record's own length, so a reader has to round an odd
// length up to reach the next record.
Record Padded(Record r) {
  if (r.size() & 1u) r += '\0';
  return r;
}
// A one-byte signature and a one-byte length that includes these two bytes. The body "abc" gives
// length 5 and, with its pad, 6 bytes in the file.
Record ByteForm(unsigned sig, const std::string& body) {
  return Padded(std::string{static_cast<char>(sig), static_cast<char>(2 + body.size())} + body);
}
// A 16-bit signature and a 16-bit length that includes the 4 header bytes: the body "xy" gives
// length 6.
Record WordForm(unsigned sig, const std::string& body) { return Padded(Le16(sig) + Le16(4 + body.size()) + body); }
// A 16-bit signature and a 32-bit length that includes the 6 header bytes.
Record LongForm(unsigned sig, const std::string& body) { return Padded(Le16(sig) + Le32(6 + body.size()) + body); }
// An image segment; an odd data size gets a pad byte that is no image data.
Record ImageSegment(const std::string& data) {
  // The two sizes are the real data size and the stored one: three bytes of data give 3 and 4. The
  // pad is 0xEE and not zero, and a reader that digests it gets a wrong result.
  const unsigned even = data.size() + (data.size() & 1u);
  return LongForm(0x7C, Le16(data.size()) + Le16(even) + data + std::string(even - data.size(), '\xEE'));
}
// Each length in the table includes the segment's type word and is written in 16 bits, so a
// segment must stay below 65536 bytes. With one segment the table takes 4 bytes.
std::string GraphicFile(const std::vector<std::vector<Record>>& segments) {
  std::string head = Le16(segments.size()), body;
  for (const auto& records : segments) {
    std::string seg = Le16(1);
    for (const Record& r : records) seg += r;
    head += Le16(seg.size());
    body += seg;
  }
  return head + body;
}

struct StoredPicture {
  std::string file;
  std::string data;  // the image data it holds, joined
};
// The seed gives each part its own content, so parts digested in the wrong order or twice are
// noticed.
std::string Filler(std::size_t n, unsigned seed) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + seed * 17) ^ (i >> 5));
  return s;
}
// Two of the three image parts have odd sizes and therefore a pad byte. They lie across two
// segments, with records of all three header forms before, between and after them, none of which
// may reach the digest.
StoredPicture SamplePicture() {
  const std::string a = Filler(10001, 2), b = Filler(7000, 3), c = Filler(333, 4);
  return {GraphicFile({{ByteForm(0x85, "abc"), LongForm(0x99, std::string(24, '\x01')), ImageSegment(a),
                        WordForm(0xFFC4, "xy")},
                       {ImageSegment(b), ByteForm(0x86, ""), ImageSegment(c)}}),
          a + b + c};
}

// Feeds the file in pieces of `piece` bytes; the status of the first
// failing piece, else of the end.
Status DigestStream(const std::string& file, std::size_t piece, char* out) {
  // An empty file never enters the loop, so its refusal has to come from the final call.
  Md5RecordStream stream;
  for (std::size_t at = 0; at < file.size(); at += piece) {
    const Status s = Md5CdRecordCallback(file.data() + at,
                                         static_cast<std::uint32_t>(std::min(piece, file.size() - at)), &stream);
    if (s != st::kOk) return s;
  }
  return Md5RecordStreamFinal(&stream, out);
}

TEST(Md5Records, ImageDataOfAStoredGraphicInAnyPieces) {
  const StoredPicture picture = SamplePicture();
  // The small sizes divide the table, the type words and the 10 bytes before image data in
  // different places; the largest passes the whole file at once.
  for (std::size_t piece : {1u, 2u, 3u, 5u, 9u, 10u, 11u, 64u, 10240u, 1u << 20}) {
    char out[kMd5TextSize] = {};
    ASSERT_EQ(DigestStream(picture.file, piece, out), st::kOk) << piece;
    EXPECT_EQ(out, Digest(picture.data)) << piece;
  }
}

// One record at a time, as the callback takes them: a whole record moves
// the cursor past it; one cut short takes every byte there is and says how
// many more it needs.
TEST(Md5Records, OneRecordAtATime) {
  const Record text = ByteForm(0x85, "abc");
  const Record segment = ImageSegment("Ελληνικά 中文");
  const std::string file = GraphicFile({{text, segment}});
  Md5RecordStream stream;
  // One segment means a count and a single length, 4 bytes together.
  ASSERT_EQ(Md5CdRecordCallback(file.data(), 4, &stream), st::kOk);  // the segment table
  const auto* at = reinterpret_cast<const std::uint8_t*>(file.data()) + 4;
  std::uint32_t left = static_cast<std::uint32_t>(file.size() - 4);
  ASSERT_EQ(DigestCdRecord(&stream, &at, &left), st::kOk);  // the segment's type word
  ASSERT_EQ(DigestCdRecord(&stream, &at, &left), st::kOk);  // the text record, not digested
  // The type word and the padded text record have been consumed, so exactly the image record
  // remains.
  EXPECT_EQ(left, segment.size());
  // Cut inside its header (6 bytes, then the two sizes): what is needed is
  // the rest of the header, the record's length being unknown so far.
  std::uint32_t cut = 9;
  const std::uint8_t* piece = at;
  EXPECT_EQ(DigestCdRecord(&stream, &piece, &cut), 257);
  EXPECT_EQ(cut, 0u);
  EXPECT_EQ(stream.needed, 1u);
  // The first of these bytes completes the header and the other two are data. Twelve bytes are
  // then taken in all, which is what the needed count is measured from.
  cut = 3;
  EXPECT_EQ(DigestCdRecord(&stream, &piece, &cut), 257);
  EXPECT_EQ(stream.needed, segment.size() - 12);
  std::uint32_t rest = stream.needed;
  EXPECT_EQ(DigestCdRecord(&stream, &piece, &rest), st::kOk);
  EXPECT_EQ(rest, 0u);
  // Across the three calls the cursor has moved over the record exactly once.
  EXPECT_EQ(piece, at + segment.size());
  char out[kMd5TextSize] = {};
  ASSERT_EQ(Md5RecordStreamFinal(&stream, out), st::kOk);
  EXPECT_EQ(out, Digest("Ελληνικά 中文"));
  EXPECT_EQ(DigestCdRecord(nullptr, &piece, &rest), 257);
}

TEST(Md5Records, MalformedOrCutFilesAreRefused) {
  const std::string good = SamplePicture().file;
  std::string longSegment = GraphicFile({{ImageSegment("abcd")}});
  // Lowers the only entry of the segment table from 16 to 14, while the record inside keeps its
  // full length.
  longSegment[2] = static_cast<char>(longSegment[2] - 2);  // the record runs past its segment
  std::string overData = GraphicFile({{ImageSegment("abcd")}});
  overData[4 + 6] = 7;  // data size beyond the record's body
  // The zero signature and the too small length follow a good image segment, so their refusal
  // cannot be due to missing image data. The last case is well formed and is refused just because
  // it holds none.
  const struct {
    const char* what;
    std::string file;
  } cases[] = {
      {"nothing", ""},
      {"no segments", Le16(0)},
      {"too many segments", Le16(1001) + std::string(2002, '\x04')},
      {"cut in the table", good.substr(0, 3)},
      {"cut in a record", good.substr(0, good.size() - 3)},
      {"cut after a record header", good.substr(0, 4 + 2 + 8 + 2)},
      {"a byte after the file", good + "x"},
      {"record past its segment", longSegment},
      {"image data past its record", overData},
      {"segment shorter than its type word", Le16(1) + Le16(1) + "\x01"},
      {"zero signature", GraphicFile({{ImageSegment("ab"), Le16(0) + Le32(6)}})},
      {"length below the header", GraphicFile({{ImageSegment("ab"), Le16(0x99) + Le32(4)}})},
      {"no image data", GraphicFile({{ByteForm(0x85, "abc"), LongForm(0x99, "xyzw")}})},
  };
  for (const auto& c : cases) {
    // A fault must be found whether it arrives byte by byte, in odd pieces or all at once. It may
    // show in a piece or only at the end, and DigestStream returns either.
    for (std::size_t piece : {1u, 7u, 1u << 20}) {
      char out[kMd5TextSize] = "untouched";
      EXPECT_EQ(DigestStream(c.file, piece, out), 257) << c.what << " / " << piece;
      EXPECT_STREQ(out, "untouched") << c.what;
    }
  }
}

TEST_F(Md5Attachments, DigestOfAStoredGraphicAttachment) {
  StoredPicture picture = SamplePicture();
  Attach("Graphic", picture.file);
  AttachCompressed("Graphic1", picture.file);
  // The first segment ends at byte 10062, so this cut falls inside the image record that opens the
  // second one.
  Attach("Broken", picture.file.substr(0, 12000));
  // Both names differ in case from the attached ones, and the second is stored compressed.
  for (const char* name : {"GRAPHIC", "graphic1"}) {
    char out[kMd5TextSize] = {};
    ASSERT_EQ(Md5OfAttachmentRecords(note_, name, out), st::kOk) << name;
    EXPECT_EQ(out, Digest(picture.data)) << name;
  }
  const struct {
    const char* name;
    Status status;
  } failures[] = {{"Nowhere", 1028}, {"Broken", 257}, {nullptr, 257}};
  // The output must stay untouched for each kind of failure, even for the broken file, whose first
  // segment has already been digested when the cut is met.
  for (const auto& f : failures) {
    char out[kMd5TextSize] = "untouched";
    EXPECT_EQ(Md5OfAttachmentRecords(note_, f.name, out), f.status) << (f.name ? f.name : "null");
    EXPECT_STREQ(out, "untouched");
  }
}

}  // namespace
}  // namespace vorta::testing
