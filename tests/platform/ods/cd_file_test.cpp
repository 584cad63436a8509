/*
 * Walks files of typed records and checks what the callback is given and which status ends the
 * walk. Builders make records with byte, word and long headers, CdFile joins them behind the
 * two-byte file header, and the fixture writes the result to a file in a temporary directory.
 * Collect then copies each record into a Collector, which the tests compare with what was built.
 * Malformed input is handed over as bytes in memory, without a file.
 */
#include "platform/ods/cd_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace vorta {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One callback's arguments. The bytes are copied, so they can be compared after the walk without
// relying on the record pointer still being good.
struct Seen {
  std::uint16_t signature;
  std::uint32_t length;
  Bytes bytes;
};

// State handed through the walk's void pointer. Records add up over several walks with the same
// collector.
struct Collector {
  std::vector<Seen> records;
  std::size_t stopAt = 0;  // 1-based record that answers 257; 0 never
};

Status Collect(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length, void* state) {
  auto* c = static_cast<Collector*>(state);
  c->records.push_back({signature, length, Bytes(record, record + length)});
  // The record is stored before the test, so the one that stops the walk is counted as well. After
  // the push the size is at least 1, which is why a stopAt of 0 matches nothing. 257 cut to one
  // byte would be 1, so a narrowed status would show.
  return c->records.size() == c->stopAt ? 257 : st::kOk;
}

// Records in stored form, each padded to even when added to a file.
Bytes ByteForm(std::uint8_t sig, std::uint8_t length) {
  // The length counts the two header bytes, so it must be at least 2 for the writes below to stay
  // inside the vector.
  Bytes r(length, 0xA5);
  r[0] = sig;
  r[1] = length;
  return r;
}
// The signature's high byte is 0xFF in the calls here: 0xFF85 with length 9 is stored as 85 FF 09
// 00. The length includes these 4 bytes and may not be less.
Bytes WordForm(std::uint16_t sig, std::uint16_t length) {
  Bytes r(length, 0x5A);
  r[0] = static_cast<std::uint8_t>(sig);
  r[1] = static_cast<std::uint8_t>(sig >> 8);
  r[2] = static_cast<std::uint8_t>(length);
  r[3] = static_cast<std::uint8_t>(length >> 8);
  return r;
}
// A zero second byte marks this form, and four length bytes follow, low byte first: 70000 is
// 0x11170, stored as 70 11 01 00. The length includes the 6 header bytes.
Bytes LongForm(std::uint8_t sig, std::uint32_t length) {
  Bytes r(length, 0x3C);
  r[0] = sig;
  r[1] = 0;
  for (int i = 0; i < 4; ++i) r[2 + i] = static_cast<std::uint8_t>(length >> (8 * i));
  return r;
}
Bytes CdFile(const std::vector<Bytes>& records) {
  Bytes f = {1, 0};
  for (const Bytes& r : records) {
    f.insert(f.end(), r.begin(), r.end());
    // The pad byte is not part of the record's length: a record of 7 takes 8 bytes in the file and
    // still says 7.
    if (r.size() % 2 != 0) f.push_back(0);
  }
  return f;
}

class CdFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Under the temporary directory the platform takes as a root.
    std::string tmpl = (std::filesystem::temp_directory_path() / "vorta-cdfile-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs the string's own buffer, and dir_ is
    // taken from it afterwards.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    // The file goes first because rmdir removes only an empty directory. A test that wrote no file
    // makes remove fail, which is ignored.
    std::remove(Path().c_str());
    rmdir(dir_.c_str());
  }
  std::string Path() const { return dir_ + "/import.cd"; }
  void Write(const Bytes& bytes) {
    std::FILE* f = std::fopen(Path().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  std::string dir_;
};

TEST_F(CdFileTest, RecordsComeBackInFileOrderWithTheirPadding) {
  // One record of each header form, the first two of odd length.
  const std::vector<Bytes> records = {ByteForm(0x81, 7), WordForm(0xFF85, 9), LongForm(0x96, 70000),
                                      WordForm(0xFF8B, 6)};
  Write(CdFile(records));
  Collector c;
  ASSERT_EQ(EnumerateCdFileRecords(Path().c_str(), &Collect, &c), st::kOk);
  ASSERT_EQ(c.records.size(), records.size());
  // The byte and long forms report the low byte alone, the word form its full 16 bits.
  const std::uint16_t sigs[] = {0x81, 0xFF85, 0x96, 0xFF8B};
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(c.records[i].signature, sigs[i]) << i;
    // The lengths must be 7 and 9, not the padded 8 and 10; a walk that missed the padding would
    // lose its place at the second record.
    EXPECT_EQ(c.records[i].length, records[i].size()) << i;
    EXPECT_EQ(c.records[i].bytes, records[i]) << i;
  }
}

TEST_F(CdFileTest, TheFirstNonZeroCallbackStatusEndsTheWalk) {
  Write(CdFile({ByteForm(0x81, 4), ByteForm(0x82, 4), ByteForm(0x83, 4)}));
  Collector c;
  c.stopAt = 2;
  EXPECT_EQ(EnumerateCdFileRecords(Path().c_str(), &Collect, &c), 257);
  EXPECT_EQ(c.records.size(), 2u);
}

TEST_F(CdFileTest, AFileOfNoRecordsAndALastPadByteMissingAreWhole) {
  Collector c;
  // The file header alone, with nothing after it, is a valid file.
  Write({1, 0});
  EXPECT_EQ(EnumerateCdFileRecords(Path().c_str(), &Collect, &c), st::kOk);
  EXPECT_TRUE(c.records.empty());
  Bytes file = CdFile({ByteForm(0x81, 5)});
  // Takes off the pad byte after the record of 5, leaving 7 bytes in all. The record itself is
  // complete, so the walk must not ask for the eighth.
  file.pop_back();
  Write(file);
  EXPECT_EQ(EnumerateCdFileRecords(Path().c_str(), &Collect, &c), st::kOk);
  ASSERT_EQ(c.records.size(), 1u);
  EXPECT_EQ(c.records[0].length, 5u);
}

TEST_F(CdFileTest, MalformedFilesGiveAStatusBeforeAnyRecord) {
  const Bytes good = CdFile({ByteForm(0x81, 4)});
  // Puts the damage behind one good record. Since no record may be seen below, the whole stream
  // has to be checked before the first callback.
  auto after = [&](Bytes tail) {
    Bytes f = good;
    f.insert(f.end(), tail.begin(), tail.end());
    return f;
  };
  // A record running past the end counts as cut, for instance a length of 12 with 8 bytes there. A
  // length smaller than its own header is a length error, since the walk could not move on by it
  // properly. The zero word has the shape of a long form of length 0.
  const struct {
    const char* what;
    Bytes file;
    Status status;
  } cases[] = {
      {"empty file", {}, st::kCdFileHeader},
      {"one byte", {1}, st::kCdFileHeader},
      {"another header", {0, 1, 0x81, 2}, st::kCdFileHeader},
      {"one byte after a record", after({0x81}), st::kCdRecordCut},
      {"word-form header cut", after({0x85, 0xFF, 8}), st::kCdRecordCut},
      {"long-form header cut", after({0x96, 0, 8, 0, 0}), st::kCdRecordCut},
      {"word-form body past the end", after({0x85, 0xFF, 12, 0, 1, 2, 3, 4}), st::kCdRecordCut},
      {"long-form length over 2^31", after({0x96, 0, 0, 0, 0, 0x80}), st::kCdRecordCut},
      {"byte-form length past the end", after({0x81, 40, 1, 2}), st::kCdRecordCut},
      {"zero word", after({0, 0, 0, 0, 0, 0}), st::kCdRecordLength},
      {"byte-form length below its header", after({0x81, 1}), st::kCdRecordLength},
      {"word-form length below its header", after({0x85, 0xFF, 2, 0}), st::kCdRecordLength},
      {"long-form length below its header", after({0x96, 0, 5, 0, 0, 0}), st::kCdRecordLength},
  };
  for (const auto& tc : cases) {
    Collector c;
    EXPECT_EQ(EnumerateCdRecords(tc.file, &Collect, &c), tc.status) << tc.what;
    EXPECT_TRUE(c.records.empty()) << tc.what;
  }
}

TEST_F(CdFileTest, AMissingFileOrCallbackFails) {
  Collector c;
  EXPECT_EQ(EnumerateCdFileRecords(Path().c_str(), &Collect, &c), st::kCdFileOpen);
  // On Linux a directory can be opened for reading and fails only when read, so it is tried apart
  // from the missing file.
  EXPECT_EQ(EnumerateCdFileRecords(dir_.c_str(), &Collect, &c), st::kCdFileOpen);
  // Written only now, because the first check above needs the file to be absent. With a good file
  // in place, the null callback alone can cause the next status.
  Write(CdFile({ByteForm(0x81, 4)}));
  EXPECT_EQ(EnumerateCdFileRecords(Path().c_str(), nullptr, &c), st::kBadArgument);
  EXPECT_EQ(EnumerateCdFileRecords(nullptr, &Collect, &c), st::kBadArgument);
}

}  // namespace
}  // namespace vorta
