// Installation settings ("environment values") and the data directory.
//
// Settings come from a settings file of `name=value` lines (blank lines and
// lines starting with ';' or '#' are skipped). Its path is the environment
// variable VORTA_SETTINGS, else "vorta.ini" beside the data directory. The
// data directory is VORTA_DATA, else the setting "Directory", else "./data".
// Names compare without regard to case. Tests and a host run's settings set
// overrides, which win over the file and are never written to it. Built-in
// defaults come last.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/status.h"

namespace vorta {

// Text value into buf (NUL-terminated, cut to cap-1). False when absent.
bool EnvText(std::string_view name, char* buf, std::size_t cap);
std::string EnvString(std::string_view name, std::string_view fallback = {});
// Numeric value; 0 when absent or not a number (leading digits count).
long EnvInt(std::string_view name);
bool EnvHas(std::string_view name);

void EnvSetOverride(std::string_view name, std::string_view value);
// A value the installation has when neither an override nor the file sets
// it (the preloaded filter list, for one). Clearing overrides keeps it.
void EnvSetDefault(std::string_view name, std::string_view value);
void EnvClearOverride(std::string_view name);

// Reads the settings file again (also done lazily on first use).
Status SettingsReload();

// The data directory, absolute, without a trailing '/'.
std::string DataDirectory();
// An empty directory goes back to the default.
void SetDataDirectory(std::string_view dir);

}  // namespace vorta
