// The stored test note's "Body" made of records given in memory form, for
// tests that run whole operations over any kind of record: each record is
// turned into its stored form as the writer would store it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "foundation/base/session_channels.h"
#include "platform/store/core/item.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/walk/op_run.h"
#include "richtext/records/chain/core/item_state.h"
#include "tests/richtext/engine/stored_body_fixture.h"

namespace vorta::testing {

// Memory-form records (the text-run form these tests name Text).
inline Bytes Text(const std::string& text, std::uint8_t face = 1, std::uint8_t attributes = 0, std::uint8_t color = 0,
                 std::uint8_t size = 10) {
  return TextRunOf(text, face, attributes, color, size);
}
inline Bytes Begin(std::uint16_t construct) {
  Bytes b = Byte(221, 6);
  PutU16(b.data(), 4, construct);
  return b;
}
inline Bytes End(std::uint16_t construct) {
  Bytes b = Byte(222, 6);
  PutU16(b.data(), 4, construct);
  return b;
}
// A hotspot begin (memory form: type at 4, flags at 8, data length at 12).
inline Bytes Hotspot(std::uint16_t type, std::uint32_t flags = 0, const std::string& data = {},
                     std::uint16_t signature = 0xFFAD) {
  Bytes b = Word(signature, 16, data);
  PutU16(b.data(), 4, type);
  PutU32(b.data(), 8, flags);
  PutU16(b.data(), 12, static_cast<std::uint16_t>(data.size()));
  return b;
}
inline Bytes HotspotEnd(std::uint8_t signature = 174) { return Byte(signature, 2); }
inline Bytes Paragraph() { return Byte(129, 2); }
inline Bytes Color(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  Bytes c = Byte(210, 8);
  c[4] = r;
  c[5] = g;
  c[6] = b;
  return c;
}
// A field record named `name` (memory form).
inline Bytes Field(const std::string& name) {
  Bytes b = Word(0xFF8A, 40, name);
  PutU16(b.data(), 32, static_cast<std::uint16_t>(name.size()));
  return b;
}

struct StoredRecord {
  std::uint16_t signature = 0;
  Bytes data;
  std::string Text() const { return std::string(data.begin() + 8, data.end()); }
};

class StoredRecordsTest : public StoredBodyTest {
 protected:
  void FillNote(NoteHandle note) override {
    const Bytes v = StoredRuns({""});
    ASSERT_EQ(ItemAppend(note, 0, "Body", 4, 1, v.data() + 2, static_cast<std::uint32_t>(v.size() - 2)), 0);
  }

  // Replaces the Body by these records before the first run reads it.
  void Load(const std::vector<Bytes>& records) { StoreBody(note_, records); }

  // One run of `op` over the chunk of the definition.
  Status RunOver(const char* definition, std::uint16_t op, std::uint32_t arg1 = 0, std::uint32_t arg2 = 0,
                 std::uint32_t arg3 = 0, const char* text1 = nullptr, const char* text2 = nullptr) {
    KeldoRTChunk* chunk = Chunk(definition);
    ClearConversionBytes(session_.get());
    ResultText1(session_.get())[0] = '\0';
    if (ChunkSessionState* cs = ChunkSessionOf(session_.get())) cs->foundTarget[0] = cs->foundTarget[1] = 0;
    return RunOperationOverItem(chunk, note_, op, arg1, arg2, arg3, 0, text1, text2, nullptr, nullptr);
  }

  std::vector<StoredRecord> Stored() {
    std::vector<StoredRecord> out;
    ForEachStoredRecord([&out](const RecordNode& n) { out.push_back({n.signature, Bytes(n.data, n.data + n.length)}); });
    return out;
  }
  std::vector<std::uint16_t> StoredSignatures() {
    std::vector<std::uint16_t> out;
    for (const StoredRecord& r : Stored()) out.push_back(r.signature);
    return out;
  }
  // The texts of the non-empty runs, in order.
  std::vector<std::string> StoredTexts() { return Texts(); }
  bool StoredHas(std::uint16_t signature) {
    for (const StoredRecord& r : Stored())
      if (r.signature == signature) return true;
    return false;
  }
  std::string Converted() const { return std::string(session_->ConvertText, session_->resultLength); }
};

}  // namespace vorta::testing
