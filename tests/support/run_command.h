// Test support: a shell command run for the checks that hand output to a
// standard tool (Python's html5lib, xmllint).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace vorta::test_support {

// Runs `command` with its error output joined to its output; fills `out`
// with both and returns the exit status (-1 when it cannot be started).
inline int RunCommand(const std::string& command, std::string* out) {
  std::FILE* p = ::popen((command + " 2>&1").c_str(), "r");
  if (p == nullptr) return -1;
  char chunk[4096];
  std::size_t n;
  out->clear();
  while ((n = std::fread(chunk, 1, sizeof chunk, p)) > 0) out->append(chunk, n);
  return ::pclose(p);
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
