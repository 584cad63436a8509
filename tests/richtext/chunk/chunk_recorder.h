// A recording engine for the chunk class tests: each run is kept with
// its arguments and the link-change request as the engine saw them, and
// gAnswer plays the engine's answer (buffers, found words, status).
#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "foundation/base/session_channels.h"
#include "foundation/elements/names/element_kinds.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/records/scan/chunk_definition.h"
#include "richtext/chunk/runner/operation_runner.h"
#include "script/session/arg_slots.h"
#include "script/classes/class_ids.h"
#include "tests/richtext/chunk/chunk_fixture.h"

namespace vorta::testing {

struct EngineRun {
  std::uint16_t op = 0;
  std::uint32_t a2 = 0, a3 = 0, a4 = 0, a5 = 0;
  std::string a6, a7;
  std::uint32_t mode = 0;                 // the chunk's append mode during the run
  const ElementSpecClause* extra = nullptr;  // the extra definition (valid during the run only)
  std::string extraText;                  // its kind and first ordinal, as "Row 1"
  void* a9 = nullptr;
  std::string options;                    // the hand-over's option text during the run
  std::string conversion;                 // the conversion buffer's bytes during the run
  bool hasA6 = false;
  LinkChangeRequest link;
  std::string linkTexts[kLinkPartCount];
  std::uint32_t linkWords[20] = {};
};

inline std::vector<EngineRun> gRuns;
inline std::function<Status(KeldoRTChunk*, KeldoSession*, ChunkSessionState*, const EngineRun&)> gAnswer;

inline Status Recorder(KeldoRTChunk* chunk, NoteHandle, std::uint16_t op, std::uint32_t a2, std::uint32_t a3,
                       std::uint32_t a4, std::uint32_t a5, const char* t1, const char* t2, ElementSpecClause* extra,
                       void* a9) {
  EngineRun r;
  r.op = op;
  r.a2 = a2;
  r.a3 = a3;
  r.a4 = a4;
  r.a5 = a5;
  r.mode = chunk->appendMode;
  r.extra = extra;
  if (extra != nullptr)
    r.extraText = std::string(ElementKindName(extra->kind, "?")) + " " + std::to_string(extra->rangeStart[0]);
  r.a9 = a9;
  if (const ChunkSessionState* s = ChunkSessionOf(chunk->session()); s != nullptr && s->matchProperties != nullptr)
    r.options = s->matchProperties;
  const std::span<const std::uint8_t> bytes = ConversionBytes(chunk->session());
  r.conversion.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  r.hasA6 = t1 != nullptr;
  if (t1 != nullptr) r.a6 = (op == 21 || op == 25) ? std::string(t1, a3) : std::string(t1);
  if (t2 != nullptr) r.a7 = t2;
  r.link = LinkChange;
  for (int i = 0; i < kLinkPartCount; ++i)
    if (LinkChange.text[i] != nullptr) r.linkTexts[i] = LinkChange.text[i];
  ChunkSessionState* state = ChunkSessionOf(chunk->session());
  std::memcpy(r.linkWords, state->linkChangeWords, sizeof r.linkWords);
  gRuns.push_back(r);
  return gAnswer ? gAnswer(chunk, chunk->session(), state, r) : 0;
}

class ChunkRecordingTest : public ChunkTest {
 protected:
  void SetUp() override {
    ChunkTest::SetUp();
    gRuns.clear();
    gAnswer = nullptr;
    InstallOperationRunner(&Recorder);
    item_ = NewItem(note_);
    chunk_ = Define(item_, "Table 1");
  }
  void TearDown() override {
    InstallOperationRunner(nullptr);
    gAnswer = nullptr;
    ChunkTest::TearDown();
  }
  RsxValue Get(std::uint32_t id) {
    RsxValue v;
    RsxClear(v);
    RsxPropertyAccess access{&v, id};
    EXPECT_EQ(chunk_->GetProp(nullptr, &access), 0);
    return v;
  }
  std::string GetText(std::uint32_t id) {
    RsxValue v = Get(id);
    EXPECT_EQ(v.type, rsx_type::kString) << id;
    return ChunkRuntime::Read(v.v.string);
  }
  void Set(std::uint32_t id, RsxValue v) {
    RsxPropertyAccess access{&v, id};
    EXPECT_EQ(chunk_->SetProp(nullptr, &access), 0);
  }
  // A method call through the chunk's dispatch, as the runtime's call
  // message makes it; the arguments stay in args_.
  Status Run(std::uint32_t id, std::vector<RsxValue> args, KeldoRTChunk* chunk = nullptr) {
    args_ = std::move(args);
    RsxMethodCall call = Call(id, args_);
    const ArgCallScope arguments(class_number::kChunk, &call);
    return (chunk != nullptr ? chunk : chunk_)->ExecuteMethod(&call);
  }
  // An empty record: a result's place, or an argument left out.
  static RsxValue None() {
    RsxValue v;
    RsxClear(v);
    return v;
  }
  void Disconnect() { item_->isConnected = 0; }
  void Reconnect() { item_->isConnected = 1; }

  KeldoRTItem* item_ = nullptr;
  KeldoRTChunk* chunk_ = nullptr;
  std::vector<RsxValue> args_;
};

}  // namespace vorta::testing
