// Fixtures of the engine core tests: a session, chains of heap nodes in
// memory form, and processors that record what the walk hands them.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "foundation/base/session.h"
#include "platform/core/log.h"
#include "richtext/engine/walk/op_run.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/chain/writeback/record_session.h"
#include "tests/support/platform_seams.h"

namespace vorta::testing {

using Bytes = std::vector<std::uint8_t>;

// Memory-form records.
inline Bytes MemRun(const std::string& text) {
  Bytes b(8 + text.size() + (text.size() % 2), 0);
  PutU16(b.data(), 0, SigTextRun);
  PutU16(b.data(), 2, static_cast<std::uint16_t>(8 + text.size()));
  b[4] = 1;
  b[7] = 10;
  std::memcpy(b.data() + 8, text.data(), text.size());
  b.resize(8 + text.size());
  return b;
}
inline Bytes MemWord(std::uint16_t signature, std::size_t length) {
  Bytes b(length, 0);
  PutU16(b.data(), 0, signature);
  PutU16(b.data(), 2, static_cast<std::uint16_t>(length));
  return b;
}
inline Bytes MemByte(std::uint8_t signature, std::size_t length) {
  Bytes b(length, 0);
  b[0] = signature;
  b[1] = static_cast<std::uint8_t>(length);
  return b;
}
// BEGIN (221) or END (222) of a construct: version word, construct word.
inline Bytes MemGroup(std::uint8_t signature, std::uint16_t construct) {
  Bytes b = MemByte(signature, 6);
  PutU16(b.data(), 4, construct);
  return b;
}

// A chain of heap nodes (each node holds its record inline), freed with
// the ParsedItem's chain.
class HeapChain {
 public:
  HeapChain() = default;
  HeapChain(const HeapChain&) = delete;
  HeapChain& operator=(const HeapChain&) = delete;
  ~HeapChain() { FreeRecordChain(nullptr, &parsed_); }

  RecordNode* Add(std::uint16_t signature, const Bytes& data) {
    RecordNode* node = AllocRecordNode(data.size() + 2);
    node->signature = signature;
    node->length = static_cast<std::uint32_t>(data.size());
    node->data = reinterpret_cast<std::uint8_t*>(node + 1);
    std::memset(node->data, 0, data.size() + 2);
    if (!data.empty()) std::memcpy(node->data, data.data(), data.size());
    node->recordNumber = ++count_;
    if (parsed_.lastRecord != nullptr) InsertRecordNodeAfter(parsed_.lastRecord, node);
    else parsed_.firstRecord = node;
    parsed_.lastRecord = node;
    return node;
  }
  ParsedItem* parsed() { return &parsed_; }
  std::vector<RecordNode*> Nodes() {
    std::vector<RecordNode*> out;
    for (RecordNode* n = parsed_.firstRecord; n != nullptr; n = n->next) out.push_back(n);
    return out;
  }

 private:
  ParsedItem parsed_;
  std::uint32_t count_ = 0;
};

// What the walk handed to the processors.
struct ProcessorCall {
  char step;  // 'B' before, 'P' process, 'A' after
  std::uint32_t record;
  std::uint16_t signature;
  std::uint32_t length;
};

struct Recorder {
  std::vector<ProcessorCall> calls;
  Status failAt = 0;        // record number whose processing fails
  Status failStatus = 0;
};

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session_ = std::make_unique<KeldoSession>();
    ASSERT_EQ(SessionInit(session_.get()), 0);
    LogClear();
  }
  void TearDown() override {
    ReleaseRecordSession(session_.get());
    SessionTeardown(session_.get());
  }
  std::unique_ptr<KeldoSession> session_;
};

}  // namespace vorta::testing
