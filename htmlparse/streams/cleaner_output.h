// The cleaner's output: bytes and characters into the record layer's
// printer sink, which moves to a spill file when its buffer fills up.
#pragma once

#include <cstdint>

#include "richtext/records/chain/hooks/printer_hooks.h"

namespace vorta {

constexpr std::uint32_t kSpillNames = 2000;

// Points the sink at a buffer (a null buffer or capacity 0 leaves it alone).
PrinterSink* OpenCleanerOutput(PrinterSink* sink, char* buffer, std::uint32_t capacity);

void OutputByte(std::uint32_t byte, PrinterSink* sink);
void OutputChar(std::uint32_t code, PrinterSink* sink);

}  // namespace vorta
