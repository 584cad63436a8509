// A hand-made rewriting run for the boundary steps: a session, an item and
// a chunk, an input chain, and an operation state whose writer is started
// the way a run starts it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "foundation/base/session.h"
#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/walk/op_processor.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/para/pab_definition.h"
#include "richtext/records/chain/writeback/record_session.h"
#include "richtext/records/chain/writer/record_writer.h"
#include "richtext/records/chain/core/signatures.h"
#include "tests/richtext/records/chain_builder.h"
#include "tests/support/platform_seams.h"
#include "tests/support/temp_store.h"

namespace vorta::testing {

using Bytes = std::vector<std::uint8_t>;

// Supplies by hand what a boundary step reads, so that a test can call the step on one record
// without running a walk. The record builders make raw bytes, Add links them into the input chain,
// and Before or After moves the state to a node and runs the step there. Whatever the writer
// appends goes to the item's output chain, which Out and OutSignatures read back.
inline Bytes WordRecord(std::uint16_t signature, std::size_t length) {
  Bytes b(length, 0);
  PutU16(b.data(), 0, signature);
  PutU16(b.data(), 2, static_cast<std::uint16_t>(length));
  return b;
}
// Both header fields are single bytes, so only the low byte of the signature is kept. The length
// must lie between 2 and 254, since Add takes 0xFF in the second byte for a word signature.
inline Bytes ByteRecord(std::uint16_t signature, std::size_t length) {
  Bytes b(length, 0);
  b[0] = static_cast<std::uint8_t>(signature);
  b[1] = static_cast<std::uint8_t>(length);
  return b;
}
// The text follows an 8-byte header without a terminator, so "x" makes a record of 9 bytes.
inline Bytes TextRunRecord(const std::string& text) {
  Bytes b = WordRecord(SigTextRun, 8 + text.size());
  b[4] = 1;
  b[7] = 10;
  std::memcpy(b.data() + 8, text.data(), text.size());
  return b;
}
inline Bytes CellRecord(std::uint8_t row, std::uint8_t column) {
  Bytes b = ByteRecord(SigTableCell, 18);
  b[2] = row;
  b[3] = column;
  return b;
}

class InsertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_support::OpenTempStore("insert");
    ASSERT_FALSE(dir_.empty());
    session_ = test_support::NewSession();
    ASSERT_NE(session_, nullptr);
    item_ = std::make_unique<KeldoRTItem>(session_.get(), nullptr);
    chunk_ = std::make_unique<KeldoRTChunk>(session_.get(), nullptr);
    state_ = CreateOperationState(session_.get());
    ASSERT_NE(state_, nullptr);
    state_->item = item_.get();
    state_->chunk = chunk_.get();
    state_->records = chain_.parsed();
    // Tests of operations that only read can clear this after SetUp.
    state_->modifies = 1;
    RecordWriter& w = state_->writer;
    w.session = session_.get();
    w.item = item_.get();
    std::uint8_t* pab = w.currentPab;
    PutU16(pab, 0, SigPabDefinition);
    PutU16(pab, 2, kPabLengthMargins);
    PutU16(pab, 4, 1);
    PutU16(pab, 14, kDefaultMargin);
    PutU16(pab, 18, kDefaultMargin);
    PutU16(pab, 22, kDefaultTabInterval);
    // The reference names id 1, the same id as the current definition above. The two must match.
    w.currentPabReference[0] = static_cast<std::uint8_t>(SigPabReference);
    w.currentPabReference[1] = 4;
    PutU16(w.currentPabReference, 2, 1);
    state_->pabPending = 1;
    state_->pabRefPending = 1;
    // Comes after the writer has its session, item and current definition.
    ASSERT_EQ(BeginOutputSegment(&w), 0);
    // Drops what the setup logged, so that a log check sees only the test's own lines.
    LogClear();
  }
  void TearDown() override {
    // The state goes first because it points to the item and the chunk. Those were built on the
    // session, so they go before its parts are released.
    FreeOperationState(state_);
    chunk_.reset();
    item_.reset();
    ReleaseChunkSession(session_.get());
    ReleaseRecordSession(session_.get());
    SessionTeardown(session_.get());
    test_support::RemoveTempDir(dir_);
  }

  // Input records; the walk stands at the record numbered `at` (1-based).
  RecordNode* Add(const Bytes& record) {
    // Signatures are stored low byte first, so 0xFFAD starts with the bytes AD FF and is read as a
    // word. A cell record has its length, 18, in the second byte and is known by its first byte
    // alone.
    const std::uint16_t sig = record[1] == 0xFF ? GetU16(record.data(), 0) : record[0];
    return chain_.Add(sig, record);
  }
  void StandAt(RecordNode* node) {
    // Sets the position a walk would have reached. The first record has no predecessor, which is
    // recorded as signature 0.
    state_->current = node;
    state_->recordNumber = node->recordNumber;
    state_->prevSignature = node->previous != nullptr ? node->previous->signature : 0;
  }
  Status Before(RecordNode* node) {
    StandAt(node);
    return InsertElementsBefore(node->data, node->signature, node->length, state_);
  }
  Status After(RecordNode* node) {
    StandAt(node);
    return InsertElementsAfter(node->data, node->signature, node->length, state_);
  }
  // Arguments left out are reset to zero or null, but the rest of the state, including earlier
  // targets, stays as it was.
  void Operation(std::uint16_t code, std::uint32_t arg1 = 0, std::uint32_t arg2 = 0, const char* text1 = nullptr,
                 const char* text2 = nullptr) {
    state_->opCode = code;
    state_->arg1 = arg1;
    state_->arg2 = arg2;
    state_->text1 = text1;
    state_->text2 = text2;
  }
  void InsertMode() { chunk_->appendMode = kInsertBefore; }

  std::vector<RecordNode*> Out() const {
    std::vector<RecordNode*> nodes;
    // The output chain may not exist yet, which counts as no records. The nodes belong to the item
    // and are gone after TearDown.
    const ParsedItem* out = item_->state->outputRecords;
    for (RecordNode* n = out != nullptr ? out->firstRecord : nullptr; n != nullptr; n = n->next) nodes.push_back(n);
    return nodes;
  }
  std::vector<std::uint16_t> OutSignatures() const {
    std::vector<std::uint16_t> s;
    for (const RecordNode* n : Out()) s.push_back(n->signature);
    return s;
  }
  static std::string RunText(const RecordNode* n) {
    return std::string(reinterpret_cast<const char*>(n->data) + 8, n->length - 8);
  }

  std::string dir_;
  std::unique_ptr<KeldoSession> session_;
  std::unique_ptr<KeldoRTItem> item_;
  std::unique_ptr<KeldoRTChunk> chunk_;
  OperationState* state_ = nullptr;
  // Neither SetUp nor TearDown empties this, so input records from before a mid-test restart stay
  // in front of those added later.
  ChainBuilder chain_;
};

}  // namespace vorta::testing
