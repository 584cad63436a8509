// Test support: a shell command run for the checks that hand output to a
// standard tool (Python's html5lib, xmllint).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace vorta::test_support {

// Runs `command` with its standard output read into `out` (cleared
// first); the exit status as pclose gives it, -1 when it cannot be started.
inline int ReadCommandOutput(const std::string& command, std::string* out) {
  out->clear();
  std::FILE* p = ::popen(command.c_str(), "r");
  if (p == nullptr) return -1;
  char chunk[4096];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, p)) > 0;) out->append(chunk, n);
  return ::pclose(p);
}

// Runs `command` with its error output joined to its output; fills `out`
// with both and returns the exit status (-1 when it cannot be started).
inline int RunCommand(const std::string& command, std::string* out) {
  return ReadCommandOutput(command + " 2>&1", out);
}

// What `command` writes on its standard output alone, as bytes (an entry
// unzip prints, a digest); empty when it cannot be started.
inline std::string CommandOutput(const std::string& command) {
  std::string out;
  ReadCommandOutput(command, &out);
  return out;
}

// epubcheck over a package, warnings as failures. The JVM's quick compiler
// and serial collector cut a check's processor time to about a third.
inline std::string EpubCheckCommand(const std::string& path) {
  return "java -XX:TieredStopAtLevel=1 -XX:+UseSerialGC -jar /usr/share/java/epubcheck.jar --failonwarnings '" + path +
         "'";
}

// The Nu HTML checker over `paths` in one run (one JVM start), errors only,
// one line per error.
inline std::string NuCheckCommand(const std::string& jar, const std::vector<std::string>& paths) {
  std::string command = "java -jar '" + jar + "' --errors-only --format gnu";
  for (const std::string& path : paths) command += " '" + path + "'";
  return command;
}

}  // namespace vorta::test_support
