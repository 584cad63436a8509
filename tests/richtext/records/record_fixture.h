// Fixtures of the record layer tests: a session, an item over a note of a
// fresh database, and builders of stored records and item values.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/elements/fonts/font_table.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/session.h"
#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "platform/ods/ods.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/writeback/record_session.h"
#include "tests/support/platform_seams.h"
#include "tests/support/temp_store.h"

namespace vorta::testing {

using Bytes = std::vector<std::uint8_t>;

// Stored words are low byte first: 0xFF85 becomes 85 FF.
inline void Add16(Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// The low word goes first, so all four bytes run from lowest to highest.
inline void Add32(Bytes& b, std::uint32_t v) {
  Add16(b, static_cast<std::uint16_t>(v));
  Add16(b, static_cast<std::uint16_t>(v >> 16));
}
// Steps of 7 wrap at 256 without repeating inside any 256 bytes, so a shifted or lost byte shows
// up. A seed of 3 gives 3, 10, 17 and so on.
inline Bytes Filled(std::size_t n, std::uint8_t seed) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(seed + i * 7);
  return b;
}

// Stored records in the three header forms; `payload` follows the header.
inline Bytes ByteRecord(std::uint8_t sig, const Bytes& payload) {
  // The length byte counts the two header bytes as well, so the payload may hold at most 253
  // bytes.
  Bytes b{sig, static_cast<std::uint8_t>(2 + payload.size())};
  b.insert(b.end(), payload.begin(), payload.end());
  return b;
}
// The signature carries its 0xFF high byte here, and the length word counts the 4 header bytes,
// which leaves room for 65,531 bytes of payload.
inline Bytes WordRecord(std::uint16_t sig, const Bytes& payload) {
  Bytes b;
  Add16(b, sig);
  Add16(b, static_cast<std::uint16_t>(4 + payload.size()));
  b.insert(b.end(), payload.begin(), payload.end());
  return b;
}
inline Bytes LongRecord(std::uint8_t sig, const Bytes& payload) {
  // The zero in the second byte tells this form from the byte form, whose length is at least 2.
  // The real length follows as a dword and includes the 6 header bytes.
  Bytes b{sig, 0};
  Add32(b, static_cast<std::uint32_t>(6 + payload.size()));
  b.insert(b.end(), payload.begin(), payload.end());
  return b;
}

// The font is taken by value because the text is appended to it, so the four font bytes come first
// in the payload. "abc" gives a record of 4 + 4 + 3 = 11 bytes, an odd length that Values has to
// pad.
inline Bytes TextRun(const std::string& text, Bytes font = {1, 0, 0, 10}) {
  font.insert(font.end(), text.begin(), text.end());
  return WordRecord(0xFF85, font);
}
inline Bytes Paragraph() { return ByteRecord(0x81, {}); }
inline Bytes PabReference(std::uint16_t id) {
  Bytes p;
  Add16(p, id);
  return ByteRecord(0x83, p);
}
// A stored paragraph definition: the 70-byte fixed part, then `extra` bytes
// of margin words and extension dwords.
inline Bytes PabDefinition(std::uint16_t id, std::size_t extra = 20, std::uint16_t left = 1440) {
  // 66 bytes here plus the 4-byte header make the fixed 70; the default `extra` brings the record
  // to 90. Offsets below count from the payload, so the id is at byte 4 of the record and the left
  // margin at byte 14. The other fields keep the filler pattern.
  Bytes p = Filled(66 + extra, 3);
  PutU16(p.data(), 0, id);
  PutU16(p.data(), 10, left);
  return WordRecord(0xFF82, p);
}
// Apart from the left word at payload offset 6, everything is zero; the record is 14 bytes long.
inline Bytes TableBegin(std::uint16_t sig = 163, std::uint16_t left = 0) {
  Bytes p(12, 0);
  PutU16(p.data(), 6, left);
  return ByteRecord(static_cast<std::uint8_t>(sig), p);
}
inline Bytes TableCell(std::uint8_t row, std::uint8_t column, std::uint16_t sig = 164) {
  // Row and column are single bytes, followed by two words with fixed values. The rest stays zero,
  // and the record is 18 bytes long.
  Bytes p(16, 0);
  p[0] = row;
  p[1] = column;
  PutU16(p.data(), 2, 100);
  PutU16(p.data(), 4, 2000);
  return ByteRecord(static_cast<std::uint8_t>(sig), p);
}
inline Bytes TableEnd(std::uint16_t sig = 165) { return ByteRecord(static_cast<std::uint8_t>(sig), Bytes(6, 0)); }
inline Bytes Group(std::uint8_t sig, std::uint16_t construct) {
  Bytes p;
  Add16(p, 1);
  Add16(p, construct);
  return ByteRecord(sig, p);
}

// Item values: the type word, records at even offsets, and the split that
// write-back makes (a new value above 49,022 bytes).
inline std::vector<Bytes> Values(const std::vector<Bytes>& records, std::uint16_t type = 1) {
  std::vector<Bytes> values;
  Bytes value;
  Add16(value, type);
  for (const Bytes& r : records) {
    // The first test keeps a record that is too big by itself from pushing out a value holding
    // just the type word; such a record gets a value of its own. The padding byte needs no check:
    // the value's size is even, so an odd record reaches at most 49,021 and its padding 49,022.
    if (value.size() > 2 && value.size() + r.size() > 49022) {
      values.push_back(value);
      // Keeps the type word, so that the next value starts like the first.
      value.resize(2);
    }
    value.insert(value.end(), r.begin(), r.end());
    if (r.size() % 2 != 0) value.push_back(0);
  }
  // Without records there is no value at all, not one with a bare type word.
  if (value.size() > 2) values.push_back(value);
  return values;
}

// A memory-form record as the writer takes it.
// A MIME part item value: type word, part structure, boundary, headers
// and body (padded to an even length).
inline Bytes MimePartValue(const std::string& headers, const std::string& body) {
  const std::string boundary = "--b\r\n";
  Bytes v;
  Add16(v, 25);
  std::uint8_t memory[24] = {};
  // The total goes at offset 10, then the boundary and header lengths. The body length is not
  // stored and is what remains: with the 5-byte boundary, 10 bytes of headers and 20 of body, the
  // words are 35, 5 and 10.
  PutU16(memory, 10, static_cast<std::uint16_t>(boundary.size() + headers.size() + body.size()));
  PutU16(memory, 12, static_cast<std::uint16_t>(boundary.size()));
  PutU16(memory, 14, static_cast<std::uint16_t>(headers.size()));
  // The stored form has its own length and layout, so the structure goes through OdsWrite, which
  // moves the cursor, instead of being copied.
  Bytes stored(OdsLength(ods::kMimePart));
  std::uint8_t* cursor = stored.data();
  OdsWrite(ods::kMimePart, &cursor, memory, 1);
  v.insert(v.end(), stored.begin(), stored.end());
  for (const std::string& s : {boundary, headers, body}) v.insert(v.end(), s.begin(), s.end());
  // The padding byte comes after the lengths were set and is not counted in them.
  if (v.size() % 2 != 0) v.push_back(0);
  return v;
}

// `length` is the whole record with its header and must be at least 4 for a word signature and 2
// for a byte one. A byte signature keeps its length in one byte, so it should stay at 255 or
// below. The payload is zero.
inline Bytes MemoryRecord(std::uint16_t sig, std::size_t length) {
  Bytes b(length, 0);
  if (sig >= 0xFF00) {
    PutU16(b.data(), 0, sig);
    PutU16(b.data(), 2, static_cast<std::uint16_t>(length));
  } else {
    b[0] = static_cast<std::uint8_t>(sig);
    b[1] = static_cast<std::uint8_t>(length);
  }
  return b;
}

// Gives every test its own temporary store, session and note, with item_ tying them together.
// Parsed items are collected in parsed_ and released with the session that allocated them, so
// tests must not free them.
class RecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_support::OpenTempStore("records");
    ASSERT_FALSE(dir_.empty());
    session_ = test_support::NewSession();
    ASSERT_NE(session_, nullptr);
    state_ = std::make_unique<ItemStateBlock>();
    // The fonts have to be in the state block before an item is read or written through it.
    InitStandardFaces(state_->fontTable);
    item_.session = session_.get();
    item_.state = state_.get();
    ASSERT_EQ(DbCreate("test.rzd", "Test"), 0);
    ASSERT_EQ(DbOpen("test.rzd", &db_), 0);
    ASSERT_EQ(NoteCreate(db_, &note_), 0);
    item_.noteHandle = note_;
    // The field name is a literal, not session memory, which is why TearDown sets the pointer back
    // to null before the session goes.
    item_.fieldName = const_cast<char*>("Body");
    // Drops what the setup logged, so that a test sees its own messages.
    LogClear();
  }
  void TearDown() override {
    // Everything allocated from the session is given back while the session still exists: first
    // what a parsed item holds, then the item itself. The record session is released before the
    // session, and the note is closed before the store is removed.
    for (ParsedItem* p : parsed_) {
      FreeParsedItem(session_.get(), p);
      KeldoFree(session_.get(), __LINE__, "test", p);
    }
    if (state_->outputRecords != nullptr) {
      FreeParsedItem(session_.get(), state_->outputRecords);
      KeldoFree(session_.get(), __LINE__, "test", state_->outputRecords);
    }
    if (state_->workBlock[0] != nullptr) KeldoReleaseBlock(session_.get(), state_->workBlock[0]);
    if (state_->workBlock[1] != nullptr) KeldoReleaseBlock(session_.get(), state_->workBlock[1]);
    item_.fieldName = nullptr;
    ReleaseRecordSession(session_.get());
    SessionTeardown(session_.get());
    NoteClose(note_);
    test_support::CloseTempStore(dir_);
  }

  void AppendValues(const std::vector<Bytes>& values, const char* name = "Body", NoteHandle note = 0) {
    // The first two bytes of a value travel as the item type and the rest as its data, which is
    // how Values lays them out. A note of 0 means the fixture's own. A failed ASSERT leaves this
    // helper only; the calling test goes on.
    for (const Bytes& v : values)
      ASSERT_EQ(ItemAppend(note != 0 ? note : note_, 0, name, static_cast<std::uint16_t>(std::strlen(name)),
                           GetU16(v.data(), 0), v.data() + 2, static_cast<std::uint32_t>(v.size() - 2)),
                0);
  }
  std::vector<Bytes> ReadValues(const char* name = "Body", NoteHandle note = 0) {
    std::vector<Bytes> out;
    if (note == 0) note = note_;
    const auto len = static_cast<std::uint16_t>(std::strlen(name));
    BlockId item, value;
    std::uint32_t size = 0;
    Status s = ItemInfo(note, name, len, &item, nullptr, &value, &size);
    // Any status other than 0 ends the walk, so a field that does not exist gives an empty vector
    // and not a failure.
    while (s == 0) {
      auto* p = static_cast<const std::uint8_t*>(ValueLock(value));
      // The bytes are copied while the value is locked, because the pointer is not to be used
      // after ValueUnlock.
      out.emplace_back(p, p + size);
      ValueUnlock(value);
      s = ItemInfoNext(note, item, name, len, &item, nullptr, &value, &size);
    }
    return out;
  }
  // Reads the item; the fixture frees the ParsedItem.
  ParsedItem* Read(std::uint32_t drop = 0, std::uint32_t textExtras = 0, std::uint32_t translate = 0) {
    ParsedItem* p = CreateParsedItem(&item_, drop, 0, nullptr, textExtras, translate, 0, nullptr);
    // A failed read returns null and is not recorded, so TearDown meets valid items only.
    if (p != nullptr) parsed_.push_back(p);
    return p;
  }
  // Turns the linked list into a vector that can be indexed. The nodes still belong to the parsed
  // item.
  static std::vector<RecordNode*> Nodes(const ParsedItem* p) {
    std::vector<RecordNode*> nodes;
    for (RecordNode* n = p->firstRecord; n != nullptr; n = n->next) nodes.push_back(n);
    return nodes;
  }

  std::string dir_;
  std::unique_ptr<KeldoSession> session_;
  std::unique_ptr<ItemStateBlock> state_;
  ItemBase item_;
  DbHandle db_ = 0;
  NoteHandle note_ = 0;
  std::vector<ParsedItem*> parsed_;
};

}  // namespace vorta::testing
