#include "richtext/chunk/runner/chunk_session.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <new>

#include "foundation/base/memory.h"

namespace vorta {

thread_local std::uint32_t TableFitFlag = 0;
thread_local std::uint32_t TableHideFormulaFlag = 0;
thread_local LinkChangeRequest LinkChange;
thread_local std::uint32_t HotspotFlag = 0;

namespace {

std::map<const KeldoSession*, std::unique_ptr<ChunkSessionState>>& States() {
  static std::map<const KeldoSession*, std::unique_ptr<ChunkSessionState>> states;
  return states;
}

ChunkSessionState* Remember(const KeldoSession* session, ChunkSessionState* state, std::uint32_t generation) {
  LastAskedChunkSession = LastChunkSession{session, state, generation};
  return state;
}

}  // namespace

ChunkSessionState* FindChunkSession(KeldoSession* session) {
  if (session == nullptr) return nullptr;
  const std::uint32_t generation = ChunkSessionGeneration.load(std::memory_order_relaxed);
  auto& states = States();
  auto it = states.find(session);
  if (it != states.end()) return Remember(session, it->second.get(), generation);
  std::unique_ptr<ChunkSessionState> state(new (std::nothrow) ChunkSessionState());
  if (state == nullptr) return nullptr;
  ChunkSessionState* raw = state.get();
  states.emplace(session, std::move(state));
  return Remember(session, raw, generation);
}

void ReleaseChunkSession(KeldoSession* session) {
  auto& states = States();
  // No thread answers from its last-asked state any more.
  ChunkSessionGeneration.fetch_add(1, std::memory_order_relaxed);
  auto it = states.find(session);
  if (it == states.end()) return;
  ChunkSessionState& state = *it->second;
  // Tracked texts go back while the session's pool still exists.
  for (char*& text : state.tableLayout.columnText) {
    KeldoFree(session, __LINE__, "chunkses", text);
    text = nullptr;
  }
  states.erase(it);
}

ChunkSessionState::~ChunkSessionState() { std::free(sourceItemName); }

}  // namespace vorta
