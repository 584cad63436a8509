// vorta: runs a JSON script of calls against libvorta.so (see --help).
#include <filesystem>
#include <iostream>
#include <string_view>
#include <vector>

#include "tools/host_script.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  // The real path of the program, so that the library is found beside it.
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return vorta::HostMain(ec ? std::string_view(argv[0]) : std::string_view(self.native()), args, std::cout,
                         std::cerr);
}
