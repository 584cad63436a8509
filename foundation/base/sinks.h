// The renderer's three text sinks: the attribute text and the inline style
// text of the element being written, and the main output buffer, each with
// a write position, plus the start- and end-tag writers built on them.
//
// `OutputSinks` is the sink part of a render context (the render context
// embeds it). Every write is bounded: text that does not fit in the
// attribute or style sink fails with st::kBufferTooSmall and leaves the
// sink as it was; the main output is first flushed through the context's
// flush routine and the write retried, and fails the same way when it still
// does not fit or there is no flush routine. A write position always points
// at the NUL that ends the text written so far, unless the caller moved it.
#pragma once

#include <cstdint>

#include "platform/core/status.h"

namespace vorta {

constexpr std::uint32_t kSinkSize = 4096;
constexpr std::uint32_t kMainOutputMax = 65406;

namespace sink {
constexpr std::uint16_t kAttributes = 1;
constexpr std::uint16_t kStyle = 2;
constexpr std::uint16_t kMain = 3;
}  // namespace sink

// Markup dialects of the output.
namespace dialect {
constexpr std::uint16_t kPlain = 0;  // plain text and pass-through output
constexpr std::uint16_t kHtml = 2;
constexpr std::uint16_t kXhtml = 4;
}  // namespace dialect

struct OutputSinks;

// Writes mainBuffer up to mainPos out (to a file, a MIME part, ...) and sets
// mainPos back to mainBuffer with a NUL there; non-zero status on failure.
using FlushMainOutput = Status (*)(OutputSinks* sinks, void* context);

struct OutputSinks {
  std::uint32_t outputCapacity = 0;  // bytes of the main output buffer
  char attributes[kSinkSize] = {};
  char* attributePos = attributes;
  char style[kSinkSize] = {};
  char* stylePos = style;
  char* mainPos = nullptr;
  char* mainBuffer = nullptr;
  std::uint16_t markupDialect = dialect::kPlain;  // set with the rendering options
  FlushMainOutput flush = nullptr;
  void* flushContext = nullptr;

  OutputSinks() = default;
  OutputSinks(const OutputSinks&) = delete;  // the positions point into this object
  OutputSinks& operator=(const OutputSinks&) = delete;
};

// Points the main sink at a buffer (empty text) of `capacity` bytes.
void SetMainOutput(OutputSinks& sinks, char* buffer, std::uint32_t capacity);

// Write position back to the start of the sink; `clearCount` bytes zeroed
// when it is above 0 and within the sink, else just a NUL at the start.
void ResetOutputSink(OutputSinks& sinks, std::uint16_t sinkNumber, std::uint32_t clearCount);
Status SinkPrintf(OutputSinks& sinks, std::uint16_t sinkNumber, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// Appends after the text found at the write position.
Status SinkAppendText(OutputSinks& sinks, std::uint16_t sinkNumber, const char* text);
// Copies the text to the write position.
Status SinkCopyText(OutputSinks& sinks, std::uint16_t sinkNumber, const char* text);

// "<tag attributes style="...">" on the main output; "/>" for a
// self-closing tag outside HTML. An empty tag name writes nothing.
Status WriteStartTagWithStyle(OutputSinks& sinks, const char* tag, const char* attributes,
                              const char* style, std::uint32_t selfClosing);
Status WriteEndTag(OutputSinks& sinks, const char* tag);

}  // namespace vorta
