// Fixture of the text-run and replacement tests: a session, an item and a
// chunk object, an operation state whose writer starts a fresh output
// chain, an input chain of records in memory form, and a driver that hands
// each record to the processor the way the walk does inside a target.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/elements/fonts/fontspec.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/memory.h"
#include "foundation/base/session.h"
#include "platform/core/log.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/walk/op_processor.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/writeback/record_session.h"
#include "richtext/records/chain/writer/record_writer.h"
#include "tests/richtext/engine/core_fixture.h"
#include "tests/support/platform_seams.h"

namespace vorta::testing {

// Memory-form records.
inline Bytes TextRun(const std::string& text, FontId font = FontId{1, 0, 0, 10}) {
  // Bytes 0 and 1 hold the signature, 2 and 3 the whole length, 4 to 7 the font, and the text
  // follows. "abc" gives a record of 11 bytes, with no terminator and no padding to an even size.
  // The length field has 16 bits, which limits the text to 65527 bytes.
  Bytes b(8 + text.size(), 0);
  PutU16(b.data(), 0, 0xFF85);
  PutU16(b.data(), 2, static_cast<std::uint16_t>(b.size()));
  WriteFontId(b.data() + 4, font);
  std::memcpy(b.data() + 8, text.data(), text.size());
  return b;
}
// Byte-form records and BEGIN/END marks.
inline Bytes ByteRecord(std::uint8_t signature, std::size_t length) { return MemByte(signature, length); }
// The second value names the kind of record that the group wraps, a text run unless a test says
// otherwise.
inline Bytes GroupMark(std::uint8_t signature, std::uint16_t construct = 0xFF85) {
  return MemGroup(signature, construct);
}
inline Bytes ColorRecord(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  Bytes c = ByteRecord(210, 8);
  PutU16(c.data(), 2, 0x0001);
  c[4] = r;
  c[5] = g;
  c[6] = b;
  return c;
}
// The font sits at byte 4 as in a text run, so OutRecord::Font reads both kinds.
inline Bytes FontExRecord(FontId font) {
  Bytes b(8, 0);
  PutU16(b.data(), 0, 0xFFC3);
  PutU16(b.data(), 2, 8);
  WriteFontId(b.data() + 4, font);
  return b;
}
// A word-form record: a fixed part of `fixed` bytes (header included),
// then `tail`.
inline Bytes WordRecord(std::uint16_t signature, std::size_t fixed, const std::string& tail = {}) {
  // The record length covers both parts: 12 fixed bytes and "Title" make 17.
  Bytes b = MemWord(signature, fixed + tail.size());
  std::memcpy(b.data() + fixed, tail.data(), tail.size());
  return b;
}

// Holds a copy of the bytes, so it does not depend on the output chain. Text and Font assume the
// layout of a text run: Text needs at least 8 bytes and Font at least 8, so check the signature
// before calling them on mixed output.
struct OutRecord {
  std::uint16_t signature;
  Bytes data;
  std::string Text() const { return std::string(data.begin() + 8, data.end()); }
  FontId Font() const { return ReadFontId(data.data() + 4); }
};

// A test calls Operation, Search if the operation looks for text, and Add for each input record,
// then Process once, and reads the result through the Out methods. Input and output are separate
// chains, which lets ExpectOutputIsInput compare them afterwards.
class TextRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session_ = std::make_unique<KeldoSession>();
    ASSERT_EQ(SessionInit(session_.get()), 0);
    LogClear();
    input_ = std::make_unique<HeapChain>();
    item_ = new KeldoRTItem(session_.get(), nullptr);
    chunk_ = new KeldoRTChunk(session_.get(), nullptr);
    chunk_->item = item_;
    state_ = CreateOperationState(session_.get());
    ASSERT_NE(state_, nullptr);
    state_->item = item_;
    state_->chunk = chunk_;
    // The default suits the operations that rewrite; tests of reads set it to 0 before Process.
    state_->modifies = 1;
    RecordWriter& w = state_->writer;
    // The writer needs its session and item before the output segment is begun, since the output
    // chain hangs on the item's state.
    w.session = session_.get();
    w.item = item_;
    ASSERT_EQ(BeginOutputSegment(&w), 0);
  }
  void TearDown() override {
    FreeOperationState(state_);
    ItemStateBlock* s = item_->state;
    // The output chain is reached through the item's state, so it is released while the item still
    // exists: first what it holds, then the block itself. The pointer is cleared so that the item
    // is not deleted with an address of freed memory in it.
    if (s->outputRecords != nullptr) {
      FreeParsedItem(session_.get(), s->outputRecords);
      KeldoFree(session_.get(), __LINE__, "test", s->outputRecords);
      s->outputRecords = nullptr;
    }
    // The chain, chunk and item go before the session they were made with, and the chunk before
    // the item it points to.
    input_.reset();
    delete chunk_;
    delete item_;
    ReleaseRecordSession(session_.get());
    SessionTeardown(session_.get());
  }

  RecordNode* Add(std::uint16_t signature, const Bytes& data) { return input_->Add(signature, data); }
  RecordNode* AddRun(const std::string& text, FontId font = FontId{1, 0, 0, 10}) {
    return Add(0xFF85, TextRun(text, font));
  }
  void AddColorGroup(const std::string& text, FontId font, Bytes color) {
    Add(221, GroupMark(221));
    AddRun(text, font);
    Add(210, color);
    Add(222, GroupMark(222));
  }

  // The operation with its font parsed as the run prepares it.
  void Operation(std::uint16_t op, const char* font = "", const char* match = nullptr) {
    state_->opCode = op;
    // A failed ASSERT leaves only this helper, not the test that called it. A null match means
    // that no filter font is given.
    ASSERT_EQ(ParseFontSpec(font, match, &item_->state->fontTable, state_->fontSpec, state_->fontExtra), 0);
  }
  void Search(const char* search, const char* replacement = nullptr, std::uint32_t where = 1) {
    // The order is crosswise: text2 holds the text to find and text1 the one to put in its place.
    state_->text2 = search;
    state_->text1 = replacement;
    state_->arg3 = where;
  }

  // Every input record through the processor, as the walk hands them.
  Status Process() {
    for (RecordNode* n = input_->parsed()->firstRecord; n != nullptr; n = n->next) {
      // The processor gets only the data, signature and length as arguments, so the node and its
      // number must be in the state before each call. The first status other than 0 ends the loop
      // and the remaining records are not handed over.
      state_->current = n;
      state_->recordNumber = n->recordNumber;
      const Status status = ProcessRecordForOperation(n->data, n->signature, n->length, state_);
      if (status != 0) return status;
    }
    return 0;
  }

  std::vector<OutRecord> Out() const {
    std::vector<OutRecord> out;
    const ParsedItem* p = item_->state->outputRecords;
    // Without an output chain the list is empty, so callers need no null check.
    for (const RecordNode* n = p != nullptr ? p->firstRecord : nullptr; n != nullptr; n = n->next)
      out.push_back(OutRecord{n->signature, Bytes(n->data, n->data + n->length)});
    return out;
  }
  std::vector<std::uint16_t> OutSignatures() const {
    std::vector<std::uint16_t> sigs;
    for (const OutRecord& r : Out()) sigs.push_back(r.signature);
    return sigs;
  }
  std::vector<OutRecord> OutRuns() const {
    std::vector<OutRecord> runs;
    // Marks, colours and font records are passed over, so OutText shows the text however its
    // pieces are wrapped.
    for (const OutRecord& r : Out())
      if (r.signature == 0xFF85) runs.push_back(r);
    return runs;
  }
  std::string OutText() const {
    std::string text;
    for (const OutRecord& r : OutRuns()) text += r.Text();
    return text;
  }
  // The output is the input, record for record and byte for byte.
  void ExpectOutputIsInput() const {
    const std::vector<OutRecord> out = Out();
    std::size_t i = 0;
    for (const RecordNode* n = input_->parsed()->firstRecord; n != nullptr; n = n->next, ++i) {
      // Stops the comparison before out is indexed past its end when the output is shorter.
      ASSERT_LT(i, out.size());
      EXPECT_EQ(out[i].signature, n->signature) << "record " << i;
      EXPECT_EQ(out[i].data, Bytes(n->data, n->data + n->length)) << "record " << i;
    }
    // Catches output records beyond the last input record, which the loop does not see.
    EXPECT_EQ(i, out.size());
  }
  std::uint16_t Modified() const { return item_->modified; }

  std::unique_ptr<KeldoSession> session_;
  KeldoRTItem* item_ = nullptr;
  KeldoRTChunk* chunk_ = nullptr;
  OperationState* state_ = nullptr;
  std::unique_ptr<HeapChain> input_ = std::make_unique<HeapChain>();
};

}  // namespace vorta::testing
