/*
 * Passes texts to the host's message routine and works out the trace level from an environment
 * setting whose name is built from the session's product name.
 */
#include "foundation/base/logging.h"

#include <cstdio>
#include <cstring>

#include "foundation/base/session.h"
#include "platform/core/settings.h"
#include "platform/text/ascii_case.h"

namespace vorta {

std::uint16_t DebugLevel = 0;

void LogMessage(const char* text) {
  if (text != nullptr) HostMessage(text);
}

std::uint16_t GetDebugLevel(const KeldoSession* session) {
  long value;
  const char* name = session != nullptr ? session->productName : nullptr;
  if (name != nullptr && std::strpbrk(name, " @?") == nullptr) {
    if (std::strlen(name) >= 9 && AsciiEqualNoCase({name, 9}, "PlimLinks")) {
      value = EnvInt("PLIMDebug");
    } else {
      char setting[sizeof session->productName + 8];
      std::snprintf(setting, sizeof setting, "%sDebug", name);
      value = EnvInt(setting);
    }
  } else {
    value = EnvInt("VortaDebug");
  }
  auto level = static_cast<std::uint16_t>(value);
  // 5 becomes 1 and 8 becomes 0. A negative setting has wrapped in the cast, so -1 arrives as
  // 65535 and gives 3.
  if (level > 4) level %= 4;
  return level;
}

}  // namespace vorta
