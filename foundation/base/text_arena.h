// Short texts that are made one by one and freed together: copied into
// shared tracked blocks instead of a tracked block each, so that thousands
// of them (the keys of a sort) cost a few blocks.
#pragma once

#include <cstdint>

namespace vorta {

struct KeldoSession;

struct TextArena {
  std::uint8_t* block = nullptr;  // the newest tracked block; each begins with a link to the one before
  std::uint32_t used = 0;         // bytes taken in the newest block, its link included
};

// Texts above this length get a tracked block of their own.
constexpr std::uint32_t kTextArenaLongest = 1024;

// A NUL-terminated copy of `length` bytes of `text`: in the arena, or for a
// text longer than kTextArenaLongest in a tracked block of its own. Null
// when memory runs out.
char* TextArenaCopy(KeldoSession* session, TextArena* arena, const void* text, std::uint32_t length);

// True when `text` lies in one of the arena's blocks.
bool TextArenaHolds(const TextArena* arena, const void* text);

// Frees a text that TextArenaCopy made (or any tracked block): one of the
// arena's own is left for TextArenaFree.
void TextArenaRelease(KeldoSession* session, const TextArena* arena, const void* text);

// Frees every block of the arena and empties it.
void TextArenaFree(KeldoSession* session, TextArena* arena);

// Hands the arena's blocks to `to` (which must be empty) and empties `from`.
void TextArenaMove(TextArena* from, TextArena* to);

}  // namespace vorta
