// The cached matching state of the session (kept between keyword and link
// matching calls) and its release.
//
// The matching code makes a MatchState, keeps it in SessionState and fills
// it; the fields here are the ones its release needs. The match cache holds
// the texts that decide whether the cached state can be reused.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/memory.h"

namespace vorta {

struct KeldoSession;

constexpr int kMatchKeyTables = 10;

constexpr int kMatchLetters = 26;

// How a key must sit in the text (matchMode).
enum MatchTextMode : std::uint16_t {
  kMatchWholeWord = 1,  // also any value but the three below
  kMatchWordStart = 2,
  kMatchWordEnd = 3,
  kMatchAnywhere = 4,
};

struct MatchState {
  MatchState() = default;
  // A state of the owner session with every other field cleared.
  explicit MatchState(KeldoSession* owner) : session(owner) {}

  KeldoSession* session = nullptr;  // the owner of the key buffers
  // Platform handles; the used ones first, the rest 0. Each key table is a
  // text list with its type prefix; a key's index counts through the
  // tables in order.
  MemHandle keyTables[kMatchKeyTables] = {};
  MemHandle lookup = 0;  // block of one u32 note id per key index
  // Tracked allocations of `session`: the lower-case ASCII first letter of
  // each key (0 when it does not begin with a letter), and one u32 per key
  // that the engine sets when the key was acted on in this call.
  void* keyBuffer = nullptr;
  void* keyBuffer2 = nullptr;
  std::uint16_t shortestKey = 0;
  std::uint16_t matchMode = kMatchWholeWord;
  std::uint32_t singleMatch = 0;   // each key at most once per call
  std::uint32_t extendToWord = 0;  // a word-start or word-end match takes the whole word
  // Per letter a-z, where the first word with it starts in the run being
  // matched (the engine's work table).
  std::uint16_t firstWordStart[kMatchLetters] = {};
};

// What names the cached key list: the server, path and view (texts 0 to
// 2) and the two field names or formulas (short texts 0 and 1) of the call
// that loaded it, with the minimum key length and word-boundary switch it
// was loaded under and when (seconds since 1970; 0: no usable cache).
enum MatchCacheText : int { kCachedServer, kCachedPath, kCachedView };
enum MatchCacheShortText : int { kCachedField, kCachedField2 };
constexpr std::size_t kMatchCacheText = 256;
constexpr std::size_t kMatchCacheShortText = 64;
constexpr std::size_t kViewOriginatorSize = 28;

struct MatchCache {
  char texts[3][kMatchCacheText] = {};  // up to 255 characters each
  char shortTexts[2][kMatchCacheShortText] = {};  // up to 63 characters each
  std::uint16_t keyTableCount = 0;  // keys in the cached lists
  void* cachedObject = nullptr;
  std::int64_t cacheTime = 0;
  std::uint16_t minLength = 0;
  std::uint16_t wordBoundaries = 0;
  OriginatorId viewOriginator;  // of the view note, kept with the lists
  std::uint16_t viewIndex = 0;  // the view index a lookup left open (closed at the end of each call)
};

// Frees the key tables in order up to the first that is 0, the lookup
// handle and the key buffers, clearing each; with bit 0 of `flags` also the
// state itself (made with new).
void DeleteMatchState(MatchState* state, std::uint32_t flags);

// Releases the session's cached match state, if any, and clears the cache
// and the link-matching lock.
void ReleaseMatchState(KeldoSession* session);

}  // namespace vorta
