// Reads back what the writers appended to a session's named text buffers.
#pragma once

#include <memory>
#include <string>

#include "foundation/base/session.h"

namespace vorta::testing {

// Frees the buffers and ends the session, as the script layer does.
struct EndBufferSession {
  void operator()(KeldoSession* session) const;
};
// A session whose named buffers take text.
std::unique_ptr<KeldoSession, EndBufferSession> BufferSession();
// A session without buffers: every append takes nothing.
std::unique_ptr<KeldoSession> RefusingSession();
std::string NamedText(KeldoSession* session, const char* name);

}  // namespace vorta::testing
