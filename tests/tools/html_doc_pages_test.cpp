// Real pages nobody here wrote: the HTML documentation that Debian's
// python3-doc, git-doc and debian-reference-en install, each page imported
// through the `vorta` program to its exit, saved, opened again, read and
// rendered. Crashes, refusals and pages that lose text are counted and
// must all be none. Skips when none of the packages is installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/html_pages.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;

struct DocSet {
  const char* folder;
  const char* suffix;
  std::size_t every;  // every n-th page of the sorted list
};

// Python's documentation is large: a third of it stands for the rest.
constexpr DocSet kDocSets[] = {
    {"/usr/share/doc/python3/html", ".html", 3},
    {"/usr/share/doc/git-doc", ".html", 1},
    {"/usr/share/debian-reference", ".en.html", 1},
};

std::vector<fs::path> DocPages() {
  std::vector<fs::path> pages;
  for (const DocSet& set : kDocSets) {
    std::error_code ec;
    if (!fs::is_directory(set.folder, ec)) continue;
    std::vector<fs::path> found;
    const std::string suffix = set.suffix;
    for (auto it = fs::recursive_directory_iterator(set.folder, fs::directory_options::follow_directory_symlink, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (it->is_regular_file(ec) && name.size() > suffix.size() &&
          name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        found.push_back(it->path());
    }
    std::sort(found.begin(), found.end());
    for (std::size_t i = 0; i < found.size(); i += set.every) pages.push_back(found[i]);
  }
  return pages;
}

std::string PageName(std::size_t i) { return "page" + std::to_string(i); }

class HtmlDocPagesTest : public ::testing::Test {
 protected:
  test_support::TemporaryPageHost pages_{VORTA_HOST_PROGRAM, VORTA_MODULE_PATH, "vorta-doc-pages"};
  const test_support::PageHost& host_ = pages_.host();
};

TEST_F(HtmlDocPagesTest, InstalledDocumentationImportsWhole) {
  const std::vector<fs::path> pages = DocPages();
  if (pages.empty()) GTEST_SKIP() << "none of python3-doc, git-doc and debian-reference-en is installed";
  // Two programs at a time; each page's run is its own.
  std::vector<test_support::PageRun> runs(pages.size());
  auto runShare = [&](std::size_t first) {
    for (std::size_t i = first; i < pages.size(); i += 2)
      runs[i] = test_support::RunPage(host_, PageName(i), test_support::ReadWholeFile(pages[i]));
  };
  std::thread second(runShare, 1);
  runShare(0);
  second.join();
  const auto faults = test_support::CheckPages(host_.folder);
  ASSERT_EQ(faults.count(""), 0u) << faults.at("");
  std::vector<std::string> crashed, refused, lost, other;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const std::string page = pages[i].string();
    if (runs[i].Crashed()) crashed.push_back(page + ": signal " + std::to_string(runs[i].signal));
    else if (runs[i].Refused()) refused.push_back(page + ": " + runs[i].errors);
    const auto found = faults.find(PageName(i));
    if (found == faults.end() || found->second.empty()) continue;
    (found->second.find("text missing") != std::string::npos ? lost : other).push_back(page + ": " + found->second);
  }
  std::cout << pages.size() << " pages: " << crashed.size() << " crashed, " << refused.size() << " refused, "
            << lost.size() << " lost text, " << other.size() << " with other faults (rendering or links)\n";
  // The first of them, for a look; these are not counted against the import.
  for (std::size_t i = 0; i < other.size() && i < 20; ++i) std::cout << "  " << other[i].substr(0, 300) << "\n";
  for (const auto* list : {&crashed, &refused, &lost})
    for (const std::string& line : *list) ADD_FAILURE() << line.substr(0, 600);
}

}  // namespace
}  // namespace vorta
