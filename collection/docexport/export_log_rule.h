// The line that separates the sections of an export log file.
#pragma once

namespace vorta {

inline constexpr char kExportLogRule[] = "--------------------------------------------------\n";

}  // namespace vorta
