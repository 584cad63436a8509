// The built-in filter modules' entries (filter_import.cpp, filter_export.cpp).
#pragma once

#include "platform/filter/filter.h"

namespace vorta {

Status ImportJpegEntry(FilterWork* work, std::uint16_t call, FilterModule module, const char* entryPoint,
                       const char* file);
Status ImportGifEntry(FilterWork* work, std::uint16_t call, FilterModule module, const char* entryPoint,
                      const char* file);
Status ImportBmpEntry(FilterWork* work, std::uint16_t call, FilterModule module, const char* entryPoint,
                      const char* file);
Status ExportTextEntry(FilterWork* work, std::uint16_t call, FilterModule module, const char* entryPoint,
                       const char* file);

// Checks what every entry needs: a loaded module, the call number, a work
// file name ended within its 100 bytes, and a file name.
Status CheckFilterCall(const FilterWork* work, std::uint16_t call, FilterModule module, const char* file);

}  // namespace vorta
