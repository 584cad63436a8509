// An exclusive temporary file under a generated name in the platform's
// temporary directory, deleted when it goes out of scope.
#pragma once

#include <cstddef>

#include "platform/os/os_file.h"

namespace vorta {

class TempFile {
 public:
  explicit TempFile(const char* prefix = "vcp") {
    char dir[kCap];
    if (OsTempPath(dir, sizeof dir) == 0 && OsTempFileName(dir, prefix, path_, sizeof path_) == 0) made_ = true;
  }
  ~TempFile() {
    if (made_) OsDeleteFile(path_);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  bool made() const { return made_; }
  const char* path() const { return path_; }

 private:
  static constexpr std::size_t kCap = 4096;
  char path_[kCap] = {};
  bool made_ = false;
};

}  // namespace vorta
