// The renderer's working state of one run, beside the RenderContext: the
// open-tag stacks, the paragraph and font state of the record loop and the
// text writers, and the run's converters. Made on the first call of a run,
// released at its end or by ResetRenderState.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "platform/text/converter.h"
#include "script/render_context.h"

namespace vorta {

struct OpenTagEntry {
  std::string name;  // the whole closing text
  std::uint16_t value = 0;
  OpenTagEntry* below = nullptr;
};

constexpr std::uint16_t kMaxTableDepth = 10;
constexpr std::uint16_t kMaxNesting = 200;  // guards the stack only

struct RenderWork {
  OpenTagEntry* tags[2] = {};
  char* pendingLinkStart = nullptr;
  // Record loop state.
  std::uint32_t paragraphBreakPending = 0;
  std::uint32_t atContainerStart = 0;
  std::uint32_t paragraphBreaksOff = 0;
  std::uint16_t tableDepth = 0;
  std::uint16_t layerDepth = 0;
  std::uint16_t nesting = 0;
  std::uint32_t cellJustOpened[kMaxTableDepth] = {};
  std::uint32_t textPropertyActive = 0;
  std::uint32_t textPropertyId = 0;
  char runUniqueId[64] = {};
  Status handlerStatus = 0;  // the last handler failure, logged and kept
  // Text and style state.
  std::uint8_t lastFont[4] = {};
  std::uint16_t symbolFontTable = 0;
  std::uint32_t insideLink = 0;
  std::uint32_t floatClearPending = 0;
  std::uint32_t lineStart = 0;
  std::uint16_t improvementCount = 0;
  std::deque<std::string> stringPool;  // interned style texts of the run
  CharsetConverter outputConverter;
  CharsetConverter utf8Converter;
};

// The run's work state, made when missing; null when it cannot be made.
RenderWork* RunWork(RenderContext* context);
// Frees the work state and everything on its stacks.
void ReleaseRunWork(KeldoSession* session, RenderContext* context);

}  // namespace vorta
