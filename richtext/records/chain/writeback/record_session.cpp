// The record layer's per-session state.
#include "richtext/records/chain/writeback/record_session.h"

#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>

#include "foundation/base/le_bytes.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/writeback/deferred_write.h"

namespace vorta {

namespace {

// One script thread at a time enters the library, as for the other
// process-wide values of the record layer.
std::unordered_map<const KeldoSession*, std::unique_ptr<RecordSessionState>>& States() {
  // The states are held by pointer, so they stay at their address when the map grows;
  // LastRecordSession keeps such an address between calls.
  static std::unordered_map<const KeldoSession*, std::unique_ptr<RecordSessionState>> states;
  return states;
}

}  // namespace

RecordSessionState* FindRecordSession(KeldoSession* session) {
  if (session == nullptr) return nullptr;
  if (session == LastRecordSession::session) return LastRecordSession::state;
  auto& states = States();
  auto it = states.find(session);
  RecordSessionState* raw = nullptr;
  if (it != states.end()) {
    raw = it->second.get();
  } else {
    std::unique_ptr<RecordSessionState> state(new (std::nothrow) RecordSessionState());
    if (state == nullptr) return nullptr;
    // Taken before the move below, which leaves the unique_ptr empty.
    raw = state.get();
    states.emplace(session, std::move(state));
  }
  LastRecordSession::session = session;
  LastRecordSession::state = raw;
  return raw;
}

void ReleaseRecordSession(KeldoSession* session) {
  // Comes first, while the session's state still exists; a state that the writing itself asks for
  // is then erased below with the rest.
  WriteBackSession(session);
  // RecordSessionOf compares only the session's address. Left set, the pair would hand out the
  // freed state, also to a later session at the same address.
  if (session == LastRecordSession::session) {
    LastRecordSession::session = nullptr;
    LastRecordSession::state = nullptr;
  }
  States().erase(session);
}

PendingPabDefinitions::~PendingPabDefinitions() {
  for (std::uint32_t i = 0; i < count; ++i) delete[] entries[i];
}

Status AddPendingPabDefinition(KeldoSession* session, const std::uint8_t* record) {
  RecordSessionState* state = RecordSessionOf(session);
  if (state == nullptr) return lib::kNoMemory;
  if (record == nullptr) return lib::kInvalid;
  PendingPabDefinitions& pending = state->pending;
  if (pending.count >= kMaxPendingPabs) return lib::kRefused;
  const std::uint16_t length = GetU16(record, 2);
  // At least kPabMemorySize bytes, zeroed by the trailing (): a record shorter than the full
  // memory form reads as zeros past its own end.
  auto* copy = new (std::nothrow) std::uint8_t[length < kPabMemorySize ? kPabMemorySize : length]();
  if (copy == nullptr) return lib::kNoMemory;
  std::memcpy(copy, record, length);
  // Counted only once the copy is complete, so a failed call leaves the list as it was. The table
  // owns the block from here on.
  pending.entries[pending.count++] = copy;
  return 0;
}

// The index holds only until the next removal, which moves later entries down.
int FindPendingPabDefinition(const PendingPabDefinitions& pending, std::uint16_t id) {
  for (std::uint32_t i = 0; i < pending.count; ++i)
    if (pending.entries[i] != nullptr && GetU16(pending.entries[i], 4) == id) return static_cast<int>(i);
  return -1;
}

void RemovePendingPabDefinition(PendingPabDefinitions& pending, std::uint32_t index) {
  if (index >= pending.count) return;
  delete[] pending.entries[index];
  // Shifted rather than swapped with the last, to keep the order: A, B, C without entry 1 is A, C.
  // Of two definitions with one id, the search still finds the earlier.
  for (std::uint32_t i = index + 1; i < pending.count; ++i) pending.entries[i - 1] = pending.entries[i];
  // The last slot still repeats the pointer moved down from it; clearing it leaves one owner for
  // the block.
  pending.entries[--pending.count] = nullptr;
  while (pending.count > 0 && pending.entries[pending.count - 1] == nullptr) --pending.count;
}

}  // namespace vorta
