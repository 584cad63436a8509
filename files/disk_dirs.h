// Directory paths on disk for the exporters.
#pragma once

namespace vorta {

// 1 when the directory exists afterwards, creating each missing level
// ("\" and "/" both separate); 0 after a logged failure.
int CreateDirectoryPath(const char* path);

}  // namespace vorta
