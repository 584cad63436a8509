// The built-in plain-text export: CD file in, text file out.
#include <string>

#include "platform/filter/filter_modules.h"
#include "platform/ods/cd_file.h"
#include "platform/os/os_file.h"

namespace vorta {
namespace {

constexpr std::uint64_t kMaxCdFile = 64u << 20;

}  // namespace

Status ExportTextEntry(FilterWork* work, std::uint16_t call, FilterModule module, const char*,
                       const char* file) {
  if (Status s = CheckFilterCall(work, call, module, file); s != st::kOk) return s;
  std::vector<std::uint8_t> cd;
  if (Status s = OsReadFile(work->fileName, &cd, kMaxCdFile); s != st::kOk) return s;
  std::string text;
  if (CdRecordsText(cd, &text) != st::kOk) return st::kFilterBadCdFile;
  if (!text.empty()) text += '\n';
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  return OsWriteFile(file, {bytes, text.size()}, "w");
}

}  // namespace vorta
