// Golden files of the parser tests: sections "== name" followed by the
// expected text. VORTA_UPDATE_GOLDEN=1 rewrites the file from the results.
#pragma once

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace vorta::test_support {

class GoldenFile {
 public:
  explicit GoldenFile(std::string path) : path_(std::move(path)) {
    std::ifstream in(path_, std::ios::binary);
    std::string line, name, body;
    while (std::getline(in, line)) {
      if (line.rfind("== ", 0) == 0) {
        if (!name.empty()) sections_[name] = body;
        name = line.substr(3);
        body.clear();
      } else {
        body += line + "\n";
      }
    }
    if (!name.empty()) sections_[name] = body;
  }
  ~GoldenFile() {
    if (!Updating()) return;
    std::ofstream out(path_, std::ios::binary);
    for (const auto& [name, body] : results_) out << "== " << name << "\n" << body;
  }
  static bool Updating() {
    const char* v = std::getenv("VORTA_UPDATE_GOLDEN");
    return v != nullptr && v[0] == '1';
  }
  // The expected text of a section (recording the actual one).
  std::string Expect(const std::string& name, const std::string& actual) {
    results_.emplace_back(name, actual);
    auto it = sections_.find(name);
    return it == sections_.end() ? "<missing golden section>\n" : it->second;
  }

 private:
  std::string path_;
  std::map<std::string, std::string> sections_;
  std::vector<std::pair<std::string, std::string>> results_;
};

}  // namespace vorta::test_support
