// The record layer's per-session state: the face remap table of font
// merges, the pending paragraph definitions of the record writer and the
// mark-new-records flag.
//
// Kept beside the session until SessionState carries these fields: made on
// first use, freed by ReleaseRecordSession, which the session's end calls.
#pragma once

#include <cstdint>

#include "platform/core/status.h"

namespace vorta {

struct KeldoSession;

// Face ids of a merged source list that must be renumbered in the target.
struct FaceRemapTable {
  std::uint16_t count = 0;  // one more than the last entry whose ids differ
  std::uint8_t source[255] = {};
  std::uint8_t target[255] = {};
};

constexpr std::uint32_t kMaxPendingPabs = 1000;

// Paragraph definitions that must reach the output before the first
// reference to their id: heap blocks (new[]) that start with their signature
// and length words, the id in the word at byte 4.
struct PendingPabDefinitions {
  PendingPabDefinitions() = default;
  PendingPabDefinitions(const PendingPabDefinitions&) = delete;
  PendingPabDefinitions& operator=(const PendingPabDefinitions&) = delete;
  // The copies are the table's own, also when its session never ended (the
  // table of states goes at process exit).
  ~PendingPabDefinitions();

  std::uint8_t* entries[kMaxPendingPabs] = {};
  std::uint32_t count = 0;
};

struct RecordSessionState {
  FaceRemapTable faceRemap;
  PendingPabDefinitions pending;
  std::uint32_t markNewRecords = 0;  // the writer marks every node it appends (0x0004)
};

// The session asked for last and its state (both null, or both set): the
// writer asks once per record it appends.
struct LastRecordSession {
  static inline const KeldoSession* session = nullptr;
  static inline RecordSessionState* state = nullptr;
};
// The state of a session, made on first use; null for a null session or
// when memory is short.
RecordSessionState* FindRecordSession(KeldoSession* session);
inline RecordSessionState* RecordSessionOf(KeldoSession* session) {
  return session == LastRecordSession::session ? LastRecordSession::state : FindRecordSession(session);
}
// Frees the session's state (its pending definitions too).
void ReleaseRecordSession(KeldoSession* session);

// Adds a copy of a paragraph definition (memory form, its length word at
// byte 2 says how long) to the pending list. lib::kNoMemory when memory is short, lib::kRefused
// when the list is full.
Status AddPendingPabDefinition(KeldoSession* session, const std::uint8_t* record);
// The index of the first pending definition with that id, or -1.
int FindPendingPabDefinition(const PendingPabDefinitions& pending, std::uint16_t id);
// Frees entry `index` and closes the gap.
void RemovePendingPabDefinition(PendingPabDefinitions& pending, std::uint32_t index);

}  // namespace vorta
