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

// Reads the file in text mode into the session's conversion buffer, at
// most `lineLength` - 1 bytes at a time (a longer line arrives in pieces,
// each a line of its own). No break follows the last line. 0; 259 when the
// file cannot be opened; else the sink's status.
Status ReadTextFileLines(KeldoSession* session, const char* path, std::uint32_t lineLength,
                         const TextLineSink& sink);

}  // namespace vorta
