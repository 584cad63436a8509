/*
 * Answers setting lookups from three maps in turn: overrides, values read from the settings file,
 * then defaults. The first lookup loads the file, and SettingsReload replaces only the file's
 * values, so overrides and defaults outlive it. The data directory has its own search order, in
 * which the setting "Directory" is one source.
 */
#include "platform/core/settings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>

#include "platform/core/core_seams.h"
#include "platform/os/os_path.h"

namespace vorta {
namespace {

struct Settings {
  bool loaded = false;
  SettingMap values;
  SettingMap defaults;
  std::optional<std::string> dataDir;
};

Settings& settings() {
  static Settings s;
  return s;
}

std::string trim(std::string_view v) {
  std::size_t b = 0, e = v.size();
  while (b < e && std::isspace(static_cast<unsigned char>(v[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(v[e - 1]))) --e;
  return std::string(v.substr(b, e - b));
}

// Does without the setting "Directory", unlike DataDirectory, because settingsPath needs this
// result to find the file before its values are read.
std::string baseDataDir() {
  Settings& s = settings();
  if (s.dataDir) return *s.dataDir;
  if (const char* env = std::getenv("VORTA_DATA"); env != nullptr && *env != '\0') return env;
  return "./data";
}

std::string settingsPath() {
  if (const char* env = std::getenv("VORTA_SETTINGS"); env != nullptr && *env != '\0') return env;
  std::string dir = baseDataDir();
  // The file sits beside the last path component: "/srv/app/data" gives "/srv/app/vorta.ini", and
  // a bare "data" gives "./vorta.ini".
  auto slash = dir.find_last_of('/');
  if (slash == std::string::npos) return "./vorta.ini";
  return dir.substr(0, slash) + "/vorta.ini";
}

void ensureLoaded() {
  if (!settings().loaded) SettingsReload();
}

// The result points into one of the maps, so it holds until that entry is erased or, for a file
// value, until SettingsReload clears the map. An entry with an empty value counts as present and
// hides those of the later maps.
const std::string* lookup(std::string_view name) {
  ensureLoaded();
  Settings& s = settings();
  std::string key(name);
  if (auto it = SettingOverrides().find(key); it != SettingOverrides().end()) return &it->second;
  if (auto it = s.values.find(key); it != s.values.end()) return &it->second;
  if (auto it = s.defaults.find(key); it != s.defaults.end()) return &it->second;
  return nullptr;
}

}  // namespace

SettingMap& SettingOverrides() {
  static SettingMap overrides;
  return overrides;
}

Status SettingsReload() {
  Settings& s = settings();
  // Set even when no file opens, so that lookups do not try the file again each time. A file
  // created later is read only by a further SettingsReload.
  s.loaded = true;
  s.values.clear();
  std::ifstream in(settingsPath());
  if (!in) return st::kOk;  // no file: no settings
  std::string line;
  while (std::getline(in, line)) {
    std::string t = trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '#') continue;
    // The first '=' splits the line: "a = b=c" sets "a" to "b=c". When a name is repeated, the
    // last line wins.
    auto eq = t.find('=');
    if (eq == std::string::npos) continue;
    std::string name = trim(std::string_view(t).substr(0, eq));
    if (name.empty()) continue;
    s.values[name] = trim(std::string_view(t).substr(eq + 1));
  }
  return st::kOk;
}

bool EnvText(std::string_view name, char* buf, std::size_t cap) {
  const std::string* v = lookup(name);
  // With a cap of 4, "abcdef" is stored as "abc" and a NUL, and the result is still true. An
  // absent setting leaves an empty string, and a null buffer makes this a mere test for presence.
  if (buf != nullptr && cap > 0) {
    std::size_t n = v == nullptr ? 0 : std::min(v->size(), cap - 1);
    if (n != 0) std::memcpy(buf, v->data(), n);
    buf[n] = '\0';
  }
  return v != nullptr;
}

std::string EnvString(std::string_view name, std::string_view fallback) {
  const std::string* v = lookup(name);
  return v == nullptr ? std::string(fallback) : *v;
}

long EnvInt(std::string_view name) {
  const std::string* v = lookup(name);
  if (v == nullptr) return 0;
  return std::strtol(v->c_str(), nullptr, 10);
}

bool EnvHas(std::string_view name) { return lookup(name) != nullptr; }

void EnvSetOverride(std::string_view name, std::string_view value) {
  SettingOverrides()[std::string(name)] = std::string(value);
}

void EnvSetDefault(std::string_view name, std::string_view value) {
  settings().defaults[std::string(name)] = std::string(value);
}

void EnvClearOverride(std::string_view name) { SettingOverrides().erase(std::string(name)); }

// Absolute, so that a path the store gives back starts with it.
std::string DataDirectory() {
  Settings& s = settings();
  if (s.dataDir) return *s.dataDir;
  if (const char* env = std::getenv("VORTA_DATA"); env != nullptr && *env != '\0') return OsHostRoot(env);
  if (const std::string* v = lookup("Directory"); v != nullptr && !v->empty()) return OsHostRoot(*v);
  return OsHostRoot("./data");
}

// Once the settings are loaded, a new directory does not reread them; it can change which file is
// used only at the next SettingsReload.
void SetDataDirectory(std::string_view dir) {
  if (dir.empty()) settings().dataDir.reset();
  else settings().dataDir = OsHostRoot(dir);
}

}  // namespace vorta
