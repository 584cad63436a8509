// The escapers that append to the named text buffer "ActOnText".
#include "files/codecs/escape.h"
#include "foundation/base/memory.h"
#include "foundation/base/named_buffers.h"

namespace vorta {

namespace {

Status ActOnTextWriter(const char* bytes, std::uint32_t count, void* context) {
  auto* session = static_cast<KeldoSession*>(context);
  return AppendNamedText(session, count, "ActOnText", bytes, 0) == count ? Status{0}
                                                                          : lib::kNoMemory;
}

Status AppendEscaped(KeldoSession* session, const char* text, const char* tag, EscapeRule rule) {
  if (session == nullptr || tag == nullptr || *tag == '\0') return 0;
  return EscapeStream(text, rule, ActOnTextWriter, session);
}

}  // namespace

Status AppendJsonEscapedToActOnText(KeldoSession* session, const char* text, const char* tag) {
  return AppendEscaped(session, text, tag, JsonEscapeChar);
}

Status AppendXmlEscapedToActOnText(KeldoSession* session, const char* text, const char* tag) {
  return AppendEscaped(session, text, tag, XmlEscapeChar);
}

}  // namespace vorta
