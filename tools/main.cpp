// vorta: runs a JSON script of calls against libvorta.so (see --help).
#include <filesystem>
#include <iostream>
#include <string_view>
#include <vector>

#include "tools/host_script.h"
#include "tools/host_stop.h"

int main(int argc, char** argv) {
  // Before the library can start a thread of its own.
  vorta::WatchStopSignals();
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  // The real path of the program, so that the library is found beside it.
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  const int status = vorta::HostMain(ec ? std::string_view(argv[0]) : std::string_view(self.native()), args,
                                     std::cout, std::cerr);
  vorta::HostRunEnded();
  return status;
}
