#include "files/disk/image_file.h"

#include <cstdio>

#include "files/disk/files_status.h"
#include "platform/os/os_file.h"

namespace vorta {

Status WriteBytesToFile(const char* path, const void* data, std::uint32_t length) {
  if (path == nullptr || (data == nullptr && length != 0)) return files_status::kBadArgument;
  std::FILE* file = nullptr;
  if (OsOpenFile(path, "wb", &file) != st::kOk) return files_status::kCannotCreate;
  const bool written = length == 0 || std::fwrite(data, 1, length, file) == length;
  const bool closed = std::fclose(file) == 0;
  if (written && closed) return 0;
  OsDeleteFile(path);
  return st::kIoError;
}

}  // namespace vorta
