/*
 * Maps module names to entry points built into the platform and keeps count of their loads.
 * FilterLoad matches the base name of a path against kModules and gives back a handle and an
 * entry. CheckFilterCall accepts a call only while that handle has a load left, and FilterUnload
 * takes one away. Static initialisation also puts the preloaded filter list into the setting
 * defaults, so an override or the settings file can replace its entries.
 */
#include "platform/filter/filter.h"

#include <array>
#include <cstring>
#include <set>
#include <string_view>

#include "platform/core/settings.h"
#include "platform/filter/filter_modules.h"
#include "platform/store/base/bytes.h"
#include "platform/text/ascii_case.h"

namespace vorta {
namespace {

struct BuiltIn {
  std::string_view name;
  FilterEntry entry;
};

constexpr std::array kModules = {
    BuiltIn{"IJPEG", ImportJpegEntry},
    BuiltIn{"IGIF", ImportGifEntry},
    BuiltIn{"IBMP", ImportBmpEntry},
    BuiltIn{"ETEXT", ExportTextEntry},
};

struct Preloaded {
  std::string_view setting;
  std::string_view value;
};

constexpr std::array kPreloaded = {
    Preloaded{"EDITIMP1", "JPEG Image,0,IJPEG,,.JPG,.JPEG,.JPE"},
    Preloaded{"EDITIMP2", "GIF Image,0,IGIF,,.GIF"},
    Preloaded{"EDITIMP3", "BMP Image,0,IBMP,,.BMP"},
    Preloaded{"EDITEXP1", "ASCII Text,0,ETEXT,,.TXT"},
};

const struct PreloadInit {
  PreloadInit() {
    for (const auto& p : kPreloaded) EnvSetDefault(p.setting, p.value);
  }
} kPreloadInit;

// Loaded modules: handle = index of the built-in + 1, plus a load count.
std::multiset<FilterModule>& loaded() {
  static std::multiset<FilterModule> s;
  return s;
}

// The module's file name without directory and extension.
std::string_view BaseName(std::string_view path) {
  if (std::size_t slash = path.find_last_of("/\\:"); slash != std::string_view::npos)
    path = path.substr(slash + 1);
  // Cuts at the first dot, so "C:\filters\IJPEG.DLL" gives "IJPEG". Without a dot, find returns
  // npos and the whole name stays.
  return path.substr(0, path.find('.'));
}

}  // namespace

Status FilterLoad(const char* modulePath, const char* entryPoint, FilterModule* module, FilterEntry* entry) {
  if (modulePath == nullptr || module == nullptr || entry == nullptr) return st::kBadArgument;
  (void)entryPoint;  // every built-in module has one entry
  const std::string_view base = BaseName(modulePath);
  for (std::size_t i = 0; i < kModules.size(); ++i) {
    if (AsciiEqualNoCase(base, kModules[i].name)) {
      *module = static_cast<FilterModule>(i + 1);
      *entry = kModules[i].entry;
      // Each load adds one more equal entry, so a module loaded twice stays valid after one
      // unload.
      loaded().insert(*module);
      return st::kOk;
    }
  }
  return st::kFilterUnknownModule;
}

Status FilterUnload(FilterModule module) {
  auto it = loaded().find(module);
  if (it == loaded().end()) return st::kBadHandle;
  // Erasing by iterator removes one load; erasing by value would drop all loads of the module at
  // once.
  loaded().erase(it);
  return st::kOk;
}

Status CheckFilterCall(const FilterWork* work, std::uint16_t call, FilterModule module, const char* file) {
  if (!loaded().contains(module)) return st::kBadHandle;
  // The null tests come before work is read. The name must also end within its fixed array and
  // must not be empty.
  if (call != kFilterCall || work == nullptr || file == nullptr ||
      std::memchr(work->fileName, '\0', sizeof work->fileName) == nullptr || work->fileName[0] == '\0')
    return st::kFilterBadCall;
  return st::kOk;
}

}  // namespace vorta
