// Picture, image and attachment records in memory form for the picture
// tests, and a stored note that holds them together with attachments.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "files/attachments.h"
#include "foundation/base/le_bytes.h"
#include "platform/store/note.h"
#include "tests/richtext/engine/textprops_fixture.h"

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

}  // namespace vorta::testing
