// Test support: read the settings from a file of the test's own, the way an
// installation names its settings file (VORTA_SETTINGS), until the scope
// ends; then the settings file the process had holds again.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/core/settings.h"

namespace vorta::test_support {

class SettingsFileScope {
 public:
  explicit SettingsFileScope(const std::string& path) {
    if (const char* was = std::getenv("VORTA_SETTINGS"); was != nullptr) was_ = was;
    setenv("VORTA_SETTINGS", path.c_str(), 1);
    SettingsReload();
  }
  ~SettingsFileScope() {
    if (was_)
      setenv("VORTA_SETTINGS", was_->c_str(), 1);
    else
      unsetenv("VORTA_SETTINGS");
    SettingsReload();
  }
  SettingsFileScope(const SettingsFileScope&) = delete;
  SettingsFileScope& operator=(const SettingsFileScope&) = delete;

 private:
  std::optional<std::string> was_;
};

}  // namespace vorta::test_support
