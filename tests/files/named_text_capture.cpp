/*
 * Makes sessions for tests of the buffer writers, and reads a named buffer back as a string.
 */
#include "tests/files/named_text_capture.h"

#include "foundation/base/named_buffers.h"
#include "tests/support/temp_store.h"

namespace vorta::testing {

void EndBufferSession::operator()(KeldoSession* session) const {
  // The buffers go first, while the session they are reached through still exists.
  FreeNamedBuffer(session, nullptr);
  SessionTeardown(session);
  delete session;
}

std::unique_ptr<KeldoSession, EndBufferSession> BufferSession() {
  return std::unique_ptr<KeldoSession, EndBufferSession>(test_support::NewSession().release());
}

std::unique_ptr<KeldoSession> RefusingSession() { return std::make_unique<KeldoSession>(); }

std::string NamedText(KeldoSession* session, const char* name) {
  std::string text(NamedBufferLength(session, name), '\0');
  // Cut to the count really read, which may be below the length asked for.
  text.resize(ReadNamedBuffer(session, static_cast<std::uint32_t>(text.size()), name, text.data()));
  return text;
}

}  // namespace vorta::testing
