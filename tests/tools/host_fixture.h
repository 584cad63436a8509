// Runs scripts through the `vorta` host against the real libvorta.so, each
// test in a data directory of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/settings.h"
#include "tools/host_script.h"

namespace vorta {

class HostRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "vorta-host-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    options_.library = VORTA_MODULE_PATH;
    options_.dataDir = (dir_ / "data").string();
    options_.scriptDir = VORTA_EXAMPLES_DIR;
  }
  void TearDown() override {
    SetDataDirectory({});
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  int Run(const std::string& name, const std::string& script) {
    out_.str({});
    err_.str({});
    return RunHostScript(name, script, options_, out_, err_);
  }

  // Runs examples/<name>; an example that cannot be read fails the test.
  int RunExample(const std::string& name) {
    std::ifstream in(std::filesystem::path(VORTA_EXAMPLES_DIR) / name);
    std::stringstream text;
    text << in.rdbuf();
    if (text.str().empty()) {
      ADD_FAILURE() << "example " << name << " is missing or empty";
      return -1;
    }
    return Run(name, text.str());
  }

  // The value printed after `label` up to the end of its line.
  std::string Printed(const std::string& label) const {
    const std::string out = out_.str();
    const std::size_t at = out.find(label);
    if (at == std::string::npos) return {};
    const std::size_t from = at + label.size();
    return out.substr(from, out.find('\n', from) - from);
  }

  // The text printed between "BEGIN <name>" and "END <name>".
  std::string Between(const std::string& name) const {
    const std::string out = out_.str();
    const std::string begin = "BEGIN " + name + "\n", end = "\nEND " + name;
    const std::size_t from = out.find(begin);
    const std::size_t to = out.find(end);
    if (from == std::string::npos || to == std::string::npos || to < from) return {};
    return out.substr(from + begin.size(), to - from - begin.size());
  }

  std::filesystem::path dir_;
  HostOptions options_;
  std::ostringstream out_;
  std::ostringstream err_;
};

// A JSON text literal of `text` (only quotes and backslashes need escapes).
inline std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// A host test with its data directory made, and a directory under none of
// the roots (the data and the temporary directory): beside the test, or in
// /var/tmp when the build tree itself lies in the temporary directory.
class HostOutsideTest : public HostRunTest {
 protected:
  void SetUp() override {
    HostRunTest::SetUp();
    namespace fs = std::filesystem;
    fs::create_directories(data());
    fs::path base = fs::current_path();
    if (base.string().rfind(fs::temp_directory_path().string(), 0) == 0) base = "/var/tmp";
    outside_ = base / ("outside-" + dir_.filename().string());
    ASSERT_NE(outside_.string().rfind(fs::temp_directory_path().string(), 0), 0u) << outside_;
    fs::create_directories(outside_);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(outside_, ec);
    HostRunTest::TearDown();
  }
  std::filesystem::path data() const { return dir_ / "data"; }

  std::filesystem::path outside_;
};

}  // namespace vorta
