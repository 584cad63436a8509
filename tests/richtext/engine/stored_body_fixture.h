// Memory-form records built in tests, the stored "Body" value made of them
// (each record turned into its stored form as the writer stores it), and
// the stored records read back in memory form.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "platform/store/core/item.h"
#include "richtext/records/chain/core/record_convert.h"
#include "tests/richtext/engine/run_fixture.h"

namespace vorta::testing {

inline std::uint16_t SignatureOf(const Bytes& r) {
  if (r.size() >= 2 && r[1] == 0xFF) return GetU16(r.data(), 0);
  return r.empty() ? 0 : r[0];
}

// A record of `fixed` bytes (header included) and a tail, with a word-form
// header (signature word, length word) or a byte-form one.
inline Bytes HeadedRecord(bool wordForm, std::uint16_t signature, std::size_t fixed, const std::string& tail = {}) {
  Bytes b(fixed + tail.size(), 0);
  if (wordForm) {
    PutU16(b.data(), 0, signature);
    PutU16(b.data(), 2, static_cast<std::uint16_t>(b.size()));
  } else {
    b[0] = static_cast<std::uint8_t>(signature);
    b[1] = static_cast<std::uint8_t>(b.size());
  }
  std::copy(tail.begin(), tail.end(), b.begin() + static_cast<std::ptrdiff_t>(fixed));
  return b;
}
// The header form the signature has.
inline Bytes MemoryRecord(std::uint16_t signature, std::size_t fixed, const std::string& tail = {}) {
  return HeadedRecord(signature >= 0xFF00, signature, fixed, tail);
}
inline Bytes Word(std::uint16_t signature, std::size_t fixed, const std::string& tail = {}) {
  return HeadedRecord(true, signature, fixed, tail);
}
inline Bytes MemWordRecord(std::uint16_t signature, std::size_t length) { return Word(signature, length); }
inline Bytes Byte(std::uint8_t signature, std::size_t length) { return HeadedRecord(false, signature, length); }

// A text run (face, attributes, colour, size, then the text).
inline Bytes TextRunOf(const std::string& text, std::uint8_t face = 1, std::uint8_t attributes = 0,
                       std::uint8_t color = 0, std::uint8_t size = 10) {
  Bytes b = Word(SigTextRun, 8, text);
  b[4] = face;
  b[5] = attributes;
  b[6] = color;
  b[7] = size;
  return b;
}
inline Bytes MemRun(const std::string& text) { return TextRunOf(text); }

// Appends the stored form of a memory-form record to an item value, padded
// to even; `converter` lends the conversion its scratch blocks.
inline void AppendStoredRecord(ItemBase* converter, const Bytes& record, Bytes* value) {
  std::uint32_t length = static_cast<std::uint32_t>(record.size());
  const std::uint8_t* stored = RecordToCanonical(converter, record.data(), SignatureOf(record), &length);
  ASSERT_NE(stored, nullptr) << SignatureOf(record);
  value->insert(value->end(), stored, stored + length);
  if (length % 2 != 0) value->push_back(0);
}

class StoredBodyTest : public ItemRunTest {
 protected:
  // Sets the note's "Body" to the stored form of these records.
  void StoreBody(NoteHandle note, const std::vector<Bytes>& records) {
    // An item of its own lends the conversion its scratch blocks, so that
    // this works before and after the test's item is connected.
    KeldoRTItem converter(session_.get(), nullptr);
    Bytes value;
    for (const Bytes& r : records) {
      AppendStoredRecord(&converter, r, &value);
      if (::testing::Test::HasFatalFailure()) return;
    }
    ItemDelete(note, "Body", 4);
    ASSERT_EQ(ItemAppend(note, 0, "Body", 4, 1, value.data(), static_cast<std::uint32_t>(value.size())), 0);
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
      if (SignatureOf(r) == signature) out.push_back(r);
    return out;
  }
  // Texts of the stored text runs that hold any, in order.
  std::vector<std::string> Texts() {
    std::vector<std::string> out;
    for (const Bytes& r : StoredOf(SigTextRun))
      if (r.size() > 8) out.emplace_back(r.begin() + 8, r.end());
    return out;
  }
};

}  // namespace vorta::testing
