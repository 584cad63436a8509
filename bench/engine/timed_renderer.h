// The renderer behind a timer: its own processor time, counted for the
// outermost stream only, for the benchmarks that set it against the work
// around it.
#pragma once

#include <cstdint>

#include "bench/engine/bench_store.h"
#include "render/install.h"
#include "render/loop/record_loop.h"
#include "script/rendering/render_hooks.h"

namespace vorta {

inline double rendererSeconds = 0;
inline int streamDepth = 0;

inline Status TimedStream(RenderContext* c, std::uint16_t kind, std::uint16_t level, std::uint32_t mode) {
  const bool outermost = streamDepth++ == 0;
  const double start = outermost ? ThreadSeconds() : 0;
  const Status s = ProcessXMLStreamLoop(c, kind, level, mode);
  if (outermost) rendererSeconds += ThreadSeconds() - start;
  --streamDepth;
  return s;
}

// The renderer's entries, the stream behind the timer.
inline void InstallTimedRenderer() {
  RendererHooks hooks = RendererEntries();
  hooks.processStream = &TimedStream;
  InstallRendererHooks(hooks);
}

}  // namespace vorta
