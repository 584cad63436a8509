// Conversion filters: the installation's import and export modules.
//
// The installation lists its filters in the settings "EDITIMP<n>" and
// "EDITEXP<n>" (n 1-99): comma-separated, field 3 the module path, field 4
// the entry point, later fields the extensions. The modules are built into
// the layer and nothing is loaded from disk: a module path names a built-in
// module by its file name without directory and extension, in any case.
// Preloaded (as defaults, so settings may replace them):
//   EDITIMP1  JPEG import "IJPEG" (.JPG, .JPEG, .JPE)
//   EDITIMP2  GIF import "IGIF" (.GIF)
//   EDITIMP3  BMP import "IBMP" (.BMP)
//   EDITEXP1  plain-text export "ETEXT" (.TXT)
// An import reads the image file and writes a CD file (bytes 1, 0, then
// stored records): the graphic record 153, the bitmap header 149, its colour
// table 151 and its segments 150. The export reads a CD file and writes the
// text of its text runs, one line per paragraph, in text mode.
#pragma once

#include <cstdint>

#include "platform/core/status.h"

namespace vorta {

// The work record passed to an entry: the CD file's name (an import writes
// it, an export reads it) and the font id of imported text.
struct FilterWork {
  char fileName[100];
  std::uint32_t fontId;
};

using FilterModule = std::uint32_t;  // 0 = none
constexpr std::uint16_t kFilterCall = 3;

// (work record, kFilterCall, module, entry point text, file to import or
// target file to export to) -> status.
using FilterEntry = Status (*)(FilterWork* work, std::uint16_t call, FilterModule module,
                               const char* entryPoint, const char* file);

Status FilterLoad(const char* modulePath, const char* entryPoint, FilterModule* module, FilterEntry* entry);
Status FilterUnload(FilterModule module);

}  // namespace vorta
