// Plain text files read line by line for an import into rich text.
#pragma once

#include <cstdint>

#include "platform/core/status.h"

namespace vorta {

struct KeldoSession;

// Gets each line (CR and LF cut off) and is told of the break between two
// lines; a non-zero status stops the reading and is returned.
struct TextLineSink {
  Status (*line)(const char* text, std::uint32_t length, void* context);
  Status (*lineBreak)(void* context);
  void* context;
};

// Reads the file's lines, at most `lineLength` - 1 bytes at a time (within
// the session's conversion buffer's size; a longer line arrives in pieces,
// each a line of its own). No break follows the last line. The lines reach
// the sink in the platform's set: a UTF-8 file (marked so, or well-formed
// UTF-8 beyond ASCII) is converted and cut between characters; any other
// is taken as it is. 0; 259 when the file cannot be opened, 257 when it
// cannot be read; else the sink's status.
Status ReadTextFileLines(KeldoSession* session, const char* path, std::uint32_t lineLength,
                         const TextLineSink& sink);

}  // namespace vorta
