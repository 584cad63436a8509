/*
 * Checks how the debug level is taken from a setting named after the session's product, with
 * Vorta's setting as the fallback, and that a log message reaches the host's log.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "foundation/base/logging.h"
#include "foundation/base/session.h"
#include "platform/core/settings.h"
#include "tests/support/platform_seams.h"

namespace vorta {
namespace {

// Clears the overrides when the test's scope ends, also when an assertion leaves it early.
struct Overrides {
  ~Overrides() { EnvClearOverrides(); }
};

TEST(DebugLevel, FromTheProductSetting) {
  Overrides guard;
  auto s = std::make_unique<KeldoSession>();
  std::strcpy(s->productName, "Vorta");
  struct Case {
    const char* value;
    std::uint16_t level;
  } cases[] = {{"3", 3}, {"5", 1}, {"6", 2}, {"8", 0}, {"4", 4}, {"0", 0}, {nullptr, 0}};
  // Values above 4 do not come through unchanged: 5 gives 1, 6 gives 2 and 8 gives 0.
  for (const auto& c : cases) {
    if (c.value != nullptr) EnvSetOverride("VortaDebug", c.value);
    else EnvClearOverride("VortaDebug");
    EXPECT_EQ(GetDebugLevel(s.get()), c.level) << (c.value ? c.value : "unset");
  }
  EnvSetOverride("VortaDebug", "2");
  EnvSetOverride("PLIMDebug", "3");
  EnvSetOverride("OtherDebug", "1");
  EXPECT_EQ(GetDebugLevel(nullptr), 2);
  std::strcpy(s->productName, "plimlinks");
  // This product reads PLIMDebug, not a setting made from its full name.
  EXPECT_EQ(GetDebugLevel(s.get()), 3);
  std::strcpy(s->productName, "PlimLinks Pro");  // a space: not usable
  EXPECT_EQ(GetDebugLevel(s.get()), 2);
  std::strcpy(s->productName, "Other");
  EXPECT_EQ(GetDebugLevel(s.get()), 1);
  std::strcpy(s->productName, "who@where");
  EXPECT_EQ(GetDebugLevel(s.get()), 2);
}

TEST(LogMessage, GoesToTheHost) {
  LogClear();
  LogMessage("VORTA: shown");
  EXPECT_TRUE(LogContains("[host] VORTA: shown"));
  LogMessage(nullptr);
  // The null message added no line, so the count is still one.
  EXPECT_EQ(LogLines().size(), 1u);
}

}  // namespace
}  // namespace vorta
