// The built-in plain-text export: CD file in, text file out.
#include <string>

#include "platform/filter/filter_modules.h"
#include "platform/ods/cd_file.h"
#include "platform/os/os_file.h"

namespace vorta {
namespace {

constexpr std::uint64_t kMaxCdFile = 64u << 20;
constexpr std::uint16_t kSigTextRun = 0xFF85;
constexpr std::uint8_t kSigParagraph = 0x81;
constexpr std::size_t kTextRunFixed = 8;

// A paragraph after text starts a new line; a NUL inside a run is a line
// break.
Status CollectText(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length, void* state) {
  std::string& text = *static_cast<std::string*>(state);
  if (signature == kSigParagraph && !text.empty()) text += '\n';
  if (signature == kSigTextRun && length >= kTextRunFixed) {
    for (std::size_t i = kTextRunFixed; i < length; ++i)
      text += record[i] == 0 ? '\n' : static_cast<char>(record[i]);
  }
  return st::kOk;
}

}  // namespace

Status ExportTextEntry(FilterWork* work, std::uint16_t call, FilterModule module, const char*,
                       const char* file) {
  if (Status s = CheckFilterCall(work, call, module, file); s != st::kOk) return s;
  std::vector<std::uint8_t> cd;
  if (Status s = OsReadFile(work->fileName, &cd, kMaxCdFile); s != st::kOk) return s;
  std::string text;
  if (EnumerateCdRecords(cd, CollectText, &text) != st::kOk) return st::kFilterBadCdFile;
  if (!text.empty()) text += '\n';
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  return OsWriteFile(file, {bytes, text.size()}, "w");
}

}  // namespace vorta
