// The `vorta` host: runs a script of calls written in JSON against a script
// module (libvorta.so) through the runtime stand-in. The format is described
// in the README, under "The `vorta` host".
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace vorta {

struct HostOptions {
  std::string library;  // the module; empty: libvorta.so beside the program or in its parent directory
  std::string dataDir;  // empty: the platform's data directory
  std::string program;  // the program's own path (to find the library)
  std::string scriptDir;  // where a script's "inputs" lie; empty: the current directory
  bool progress = false;  // how many of its documents a collection's export has taken, on the error stream
  int progressEveryMs = 250;  // the shortest time between two redraws of that line
};

// The whole program: `args` without the program name. Answers the exit
// status: 0 success, 1 a failed step or a malformed script, 2 a usage error.
int HostMain(std::string_view program, std::span<const std::string_view> args, std::ostream& out,
             std::ostream& err);

// Runs one script text; `name` labels the messages.
int RunHostScript(std::string_view name, std::string_view text, const HostOptions& options, std::ostream& out,
                  std::ostream& err);

}  // namespace vorta
