/*
 * Copies a file in small blocks through the platform's file services and removes the target when
 * the copy fails.
 */
#include "foundation/base/filecopy.h"

#include <cstdio>

#include "platform/os/os_file.h"

namespace vorta {

std::uint32_t CopyFileContents(const char* source, const char* target) {
  if (source == nullptr || target == nullptr || *source == '\0' || *target == '\0') return 0;
  // Both names go through the platform's file services and their roots.
  std::FILE* in = nullptr;
  // The source is opened first, so one that cannot be read leaves an existing target untouched.
  if (OsOpenFile(source, "rb", &in) != 0) return 0;
  std::FILE* out = nullptr;
  if (OsOpenFile(target, "wb", &out) != 0) {
    std::fclose(in);
    return 0;
  }
  char block[256];
  bool ok = true;
  for (;;) {
    const std::size_t n = std::fread(block, 1, sizeof block, in);
    if (n > 0 && std::fwrite(block, 1, n, out) != n) {
      ok = false;
      break;
    }
    // A short read means the end or an error, and only ferror tells which.
    if (n < sizeof block) {
      ok = std::ferror(in) == 0;
      break;
    }
  }
  std::fclose(in);
  // Buffered bytes may be written only now, so a full disk can first show here.
  if (std::fclose(out) != 0) ok = false;
  if (!ok) OsDeleteFile(target);
  return ok ? 1 : 0;
}

}  // namespace vorta
