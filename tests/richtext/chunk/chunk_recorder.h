// A recording engine for the chunk class tests: each run is kept with
// its arguments and the link-change request as the engine saw them, and
// gAnswer plays the engine's answer (buffers, found words, status).
#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "richtext/chunk/chunk_session.h"
#include "richtext/chunk/operation_runner.h"
#include "tests/richtext/chunk/chunk_fixture.h"

namespace vorta::testing {

struct EngineRun {
  std::uint16_t op = 0;
  std::uint32_t a2 = 0, a3 = 0;
  std::string a6, a7;
  bool hasA6 = false;
  LinkChangeRequest link;
  std::string linkTexts[kLinkPartCount];
  std::uint32_t linkWords[20] = {};
};

inline std::vector<EngineRun> gRuns;
inline std::function<Status(KeldoRTChunk*, KeldoSession*, ChunkSessionState*, const EngineRun&)> gAnswer;

inline Status Recorder(KeldoRTChunk* chunk, NoteHandle, std::uint16_t op, std::uint32_t a2, std::uint32_t a3, std::uint32_t,
                std::uint32_t, const char* t1, const char* t2, ElementSpecClause*, void*) {
  EngineRun r;
  r.op = op;
  r.a2 = a2;
  r.a3 = a3;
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
  LsxValue Get(std::uint32_t id) {
    LsxValue v;
    LsxClear(v);
    LsxPropertyAccess access{&v, id};
    EXPECT_EQ(chunk_->GetProperty(nullptr, &access), 0);
    return v;
  }
  std::string GetText(std::uint32_t id) {
    LsxValue v = Get(id);
    EXPECT_EQ(v.type, lsx_type::kString) << id;
    return ChunkRuntime::Read(v.v.string);
  }
  void Set(std::uint32_t id, LsxValue v) {
    LsxPropertyAccess access{&v, id};
    EXPECT_EQ(chunk_->SetProperty(nullptr, &access), 0);
  }
  void Disconnect() { item_->isConnected = 0; }
  void Reconnect() { item_->isConnected = 1; }

  KeldoRTItem* item_ = nullptr;
  KeldoRTChunk* chunk_ = nullptr;
};

}  // namespace vorta::testing
