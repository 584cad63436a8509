// The cached matching state of the session (kept between keyword and link
// matching calls) and its release.
//
// The matching code makes a MatchState, keeps it in SessionState and fills
// it; the fields here are the ones its release needs. The match cache holds
// the texts that decide whether the cached state can be reused.
#pragma once

#include <cstdint>

#include "platform/core/memory.h"

namespace vorta {

struct KeldoSession;

constexpr int kMatchKeyTables = 10;

struct MatchState {
  KeldoSession* session = nullptr;  // the owner of the key buffers
  // Platform handles; the used ones first, the rest 0.
  MemHandle keyTables[kMatchKeyTables] = {};
  MemHandle lookup = 0;
  void* keyBuffer = nullptr;   // tracked allocations of `session`
  void* keyBuffer2 = nullptr;
};

struct MatchCache {
  char texts[3][256] = {};  // up to 255 characters each
  char shortTexts[2][64] = {};  // up to 63 characters each
  std::uint16_t keyTableCount = 0;
  void* cachedObject = nullptr;
};

// Frees the key tables in order up to the first that is 0, the lookup
// handle and the key buffers, clearing each; with bit 0 of `flags` also the
// state itself (made with new).
void DeleteMatchState(MatchState* state, std::uint32_t flags);

// Releases the session's cached match state, if any, and clears the cache
// and the link-matching lock.
void ReleaseMatchState(KeldoSession* session);

}  // namespace vorta
