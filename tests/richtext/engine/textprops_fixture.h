// A stored note whose "Body" holds the records a test lists (memory form,
// converted to their stored form), with helpers to run one operation over
// a chunk of it and to read the stored records back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "foundation/base/session_channels.h"
#include "platform/store/core/item.h"
#include "richtext/engine/walk/op_run.h"
#include "tests/richtext/engine/stored_body_fixture.h"

namespace vorta::testing {

// Memory-form records of the kinds these tests store.
inline Bytes PabOf(std::uint16_t id, std::uint16_t leftMargin = 1440) {
  Bytes b = MemoryRecord(SigPabDefinition, 72);
  PutU16(b.data(), 4, id);
  PutU16(b.data(), 14, leftMargin);
  PutU16(b.data(), 18, 1440);
  PutU16(b.data(), 22, 720);
  return b;
}
inline Bytes PabRefOf(std::uint16_t id) {
  Bytes b = MemoryRecord(SigPabReference, 4);
  PutU16(b.data(), 2, id);
  return b;
}
inline Bytes ParagraphStart() { return MemoryRecord(SigParagraph, 2); }
// Link data whose ids print as the texts the tests expect, a doclink
// holding it, and a link hotspot by link index.
inline Bytes LinkData() {
  Bytes d(40, 0);
  PutU32(d.data(), 0, 0xAAAAAAAA);
  PutU32(d.data(), 4, 0xBBBBBBBB);
  for (int i = 0; i < 4; ++i) PutU32(d.data(), 8 + 4 * i, 0x01010101u * static_cast<std::uint32_t>(i + 1));
  for (int i = 0; i < 4; ++i) PutU32(d.data(), 24 + 4 * i, 0x11111111u * static_cast<std::uint32_t>(i + 1));
  return d;
}
inline Bytes Doclink(const std::string& texts) {
  Bytes b = MemoryRecord(0xFF92, 44, texts);
  const Bytes d = LinkData();
  std::copy(d.begin(), d.end(), b.begin() + 4);
  return b;
}
inline Bytes LinkByIndex(std::uint16_t index, const std::string& texts) {
  Bytes b = MemoryRecord(0xFF91, 6, texts);
  PutU16(b.data(), 4, index);
  return b;
}

// A URL hotspot of `url`.
inline Bytes UrlHotspot(const std::string& url) {
  Bytes b = MemoryRecord(0xFFAD, 16, url);
  PutU16(b.data(), 4, 11);
  PutU32(b.data(), 8, 0x1000);
  PutU16(b.data(), 12, static_cast<std::uint16_t>(url.size()));
  return b;
}

class TextPropsRunTest : public StoredBodyTest {
 protected:
  // The records of the note and the 40-byte targets of its link list; a
  // test class sets them before SetUp.
  std::vector<Bytes> records_;
  std::vector<Bytes> links_;

  void FillNote(NoteHandle note) override {
    StoreBody(note, records_);
    if (links_.empty()) return;
    Bytes list(2, 0);
    PutU16(list.data(), 0, static_cast<std::uint16_t>(links_.size()));
    for (const Bytes& link : links_) list.insert(list.end(), link.begin(), link.end());
    constexpr std::uint16_t kLinkListType = 0x0010;
    ASSERT_EQ(ItemAppend(note, 0, "$Links", 6, kLinkListType, list.data(), static_cast<std::uint32_t>(list.size())), 0);
  }

  Status Run(KeldoRTChunk* chunk, std::uint16_t op, std::uint32_t arg1 = 0, std::uint32_t arg2 = 0,
             const char* text1 = nullptr, const char* text2 = nullptr) {
    return RunOperationOverItem(chunk, note_, op, arg1, arg2, 0, 0, text1, text2, nullptr, nullptr);
  }
  std::string Converted() const {
    const auto bytes = ConversionBytes(session_.get());
    return std::string(bytes.begin(), bytes.end());
  }
  static std::uint16_t Signature(const Bytes& r) { return SignatureOf(r); }
};

}  // namespace vorta::testing
