/*
 * Creates the run's RenderWork on first demand and frees it again, with RunWork storing
 * ReleaseRunWork in the context as the matching release call.
 */
#include "render/base/render_work.h"

#include <new>

#include "foundation/base/memory.h"

namespace vorta {

RenderWork* RunWork(RenderContext* c) {
  if (c->run.work != nullptr) return c->run.work;
  void* block = KeldoAllocate(c->run.session, __LINE__, "rtrend5", sizeof(RenderWork), 1);
  if (block == nullptr) return nullptr;
  c->run.work = new (block) RenderWork();
  c->run.releaseWork = &ReleaseRunWork;
  return c->run.work;
}

void ReleaseRunWork(KeldoSession* session, RenderContext* c) {
  RenderWork* w = c->run.work;
  if (w == nullptr) return;
  for (OpenTagEntry** top : {&w->tags[0], &w->tags[1], &w->spareTags}) {
    while (*top != nullptr) {
      OpenTagEntry* below = (*top)->below;
      delete *top;
      *top = below;
    }
  }
  // Placement new built the object in a raw block, so its destructor is called by hand before the
  // block is freed.
  w->~RenderWork();
  KeldoFree(session, __LINE__, "rtrend5", w);
  c->run.work = nullptr;
}

}  // namespace vorta
