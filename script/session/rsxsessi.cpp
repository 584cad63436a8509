// Session set-up and end, and the release of the cached match state.
#include "foundation/base/memory.h"
#include "script/session/rsxsess.h"
#include "files/zip/zipstor.h"
#include "foundation/base/named_buffers.h"
#include "script/rendering/render_context.h"

namespace vorta {

// The match cache is reset before SessionInit runs, so it is empty even when the set-up fails;
// SessionInit's status is the result either way.
Status SetUpSession(RSXRsiSession* session) {
  session->matchCache = MatchCache{};
  // The state, the translation handle, the cleared buffers, the memory
  // settings and the warm pool block.
  return SessionInit(session->data());
}

void ReleaseSessionResources(KeldoSession* session) {
  // A record without state ends the call here, so its named buffers are not freed either.
  if (session == nullptr || session->state == nullptr) return;
  CloseSessionPackage(session);
  ReleaseMatchState(session);
  if (session->state->renderContext != nullptr) FreeRenderContext(session, nullptr);
  FreeNamedBuffer(session, nullptr);
}

void DeleteMatchState(MatchState* state, std::uint32_t flags) {
  if (state == nullptr) return;
  // The walk stops at the first zero handle, so the tables must be filled from the front without
  // gaps.
  for (MemHandle& h : state->keyTables) {
    if (h == 0) break;
    MemFree(h);
    h = 0;
  }
  if (state->lookup != 0) {
    MemFree(state->lookup);
    state->lookup = 0;
  }
  if (state->keyBuffer != nullptr) {
    // The buffers are freed through the session kept in the state, which must therefore still be
    // alive.
    KeldoFree(state->session, __LINE__, "rtnotes", state->keyBuffer);
    state->keyBuffer = nullptr;
  }
  if (state->keyBuffer2 != nullptr) {
    KeldoFree(state->session, __LINE__, "rtnotes", state->keyBuffer2);
    state->keyBuffer2 = nullptr;
  }
  // Without bit 0 the state itself stays allocated, with what was freed zeroed.
  if ((flags & 1) != 0) delete state;
}

void ReleaseMatchState(KeldoSession* session) {
  if (session == nullptr) return;
  SessionState* st = session->state;
  if (st != nullptr && st->matchState != nullptr) {
    DeleteMatchState(st->matchState, 1);
    st->matchState = nullptr;
  }
  if (RSXRsiSession* s = SessionObjectOf(session)) s->matchCache = MatchCache{};
  if (st != nullptr) st->linkMatchingLock = 0;
}

}  // namespace vorta
