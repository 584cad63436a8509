// The vorta script reader: any text as a script. No library is loaded, so
// every step that needs one stops the run; the reader and the steps that run
// without it are what is tried.
#include <filesystem>
#include <sstream>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "tools/host_script.h"

using namespace vorta;

// Set-up before the first input, so that it never counts as a leak of one.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz::DataDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  HostOptions options;
  options.library = "/nonexistent/libvorta.so";
  options.dataDir = fuzz::DataDirectory();
  std::ostringstream out, err;
  const int rc = RunHostScript("fuzz.json", std::string_view(reinterpret_cast<const char*>(data), size), options, out, err);
  if (rc != 0 && rc != 1) __builtin_trap();  // 2 is for usage errors only
  // Databases a script made go again, so that the runs do not fill the disk.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(options.dataDir, ec))
    std::filesystem::remove_all(entry.path(), ec);
  return 0;
}
