// An entry of the chunk class's events, not built yet, that the record
// layer's text replacement calls. It has its real signature and an honest
// body in pending_scan.cpp that fails with a status.
#pragma once

#include <cstdint>

#include "platform/core/status.h"

namespace vorta {

class KeldoRTChunk;

// Chunk class: raises ActOnReplaceText with the found text; *replacement and
// *replacementLength receive the text the script answers (the found text
// when it leaves it alone). Fails until the chunk events are built.
Status RaiseActOnReplaceText(KeldoRTChunk* chunk, const char* found, std::uint16_t foundLength,
                             const char** replacement, std::uint16_t* replacementLength);

}  // namespace vorta
