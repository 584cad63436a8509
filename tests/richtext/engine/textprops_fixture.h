// A stored note whose "Body" holds the records a test lists (memory form,
// converted to their stored form), with helpers to run one operation over
// a chunk of it and to read the stored records back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "foundation/base/session_channels.h"
#include "platform/store/item.h"
#include "richtext/engine/op_run.h"
#include "richtext/records/chain/record_convert.h"
#include "tests/richtext/engine/run_fixture.h"

namespace vorta::testing {

// Memory-form records of the kinds these tests store.
inline Bytes MemoryRecord(std::uint16_t signature, std::size_t fixed, const std::string& tail = {}) {
  Bytes b(fixed + tail.size(), 0);
  if (signature >= 0xFF00) {
    PutU16(b.data(), 0, signature);
    PutU16(b.data(), 2, static_cast<std::uint16_t>(b.size()));
  } else {
    b[0] = static_cast<std::uint8_t>(signature);
    b[1] = static_cast<std::uint8_t>(b.size());
  }
  std::copy(tail.begin(), tail.end(), b.begin() + static_cast<std::ptrdiff_t>(fixed));
  return b;
}
inline Bytes TextRunOf(const std::string& text) {
  Bytes b = MemoryRecord(SigTextRun, 8, text);
  b[4] = 1;
  b[7] = 10;
  return b;
}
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

class TextPropsRunTest : public ItemRunTest {
 protected:
  // The records of the note and the 40-byte targets of its link list; a
  // test class sets them before SetUp.
  std::vector<Bytes> records_;
  std::vector<Bytes> links_;

  void FillNote(NoteHandle note) override {
    Bytes value;
    for (const Bytes& r : records_) {
      // Kinds whose memory form has a 2-byte alignment gap the stored form
      // leaves out (the length word counts the stored bytes).
      constexpr std::pair<std::uint16_t, std::size_t> kGaps[] = {
          {SigPabDefinition, 70}, {0xFFCB, 6}, {0xFFAD, 6}, {0xFFA9, 6}};
      bool gapped = false;
      for (auto [kind, at] : kGaps) {
        if (Signature(r) != kind || r.size() < at + 2) continue;
        Bytes stored(r.begin(), r.begin() + static_cast<std::ptrdiff_t>(at));
        stored.insert(stored.end(), r.begin() + static_cast<std::ptrdiff_t>(at + 2), r.end());
        PutU16(stored.data(), 2, static_cast<std::uint16_t>(stored.size()));
        value.insert(value.end(), stored.begin(), stored.end());
        if (stored.size() % 2 != 0) value.push_back(0);
        gapped = true;
      }
      if (gapped) continue;
      // Long-header records (a signature below 256 with a zero high byte):
      // the memory form's two pad bytes after the signature go, every field
      // moves up by two.
      if (r.size() >= 8 && r[1] == 0x00 && r[0] != 0 && r[2] == 0 && r[3] == 0 &&
          GetU32(r.data(), 4) == r.size()) {
        Bytes stored(r.begin(), r.begin() + 2);
        stored.resize(6);
        PutU32(stored.data(), 2, static_cast<std::uint32_t>(r.size() - 2));
        stored.insert(stored.end(), r.begin() + 8, r.end());
        value.insert(value.end(), stored.begin(), stored.end());
        if (stored.size() % 2 != 0) value.push_back(0);
        continue;
      }
      std::uint32_t length = static_cast<std::uint32_t>(r.size());
      const std::uint16_t signature = Signature(r);
      if (RecordKeepsItsForm(signature, length)) {
        value.insert(value.end(), r.begin(), r.end());
      } else {
        std::uint8_t stored[4096];
        ASSERT_TRUE(RecordToCanonicalAt(r.data(), signature, &length, stored, sizeof stored)) << std::hex << signature;
        value.insert(value.end(), stored, stored + length);
      }
      if (length % 2 != 0) value.push_back(0);
    }
    ASSERT_EQ(ItemAppend(note, 0, "Body", 4, 1, value.data(), static_cast<std::uint32_t>(value.size())), 0);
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
  // The stored records, read back in memory form.
  std::vector<Bytes> Stored() {
    std::vector<Bytes> out;
    ForEachStoredRecord([&out](const RecordNode& n) { out.emplace_back(n.data, n.data + n.length); });
    return out;
  }
  std::vector<Bytes> StoredOf(std::uint16_t signature) {
    std::vector<Bytes> out;
    for (Bytes& r : Stored())
      if (Signature(r) == signature) out.push_back(r);
    return out;
  }
  static std::uint16_t Signature(const Bytes& r) {
    return r.size() >= 2 && r[1] == 0xFF ? GetU16(r.data(), 0) : r.empty() ? 0 : r[0];
  }
};

}  // namespace vorta::testing
