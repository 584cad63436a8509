// Picture, image and attachment records in memory form for the picture
// tests, and a stored note that holds them together with attachments.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/attach/attachments.h"
#include "foundation/base/le_bytes.h"
#include "platform/core/log.h"
#include "platform/store/core/note.h"
#include "tests/richtext/engine/textprops_fixture.h"
#include "tests/support/pictures.h"
#include "tests/support/platform_seams.h"

namespace vorta::testing {

// A record with the long header (signature, two pad bytes, 32-bit length).
inline Bytes LongRecord(std::uint16_t signature, std::size_t fixed, const Bytes& tail = {}) {
  Bytes b(fixed, 0);
  b.insert(b.end(), tail.begin(), tail.end());
  PutU16(b.data(), 0, signature);
  PutU32(b.data(), 4, static_cast<std::uint32_t>(b.size()));
  return b;
}
// A picture shown at `width` x `height` (resize word set when either is).
inline Bytes Picture(std::uint16_t width = 0, std::uint16_t height = 0, std::uint8_t flags = 0,
                     std::uint8_t version = 2) {
  Bytes b = LongRecord(153, 32);
  PutU16(b.data(), 8, width);
  PutU16(b.data(), 10, height);
  PutU16(b.data(), 24, width != 0 || height != 0 ? 1 : 0);
  b[26] = version;
  b[27] = flags;
  return b;
}
inline Bytes ImageHeader(std::uint16_t type, std::uint16_t width, std::uint16_t height, std::uint32_t bytes,
                         std::uint32_t segments) {
  Bytes b = LongRecord(125, 32);
  PutU16(b.data(), 8, type);
  PutU16(b.data(), 10, width);
  PutU16(b.data(), 12, height);
  PutU32(b.data(), 16, bytes);
  PutU32(b.data(), 20, segments);
  return b;
}
inline Bytes ImageSegment(const Bytes& data) {
  Bytes b = LongRecord(124, 12, data);
  PutU16(b.data(), 8, static_cast<std::uint16_t>(data.size()));
  PutU16(b.data(), 10, static_cast<std::uint16_t>(data.size() + (data.size() & 1)));
  return b;
}
inline Bytes HeaderExtension(std::uint32_t bytes, std::uint32_t segments) {
  Bytes b(20, 0);
  b[0] = 82;
  b[1] = 20;
  PutU32(b.data(), 4, bytes);
  PutU32(b.data(), 8, segments);
  return b;
}
inline Bytes BitmapHeader(std::uint16_t width, std::uint16_t height) {
  Bytes b = LongRecord(149, 40);
  PutU16(b.data(), 24, width);
  PutU16(b.data(), 26, height);
  PutU16(b.data(), 28, 8);
  PutU16(b.data(), 30, 1);
  PutU16(b.data(), 32, 8);
  return b;
}
inline Bytes BitmapSegment(std::uint16_t bytes) {
  Bytes b = LongRecord(150, 20, Bytes(bytes, 1));
  PutU16(b.data(), 18, bytes);
  return b;
}
// The first bytes of a GIF of that size.
inline Bytes GifBytes(std::uint16_t width, std::uint16_t height) {
  Bytes b = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0x80, 0, 0};
  PutU16(b.data(), 6, width);
  PutU16(b.data(), 8, height);
  return b;
}
inline Bytes AltText(const std::string& text) {
  Bytes b = MemoryRecord(0xFFCA, 12, text);
  PutU16(b.data(), 4, static_cast<std::uint16_t>(text.size()));
  return b;
}
// A reference of a named image resource (type 3, class 19).
inline Bytes ImageResourceRef(const std::string& name, bool formula) {
  Bytes b = MemoryRecord(0xFFF6, 36, name);
  PutU32(b.data(), 4, formula ? 1 : 0);
  PutU16(b.data(), 8, 3);
  PutU16(b.data(), 10, 19);
  PutU16(b.data(), 12, static_cast<std::uint16_t>(name.size()));
  return b;
}
// A hotspot begin of a type with its data.
inline Bytes HotspotOf(std::uint16_t type, const std::string& data, std::uint32_t flags = 0) {
  Bytes b = MemoryRecord(0xFFAD, 16, data);
  PutU16(b.data(), 4, type);
  PutU32(b.data(), 8, flags);
  PutU16(b.data(), 12, static_cast<std::uint16_t>(data.size()));
  return b;
}
inline Bytes AttachmentHotspot(const std::string& name, const std::string& attachedAs = {}) {
  std::string data = name + std::string(1, '\0');
  if (!attachedAs.empty()) data += attachedAs + std::string(1, '\0');
  return HotspotOf(4, data);
}
inline Bytes HotspotEnd() { return MemoryRecord(170, 2); }
inline Bytes EndOf(std::uint16_t construct) {
  Bytes b(6, 0);
  b[0] = 222;
  b[1] = 6;
  PutU16(b.data(), 4, construct);
  return b;
}
inline Bytes BeginOf(std::uint16_t construct) {
  Bytes b = EndOf(construct);
  b[0] = 221;
  return b;
}

class PictureRunTest : public TextPropsRunTest {
 protected:
  // Attachments the note gets: name and content.
  std::vector<std::pair<std::string, std::string>> files_;

  void FillNote(NoteHandle note) override {
    TextPropsRunTest::FillNote(note);
    for (const auto& [name, content] : files_)
      ASSERT_EQ(AttachBufferAsFile(NoteGetDb(note), note, name.c_str(), content.data(),
                                   static_cast<std::uint32_t>(content.size())),
                0);
  }
  void Use(std::vector<Bytes> records) {
    records_ = std::move(records);
    TextPropsRunTest::SetUp();
  }
  void SetUp() override {}
  // The log lines since the last LogClear, one text.
  std::string Log() {
    std::string all;
    for (const std::string& l : LogLines()) all += l + "\n";
    return all;
  }
  std::string Third() { return ResultText3(session_.get()); }
  std::string First() { return ResultText1(session_.get()); }
  // ResultText3 after a read run whose caller cleared it.
  std::string ReadThird(std::uint16_t op, std::uint32_t arg1 = 0, const char* preset = "") {
    SetResultText(ResultText3(session_.get()), preset);
    Run(Chunk("Everything"), op, arg1);
    return Third();
  }
  std::string ReadFirst(std::uint16_t op, std::uint32_t arg1 = 0, const char* preset = "") {
    SetResultText(ResultText1(session_.get()), preset);
    Run(Chunk("Everything"), op, arg1);
    return First();
  }
};

}  // namespace vorta::testing

namespace vorta::testing {

// A GIF picture whose header agrees with its data: BEGIN, graphic record,
// image header, `segments` segments of the file, END.
inline std::vector<Bytes> GifPicture(int segments = 2) {
  const auto gif = test_support::DrawPicture(test_support::PictureKind::Gif89, 16, 8);
  std::vector<Bytes> out = {BeginOf(153), Picture(),
                            ImageHeader(1, 16, 8, static_cast<std::uint32_t>(gif.bytes.size()),
                                        static_cast<std::uint32_t>(segments))};
  const std::size_t piece = (gif.bytes.size() + segments - 1) / segments;
  for (std::size_t at = 0; at < gif.bytes.size(); at += piece)
    out.push_back(ImageSegment(Bytes(gif.bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                     gif.bytes.begin() + static_cast<std::ptrdiff_t>(std::min(at + piece, gif.bytes.size())))));
  out.push_back(EndOf(153));
  return out;
}

// The item's chain in memory, record by record.
inline std::vector<Bytes> ChainOf(const KeldoRTItem* item) {
  std::vector<Bytes> out;
  if (item->state == nullptr || item->state->records == nullptr) return out;
  for (const RecordNode* n = item->state->records->firstRecord; n != nullptr; n = n->next)
    out.emplace_back(n->data, n->data + n->length);
  return out;
}

// The entries of a defect report, without their zero bytes.
inline std::vector<std::string> ReportEntries(std::string_view report) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at < report.size();) {
    const std::size_t end = report.find('\0', at);
    EXPECT_NE(end, std::string_view::npos) << "an entry without its zero byte";
    if (end == std::string_view::npos) break;
    out.emplace_back(report.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

inline std::vector<Bytes> Between(std::vector<Bytes> picture) {
  picture.insert(picture.begin(), TextRunOf("before"));
  picture.push_back(TextRunOf("after"));
  return picture;
}

// An image segment whose segment size is far above its data size.
inline Bytes MalformedImageSegment() {
  Bytes b = ImageSegment(Bytes(6, 1));
  PutU16(b.data(), 10, 20);
  return b;
}
// A metafile header stating `segments`, and a segment of zeros (no valid
// Windows metafile header).
inline Bytes MetafileHeader(std::uint16_t segments) {
  Bytes b = LongRecord(159, 28);
  PutU16(b.data(), 24, segments);
  return b;
}
inline Bytes BlankMetafileSegment() {
  Bytes b = LongRecord(155, 12, Bytes(18, 0));
  PutU16(b.data(), 8, 18);
  return b;
}

// A picture with a record put in at `at`, or in place of the one there.
inline std::vector<Bytes> With(std::vector<Bytes> p, std::size_t at, Bytes record) {
  p.insert(p.begin() + static_cast<std::ptrdiff_t>(at), std::move(record));
  return p;
}
inline std::vector<Bytes> Replace(std::vector<Bytes> p, std::size_t at, Bytes record) {
  p[at] = std::move(record);
  return p;
}

// A native bitmap in memory form: header, colour table of two colours and
// one segment of `width` x `height` indices; `colours` 0 makes it one the
// conversion refuses.
inline std::vector<Bytes> NativeBitmap(std::uint16_t width, std::uint16_t height, std::uint16_t colours = 2) {
  Bytes header = BitmapHeader(width, height);
  PutU16(header.data(), 8, width);
  PutU16(header.data(), 10, height);
  PutU16(header.data(), 34, 1);
  PutU16(header.data(), 36, colours);
  const Bytes table = LongRecord(151, 8, Bytes{0, 0, 0, 255, 255, 255});
  Bytes pixels(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i % 2);
  Bytes segment = LongRecord(150, 20, pixels);
  PutU16(segment.data(), 18, static_cast<std::uint16_t>(pixels.size()));
  return {header, table, segment};
}

// A bitmap picture (BEGIN, graphic record, native bitmap, END) whose
// header states `segments` (its one segment when 0).
inline std::vector<Bytes> BitmapPicture(std::uint16_t segments = 0) {
  std::vector<Bytes> out = {BeginOf(153), Picture()};
  for (Bytes& r : NativeBitmap(8, 4)) out.push_back(r);
  if (segments != 0) PutU16(out[2].data(), 34, segments);
  out.push_back(EndOf(153));
  return out;
}

}  // namespace vorta::testing
